// Every value an edit can leave in the model (a whole number of device
// steps) travels as exactly that number of steps: the wire's truncation
// never takes one off.
#include "ValueSteps.h"
#include "WireScaling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dravo {
namespace {

// Each quantizer rounds to its own step: band gain to tenths (3.957 gives 4.0), Q and delay to
// thousandths, and level to hundredths (-12.345 gives -12.35).
TEST(QuantisedWire, EditsRoundToTheNearestStep)
{
    const struct {
        float in;
        float out;
        float (*quantize)(float);
    } cases[] = {
        {3.957446813583374f, 4.0f, quantizeBandGain}, {3.94f, 3.9f, quantizeBandGain},
        {-0.05001f, -0.1f, quantizeBandGain},        {1.41449f, 1.414f, quantizeQ},
        {0.4045f, 0.405f, quantizeQ},                {-12.345f, -12.35f, quantizeLevel},
        {0.0209999f, 0.021f, quantizeDelayMs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.quantize(c.in), c.out) << c.in;
}

TEST(QuantisedWire, BandGainsTravelAsTheirTenths)
{
    for (int tenths = -180; tenths <= 120; ++tenths) {
        // The 0.04 nudge is there for quantizing to round away. For -3.3 dB the encoder expects 14
        // whole dB above the -18 floor in the low five bits and 7 in tenths, and 14*10+7 = 147 =
        // -33+180.
        const float gain = quantizeBandGain(static_cast<float>(tenths) / 10.0f + 0.04f);
        const EqGainBytes bytes = encodeEqGain(gain, 0);
        EXPECT_EQ((bytes.typeAndGain & 0x1F) * 10 + bytes.tenths, tenths + 180) << gain;
    }
}

TEST(QuantisedWire, QAndDelayTravelAsTheirThousandths)
{
    // Q values from 0.404 to 28.852 are nudged up and delays from 0 to 15 ms are nudged down.
    // Quantizing must bring each back so that truncating to thousandths loses no step.
    for (int thousandths = 404; thousandths <= 28852; ++thousandths) {
        const SplitValue q = splitThousandths(quantizeQ(static_cast<float>(thousandths) / 1000.0f + 0.0003f));
        ASSERT_EQ(q.whole * 1000 + q.fraction, thousandths);
    }
    for (int thousandths = 0; thousandths <= 15000; ++thousandths) {
        const SplitValue ms = splitThousandths(quantizeDelayMs(static_cast<float>(thousandths) / 1000.0f - 0.0003f));
        ASSERT_EQ(ms.whole * 1000 + ms.fraction, thousandths);
    }
}

TEST(QuantisedWire, LevelsTravelAsTheirHundredths)
{
    for (int hundredths = -6000; hundredths <= 0; ++hundredths) {
        // Levels from 0 to -60 dB are negated before the split, so both parts come out
        // non-negative and add up to the magnitude in hundredths.
        const SplitValue level = splitHundredths(0.0f - quantizeLevel(static_cast<float>(hundredths) / 100.0f));
        ASSERT_EQ(level.whole * 100 + level.fraction, -hundredths);
    }
}

} // namespace
} // namespace dravo
