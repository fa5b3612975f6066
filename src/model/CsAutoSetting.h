#pragma once
// The amplifier's channel-level automatic setting: one 52-byte record, sent
// whole. Byte 0 the scene, bytes 1..11 eleven on/off flags, then nine
// values as little-endian floats from byte 12, then four choices (mode,
// front, surround, subwoofer) in bytes 48..51. What the flags and values
// mean is the amplifier's business; the record travels unchanged.
#include <array>
#include <cstdint>
#include <cstring>

namespace dravo {

struct CsAutoSetting {
    static constexpr int kSize = 52;
    static constexpr int kFlags = 11;
    static constexpr int kValues = 9;
    static constexpr int kChoices = 4;
    static constexpr int kFlagsAt = 1;
    static constexpr int kValuesAt = 12;
    static constexpr int kChoicesAt = 48;
    // What the restore button writes.
    static constexpr float kDefaultValue = 1.0f;
    static constexpr std::array<std::uint8_t, kChoices> kDefaultChoices = {0, 5, 5, 5};

    std::array<std::uint8_t, kSize> bytes{};

    // The amplifier cannot be asked for its record, so the tool starts from
    // the defaults rather than from zero levels.
    CsAutoSetting() { restoreDefaults(); }

    std::uint8_t scene() const { return bytes[0]; }
    void setScene(int scene) { bytes[0] = static_cast<std::uint8_t>(scene); }

    bool flag(int d) const { return bytes[std::size_t(kFlagsAt + d)] != 0; }
    void setFlag(int d, bool on) { bytes[std::size_t(kFlagsAt + d)] = on ? 1 : 0; }

    float value(int d) const
    {
        std::uint32_t bits = 0;
        for (int k = 3; k >= 0; --k)
            bits = bits << 8 | bytes[std::size_t(kValuesAt + 4 * d + k)];
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void setValue(int d, float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 4; ++k)
            bytes[std::size_t(kValuesAt + 4 * d + k)] = static_cast<std::uint8_t>(bits >> (8 * k));
    }

    // 0 mode, 1 front, 2 surround, 3 subwoofer: the chosen item's index.
    int choice(int which) const { return bytes[std::size_t(kChoicesAt + which)]; }
    void setChoice(int which, int index) { bytes[std::size_t(kChoicesAt + which)] = static_cast<std::uint8_t>(index); }

    // Every flag on, every value 1.0, the choices 0, 5, 5, 5; the scene stays.
    void restoreDefaults()
    {
        for (int d = 0; d < kFlags; ++d)
            setFlag(d, true);
        for (int d = 0; d < kValues; ++d)
            setValue(d, kDefaultValue);
        for (int c = 0; c < kChoices; ++c)
            setChoice(c, kDefaultChoices[std::size_t(c)]);
    }
};

} // namespace dravo
