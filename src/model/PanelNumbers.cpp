/*
 * Turns panel text into numbers and slider positions. Two parsers read the leading number of a
 * string, and ValuePair maps values to integer positions by its scale, held to its minimum and
 * maximum.
 */
#include "PanelNumbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace dravo {

double ParseLeadingDecimal(std::string_view text)
{
    const std::string copy(text);
    const char* begin = copy.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Text with no number, or an infinite or NaN result such as "inf", yields 0.
    if (end == begin || !std::isfinite(value))
        return 0.0;
    return value;
}

std::uint32_t ParseCNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == '0') {
        base = 8;
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            break;
        if (digit >= base)
            break;
        value = value * base + digit;
    }
    return value;
}

int ValuePair::positionOf(double value) const
{
    // With scale 10, the value 2.36 rounds to position 24.
    const double position = std::round(value * scale);
    return static_cast<int>(std::clamp(position, static_cast<double>(minimum), static_cast<double>(maximum)));
}

double ValuePair::clampValue(double value) const
{
    return std::clamp(value, valueOf(minimum), valueOf(maximum));
}

int ValuePair::stepped(int position, bool up) const
{
    if ((up && position >= maximum) || (!up && position <= minimum))
        return position;
    int next = std::clamp(position + (up ? step : -step), minimum, maximum);
    // With snapping, the result rounds down to a multiple of step: step 5 moving up from 7 gives
    // 12, then 10.
    if (snapToStep && step > 1)
        next -= next % step;
    return std::clamp(next, minimum, maximum);
}

} // namespace dravo
