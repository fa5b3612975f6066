/*
 * Parses a frequency-response measurement from text. Lines that are blank or start with '*' are
 * skipped. The first remaining line may be a header of text; every other line is data: frequency,
 * level and optional phase, separated by blanks and at most one comma. Reader keeps each point
 * with its line number and stops at the first bad line with a "line N: ..." message. It then sorts
 * by frequency, refuses repeated frequencies and copies the points into the parallel arrays of
 * MeasuredResponse. readMeasurementFile first checks that the file opens, is within the size cap,
 * reads in full and holds no NUL byte, then hands the text to the same parser.
 */
#include "MeasurementFile.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace dravo {

namespace {

// A measurement file with a hundred thousand points and long comments stays
// far below this; anything larger is not read into memory at all.
constexpr qint64 kMaxMeasurementFileBytes = 64 * 1024 * 1024;

// The longest piece of a bad line quoted back to the user.
constexpr std::size_t kMaxQuotedChars = 24;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct Point {
    double hz;
    double db;
    double phaseDeg;
    int line;
};

bool isBlank(char c)
{
    // '\n' is not among these because the text is split into lines on it first.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The token as the user typed it, cut short and with anything unprintable
// (a binary file read as text) shown as '?'.
std::string quoted(std::string_view token)
{
    std::string out = "'";
    for (std::size_t i = 0; i < token.size() && i < kMaxQuotedChars; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        // Printable ASCII and any byte from 0x80 up (parts of UTF-8 text) are kept, and control
        // bytes become '?'; a 30-character token shows its first 24 characters and "...".
        out += (c >= 0x20 && c < 0x7F) || c >= 0x80 ? static_cast<char>(c) : '?';
    }
    if (token.size() > kMaxQuotedChars)
        out += "...";
    return out + "'";
}

std::string formatted(double value)
{
    char text[32];
    // "%.10g" keeps up to ten significant digits and drops trailing zeros, e.g. 31.5 prints as
    // "31.5".
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The whole token as a number; an overflowing one reads as infinity.
std::optional<double> numberOf(std::string_view token)
{
    // from_chars does not accept a leading '+', so one '+' is dropped unless another sign follows;
    // "+-5" and "++5" therefore still fail.
    if (token.size() > 1 && token.front() == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be consumed, so "12abc" fails, and so does an empty token.
    if (end != token.data() + token.size() || token.empty())
        return std::nullopt;
    // "1e999", for instance, reads as HUGE_VAL, which dataLine then refuses as not finite.
    if (error == std::errc::result_out_of_range)
        return HUGE_VAL;
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// A header is text; a data line starts with a digit, a sign or a point, or
// with a word that still reads as a number ("nan", "inf"), which is then
// refused as a value rather than skipped as a header.
bool startsLikeNumber(std::string_view line)
{
    const char c = line.front();
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')
        return true;
    // The first word ends at a blank, a tab or a comma; npos is clamped to the line's length.
    const std::size_t end = std::min(line.size(), line.find_first_of(" \t,"));
    return numberOf(line.substr(0, end)).has_value();
}

class Reader {
public:
    MeasurementRead read(std::string_view text)
    {
        if (text.starts_with(kUtf8Bom))
            text.remove_prefix(kUtf8Bom.size());
        int lineNumber = 0;
        bool seenContent = false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            // A last line without '\n' runs to the end of the text, and pos then passes the size,
            // which ends the loop.
            const std::size_t end = std::min(text.size(), text.find('\n', pos));
            const std::string_view line = trimmed(text.substr(pos, end - pos));
            pos = end + 1;
            ++lineNumber;
            // Skipped lines still count, so reported line numbers match the file.
            if (line.empty() || line.front() == '*')
                continue;
            // Only the first content line can be a header; any later line that is not numeric is
            // reported as an error.
            const bool header = !seenContent && !startsLikeNumber(line);
            seenContent = true;
            if (!header && !dataLine(line, lineNumber))
                return failure();
        }
        if (mPoints.empty())
            return {std::nullopt, 0, "the file holds no measurement points"};
        return sorted();
    }

private:
    bool fail(int line, const std::string& what)
    {
        mLine = line;
        mError = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    MeasurementRead failure() const { return {std::nullopt, mLine, mError}; }

    bool split(std::string_view line, int lineNumber, std::vector<std::string_view>& fields)
    {
        fields.clear();
        std::size_t pos = 0;
        while (true) {
            // "100, -3.5" splits into "100" and "-3.5"; in "100,,2" the search from the second
            // comma finds end == pos and fails.
            const std::size_t end = std::min(line.size(), line.find_first_of(" \t\r\v\f,", pos));
            if (end == pos)
                return fail(lineNumber, "empty field between commas");
            fields.push_back(line.substr(pos, end - pos));
            // One separator: blanks around at most one comma.
            pos = end;
            while (pos < line.size() && isBlank(line[pos]))
                ++pos;
            if (pos < line.size() && line[pos] == ',') {
                ++pos;
                while (pos < line.size() && isBlank(line[pos]))
                    ++pos;
                if (pos == line.size())
                    return fail(lineNumber, "empty field after the last comma");
            }
            if (pos == line.size())
                return true;
        }
    }

    bool dataLine(std::string_view line, int lineNumber)
    {
        if (!split(line, lineNumber, mFields))
            return false;
        double values[3] = {0.0, 0.0, 0.0};
        // Only the first three fields are converted, so a bad value is reported before a wrong
        // count: "100 x" reports 'x' as not a number.
        for (std::size_t i = 0; i < mFields.size() && i < 3; ++i) {
            const std::optional<double> value = numberOf(mFields[i]);
            if (!value)
                return fail(lineNumber, quoted(mFields[i]) + " is not a number");
            if (!std::isfinite(*value))
                return fail(lineNumber, quoted(mFields[i]) + " is not a finite number");
            values[i] = *value;
        }
        if (mFields.size() < 2 || mFields.size() > 3)
            return fail(lineNumber, "expected frequency, level and optionally phase, found " +
                                        std::to_string(mFields.size()) + (mFields.size() == 1 ? " value" : " values"));
        // Zero and negative frequencies are refused.
        if (!(values[0] > 0.0))
            return fail(lineNumber, "frequency " + quoted(mFields[0]) + " is not above 0 Hz");

        const bool hasPhase = mFields.size() == 3;
        // The first data line fixes whether the file has phase; every later line must match it,
        // and the message cites that first line.
        if (mPoints.empty()) {
            mHasPhase = hasPhase;
            mFirstLine = lineNumber;
        } else if (hasPhase != mHasPhase) {
            return fail(lineNumber, std::string(hasPhase ? "has a phase, but line " : "has no phase, but line ") +
                                        std::to_string(mFirstLine) + (hasPhase ? " has none" : " has one"));
        }
        // The cap is checked before the push, so at most kMaxMeasurementPoints points are
        // accepted.
        if (mPoints.size() == static_cast<std::size_t>(kMaxMeasurementPoints))
            return fail(lineNumber, "more than " + std::to_string(kMaxMeasurementPoints) + " points");
        mPoints.push_back({values[0], values[1], values[2], lineNumber});
        return true;
    }

    MeasurementRead sorted()
    {
        const auto byFrequency = [](const Point& a, const Point& b) { return a.hz < b.hz; };
        // Input already in ascending order is not sorted again.
        if (!std::is_sorted(mPoints.begin(), mPoints.end(), byFrequency))
            std::sort(mPoints.begin(), mPoints.end(), byFrequency);
        for (std::size_t i = 1; i < mPoints.size(); ++i) {
            if (mPoints[i].hz == mPoints[i - 1].hz) {
                const auto [first, second] = std::minmax(mPoints[i - 1].line, mPoints[i].line);
                fail(second,
                     "frequency " + formatted(mPoints[i].hz) + " Hz is already on line " + std::to_string(first));
                return failure();
            }
        }
        MeasuredResponse m;
        m.hasPhase = mHasPhase;
        m.hz.reserve(mPoints.size());
        m.db.reserve(mPoints.size());
        // phaseDeg stays empty when the lines carry no phase.
        if (mHasPhase)
            m.phaseDeg.reserve(mPoints.size());
        for (const Point& p : mPoints) {
            m.hz.push_back(p.hz);
            m.db.push_back(p.db);
            if (mHasPhase)
                m.phaseDeg.push_back(p.phaseDeg);
        }
        return {std::move(m), 0, {}};
    }

    std::vector<Point> mPoints;
    std::vector<std::string_view> mFields;
    bool mHasPhase = false;
    int mFirstLine = 0;
    int mLine = 0;
    std::string mError;
};

} // namespace

MeasurementRead parseMeasurementText(std::string_view text)
{
    return Reader().read(text);
}

MeasurementRead readMeasurementFile(const std::string& path)
{
    const std::string named = "'" + path + "'";
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, 0, "cannot open " + named + ": " + file.errorString().toStdString()};
    const qint64 size = file.size();
    // The size is checked before any memory is allocated, so an oversized file is never read.
    if (size > kMaxMeasurementFileBytes)
        return {std::nullopt, 0, named + " is too large for a measurement"};
    std::string text(static_cast<std::size_t>(size), '\0');
    // A short read is an error; an empty file skips the read and later fails as holding no points.
    if (size > 0 && file.read(text.data(), size) != size)
        return {std::nullopt, 0, "cannot read " + named + ": " + file.errorString().toStdString()};
    // A NUL byte marks binary data, which is refused before parsing.
    if (text.find('\0') != std::string::npos)
        return {std::nullopt, 0, named + " is not a text file"};
    return parseMeasurementText(text);
}

} // namespace dravo
