#pragma once
// How the feature panels read what was typed and move a slider with an edit
// box beside it (a "value pair"): one set of rules for every panel, so a
// typed "-6.5dB" or "0x10" means the same wherever it is typed.
#include <cstdint>
#include <string_view>

namespace dravo {

// The leading decimal number of `text` ("12.5dB" → 12.5, " -3" → -3); any
// unit after it is ignored. Text without a number reads as 0.
double ParseLeadingDecimal(std::string_view text);

// An unsigned number as C writes it: "0x"/"0X" hexadecimal, a leading "0"
// octal, else decimal; reading stops at the first character that is not a
// digit of the base. Empty or invalid text reads as 0; values beyond 32 bits
// keep their low 32 bits.
std::uint32_t ParseCNumber(std::string_view text);

// One slider with an edit box: integer positions minimum..maximum, `scale`
// positions per unit of the value, `step` positions per up/down key.
struct ValuePair {
    int minimum = 0;
    int maximum = 0;
    double scale = 1.0;
    int step = 1;
    // The step keys land on multiples of the step.
    bool snapToStep = false;

    double valueOf(int position) const { return position / scale; }
    // The position of a value, rounded and held to the slider's range.
    int positionOf(double value) const;
    // The value held to what the slider can show.
    double clampValue(double value) const;
    // The position one step up or down; the same position when the slider
    // is already at that end.
    int stepped(int position, bool up) const;
};

} // namespace dravo
