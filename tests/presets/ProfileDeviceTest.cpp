// Profiles and the amplifier: what a loaded profile sends, in which order,
// what reading the amplifier's scenes asks, and the workers around them.
#include "CommandCodes.h"
#include "MessageIds.h"
#include "PresetsFixture.h"
#include "ProfileTestSupport.h"
#include "ProfileToDevice.h"
#include "SceneFromDevice.h"
#include "SceneNameEncoding.h"
#include "SceneProfile.h"
#include "ValueIntake.h"
#include "WholeProfile.h"

#include <algorithm>

namespace dravo::test {
namespace {

// One expected request: its command, sub-command and first data bytes.
struct Step {
    // Must match the request's command exactly.
    std::uint8_t cmd;
    // Must match the request's sub-command exactly.
    std::uint8_t sub;
    // Only a prefix of the request data; the data may be longer.
    std::vector<std::uint8_t> head;
};

// Both the number and the order of requests must match. An ASSERT in a void helper returns only
// from the helper, so a count mismatch skips the loop rather than indexing past `got`.
void expectSequence(const std::vector<sim::ReceivedRequest>& got, const std::vector<Step>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& r = got[i];
        ASSERT_EQ(std::make_pair(r.cmd, r.sub), std::make_pair(want[i].cmd, want[i].sub)) << "request " << i;
        // Checked first so that std::equal never reads past the end of r.data.
        ASSERT_GE(r.data.size(), want[i].head.size()) << "request " << i;
        EXPECT_TRUE(std::equal(want[i].head.begin(), want[i].head.end(), r.data.begin())) << "request " << i;
    }
}

// Sources that have inputs, with their input counts.
constexpr std::pair<std::uint8_t, int> kSourcesWithInputs[] = {{0, 2}, {2, 2}, {3, 2}, {5, 8}, {7, 2}, {8, 2}};

// What one record sends after main volume and mute: crossovers and bands,
// the per-output values, the routing of its source, the mixing levels.
std::vector<Step> recordSteps(const SenceConfig& r, std::uint8_t scene)
{
    // For one record, in order: two filter requests per output, one EQ request per band below that
    // output's eqSize, seven requests each covering outputs 0 to 11, one mix request for the
    // record's source, and one trim per input of each source. That is 24 + sum of eqSize + 7 + 1 +
    // 18 requests.
    std::vector<Step> steps;
    for (std::uint8_t c = 0; c < 12; ++c) {
        steps.push_back({CMD_DSP, DSP_FILTER_SET, {scene, 0, c, 2}});  // high-pass first
        steps.push_back({CMD_DSP, DSP_FILTER_SET, {scene, 0, c, 1}});
        for (int b = 0; b < r.channels[c].eqSize; ++b)
            steps.push_back({CMD_DSP, DSP_EQ_CH, {scene, 0, c, static_cast<std::uint8_t>(b)}});
    }
    // Each of these carries all twelve outputs in one request, from output 0 to output 11.
    for (std::uint8_t sub : {DSP_CH_TYPE, DSP_TRIM_CH, DSP_MUTE_CH, DSP_PHASE_CH, DSP_CH_SOLO, DSP_DELAY_CH, DSP_EQ_BYPASS})
        steps.push_back({CMD_DSP, sub, {scene, 0, 0, 11}});
    // Only the record's own source is routed, not every source.
    steps.push_back({CMD_DSP, DSP_MIX_CH, {scene, static_cast<std::uint8_t>(r.source), 0, 11}});
    // The inputs in kSourcesWithInputs add up to 2+2+2+8+2+2 = 18 trim requests.
    for (const auto& [source, inputs] : kSourcesWithInputs)
        for (std::uint8_t n = 0; n < inputs; ++n)
            steps.push_back({CMD_DSP, DSP_INPUT_MIX_CH_TRIM, {scene, source, n, 0, 11}});
    return steps;
}

class ProfileDevice : public PresetsFixture {
protected:
    // Everything the simulated amplifier has received, in arrival order.
    std::vector<sim::ReceivedRequest> requests() { return amp->receivedRequests(); }
};

TEST_F(ProfileDevice, TheLiveRecordGoesOutInItsOrderAndNothingElse)
{
    openDirectly();
    const SenceConfig tuned = tunedRecord();
    // The live record is sent with scene tag 0, after main volume and mute.
    SetReadCurProfileToMCU(*link, tuned);

    std::vector<Step> want = {{CMD_DSP, DSP_VOLUME, {3}},  // step 33: 2.64 dB, attenuation 3
                              {CMD_DSP, DSP_MUTE, {1}}};
    const auto steps = recordSteps(tuned, 0);
    want.insert(want.end(), steps.begin(), steps.end());
    expectSequence(requests(), want);

    // The values themselves, on a few requests.
    const auto filters = received(DSP_FILTER_SET);
    // Index 0 is output 0's request with filter kind 2, and index 1 its request with kind 1,
    // following the order recordSteps expects. The bytes after the first four are the tuned
    // record's values.
    EXPECT_EQ(filters[0].data, (std::vector<std::uint8_t>{0, 0, 0, 2, 2, 0, 80, 4}));
    EXPECT_EQ(filters[1].data, (std::vector<std::uint8_t>{0, 0, 0, 1, 3, 0x13, 0x88, 2}));
    const auto trims = received(DSP_TRIM_CH);
    EXPECT_EQ(std::vector<std::uint8_t>(trims[0].data.begin() + 4, trims[0].data.begin() + 8),
              (std::vector<std::uint8_t>{3, 50, 3, 75}));  // -3.5 dB, -3.75 dB
    const auto roles = received(DSP_CH_TYPE);
    // After the four header bytes, the data holds one role per output, equal to the record's
    // outputs.
    EXPECT_EQ(std::vector<int>(roles[0].data.begin() + 4, roles[0].data.end()),
              std::vector<int>(tuned.outputs.begin(), tuned.outputs.end()));
}

TEST_F(ProfileDevice, AWholeProfileFillsEverySceneSlotThenTheLiveState)
{
    openDirectly();
    // Each slot gets a different tuned record, so a mix-up between scenes would show in the
    // values.
    for (int k = 0; k < 10; ++k)
        manager->scenes()[k] = tunedRecord(k + 1);
    // Scene 3 has only three bands on output 5, which shows that band requests follow each
    // record's own eqSize.
    manager->scenes()[2].channels[5].eqSize = 3;
    manager->live() = tunedRecord();
    SceneNameTable& names = manager->intake().SceneNames();
    names.setText(0, "Bass");
    names.setText(9, "Loud");
    names.setText(4, "低音炮");
    names.setEncoding(SceneNameEncoding::Gbk);
    SetReadWholeProfileToMCU(*manager);

    std::vector<Step> want;
    // Scene slots go out numbered 1 to 10. After each record come its name and a store request;
    // the live state, tagged 0, goes only after all ten.
    for (std::uint8_t n = 1; n <= 10; ++n) {
        const auto steps = recordSteps(manager->scenes()[n - 1], n);
        want.insert(want.end(), steps.begin(), steps.end());
        want.push_back({CMD_FLASH, FLASH_SCENE_NAME, {n, 16}});
        want.push_back({CMD_FLASH, FLASH_SAVE_SCENE, {n, 1}});
    }
    want.push_back({CMD_DSP, DSP_VOLUME, {3}});
    want.push_back({CMD_DSP, DSP_MUTE, {1}});
    const auto live = recordSteps(manager->live(), 0);
    want.insert(want.end(), live.begin(), live.end());
    expectSequence(requests(), want);

    const sim::DeviceState device = amp->state();
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(device.scenes[k].valid) << "scene " << k + 1;
        // Every slot was stored, and each holds its own record's roles.
        EXPECT_EQ(device.scenes[k].state.channels[1].role, manager->scenes()[k].outputs[1]);
    }
    const std::array<std::uint8_t, 16> bass = {'B', 'a', 's', 's'};
    EXPECT_EQ(device.scenes[0].name, bass);
    // Slot 4 had no name set and arrives as sixteen zero bytes.
    EXPECT_EQ(device.scenes[3].name, (std::array<std::uint8_t, 16>{}));
    // A profile's names reach the amplifier in its code page.
    const std::array<std::uint8_t, 16> gbk = {0xB5, 0xCD, 0xD2, 0xF4, 0xC5, 0xDA};
    // The expected bytes are the text set for slot 5 in the GBK code page, padded with zeros to
    // 16.
    EXPECT_EQ(device.scenes[4].name, gbk);
}

