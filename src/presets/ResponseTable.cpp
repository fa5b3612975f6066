/*
 * Renders a record's response curves as text tables. Each output's curve is computed into a
 * heap-allocated ChannelCurve through computeChannelCurve, using that output's own bypass flag.
 * formatOutputCurve writes one output in a human, tab or comma layout. responsesCsv writes all
 * outputs side by side in one comma table.
 */
#include "ResponseTable.h"

#include "SenceCurve.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace dravo {

namespace {

// Twelve curves would be 150 kB on the stack.
std::unique_ptr<ChannelCurve> outputCurve(const SenceConfig& record, int output)
{
    auto curve = std::make_unique<ChannelCurve>();
    // Null when computeChannelCurve reports failure.
    if (!computeChannelCurve(record, output, record.channels[static_cast<std::size_t>(output)].bypass == 1, *curve))
        return nullptr;
    return curve;
}

bool validOutput(int output)
{
    return output >= 0 && output < kOutputCount;
}

void appendNumber(std::string& out, double value, char before)
{
    char text[32];
    // Seventeen significant digits are enough for any double to read back to the same value. The
    // separator is written first unless it is '\0', which is used for the first column.
    std::snprintf(text, sizeof text, "%.17g", value);
    if (before != '\0')
        out += before;
    out += text;
}

} // namespace

std::string formatOutputCurve(const SenceConfig& record, int output, TableFormat format, const std::string& title)
{
    if (!validOutput(output))
        return {};
    const auto curve = outputCurve(record, output);
    std::string out;
    // Room for about 64 characters per point, so the string is not regrown row by row.
    out.reserve(kCurvePointCount * 64);
    if (format == TableFormat::Human) {
        out += "# " + title + ": frequency_hz gain_db phase_deg\n";
        char row[96];
        for (std::size_t i = 0; i < kCurvePointCount; ++i) {
            std::snprintf(row, sizeof row, "%.3f\t%.4f\t%.2f\n", curve->frequency[i], curve->magnitude[i],
                          curve->phase[i] * kDegreesPerPhaseUnit);
            out += row;
        }
        return out;
    }
    // Tsv and Csv differ only in this separator; both use full precision.
    const char separator = format == TableFormat::Csv ? ',' : '\t';
    out += std::string("frequency_hz") + separator + "gain_db" + separator + "phase_deg\n";
    for (std::size_t i = 0; i < kCurvePointCount; ++i) {
        appendNumber(out, curve->frequency[i], '\0');
        appendNumber(out, curve->magnitude[i], separator);
        appendNumber(out, curve->phase[i] * kDegreesPerPhaseUnit, separator);
        out += '\n';
    }
    return out;
}

std::string responsesCsv(const SenceConfig& record)
{
    std::vector<std::unique_ptr<ChannelCurve>> curves;
    std::string out = "frequency_hz";
    for (int c = 0; c < kOutputCount; ++c) {
        curves.push_back(outputCurve(record, c));
        out += ",ch" + std::to_string(c + 1) + "_gain_db,ch" + std::to_string(c + 1) + "_phase_deg";
    }
    out += '\n';
    // Each row holds one frequency plus a gain and a phase per output, about 24 characters each:
    // 25 numbers for 12 outputs.
    out.reserve(out.size() + kCurvePointCount * (1 + 2 * kOutputCount) * 24);
    for (std::size_t i = 0; i < kCurvePointCount; ++i) {
        // The frequency column comes from the first output's curve only.
        appendNumber(out, curves.front()->frequency[i], '\0');
        for (const auto& curve : curves) {
            appendNumber(out, curve->magnitude[i], ',');
            appendNumber(out, curve->phase[i] * kDegreesPerPhaseUnit, ',');
        }
        out += '\n';
    }
    return out;
}

} // namespace dravo
