/*
 * Builds path text and value text for the lockstep field walk and uses that walk to list
 * differences, test tuning equality and apply one edit's changes. Each entry point first compares
 * whole records and skips the walk when they are equal.
 */
#include "TuneFields.h"

#include <cstdio>

namespace dravo {

std::string FieldPath::text() const
{
    std::string out;
    for (int i = 0; i < mDepth; ++i) {
        const Step& s = mSteps[static_cast<std::size_t>(i)];
        if (!out.empty())
            out += '.';
        out += s.name;
        // Steps ("ch", 3) and ("band", 12) with leaf "gain" give "ch3.band12.gain", and a step
        // numbered 0 gives its name alone.
        if (s.number != 0)
            out += std::to_string(s.number);
    }
    if (!mLeaf.empty()) {
        if (!out.empty())
            out += '.';
        out += mLeaf;
    }
    return out;
}

std::string fieldText(std::int32_t value)
{
    return std::to_string(value);
}

std::string fieldText(std::uint8_t value)
{
    return std::to_string(static_cast<int>(value));
}

std::string fieldText(float value)
{
    char text[32];
    // Nine significant digits are enough to read a float back exactly: 0.1f prints as
    // "0.100000001".
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::vector<FieldDifference> tuneDifferences(const SenceConfig& a, const SenceConfig& b, bool includeView)
{
    std::vector<FieldDifference> out;
    if (a == b)
        return out;
    forEachTuneField(
        [&](const FieldPath& path, FieldKind kind, const auto& x, const auto& y) {
            const bool wanted = kind == FieldKind::Tuning || (kind == FieldKind::View && includeView);
            if (wanted && x != y)
                out.push_back({path.text(), fieldText(x), fieldText(y), kind});
        },
        a, b);
    return out;
}

bool sameTuning(const SenceConfig& a, const SenceConfig& b)
{
    if (a == b)
        return true;
    bool same = true;
    forEachTuneField(
        [&](const FieldPath&, FieldKind kind, const auto& x, const auto& y) {
            if (kind == FieldKind::Tuning && x != y)
                same = false;
        },
        a, b);
    return same;
}

void applyTuningChanges(SenceConfig& target, const SenceConfig& from, const SenceConfig& to)
{
    if (from == to)
        return;
    forEachTuneField(
        [](const FieldPath&, FieldKind kind, auto& value, const auto& before, const auto& after) {
            // Only fields that differ between from and to are written, so later edits to target
            // elsewhere survive.
            if (kind == FieldKind::Tuning && before != after)
                value = after;
        },
        target, from, to);
}

} // namespace dravo