TEST_F(ProfileDevice, ReadingAStoredSceneSelectsItAndAsksEveryValueTaggedWithIt)
{
    openDirectly();
    manager->live().channels[2].eqSize = 10;
    manager->live().channels[7].eqSize = 0;
    ReadSceneFromDevice(*manager, 4);

    // The read first selects scene 4 with a 255 byte; every later value request is tagged with 4.
    // Filters are asked four outputs at a time: 0 to 3, 4 to 7 and 8 to 11.
    std::vector<Step> want = {{CMD_FLASH, FLASH_READ_SCENE, {4, 255}},
                              {CMD_DSP, DSP_CH_TYPE, {4, 0, 0, 12}},
                              {CMD_DSP, DSP_CH_LINK, {4}},
                              {CMD_DSP, DSP_CH_LOCK, {4}},
                              {CMD_DSP, DSP_CH_SOLO, {4, 0, 0, 11}},
                              {CMD_DSP, DSP_FILTER_SET, {4, 0, 0, 3}},
                              {CMD_DSP, DSP_FILTER_SET, {4, 0, 4, 7}},
                              {CMD_DSP, DSP_FILTER_SET, {4, 0, 8, 11}},
                              {CMD_DSP, DSP_EQ_BYPASS, {4, 0, 0, 11}}};
    for (std::uint8_t c = 0; c < 12; ++c) {
        // Bands are asked seven at a time, with the last index clipped to bands - 1. Ten bands
        // give the ranges 0–6 and 7–9. Thirty-one give five ranges ending at 28–30. Zero bands
        // give no request.
        const int bands = c == 2 ? 10 : c == 7 ? 0 : 31;
        for (int b = 0; b < bands; b += 7)
            want.push_back({CMD_DSP, DSP_EQ_CH,
                            {4, 0, c, static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(std::min(b + 6, bands - 1))}});
    }
    for (std::uint8_t sub : {DSP_DELAY_CH, DSP_TRIM_CH, DSP_MUTE_CH, DSP_PHASE_CH})
        want.push_back({CMD_DSP, sub, {4, 0, 0, 11}});
    // Unlike writing, reading asks the mix of all nine sources, not only the record's source.
    for (std::uint8_t s = 0; s < 9; ++s)
        want.push_back({CMD_DSP, DSP_MIX_CH, {4, s, 0, 11}});
    for (const auto& [source, inputs] : kSourcesWithInputs)
        for (std::uint8_t n = 0; n < inputs; ++n)
            want.push_back({CMD_DSP, DSP_INPUT_MIX_CH_TRIM, {4, source, n, 0, 11}});
    for (const auto& [source, inputs] : kSourcesWithInputs)
        for (std::uint8_t n = 0; n < inputs; ++n)
            want.push_back({CMD_DSP, DSP_CROSS_SOURCE_MIX, {4, source, n}});
    // All ten names are read, not only scene 4's.
    for (std::uint8_t k = 1; k <= 10; ++k)
        want.push_back({CMD_FLASH, FLASH_SCENE_NAME, {k}});
    expectSequence(requests(), want);
}

