/*
 * Holds ten scene names as UTF-16LE fields, converting them to and from UTF-8 with Qt and to and
 * from the amplifier's code page through SceneNameEncoding. Each text path ends in setText, which
 * keeps the seven-unit limit and a zero terminator, while setField stores raw bytes as they are
 * given. Slot numbers are checked in validSlot, and reading a bad slot returns a shared all-zero
 * field.
 */
#include "SceneNameTable.h"

#include "SceneNameEncoding.h"

#include <QString>

#include <algorithm>

namespace dravo {
namespace {

bool validSlot(int slot)
{
    return slot >= 0 && slot < kSceneNameSlots;
}

const SceneNameField kEmptyField{};

// Reads byte pairs little-endian up to the first zero unit; a field with no zero unit yields all
// eight units.
std::u16string unitsOf(const SceneNameField& field)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(field[i] | field[i + 1] << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return units;
}

} // namespace

// The header only declares the enum, so the Windows-1252 default is set here, where its values are
// known.
SceneNameTable::SceneNameTable() : mEncoding(SceneNameEncoding::Cp1252) {}

const SceneNameField& SceneNameTable::field(int slot) const
{
    return validSlot(slot) ? mSlots[static_cast<std::size_t>(slot)] : kEmptyField;
}

void SceneNameTable::setField(int slot, const SceneNameField& field)
{
    if (validSlot(slot))
        mSlots[static_cast<std::size_t>(slot)] = field;
}

bool SceneNameTable::isEmpty(int slot) const
{
    return unitsOf(field(slot)).empty();
}

void SceneNameTable::clear(int slot)
{
    setField(slot, kEmptyField);
}

std::string SceneNameTable::text(int slot) const
{
    return QString::fromStdU16String(unitsOf(field(slot))).toStdString();
}

void SceneNameTable::setText(int slot, std::string_view utf8)
{
    if (!validSlot(slot))
        return;
    std::u16string units = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
    // Text after an embedded zero would be hidden behind the terminator, so it is dropped.
    if (const auto zero = units.find(u'\0'); zero != std::u16string::npos)
        units.resize(zero);
    // Seven units fill 14 bytes and leave the last unit zero as the terminator. Six letters plus
    // an emoji make eight units; cutting to seven leaves a lone high surrogate, which is then
    // dropped, leaving six.
    if (units.size() > kSceneNameMaxChars) {
        units.resize(kSceneNameMaxChars);
        // A pair cut in half would leave a lone surrogate.
        if (QChar::isHighSurrogate(units.back()))
            units.pop_back();
    }
    SceneNameField out{};
    for (std::size_t i = 0; i < units.size(); ++i) {
        out[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
        out[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    mSlots[static_cast<std::size_t>(slot)] = out;
}

std::u16string SceneNameTable::units(int slot) const
{
    return unitsOf(field(slot));
}

void SceneNameTable::setFromDevice(int slot, std::span<const char> bytes)
{
    // The decoded text goes through UTF-8 and setText, so names from the device are also cut to
    // seven units, and their U+FFFD marks are kept.
    setText(slot, QString::fromStdU16String(decodeSceneName(bytes, mEncoding)).toStdString());
}

SceneNameField SceneNameTable::deviceBytes(int slot) const
{
    return encodeSceneNameLossy(units(slot), mEncoding);
}

} // namespace dravo
