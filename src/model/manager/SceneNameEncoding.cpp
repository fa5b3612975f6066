/*
 * Converts scene names between the program's UTF-16 and the narrow code page the amplifier stores,
 * through iconv descriptors that Converter opens and closes within one call. Decoding runs the
 * device bytes through one descriptor in 64-byte pieces and puts U+FFFD in place of each byte it
 * cannot convert. Encoding splits the name into UTF-16LE groups, one per character, and converts
 * each group alone, so a character the code page lacks is found on its own. The strict encoder
 * refuses the whole name and says why; the lossy one puts '?' in place of a missing character and
 * stops before 16 bytes. The chosen code page is read from and written to the settings file.
 */
#include "SceneNameEncoding.h"

#include "IniFile.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

namespace dravo {
namespace {

// Pushed for each byte the code page cannot read, and for every raw byte when no descriptor could
// be opened.
constexpr char16_t kReplacement = u'\uFFFD';
// The language index whose users name their scenes in GBK.
constexpr int kChineseLanguageIndex = 1;

// Finds the table row by a linear search; a value not in kSceneNameEncodings falls back to the
// first row, GBK.
const SceneNameEncodingInfo& infoOf(SceneNameEncoding encoding)
{
    for (const auto& info : kSceneNameEncodings)
        if (info.encoding == encoding)
            return info;
    return kSceneNameEncodings[0];
}

// One iconv conversion descriptor for the length of a call.
class Converter {
public:
    // iconv_open returns (iconv_t)-1 on failure; ok() tests for that, and the destructor closes
    // only a descriptor that opened.
    Converter(const char* to, const char* from) : mHandle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(mHandle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

    // Converts what it can of [in, in + inLeft) into out; returns the bytes
    // written and leaves in/inLeft at the first byte not taken.
    std::size_t run(char*& in, std::size_t& inLeft, char* out, std::size_t outSize, int& error)
    {
        char* o = out;
        std::size_t outLeft = outSize;
        error = 0;
        // iconv returns (size_t)-1 and sets errno on error: E2BIG when out is full, EILSEQ for an
        // invalid sequence, EINVAL for an incomplete one at the end. In every case in and inLeft
        // have already moved past what was converted.
        if (iconv(mHandle, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1))
            error = errno;
        return outSize - outLeft;
    }

private:
    iconv_t mHandle;
};

// Pairs bytes little-endian into units, and drops a trailing odd byte; for example, bytes 41 00
// give u'A'.
std::u16string fromUtf16Le(const char* bytes, std::size_t count)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < count; i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    return units;
}

// The code points of `name` as UTF-16LE byte groups, one per character (a
// surrogate pair stays together; a lone surrogate is a group of its own).
std::vector<std::string> characterGroups(std::u16string_view name)
{
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::string g;
        const auto put = [&g](char16_t u) {
            g.push_back(static_cast<char>(u & 0xFF));
            g.push_back(static_cast<char>(u >> 8));
        };
        put(name[i]);
        // A high surrogate followed by a low one joins it, so an emoji becomes one 4-byte group
        // and is converted or refused as a whole.
        if (name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF)
            put(name[++i]);
        groups.push_back(std::move(g));
    }
    return groups;
}

// One character in the code page; empty when the code page lacks it.
std::string encodeCharacter(Converter& to, const std::string& utf16)
{
    // U+FFFD in UTF-16LE is the bytes FD FF, so a name decoded with such marks cannot be sent back
    // through the strict encoder.
    if (utf16.size() == 2 && (utf16[0] == static_cast<char>(0xFD) && utf16[1] == static_cast<char>(0xFF)))
        return {};  // the mark of an unreadable byte is not a name character
    std::string copy = utf16;
    char* in = copy.data();
    std::size_t inLeft = copy.size();
    char out[16];
    int error = 0;
    const std::size_t n = to.run(in, inLeft, out, sizeof out, error);
    // Any error, or input left unconverted, counts as a missing character; 16 bytes is more than
    // any of the three code pages needs for one character.
    if (error != 0 || inLeft != 0)
        return {};
    // Stateless code pages only; flush nothing.
    return std::string(out, n);
}

} // namespace

std::optional<SceneNameEncoding> sceneNameEncodingNamed(std::string_view name)
{
    // Lowercases ASCII letters only, so "GBK" and "Gbk" both match "gbk".
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& info : kSceneNameEncodings)
        if (lower == info.name)
            return info.encoding;
    return std::nullopt;
}

const char* sceneNameEncodingName(SceneNameEncoding encoding)
{
    return infoOf(encoding).name;
}