TEST_F(ProfileDevice, LoadingASceneProfileSendsItBehindTheLoadingBox)
{
    openDirectly();
    ScratchFolder folder;
    const std::string path = folder.path("tuned.spf");
    ASSERT_TRUE(saveSceneProfile(tunedRecord(), path).ok());
    dialog.paths = {path};

    LoadSenceConfigFromFile(*manager, dialog);
    // The load runs on a worker; pump runs it to its end before the checks.
    host.pump();

    EXPECT_EQ(dialog.asked, std::vector<ProfileKind>{ProfileKind::Scene});
    EXPECT_EQ(host.workers, std::vector<std::string>{"SetCurSceneThread"});
    EXPECT_EQ(postedAt(WM_SHOW_LOADING).size(), 1u);
    EXPECT_EQ(postedAt(WM_HIDE_LOADING).size(), 1u);
    EXPECT_EQ(received(DSP_VOLUME).size(), 1u);
    // One EQ request per band over the twelve outputs of the tuned record: eleven outputs of 31
    // bands and one of 5.
    EXPECT_EQ(received(DSP_EQ_CH).size(), 11u * 31u + 5u);
    const sim::DeviceState device = amp->state();
    EXPECT_EQ(device.live.channels[4].solo, 1);
    EXPECT_EQ(device.live.mixMask[5][1], tunedRecord().inputs[5][1]);
}

