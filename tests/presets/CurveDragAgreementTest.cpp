// A band dragged on the curve holds one value on the page, in the
// amplifier and in a saved profile.
#include "EditingRules.h"
#include "PresetsFixture.h"
#include "SceneProfile.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dravo::test {
namespace {

class CurveDragAgreement : public PresetsFixture {};

// The band's number in a saved profile, read back as the float it stands for.
float savedBandValue(const std::string& path, int c, int b, const char* key)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    cJSON* root = cJSON_Parse(text.str().c_str());
    float value = std::nanf("");
    const cJSON* channel = cJSON_GetArrayItem(cJSON_GetObjectItem(root, "channels"), c);
    const cJSON* band = cJSON_GetArrayItem(cJSON_GetObjectItem(channel, "eqArray"), b);
    if (const cJSON* number = cJSON_GetObjectItem(band, key))
        value = static_cast<float>(number->valuedouble);
    cJSON_Delete(root);
    return value;
}

TEST_F(CurveDragAgreement, PageWireAndFileHoldTheSameBand)
{
    openDirectly();
    const struct {
        float draggedGain;
        float draggedQ;
        float gain;
        float q;
        const char* shown;
    } cases[] = {
        {3.957446813583374f, 1.41449f, 4.0f, 1.414f, "4.0"},
        {-17.6501f, 0.40451f, -17.7f, 0.405f, "-17.7"},
        {0.04f, 28.8516f, 0.0f, 28.852f, "0.0"},
    };
    const auto path = (std::filesystem::temp_directory_path() /
                       ("dravo-drag-" + std::to_string(::getpid()) + ".spf"))
                          .string();
    for (const auto& c : cases) {
        CurveDrag drag;
        drag.band = {c.draggedGain, c.draggedQ, 1234, 1, 0};
        manager->editing().EqualizerCallback(4, 0, true, drag);
        settle();

        const EqBand& band = manager->live().bands[0][4];
        EXPECT_EQ(band.eqGain, c.gain);
        EXPECT_EQ(band.eqFactor, c.q);
        EXPECT_EQ(page.at("eq_gain_4").text(), c.shown);

        const sim::BandBytes wire = amp->state().live.channels[0].bands[4];
        // frequency u16, Q whole, Q thousandths u16, type << 5 | gain + 18, gain tenths
        EXPECT_EQ((wire[5] & 0x1F) * 10 + wire[6] - 180, std::lround(c.gain * 10)) << c.shown;
        EXPECT_EQ(wire[2] * 1000 + (wire[3] << 8 | wire[4]), std::lround(c.q * 1000)) << c.shown;

        ASSERT_TRUE(WriteSceneProfile(manager->live(), path, uiHost, false));
        EXPECT_EQ(savedBandValue(path, 0, 4, "eqGain"), c.gain);
        EXPECT_EQ(savedBandValue(path, 0, 4, "eqFactor"), c.q);
    }
    std::filesystem::remove(path);
}

} // namespace
} // namespace dravo::test
