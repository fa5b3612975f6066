/*
 * Builds and reads the JSON shared by the profile formats. The building functions create cJSON
 * nodes under the same keys the ItemReader methods look up, channelsJson giving each output its
 * scalars, crossover and first eqSize bands. Reading runs through one ItemReader whose Scope
 * objects extend a name prefix while nested items are read and whose fail keeps only the first
 * failing item's full name; each reader returns false at the first failure so callers stop at
 * once. parseProfileRoot parses the text and checks the model before any of that.
 */
#include "ProfileJson.h"

#include "ProductInfo.h"

namespace dravo::profile_json {

std::string printUnformatted(const cJSON* root)
{
    // cJSON allocates the printed text; it is copied into the string and freed with cJSON_free,
    // and a null result becomes an empty string.
    char* printed = cJSON_PrintUnformatted(root);
    if (!printed)
        return {};
    std::string text(printed);
    cJSON_free(printed);
    return text;
}

// --- Building ---

void addInt(cJSON* object, const char* key, int value)
{
    cJSON_AddItemToObject(object, key, cJSON_CreateNumber(value));
}

// The float widened as it is, so 5.8f is written 5.8000001907348633 and
// reads back as the same float.
void addNumber(cJSON* object, const char* key, float value)
{
    cJSON_AddItemToObject(object, key, cJSON_CreateNumber(static_cast<double>(value)));
}

void addString(cJSON* object, const char* key, const char* value)
{
    cJSON_AddItemToObject(object, key, cJSON_CreateString(value));
}

void addItem(cJSON* object, const char* key, cJSON* item)
{
    cJSON_AddItemToObject(object, key, item);
}

cJSON* intArray(const std::int32_t* values, std::size_t count)
{
    return cJSON_CreateIntArray(values, static_cast<int>(count));
}

namespace {

cJSON* sectionJson(const FilterSection& section)
{
    cJSON* json = cJSON_CreateObject();
    addInt(json, "fs", section.fs);
    addInt(json, "type", section.type);
    addInt(json, "slope", section.slope);
    addInt(json, "bypass", section.bypass);
    return json;
}

cJSON* bandJson(const EqBand& band)
{
    cJSON* json = cJSON_CreateObject();
    addInt(json, "freq", band.freq);
    addNumber(json, "eqFactor", band.eqFactor);
    addNumber(json, "eqGain", band.eqGain);
    addInt(json, "enable", band.enable);
    return json;
}

cJSON* channelJson(const SenceConfig& record, int c)
{
    const ChannelConfig& ch = record.channels[static_cast<std::size_t>(c)];
    cJSON* json = cJSON_CreateObject();
    addInt(json, "eqSize", ch.eqSize);
    addNumber(json, "gain", ch.gain);
    addInt(json, "mute", ch.mute);
    addNumber(json, "delay", ch.delay);
    addInt(json, "solo", ch.solo);
    addInt(json, "phase", ch.phase);
    addInt(json, "bypass", ch.bypass);

    cJSON* crossover = cJSON_CreateObject();
    addInt(crossover, "bpType", ch.crossover.bpType);
    addItem(crossover, "hp", sectionJson(ch.crossover.hp));
    addItem(crossover, "lp", sectionJson(ch.crossover.lp));
    addItem(json, "crossover", crossover);

    cJSON* bands = cJSON_CreateArray();
    // Only the first eqSizeOf(c) bands are written, matching the reader's demand for an eqArray of
    // exactly eqSize elements.
    const BandRow& row = *record.bandsOf(c);
    for (int b = 0; b < record.eqSizeOf(c); ++b)
        cJSON_AddItemToArray(bands, bandJson(row[static_cast<std::size_t>(b)]));
    addItem(json, "eqArray", bands);
    return json;
}

} // namespace

cJSON* channelsJson(const SenceConfig& record)
{
    cJSON* array = cJSON_CreateArray();
    for (int c = 0; c < kOutputCount; ++c)
        cJSON_AddItemToArray(array, channelJson(record, c));
    return array;
}

void addViceTables(cJSON* object, const SenceConfig& record)
{
    addItem(object, "csmViceSource", intTable(record.csmViceSource));
    addItem(object, "csmViceCh", intTable(record.csmViceCh));
    addItem(object, "csmViceGain", intTable(record.csmViceGain));
}

// --- Reading ---

bool ItemReader::fail(const std::string& key)
{
    // Only the first failure is kept, so later calls while nested readers unwind cannot replace
    // its precise name.
    if (mFailed.empty())
        mFailed = mPrefix + key;
    return false;
}

bool ItemReader::tableOf(const cJSON* item, std::int32_t& out, IntRange range)
{
    // A missing item is null and fails cJSON_IsNumber, so absence and wrong type are one failure.
    if (!cJSON_IsNumber(item) || item->valueint < range.low || item->valueint > range.high)
        return false;
    out = item->valueint;
    return true;
}

bool ItemReader::integer(const cJSON* object, const char* key, std::int32_t& out, IntRange range)
{
    if (!tableOf(cJSON_GetObjectItem(object, key), out, range))
        return fail(key);
    return true;
}

bool ItemReader::number(const cJSON* object, const char* key, float& out, FloatRange range)
{
    const cJSON* item = cJSON_GetObjectItem(object, key);
    if (!cJSON_IsNumber(item))
        return fail(key);
    // Narrowing a double beyond the float range is undefined, and a NaN or
    // infinity passes no range check, so both are weeded out in double first.
    const double wide = item->valuedouble;
    // The margin of 1 lets through doubles that narrow onto a bound, such as 20.00000001 against a
    // high of 20, which becomes 20.0f and passes the exact float check below; the negated form
    // also refuses NaN.
    if (!(wide >= static_cast<double>(range.low) - 1.0 && wide <= static_cast<double>(range.high) + 1.0))
        return fail(key);
    const float value = static_cast<float>(wide);
    if (value < range.low || value > range.high)
        return fail(key);
    out = value;
    return true;
}

const cJSON* ItemReader::object(const cJSON* object, const char* key)
{
    const cJSON* item = cJSON_GetObjectItem(object, key);
    if (!cJSON_IsObject(item)) {
        fail(key);
        return nullptr;
    }
    return item;
}

bool ItemReader::section(const cJSON* crossover, const char* key, FilterSection& out)
{
    const cJSON* json = object(crossover, key);
    if (!json)
        return false;
    // While the four fields are read the prefix becomes, for example, "channels[0].crossover.hp.";
    // bypass takes any integer.
    Scope scope(*this, std::string(key) + ".");
    return integer(json, "fs", out.fs, kFrequencyRange) && integer(json, "type", out.type, kFilterTypeRange) &&
           integer(json, "slope", out.slope, kSlopeRange) && integer(json, "bypass", out.bypass);
}

bool ItemReader::channel(const cJSON* json, int c, SenceConfig& record)
{
    ChannelConfig& ch = record.channels[static_cast<std::size_t>(c)];
    // These four are bytes on the device: only the low byte counts.
    auto lowByte = [&](const char* key, auto& out) {
        std::int32_t value = 0;
        if (!integer(json, key, value))
            return false;
        out = static_cast<std::uint8_t>(value);
        return true;
    };
    // eqSize is read first because the eqArray check below needs its value.
    if (!integer(json, "eqSize", ch.eqSize, kEqSizeRange) || !number(json, "gain", ch.gain, kOutputGainRange) ||
        !lowByte("mute", ch.mute) || !number(json, "delay", ch.delay, kDelayRange) || !lowByte("solo", ch.solo) ||
        !lowByte("phase", ch.phase) || !lowByte("bypass", ch.bypass))
        return false;

    const cJSON* crossover = object(json, "crossover");
    if (!crossover)
        return false;
    {
        Scope scope(*this, "crossover.");
        if (!integer(crossover, "bpType", ch.crossover.bpType, kPassRange) ||
            !section(crossover, "hp", ch.crossover.hp) || !section(crossover, "lp", ch.crossover.lp))
            return false;
    }

    const cJSON* bands = cJSON_GetObjectItem(json, "eqArray");
    // The band count must equal eqSize exactly; a longer or shorter list is a damaged item,
    // neither trimmed nor padded.
    if (!cJSON_IsArray(bands) || cJSON_GetArraySize(bands) != ch.eqSize)
        return fail("eqArray");
    BandRow& row = *record.bandsOf(c);
    for (int b = 0; b < ch.eqSize; ++b) {
        Scope scope(*this, "eqArray[" + std::to_string(b) + "].");
        const cJSON* band = cJSON_GetArrayItem(bands, b);
        EqBand& out = row[static_cast<std::size_t>(b)];
        std::int32_t enable = 0;
        // An empty key names the band itself, such as "channels[2].eqArray[4].".
        if (!cJSON_IsObject(band))
            return fail("");
        if (!integer(band, "freq", out.freq, kFrequencyRange) || !number(band, "eqFactor", out.eqFactor, kBandQRange) ||
            !number(band, "eqGain", out.eqGain, kBandGainRange) || !integer(band, "enable", enable))
            return false;
        // Any non-zero enable is stored as 1.
        out.enable = enable != 0 ? 1 : 0;
    }
    return true;
}

bool ItemReader::channels(const cJSON* object, SenceConfig& record)
{
    const cJSON* array = cJSON_GetObjectItem(object, "channels");
    // Exactly kOutputCount channels; the position in the array is the output.
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != kOutputCount)
        return fail("channels");
    for (int c = 0; c < kOutputCount; ++c) {
        Scope scope(*this, "channels[" + std::to_string(c) + "].");
        const cJSON* json = cJSON_GetArrayItem(array, c);
        if (!cJSON_IsObject(json))
            return fail("");
        if (!channel(json, c, record))
            return false;
    }
    return true;
}

