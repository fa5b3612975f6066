/*
 * Checks how a scene name becomes the fixed byte field the amplifier stores, how an encoding is
 * chosen from its name, and how the choice is kept in the settings file. encodeSceneName returns a
 * fit verdict along with the bytes. A name that does not fit yields an empty field rather than a
 * shortened one: seven characters fit and eight are refused, a too-long UTF-8 encoding is refused,
 * and a character the code page lacks, or a replacement mark, is refused. The stored encoding
 * depends on the "lan" setting unless a valid choice is stored.
 */
#include "IniFile.h"
#include "SceneNameEncoding.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace dravo {
namespace {

std::string bytesText(const SceneNameField& field)
{
    // Reads up to the first zero byte, so a refused or empty name compares as "".
    return std::string(reinterpret_cast<const char*>(field.data()));
}

// The name dialog's rule: a name goes out whole or not at all.
TEST(SceneNameEncoding, ANameFitsOrIsRefusedWhole)
{
    struct Case {
        const char* what;
        SceneNameEncoding encoding;
        std::u16string name;
        SceneNameFit fit;
        std::string bytes;
    };
    const Case cases[] = {
        {"gbk seven characters", SceneNameEncoding::Gbk, u"低音炮前声场左", SceneNameFit::Fits,
         "\xB5\xCD\xD2\xF4\xC5\xDA\xC7\xB0\xC9\xF9\xB3\xA1\xD7\xF3"},
        {"utf-8 needs 21 bytes", SceneNameEncoding::Utf8, u"低音炮前声场左", SceneNameFit::TooManyBytes, ""},
        {"utf-8 five fit", SceneNameEncoding::Utf8, u"低音炮前声", SceneNameFit::Fits,
         "\xE4\xBD\x8E\xE9\x9F\xB3\xE7\x82\xAE\xE5\x89\x8D\xE5\xA3\xB0"},
        {"windows-1252", SceneNameEncoding::Cp1252, u"Bäss", SceneNameFit::Fits, "B\xE4ss"},
        {"chinese in windows-1252", SceneNameEncoding::Cp1252, u"Bass低", SceneNameFit::NotInCodePage, ""},
        {"eight characters", SceneNameEncoding::Gbk, u"Saturday", SceneNameFit::TooManyCharacters, ""},
        {"a replacement mark", SceneNameEncoding::Utf8, u"B\uFFFDhne", SceneNameFit::NotInCodePage, ""},
        {"empty", SceneNameEncoding::Gbk, u"", SceneNameFit::Fits, ""},
    };
    for (const Case& c : cases) {
        const EncodedSceneName e = encodeSceneName(c.name, c.encoding);
        EXPECT_EQ(e.fit, c.fit) << c.what;
        EXPECT_EQ(bytesText(e.bytes), c.bytes) << c.what;
    }
}

TEST(SceneNameEncoding, NamesOnTheCommandLine)
{
    EXPECT_EQ(sceneNameEncodingNamed("GBK"), SceneNameEncoding::Gbk);
    EXPECT_EQ(sceneNameEncodingNamed("cp1252"), SceneNameEncoding::Cp1252);
    EXPECT_EQ(sceneNameEncodingNamed("utf-8"), SceneNameEncoding::Utf8);
    // "latin1" is not one of the known names, so no encoding is returned.
    EXPECT_EQ(sceneNameEncodingNamed("latin1"), std::nullopt);
}

// Without a stored choice the language decides; a stored choice wins and
// leaves the other settings as they were.
TEST(SceneNameEncoding, SettingDefaultsByLanguageAndIsKept)
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "tavrel.ini";
    // With no file, and therefore no language setting, the default is Cp1252.
    EXPECT_EQ(StoredSceneNameEncoding(file), SceneNameEncoding::Cp1252);

    IniFile ini;
    ini.set(kConfigSection, "lan", "1");
    ASSERT_TRUE(ini.save(file));
    // Language "1" switches the default to Gbk.
    EXPECT_EQ(StoredSceneNameEncoding(file), SceneNameEncoding::Gbk);

    ASSERT_TRUE(StoreSceneNameEncoding(file, SceneNameEncoding::Utf8));
    EXPECT_EQ(StoredSceneNameEncoding(file), SceneNameEncoding::Utf8);
    EXPECT_EQ(IniFile::load(file).get(kConfigSection, "lan"), "1");

    IniFile junk = IniFile::load(file);
    junk.set(kConfigSection, kSceneNameEncodingKey, "ebcdic");
    ASSERT_TRUE(junk.save(file));
    // A value that names no encoding is ignored, so the default for language "1" applies again.
    EXPECT_EQ(StoredSceneNameEncoding(file), SceneNameEncoding::Gbk);
}

} // namespace
} // namespace dravo
