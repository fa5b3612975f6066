/*
 * Keeps each output's measurement in a JSON file beside a profile and reads it back. Saving checks
 * every present entry with responseProblem, builds it with outputJson using exact raw numbers, and
 * replaces the file through QSaveFile, or removes the file when no output has a measurement.
 * Loading checks size, kind and version, then gives each element of "outputs" to readOutput, which
 * applies the same checks, so whatever the save writes loads back; the first damaged entry fails
 * the whole load.
 */
#include "MeasurementSideFile.h"

#include "MeasurementFile.h"
#include "ProfileJson.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace dravo {

namespace {

// The save writes both and the load must find them unchanged; any other kind or version is refused
// as not a file of this program.
constexpr const char* kKind = "dravo-tune measurements";
constexpr int kVersion = 1;

// Twelve outputs of the longest measurement at full precision come to about
// 80 MiB; a larger file is not a side file of ours.
constexpr qint64 kMaxSideFileBytes = 256 * 1024 * 1024;

// The smoothings readOutput accepts, matched by numeric value; one missing here could be saved but
// never loaded.
constexpr Smoothing kSmoothings[] = {Smoothing::None, Smoothing::Twelfth, Smoothing::Sixth, Smoothing::Third};

using profile_json::JsonPtr;

bool failWith(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return false;
}

bool allFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// What is wrong with a response as this program holds one, or empty.
std::string responseProblem(const MeasuredResponse& r)
{
    // The count is checked first, so front() below never runs on an empty list; with hasPhase
    // false, phaseDeg must be empty.
    const std::size_t n = r.hz.size();
    if (n == 0 || n > static_cast<std::size_t>(kMaxMeasurementPoints))
        return "holds " + std::to_string(n) + " points";
    if (r.db.size() != n || r.phaseDeg.size() != (r.hasPhase ? n : 0))
        return "frequencies, levels and phases differ in count";
    if (!allFinite(r.hz) || !allFinite(r.db) || !allFinite(r.phaseDeg))
        return "holds a value that is not a finite number";
    if (!(r.hz.front() > 0.0))
        return "holds a frequency not above 0 Hz";
    // With !(a < b) the search stops on the first pair that is equal or falling: 100, 200, 200 is
    // refused at the second 200.
    if (std::adjacent_find(r.hz.begin(), r.hz.end(), [](double a, double b) { return !(a < b); }) != r.hz.end())
        return "frequencies are not strictly ascending";
    return {};
}

// cJSON prints a number with 15 digits whenever that reads back within an
// epsilon, which loses the last bit of some; the shortest text that reads
// back as the very same double is written instead, as raw JSON.
void appendNumber(std::string& text, double value)
{
    // The shortest round-trip form of any double fits in 24 characters, so 32 bytes are always
    // enough room.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

cJSON* exactNumber(double value)
{
    std::string text;
    appendNumber(text, value);
    return cJSON_CreateRaw(text.c_str());
}

cJSON* exactNumbers(const std::vector<double>& values)
{
    // The whole array is one raw item, such as [20,20.5,21], instead of one cJSON node per point;
    // room for 24 characters per value is reserved up front.
    std::string text = "[";
    text.reserve(values.size() * 24 + 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ',';
        appendNumber(text, values[i]);
    }
    text += ']';
    return cJSON_CreateRaw(text.c_str());
}

cJSON* outputJson(int output, const OutputMeasurement& m)
{
    cJSON* json = cJSON_CreateObject();
    cJSON_AddNumberToObject(json, "output", output + 1);
    cJSON_AddStringToObject(json, "source", m.sourceName.c_str());
    cJSON_AddNumberToObject(json, "smoothing", static_cast<int>(m.smoothing));
    // An automatic offset leaves the key out, and readOutput reads its absence back as nullopt.
    if (m.offsetDb)
        cJSON_AddItemToObject(json, "offsetDb", exactNumber(*m.offsetDb));
    cJSON_AddItemToObject(json, "hz", exactNumbers(m.response.hz));
    cJSON_AddItemToObject(json, "db", exactNumbers(m.response.db));
    if (m.response.hasPhase)
        cJSON_AddItemToObject(json, "phaseDeg", exactNumbers(m.response.phaseDeg));
    return json;
}

// Every element a number; no more than `limit` of them.
bool readNumbers(const cJSON* array, std::size_t limit, std::vector<double>& out)
{
    // out is cleared so nothing from an earlier read stays; the limit is checked before each push,
    // so with 100000 the 100001st element fails.
    if (!cJSON_IsArray(array))
        return false;
    out.clear();
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, array)
    {
        if (!cJSON_IsNumber(item) || out.size() == limit)
            return false;
        out.push_back(item->valuedouble);
    }
    return true;
}

// One element of "outputs", or the reason it is damaged.
std::string readOutput(const cJSON* json, OutputMeasurements& into)
{
    if (!cJSON_IsObject(json))
        return "not an object";
    const cJSON* output = cJSON_GetObjectItem(json, "output");
    // A whole number from 1 to kOutputCount is required before valueint is used as an index: 2.5,
    // 0 and kOutputCount + 1 are refused.
    if (!cJSON_IsNumber(output) || output->valuedouble != std::floor(output->valuedouble) || output->valuedouble < 1 ||
        output->valuedouble > kOutputCount)
        return "output is not a number from 1 to " + std::to_string(kOutputCount);
    // A slot is filled only after its entry passes every check, so a second entry for an output
    // already loaded is reported as appearing twice.
    std::optional<OutputMeasurement>& slot = into[static_cast<std::size_t>(output->valueint - 1)];
    if (slot)
        return "output " + std::to_string(output->valueint) + " appears twice";

    OutputMeasurement m;
    const cJSON* source = cJSON_GetObjectItem(json, "source");
    if (!cJSON_IsString(source))
        return "source is not a text";
    m.sourceName = source->valuestring;

    const cJSON* smoothing = cJSON_GetObjectItem(json, "smoothing");
    // A missing or non-number smoothing item matches no entry and is refused like an unknown
    // value.
    const auto known = std::find_if(std::begin(kSmoothings), std::end(kSmoothings), [&](Smoothing s) {
        return cJSON_IsNumber(smoothing) && smoothing->valuedouble == static_cast<int>(s);
    });
    if (known == std::end(kSmoothings))
        return "smoothing is not one of 0, 3, 6 and 12";
    m.smoothing = *known;

    const cJSON* offset = cJSON_GetObjectItem(json, "offsetDb");
    // An absent or null offsetDb means the automatic offset; anything else must be a finite
    // number.
    if (offset && !cJSON_IsNull(offset)) {
        if (!cJSON_IsNumber(offset) || !std::isfinite(offset->valuedouble))
            return "offsetDb is not a finite number";
        m.offsetDb = offset->valuedouble;
    }

    const auto limit = static_cast<std::size_t>(kMaxMeasurementPoints);
    MeasuredResponse& r = m.response;
    const cJSON* phase = cJSON_GetObjectItem(json, "phaseDeg");
    // The key's presence alone sets hasPhase, so a phaseDeg of null or a non-array fails instead
    // of meaning no phase.
    r.hasPhase = phase != nullptr;
    if (!readNumbers(cJSON_GetObjectItem(json, "hz"), limit, r.hz) ||
        !readNumbers(cJSON_GetObjectItem(json, "db"), limit, r.db) ||
        (r.hasPhase && !readNumbers(phase, limit, r.phaseDeg)))
        return "a list of numbers is missing, of the wrong kind or too long";
    // The same check the save applies, so only responses the save would write are accepted.
    if (std::string problem = responseProblem(r); !problem.empty())
        return "the measurement " + problem;
    slot = std::move(m);
    return {};
}

} // namespace

