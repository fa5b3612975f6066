#pragma once
// The names of the amplifier's ten stored scenes. Each slot holds a 16-byte
// field: a zero-terminated UTF-16LE name of at most seven characters,
// zero-filled. Profile files carry that field byte for byte. The amplifier
// keeps its names as up to 16 bytes of narrow text in the code page the
// table is set to (SceneNameEncoding.h).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dravo {

inline constexpr int kSceneNameSlots = 10;
inline constexpr int kSceneNameFieldBytes = 16;
inline constexpr int kSceneNameMaxChars = 7;  // UTF-16 units, terminator not counted

using SceneNameField = std::array<std::uint8_t, kSceneNameFieldBytes>;

enum class SceneNameEncoding : std::uint8_t;

class SceneNameTable {
public:
    SceneNameTable();

    // Slot k (0..9) names scene k + 1. Slots outside 0..9 read as empty and
    // ignore writes.
    const SceneNameField& field(int slot) const;
    void setField(int slot, const SceneNameField& field);

    bool isEmpty(int slot) const;
    void clear(int slot);

    // The name as UTF-8 text, and as UTF-16 units.
    std::string text(int slot) const;
    std::u16string units(int slot) const;
    // Cut to seven UTF-16 units without splitting a character.
    void setText(int slot, std::string_view utf8);

    // The code page of the amplifier's names; Windows-1252 until set.
    void setEncoding(SceneNameEncoding encoding) { mEncoding = encoding; }
    SceneNameEncoding encoding() const { return mEncoding; }

    // The amplifier's bytes, up to the first zero, in the table's code page.
    // Bytes that are no character there show as U+FFFD; nothing is refused.
    void setFromDevice(int slot, std::span<const char> bytes);
    // The name as the amplifier keeps it, in the table's code page: a
    // character the code page lacks is sent as '?', and the name ends before
    // a character that would pass 16 bytes. Zero-filled.
    SceneNameField deviceBytes(int slot) const;

private:
    std::array<SceneNameField, kSceneNameSlots> mSlots{};
    SceneNameEncoding mEncoding;
};

} // namespace dravo