TEST_F(ProfileDevice, AProfileThatFailsItsChecksTouchesNeitherTheRecordNorTheAmplifier)
{
    openDirectly();
    ScratchFolder folder;
    const std::string path = folder.path("bad.spf");
    // The source is set to 42, a value the profile checks refuse.
    writeText(path, editJson(SceneProfileText(tunedRecord()),
                             [](cJSON* r) { cJSON_ReplaceItemInObject(r, "source", cJSON_CreateNumber(42)); }));
    const SenceConfig before = manager->live();
    // The second call gets an empty path, which the load treats as cancelled.
    dialog.paths = {path, ""};

    LoadSenceConfigFromFile(*manager, dialog);
    LoadSenceConfigFromFile(*manager, dialog);  // cancelled
    settle();

    EXPECT_EQ(manager->live(), before);
    EXPECT_TRUE(host.workers.empty());
    // A refused file shows no loading box and sends nothing. The cancelled call adds no message
    // box, so only one box is asked for in all.
    EXPECT_TRUE(uiHost.posted.empty());
    EXPECT_TRUE(requests().empty());
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "${profile_load_error}");
}

TEST_F(ProfileDevice, LoadingAWholeProfileKeepsTheLoadingBoxUpWhileTheAmplifierStoresIt)
{
    openDirectly();
    ScratchFolder folder;
    const std::string path = folder.path("whole.wpf");
    auto scenes = std::make_unique<SceneRecords>();
    for (int k = 0; k < 10; ++k)
        (*scenes)[k] = tunedRecord(k + 1);
    SceneNameTable names;
    names.setText(6, "Seven");
    ASSERT_TRUE(saveWholeProfile(tunedRecord(), *scenes, names, path).ok());
    dialog.paths = {path};

    LoadWholeConfigFromFile(*manager, dialog);
    host.pump();

    EXPECT_EQ(host.workers, std::vector<std::string>{"SetWholeProfileThread"});
    EXPECT_EQ(manager->intake().SceneNames().text(6), "Seven");
    EXPECT_EQ(manager->scenes()[9].channels[0].gain, tunedRecord(10).channels[0].gain);
    ASSERT_EQ(postedAt(WM_SHOW_LOADING).size(), 1u);
    ASSERT_EQ(postedAt(WM_HIDE_LOADING).size(), 1u);
    // The loading box stays up at least 20200 host-clock units between show and hide, covering the
    // time the amplifier spends storing.
    EXPECT_GE(postedAt(WM_HIDE_LOADING)[0] - postedAt(WM_SHOW_LOADING)[0], 20000 + 200);
    // One store request per scene slot, ten in all.
    EXPECT_EQ(received(FLASH_SAVE_SCENE, CMD_FLASH).size(), 10u);
    const std::array<std::uint8_t, 16> seven = {'S', 'e', 'v', 'e', 'n'};
    EXPECT_EQ(amp->state().scenes[6].name, seven);
}