std::string measurementSidePath(const std::string& profilePath)
{
    return profilePath + ".measurements.json";
}

bool saveMeasurementSideFile(const std::string& profilePath, const OutputMeasurements& m, std::string* error)
{
    const std::string path = measurementSidePath(profilePath);
    JsonPtr root(cJSON_CreateObject());
    cJSON_AddStringToObject(root.get(), "kind", kKind);
    cJSON_AddNumberToObject(root.get(), "version", kVersion);
    cJSON* outputs = cJSON_AddArrayToObject(root.get(), "outputs");
    bool any = false;
    for (int o = 0; o < kOutputCount; ++o) {
        const std::optional<OutputMeasurement>& entry = m[static_cast<std::size_t>(o)];
        if (!entry)
            continue;
        // Written as it is, it could not be read back: refuse it now.
        if (std::string problem = responseProblem(entry->response); !problem.empty())
            return failWith(error, "the measurement of output " + std::to_string(o + 1) + " " + problem);
        if (entry->offsetDb && !std::isfinite(*entry->offsetDb))
            return failWith(error, "the level offset of output " + std::to_string(o + 1) + " is not a finite number");
        cJSON_AddItemToArray(outputs, outputJson(o, *entry));
        any = true;
    }

    if (!any) {
        QFile old(QString::fromStdString(path));
        // A side file that is already absent is no failure; one that exists but cannot be removed
        // is.
        if (old.exists() && !old.remove())
            return failWith(error, "cannot remove '" + path + "': " + old.errorString().toStdString());
        return true;
    }

    const std::string text = profile_json::printUnformatted(root.get());
    if (text.empty())
        return failWith(error, "out of memory writing '" + path + "'");

    QSaveFile file(QString::fromStdString(path));
    const auto size = static_cast<qint64>(text.size());
    // QSaveFile writes a temporary file that commit renames over the target; when any step fails
    // it is discarded and the old side file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), size) != size || !file.commit())
        return failWith(error, "cannot write '" + path + "': " + file.errorString().toStdString());
    return true;
}