std::u16string decodeSceneName(std::span<const char> bytes, SceneNameEncoding encoding)
{
    // Only the bytes before the first zero are converted; with no zero, the whole span is
    // converted.
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    std::string raw(bytes.begin(), end);
    Converter from("UTF-16LE", infoOf(encoding).iconvName);
    // Without a descriptor, each raw byte shows as U+FFFD, so the size of the damage is still
    // visible.
    if (!from.ok())
        return std::u16string(raw.size(), kReplacement);
    std::u16string text;
    char* in = raw.data();
    std::size_t inLeft = raw.size();
    // After an E2BIG, when the 64-byte buffer has filled, the loop goes on and converts the rest
    // in further pieces.
    while (inLeft > 0) {
        char out[64];
        int error = 0;
        const std::size_t n = from.run(in, inLeft, out, sizeof out, error);
        text += fromUtf16Le(out, n);
        if (error == EILSEQ || error == EINVAL) {
            // Mark the byte and go on after it.
            text.push_back(kReplacement);
            ++in;
            --inLeft;
        } else if (error != 0 && error != E2BIG) {
            // Any other error ends the conversion, and the text decoded so far is returned.
            break;
        }
    }
    return text;
}

EncodedSceneName encodeSceneName(std::u16string_view name, SceneNameEncoding encoding)
{
    EncodedSceneName result;
    // The length is checked before any conversion: at most seven UTF-16 units, each half of a
    // surrogate pair counting as one.
    if (name.size() > static_cast<std::size_t>(kSceneNameMaxChars)) {
        result.fit = SceneNameFit::TooManyCharacters;
        return result;
    }
    Converter to(infoOf(encoding).iconvName, "UTF-16LE");
    std::string bytes;
    for (const std::string& group : characterGroups(name)) {
        // The first character that fails ends the attempt and leaves result.bytes all zero; if the
        // descriptor failed to open, every character fails. An empty name runs no loop and fits,
        // with all-zero bytes.
        const std::string encoded = to.ok() ? encodeCharacter(to, group) : std::string();
        if (encoded.empty()) {
            result.fit = SceneNameFit::NotInCodePage;
            return result;
        }
        bytes += encoded;
    }
    // Checked only after the whole name has converted: seven GBK ideographs are 14 bytes and fit,
    // while in UTF-8 each takes three bytes, so seven make 21 and are refused.
    if (bytes.size() > result.bytes.size()) {
        result.fit = SceneNameFit::TooManyBytes;
        return result;
    }
    std::copy(bytes.begin(), bytes.end(), result.bytes.begin());
    return result;
}

SceneNameField encodeSceneNameLossy(std::u16string_view name, SceneNameEncoding encoding)
{
    Converter to(infoOf(encoding).iconvName, "UTF-16LE");
    std::string bytes;
    for (const std::string& group : characterGroups(name)) {
        // A character the code page lacks is sent as '?'.
        const std::string encoded = to.ok() ? encodeCharacter(to, group) : std::string();
        const std::string_view piece = encoded.empty() ? std::string_view("?") : std::string_view(encoded);
        // Stops before the first piece that would pass 16 bytes, never in the middle of a
        // character: in UTF-8, six ideographs stop after the fifth at 15 bytes, and the rest of
        // the field stays zero. No character count applies here.
        if (bytes.size() + piece.size() > kSceneNameFieldBytes)
            break;
        bytes += piece;
    }
    SceneNameField field{};
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return field;
}

SceneNameEncoding StoredSceneNameEncoding(const std::filesystem::path& settingsFile)
{
    // A stored value that names a known encoding wins; an unknown value is treated as if none were
    // stored.
    const IniFile ini = IniFile::load(settingsFile);
    if (const auto stored = ini.get(kConfigSection, kSceneNameEncodingKey))
        if (const auto encoding = sceneNameEncodingNamed(*stored))
            return *encoding;
    const auto language = ini.get(kConfigSection, "lan");
    // Only the exact text "1" for "lan" selects GBK; a missing or different value gives
    // Windows-1252.
    return language && *language == std::to_string(kChineseLanguageIndex) ? SceneNameEncoding::Gbk
                                                                           : SceneNameEncoding::Cp1252;
}

bool StoreSceneNameEncoding(const std::filesystem::path& settingsFile, SceneNameEncoding encoding)
{
    // Because the file is loaded first, the save starts from its current contents; the return
    // value is whatever save reports.
    IniFile ini = IniFile::load(settingsFile);
    ini.set(kConfigSection, kSceneNameEncodingKey, sceneNameEncodingName(encoding));
    return ini.save(settingsFile);
}

} // namespace dravo