// An amplifier pulled out part way through a whole read or a whole load
// costs no more waiting: the per-scene and store waits are for an
// amplifier that is there.
TEST_F(ProfileDevice, APulledOutAmplifierIsNotWaitedForSceneByScene)
{
    openDirectly();
    ScratchFolder folder;
    const std::string path = folder.path("saved.wpf");
    amp->unplugAfter(40); // in the first scene
    std::int64_t start = host.nowMs();
    EXPECT_FALSE(SaveWholeSceneFromDevice(*manager, path));
    // The save gives up well under 3000 once the amplifier is gone, instead of waiting out each
    // remaining scene.
    EXPECT_LT(host.nowMs() - start, 3000);
    EXPECT_FALSE(link->IsConnected());

    start = host.nowMs();
    // The load is started on an amplifier that is already unplugged. It still hides its loading
    // box, within 1000 of starting.
    StartSetWholeProfileThread(*manager);
    host.pump();
    ASSERT_EQ(postedAt(WM_HIDE_LOADING).size(), 1u);
    EXPECT_LT(postedAt(WM_HIDE_LOADING)[0] - start, 1000);
}

// Saving reads every scene and the live state from the amplifier, so what
// a whole profile sent comes back into the file.
TEST_F(ProfileDevice, SavingAWholeProfileWritesWhatTheAmplifierHolds)
{
    openDirectly();
    for (int k = 0; k < 10; ++k)
        manager->scenes()[k] = tunedRecord(k + 1);
    manager->live() = tunedRecord();
    manager->intake().SceneNames().setText(2, "Three");
    // The records are sent first; settle lets the amplifier take them all before the local copies
    // are wiped.
    SetReadWholeProfileToMCU(*manager);
    settle();

    // Forget it all on this side, then save from the amplifier.
    for (SenceConfig& scene : manager->scenes())
        scene = SenceConfig{};
    manager->live() = SenceConfig{};
    manager->intake().SceneNames().clear(2);
    ScratchFolder folder;
    const std::string path = folder.path("saved.wpf");
    // The first save writes the good path. The second path is in a missing folder and is used by
    // the save at the end.
    dialog.paths = {path, folder.path("missing/x.wpf")};
    SaveWholeConfigToFile(*manager, dialog);
    host.pump();

    ASSERT_FALSE(host.asked.empty());
    // Only the last message box matters; the save reports success there.
    EXPECT_EQ(host.asked.back().text, "${profile_save_ok}");
    EXPECT_EQ(host.workers, std::vector<std::string>{"SaveWholeSceneThread"});
    SenceConfig live;
    auto scenes = std::make_unique<SceneRecords>();
    SceneNameTable names;
    ASSERT_TRUE(loadWholeProfile(path, live, *scenes, names).ok());
    EXPECT_EQ(names.text(2), "Three");
    for (int k = 0; k < 10; ++k) {
        const SenceConfig sent = tunedRecord(k + 1);
        const SenceConfig& saved = (*scenes)[k];
        EXPECT_EQ(saved.outputs, sent.outputs) << "scene " << k + 1;
        EXPECT_EQ(saved.channels[6].gain, sent.channels[6].gain) << "scene " << k + 1;
        EXPECT_EQ(saved.channels[6].crossover.hp, sent.channels[6].crossover.hp) << "scene " << k + 1;
        EXPECT_EQ(saved.channels[6].crossover.lp, sent.channels[6].crossover.lp) << "scene " << k + 1;
        EXPECT_EQ(saved.bands[1][9].freq, sent.bands[1][9].freq) << "scene " << k + 1;
        // Only the inputs a source has travel.
        EXPECT_EQ(saved.inputMixVolume[5], sent.inputMixVolume[5]) << "scene " << k + 1;
        EXPECT_EQ(saved.inputMixVolume[8][1], sent.inputMixVolume[8][1]) << "scene " << k + 1;
    }
    // The live state is read back from the amplifier as well, not only the scene slots.
    EXPECT_EQ(live.outputs, tunedRecord().outputs);
    EXPECT_EQ(live.channels[3].delay, tunedRecord().channels[3].delay);

    SaveWholeConfigToFile(*manager, dialog);
    host.pump();
    // A save that cannot create its file reports that.
    EXPECT_EQ(host.asked.back().text, "${profile_create_error}");
    // The failed save still hides its loading box, so there is one hide per save.
    EXPECT_EQ(postedAt(WM_HIDE_LOADING).size(), 2u);
}

} // namespace
} // namespace dravo::test