std::optional<OutputMeasurements> loadMeasurementSideFile(const std::string& profilePath, std::string* error)
{
    // Cleared first, so a caller tells no side file (nullopt, empty error) from a failure (nullopt
    // with a reason).
    if (error)
        error->clear();
    const std::string path = measurementSidePath(profilePath);
    QFile file(QString::fromStdString(path));
    if (!file.exists())
        return std::nullopt;
    const std::string damaged = "the measurements saved with '" + profilePath + "' are damaged: ";
    if (!file.open(QIODevice::ReadOnly)) {
        failWith(error, "cannot open '" + path + "': " + file.errorString().toStdString());
        return std::nullopt;
    }
    // Checked before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxSideFileBytes) {
        failWith(error, damaged + "the file is too large");
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failWith(error, "cannot read '" + path + "': " + file.errorString().toStdString());
        return std::nullopt;
    }

    // Text that does not parse gives a null root, for which the lookups give null and every type
    // check below fails, so it ends in the not-ours branch.
    const JsonPtr root(cJSON_ParseWithLength(text.constData(), static_cast<std::size_t>(text.size())));
    const cJSON* kind = cJSON_GetObjectItem(root.get(), "kind");
    const cJSON* version = cJSON_GetObjectItem(root.get(), "version");
    const cJSON* outputs = cJSON_GetObjectItem(root.get(), "outputs");
    // version is compared as a double, so 1 and 1.0 pass and any other number is refused.
    if (!cJSON_IsObject(root.get()) || !cJSON_IsString(kind) || std::string_view(kind->valuestring) != kKind ||
        !cJSON_IsNumber(version) || version->valuedouble != kVersion || !cJSON_IsArray(outputs)) {
        failWith(error, damaged + "not a measurement file of this program");
        return std::nullopt;
    }

    OutputMeasurements read;
    int index = 0;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, outputs)
    {
        if (std::string problem = readOutput(item, read); !problem.empty()) {
            failWith(error, damaged + "entry " + std::to_string(index + 1) + ": " + problem);
            return std::nullopt;
        }
        ++index;
    }
    // An empty "outputs" array loads as all-nullopt measurements, a value rather than nullopt.
    return read;
}

} // namespace dravo
