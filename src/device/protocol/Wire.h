#pragma once
// The byte forms values take inside a packet, and how each is read back.
// The encoders (RequestBuilder::put) and the reply decoders both go by
// these, so a form is described once.
#include "ValueRanges.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dravo::wire {

enum class Form : std::uint8_t {
    U8,           // one byte (the low 8 bits of what is sent)
    S8,           // one byte read as signed
    U16,          // two bytes, high byte first
    U32LE,        // four bytes, low byte first
    Tenths,       // whole byte, then tenths byte
    SignedTenths, // both bytes read as signed
    Hundredths,   // whole byte, then hundredths byte
    Thousandths,  // whole byte, then thousandths as U16
    EqGain,       // band type in the top 3 bits over gain + 18 dB, then tenths
    InputEqGain,  // gain + 18 dB whole byte, then tenths
    NoiseLevel,   // level + 100 dB(u) whole byte, then tenths
    SecondTenths, // seconds byte, then tenths-of-a-second byte (a duration in ms)
};

constexpr std::size_t sizeOf(Form form)
{
    switch (form) {
    case Form::U8:
    case Form::S8:
        return 1;
    case Form::U16:
    case Form::Tenths:
    case Form::SignedTenths:
    case Form::Hundredths:
    case Form::EqGain:
    case Form::InputEqGain:
    case Form::NoiseLevel:
    case Form::SecondTenths:
        return 2;
    case Form::Thousandths:
        return 3;
    case Form::U32LE:
        return 4;
    }
    return 0;
}

// One named field of a layout.
struct Field {
    std::string_view name;
    Form form;
};

constexpr std::size_t sizeOf(std::span<const Field> layout)
{
    std::size_t n = 0;
    for (const Field& f : layout)
        n += sizeOf(f.form);
    return n;
}

// Where field `index` of `layout` starts.
constexpr std::size_t offsetOf(std::span<const Field> layout, std::size_t index)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < index && i < layout.size(); ++i)
        n += sizeOf(layout[i].form);
    return n;
}

// Reads one field at `at` from `d` (anything with u8/s8/u16 accessors).
// Integer forms give the integer; the split forms give the value they stand
// for, computed in float in the order the device's own tool does, so that
// the same bytes give the same float bits. EqGain gives the gain only
// (its band type: eqGainType).
template <class Bytes>
constexpr float read(Form form, const Bytes& d, std::size_t at)
{
    switch (form) {
    case Form::U8:
        return d.u8(at);
    case Form::S8:
        return d.s8(at);
    case Form::U16:
        return d.u16(at);
    case Form::U32LE: // a float cannot hold it: readU32le
        return 0.0f;
    case Form::Tenths:
        return d.u8(at) + d.u8(at + 1) / 10.0f;
    case Form::SignedTenths:
        return d.s8(at) + d.s8(at + 1) * 0.1f;
    case Form::Hundredths:
        return d.u8(at) + d.u8(at + 1) / 100.0f;
    case Form::Thousandths:
        return d.u8(at) + d.u16(at + 1) / 1000.0f;
    case Form::EqGain:
        return d.u8(at + 1) / 10.0f + (d.u8(at) & 31) - static_cast<int>(ranges::kEqGainOffsetDb);
    case Form::InputEqGain:
        return d.u8(at) + d.u8(at + 1) / 10.0f - static_cast<int>(ranges::kEqGainOffsetDb);
    case Form::NoiseLevel:
        return d.u8(at) - ranges::kInputNoiseOffsetDb + d.u8(at + 1) / 10.0f;
    case Form::SecondTenths:
        return static_cast<float>(d.u8(at) * 1000 + d.u8(at + 1) * 100);
    }
    return 0.0f;
}

template <class Bytes>
constexpr std::uint32_t readU32le(const Bytes& d, std::size_t at)
{
    return static_cast<std::uint32_t>(d.u8(at)) | static_cast<std::uint32_t>(d.u8(at + 1)) << 8 |
           static_cast<std::uint32_t>(d.u8(at + 2)) << 16 | static_cast<std::uint32_t>(d.u8(at + 3)) << 24;
}

template <class Bytes>
constexpr int eqGainType(const Bytes& d, std::size_t at)
{
    return d.u8(at) >> 5;
}

// Reads the fields of one layout placed at `base` of `d`, by field index.
template <class Bytes>
class FieldReader {
public:
    constexpr FieldReader(const Bytes& d, std::size_t base, std::span<const Field> layout)
        : mD(d), mBase(base), mLayout(layout)
    {}
    constexpr std::size_t at(std::size_t index) const { return mBase + offsetOf(mLayout, index); }
    constexpr float value(std::size_t index) const { return read(mLayout[index].form, mD, at(index)); }
    constexpr int integer(std::size_t index) const { return static_cast<int>(value(index)); }

private:
    const Bytes& mD;
    std::size_t mBase;
    std::span<const Field> mLayout;
};

} // namespace dravo::wire
