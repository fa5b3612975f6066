// What typed text means to the panels, and how a value pair steps.
#include "PanelNumbers.h"

#include <gtest/gtest.h>

namespace dravo {
namespace {

TEST(PanelNumbers, TypedDecimalsKeepTheirLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Only a leading decimal counts. Leading spaces and a plus sign are accepted; text with no
    // number gives 0, and so does the overflowing "1e999".
    for (const Case c : {Case{"-6.5dB", -6.5}, Case{"  40ms", 40}, Case{"", 0}, Case{"dB", 0}, Case{"1e999", 0},
                         Case{"+3", 3}})
        EXPECT_DOUBLE_EQ(ParseLeadingDecimal(c.text), c.value) << c.text;
}

TEST(PanelNumbers, AddressesReadAsCWritesThem)
{
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // A 0x or 0X prefix means hex and a leading 0 means octal, so "089" stops at the 8 and gives
    // 0. Reading stops at the first character that is not a digit, so "12ab" gives 12.
    for (const Case c : {Case{"0x10", 16}, Case{"0X1f", 31}, Case{"010", 8}, Case{"10", 10}, Case{"12ab", 12},
                         Case{"", 0}, Case{"0", 0}, Case{"089", 0}, Case{"0xffffffff", 0xffffffffu}, Case{"zz", 0}})
        EXPECT_EQ(ParseCNumber(c.text), c.value) << c.text;
}

TEST(PanelNumbers, StepsStopAtTheEndsAndSnapWhenAsked)
{
    const ValuePair attack{0, 3000, 1.0, 10, true};
    // Steps move on the grid of 10 rather than by 10 from the value: 1234 goes up to 1240 and down
    // to 1220.
    EXPECT_EQ(attack.stepped(1234, true), 1240);
    EXPECT_EQ(attack.stepped(1234, false), 1220);
    const ValuePair release{0, 30000, 1.0, 100, true};
    // Stepping up stops at the top, 30000, whether it starts there or 50 below.
    EXPECT_EQ(release.stepped(30000, true), 30000);
    EXPECT_EQ(release.stepped(29950, true), 30000);
    const ValuePair threshold{-600, 0, 10.0, 1, false};
    EXPECT_EQ(threshold.stepped(-600, false), -600);
    // Positions are values times 10: -12.34 gives -123.4 and so -123, while -99 gives -990, held
    // at the bottom -600.
    EXPECT_EQ(threshold.positionOf(-12.34), -123);
    EXPECT_EQ(threshold.positionOf(-99), -600);
    EXPECT_DOUBLE_EQ(threshold.clampValue(5), 0.0);
}

} // namespace
} // namespace dravo