bool readViceTables(ItemReader& reader, const cJSON* object, SenceConfig& record)
{
    // Each table is taken or skipped on its own, so one bad table does not discard the others.
    reader.optionalTable(object, "csmViceSource", record.csmViceSource, kViceSourceRange);
    reader.optionalTable(object, "csmViceCh", record.csmViceCh, kInputRange);
    reader.optionalTable(object, "csmViceGain", record.csmViceGain);
    return true;
}

namespace {

bool onlySpaceLeft(std::string_view rest)
{
    // Only spaces, tabs and line ends may follow the value.
    return rest.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

ProfileResult parseProfileRoot(std::string_view text, JsonPtr& root)
{
    // Parsed in place by length; whatever follows the value (a second value,
    // a NUL and more text) makes it something other than a profile.
    const char* end = nullptr;
    // With require_null_terminated false and end reported, parsing stops after the first value:
    // for {"model":1} {} the rest " {}" is not only space and the root is dropped.
    root.reset(cJSON_ParseWithLengthOpts(text.data(), text.size(), &end, false));
    if (root && !onlySpaceLeft(text.substr(static_cast<std::size_t>(end - text.data()))))
        root.reset();
    if (!root)
        return {ProfileStatus::NotJson, {}};
    const cJSON* model = cJSON_GetObjectItem(root.get(), "model");
    // A missing or non-number model is an invalid item named "model"; a number other than kModelId
    // is reported with that number as text.
    if (!cJSON_IsNumber(model))
        return {ProfileStatus::InvalidItem, "model"};
    if (model->valueint != kModelId)
        return {ProfileStatus::WrongModel, std::to_string(model->valueint)};
    // The default result is the Ok case, and root keeps the parsed document for the caller.
    return {};
}

} // namespace dravo::profile_json
