/*
 * Checks the scene-name table. Names typed as UTF-8 are held as a sixteen-byte field of
 * little-endian UTF-16 units: at most seven typed units plus a zero. Bytes received from the
 * amplifier are converted through the chosen code page, and converted back the same way when a
 * name is sent. The helpers fieldOf and bytesOf build expected fields from UTF-16 units or raw
 * bytes, zero-filled past their content. Each case uses a fresh table so nothing carries over
 * between cases.
 */
#include "SceneNameTable.h"
#include "SceneNameEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace dravo {
namespace {

// Lays each unit out low byte first, two bytes per unit. The bound 2*i+1 < size stops after eight
// units in a sixteen-byte field, so a longer string is cut instead of written past the end.
SceneNameField fieldOf(std::u16string units)
{
    SceneNameField field{};
    for (std::size_t i = 0; i < units.size() && 2 * i + 1 < field.size(); ++i) {
        field[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
        field[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    return field;
}

// Copies bytes with no conversion, cut at the field's size. The rest stays zero, which the table
// treats as the end of the name, as the "first zero" case below shows.
SceneNameField bytesOf(const std::string& text)
{
    SceneNameField field{};
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
    return field;
}

TEST(SceneNameTable, FieldIsSevenUtf16UnitsAndATerminator)
{
    struct Case {
        const char* what;
        std::string typed;
        std::u16string held;
        std::string shown;
    };
    // Six units plus a surrogate pair would need eight, one more than the seven allowed, so the
    // whole pair is dropped rather than half of it. With five units the pair fits as units six and
    // seven.
    const Case cases[] = {
        {"ascii", "Live", u"Live", "Live"},
        {"cut to seven", "Saturday night", u"Saturda", "Saturda"},
        {"non-ascii", "Bühne", u"Bühne", "Bühne"},
        {"cut before a split pair", "abcdef\U0001F3B5", u"abcdef", "abcdef"},
        {"pair kept whole", "abcde\U0001F3B5", u"abcde\U0001F3B5", "abcde\U0001F3B5"},
        {"empty", "", u"", ""},
    };
    for (const Case& c : cases) {
        SceneNameTable table;
        table.setText(4, c.typed);
        EXPECT_EQ(table.field(4), fieldOf(c.held)) << c.what;
        EXPECT_EQ(table.text(4), c.shown) << c.what;
        // Emptiness follows the shown text, so the empty case must also give an all-zero field.
        EXPECT_EQ(table.isEmpty(4), c.shown.empty()) << c.what;
    }
}

// What the amplifier holds, what the window shows and what goes back when
// the name is sent again, in each code page.
TEST(SceneNameTable, DeviceBytesBothWaysInTheChosenCodePage)
{
    struct Case {
        const char* what;
        SceneNameEncoding encoding;
        std::string received;
        std::string shown;
        std::string sentBack;
    };
    // A field filled to all sixteen bytes with no terminator still shows only seven characters.
    // What goes back is that cut text, not the bytes that came in.
    const Case cases[] = {
        {"gbk: seven characters in fourteen bytes", SceneNameEncoding::Gbk,
         "\xB5\xCD\xD2\xF4\xC5\xDA\xC7\xB0\xC9\xF9\xB3\xA1\xD7\xF3", "低音炮前声场左",
         "\xB5\xCD\xD2\xF4\xC5\xDA\xC7\xB0\xC9\xF9\xB3\xA1\xD7\xF3"},
        {"windows-1252", SceneNameEncoding::Cp1252, "B\xE4ss", "Bäss", "B\xE4ss"},
        {"utf-8", SceneNameEncoding::Utf8, "B\xC3\xBChne", "Bühne", "B\xC3\xBChne"},
        {"ascii up to the first zero", SceneNameEncoding::Gbk, std::string("Jazz\0xyz", 8), "Jazz", "Jazz"},
        {"sixteen bytes, no terminator", SceneNameEncoding::Cp1252, "ABCDEFGHIJKLMNOP", "ABCDEFG", "ABCDEFG"},
        // Bytes that are no character show as such and are not echoed back.
        {"gbk: invalid byte", SceneNameEncoding::Gbk, "\xFFok", "\uFFFDok", "?ok"},
        {"windows-1252: unassigned byte", SceneNameEncoding::Cp1252, "A\x81", "A\uFFFD", "A?"},
        {"utf-8: a Latin-1 byte", SceneNameEncoding::Utf8, "B\xFChne", "B\uFFFDhne", "B?hne"},
        {"gbk name read as utf-8", SceneNameEncoding::Utf8, "\xB5\xCD", "\uFFFD\uFFFD", "??"},
    };
    for (const Case& c : cases) {
        SceneNameTable table;
        table.setEncoding(c.encoding);
        const SceneNameField raw = bytesOf(c.received);
        // The byte field is viewed as chars in place, and the span covers the whole field,
        // trailing zeros included.
        table.setFromDevice(1, std::span<const char>(reinterpret_cast<const char*>(raw.data()), raw.size()));
        EXPECT_EQ(table.text(1), c.shown) << c.what;
        EXPECT_EQ(table.deviceBytes(1), bytesOf(c.sentBack)) << c.what;
    }
}

// A name that must go out anyway ends at a character boundary.
TEST(SceneNameTable, DeviceBytesNeverSplitACharacter)
{
    SceneNameTable table;
    table.setEncoding(SceneNameEncoding::Utf8);
    // Each of these characters takes three bytes in UTF-8. Six would need eighteen, more than the
    // sixteen-byte field holds, so only five whole characters (fifteen bytes) go out.
    table.setText(0, "声声声声声声声");
    EXPECT_EQ(table.deviceBytes(0), bytesOf("声声声声声"));
    // The held text is still all seven UTF-16 units. Switching the code page re-encodes them, and
    // windows-1252 has no such character, so each of the seven becomes '?'.
    table.setEncoding(SceneNameEncoding::Cp1252);
    EXPECT_EQ(table.deviceBytes(0), bytesOf("???????"));
}

TEST(SceneNameTable, ProfileFieldRoundTripsByteForByteAndBadSlotsAreInert)
{
    SceneNameTable table;
    // A field read from a profile may use all sixteen bytes.
    const SceneNameField full = fieldOf(u"ABCDEFGH");
    // All eight units are stored with no terminator, and text() reads all eight, while typed text
    // stops at seven.
    table.setField(9, full);
    EXPECT_EQ(table.field(9), full);
    EXPECT_EQ(table.text(9), "ABCDEFGH");

    // Slots -1 and 10 lie outside the table's ten slots. The setters leave nothing behind and
    // every getter returns its empty result.
    for (const int slot : {-1, 10}) {
        table.setText(slot, "Ghost");
        table.setField(slot, full);
        EXPECT_TRUE(table.isEmpty(slot));
        EXPECT_EQ(table.text(slot), "");
        EXPECT_EQ(table.deviceBytes(slot), SceneNameField{});
    }
    table.clear(9);
    EXPECT_TRUE(table.isEmpty(9));
}

} // namespace
} // namespace dravo
