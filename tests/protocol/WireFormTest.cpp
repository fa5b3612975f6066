// Each wire form read back gives what the encoder put in, to the unit the
// form carries: the encoders and the decoders go by the same description.
#include "ReplyContext.h"
#include "RequestBuilder.h"
#include "Wire.h"

#include <gtest/gtest.h>

namespace dravo {
namespace {

// The builder encodes the value, the test checks that its length matches the form's size, and
// wire::read decodes it again from offset 0.
float roundTrip(wire::Form form, float value)
{
    RequestBuilder b(0, 0, 0);
    b.scaled(form, value);
    const Request& r = b.request();
    EXPECT_EQ(r.len, wire::sizeOf(form));
    return wire::read(form, ReplyData(r.data.data(), r.len), 0);
}

TEST(WireForm, FractionsComeBackToTheirUnit)
{
    const struct {
        wire::Form form;
        float in;
        float out;
    } cases[] = {
        {wire::Form::Tenths, 12.34f, 12.3f},       {wire::Form::SignedTenths, -12.5f, -12.5f},
        {wire::Form::Hundredths, 0.7f, 0.7f},      {wire::Form::Hundredths, 59.999f, 59.99f},
        {wire::Form::Thousandths, 0.502f, 0.502f}, {wire::Form::Thousandths, 14.9999f, 14.999f},
        {wire::Form::U16, 20000.9f, 20000.0f},     {wire::Form::S8, -3.0f, -3.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(roundTrip(c.form, c.in), c.out) << static_cast<int>(c.form) << " " << c.in;
}

TEST(WireForm, SecondTenthsCarryMillisecondsInTenthsOfASecond)
{
    RequestBuilder b(0, 0, 0);
    // 2750 ms goes out in two bytes as tenths of a second, so the 50 ms below a tenth are lost and
    // 2700 comes back.
    b.field(wire::Form::SecondTenths, 2750);
    const Request& r = b.request();
    ASSERT_EQ(r.len, 2);
    EXPECT_EQ(wire::read(wire::Form::SecondTenths, ReplyData(r.data.data(), r.len), 0), 2700.0f);
}

TEST(WireForm, EqGainKeepsBandTypeAndGainApart)
{
    for (const float gain : {-18.0f, -17.7f, 0.0f, 12.0f, 13.9f}) {
        // Band type 5 is packed together with each gain; the test reads the gain back to within
        // 1e-4 and the type back as 5.
        const EqGainBytes bytes = encodeEqGain(gain, 5);
        const std::uint8_t raw[] = {bytes.typeAndGain, bytes.tenths};
        const ReplyData d(raw, sizeof raw);
        EXPECT_NEAR(wire::read(wire::Form::EqGain, d, 0), gain, 1e-4f);
        EXPECT_EQ(wire::eqGainType(d, 0), 5);
    }
}

TEST(WireForm, FieldsFollowTheLayoutAndStopAtItsEnd)
{
    static constexpr wire::Field layout[] = {{"a", wire::Form::U8}, {"b", wire::Form::U16}, {"c", wire::Form::U32LE}};
    RequestBuilder b(0, 0, 0);
    // U8 1 gives byte 1, U16 0x0203 gives bytes 2 and 3 with the high byte first, U32LE 0x07060504
    // gives 4 to 7, and the extra value 99 has no field, so seven bytes are written.
    b.fields(layout, 1, 0x0203, 0x07060504, 99);
    const Request& r = b.request();
    const std::uint8_t expected[] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(r.len, sizeof expected);
    for (std::size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(r.data[i], expected[i]) << i;
    // The third field starts at 3, after one byte of U8 and two of U16.
    EXPECT_EQ(wire::offsetOf(layout, 2), 3u);
    EXPECT_EQ(wire::readU32le(ReplyData(r.data.data(), r.len), 3), 0x07060504u);
}

} // namespace
} // namespace dravo
