// The HID upgrade against the simulated amplifier: block order, progress,
// the restart into the loader, refusals and a device that stops answering.
#include "CommandCodes.h"
#include "StandInFirmware.h"
#include "UpgradeFixture.h"
#include "UpgradeStatus.h"

#include <chrono>

namespace dravo::firmware::test {
namespace {

std::uint32_t offsetOf(const sim::ReceivedRequest& r)
{
    // The first four data bytes form a big-endian offset: 00 00 00 40 gives 64.
    return static_cast<std::uint32_t>(r.data[0]) << 24 | r.data[1] << 16 | r.data[2] << 8 | r.data[3];
}

TEST_F(UpgradeTest, ControllerImageGoesEndFirstWithTheShortPieceFirst)
{
    connect();
    const Bytes image = patterned(70);
    const auto path = folder.write("Dravo-8.12_MCU_UPG.bin", container(1, kModel, image, {9, 8, 7, 6}));
    ASSERT_EQ(upgrade->UpgradeStart(path, false), UPG_FILE_VALID);
    EXPECT_EQ(link->State().sysUpgStatus.load(), UPG_STATUS_ACCEPTED);
    EXPECT_EQ(amp->state().upgrade.reboots, 0);

    const std::vector<int> values = runSteps();
    EXPECT_EQ(values.back(), kStepFinished);
    EXPECT_EQ(progressSteps(values), (std::vector<int>{8, 54, 100}));

    const auto blocks = requestsOf(CMD_MCU, MCU_UPG_BLOCK);
    ASSERT_EQ(blocks.size(), 3u);
    const std::uint32_t offsets[] = {64, 32, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(offsetOf(blocks[i]), offsets[i]);
        // Every block carries 4 offset bytes and 32 image bytes, whatever the image length.
        EXPECT_EQ(blocks[i].data.size(), 36u) << "always 32 image bytes, zero-filled";
    }
    // The first block carries image bytes 64 to 69 followed by 26 zero bytes.
    EXPECT_EQ(Bytes(blocks[0].data.begin() + 4, blocks[0].data.begin() + 10), Bytes(image.begin() + 64, image.end()));
    EXPECT_EQ(Bytes(blocks[0].data.begin() + 10, blocks[0].data.end()), Bytes(26, 0));
    EXPECT_EQ(requestsOf(CMD_MCU, MCU_UPG_FINISH).size(), 1u);
    // The container's head bytes travel unchanged as the start request's data.
    EXPECT_EQ(requestsOf(CMD_MCU, MCU_UPG_START).at(0).data, (Bytes{9, 8, 7, 6}));

    const sim::DeviceState s = amp->state();
    EXPECT_EQ(Bytes(s.controllerImage.begin(), s.controllerImage.begin() + 70), image);
    EXPECT_EQ(link->State().sysUpgStatus.load(), UPG_STATUS_IDLE);
}

TEST_F(UpgradeTest, ControllerImageOfWholeBlocksGoesInBlocksOf32)
{
    connect();
    const Bytes image = patterned(96);
    ASSERT_EQ(upgrade->UpgradeStart(folder.write("mcu_upg.bin", container(1, kModel, image)), false), 0);
    EXPECT_EQ(runSteps().back(), kStepFinished);
    const auto blocks = requestsOf(CMD_MCU, MCU_UPG_BLOCK);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(offsetOf(blocks[0]), 64u);
    EXPECT_EQ(Bytes(blocks[0].data.begin() + 4, blocks[0].data.end()), Bytes(image.begin() + 64, image.end()));
    EXPECT_EQ(amp->state().controllerImage, image);
}

TEST_F(UpgradeTest, DspImageGoesFrontFirstInBlocksOf50ThenReboots)
{
    connect();
    const Bytes image = patterned(120, 5);
    const auto path = folder.write("Dravo-8.12_FLASH_UPG.bin", container(2, kModel, image, {1, 2, 3, 4}));
    ASSERT_EQ(upgrade->UpgradeStart(path, false), UPG_FILE_VALID);

    const std::vector<int> values = runSteps();
    EXPECT_EQ(values.back(), kStepFinished);
    EXPECT_EQ(progressSteps(values), (std::vector<int>{41, 83, 100}));

    const auto blocks = requestsOf(CMD_FLASH, FLASH_UPG_BLOCK);
    ASSERT_EQ(blocks.size(), 3u);
    const std::pair<std::uint32_t, std::uint8_t> expected[] = {{0, 50}, {50, 50}, {100, 20}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(offsetOf(blocks[i]), expected[i].first);
        EXPECT_EQ(blocks[i].data[4], expected[i].second);
        EXPECT_EQ(blocks[i].data.size(), 5u + expected[i].second);
    }
    EXPECT_EQ(requestsOf(CMD_FLASH, FLASH_UPG_FINISH).size(), 1u);
    EXPECT_EQ(requestsOf(CMD_MCU, MCU_REBOOT).size(), 1u);
    EXPECT_TRUE(requestsOf(CMD_FLASH, FLASH_CHIP_ERASE).empty()) << "the windows never erase";
    EXPECT_EQ(amp->state().dspImage, image);
}

TEST_F(UpgradeTest, StandInImageChangesTheVersionTheDeviceReportsAfterItsRestart)
{
    connect();
    // After the mark, the head's last two bytes, 1 and 40, become the master and slave versions
    // the simulator reports after its reboot.
    const std::array<std::uint8_t, 4> head = {kStandInHeadMark[0], kStandInHeadMark[1], 1, 40};
    const auto path = folder.write("FLASH_UPG.BIN", container(2, kModel, patterned(64), head));
    ASSERT_EQ(upgrade->UpgradeStart(path, false), 0);
    // The arrival count is read before stepping, so waitForArrival waits only for an arrival that
    // comes after the reboot.
    const unsigned seen = upgrade->arrivals();
    ASSERT_EQ(runSteps().back(), kStepFinished);
    ASSERT_FALSE(upgrade->waitForArrival(seen, 3000).empty()) << "the device comes back after its reboot";
    EXPECT_EQ(amp->state().masterVersion, 1);
    EXPECT_EQ(amp->state().slaveVersion, 40);
}

TEST_F(UpgradeTest, FollowsTheDeviceThroughItsRestartWithoutWaitingOutTheLimit)
{
    sim::SimOptions options = quickAmplifier();
    options.restartMs = 50;
    UpgradeTimings timings = quickTimings();
    // The restart takes 50 ms and the reopen interval is 100 ms. Finishing under 4 s against an
    // 8000 ms wait shows the link reopened as soon as the device returned.
    timings.restartWaitMs = 8000;
    connect(options, timings);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(upgrade->UpgradeStart(folder.write("MCU_UPG.BIN", container(1, kModel, patterned(40))), false), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
        << "opened when it came back, not after the full wait";
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(amp->state().loaderMode);
}

TEST_F(UpgradeTest, DeviceAlreadyInItsLoaderIsUpgradedWithoutARestart)
{
    sim::SimOptions options = quickAmplifier();
    options.loaderMode = true;
    connect(options);
    // A device in its loader reports mcuIsNormalMode as 0 at the handshake. The start then counts
    // no arrival because no restart happens.
    EXPECT_EQ(link->State().mcuIsNormalMode.load(), 0);
    const Bytes image = patterned(64);
    ASSERT_EQ(upgrade->UpgradeStart(folder.write("MCU_UPG.BIN", container(1, kModel, image)), false), 0);
    EXPECT_EQ(upgrade->arrivals(), 0u);
    EXPECT_EQ(runSteps().back(), kStepFinished);
    EXPECT_EQ(amp->state().controllerImage, image);
    EXPECT_FALSE(amp->state().loaderMode) << "the application runs again";
}

TEST_F(UpgradeTest, NotReadyMakesTheUpgradeWaitForAFurtherAcknowledgement)
{
    sim::SimOptions options = quickAmplifier();
    // 150 bytes make three 50-byte blocks. The second is answered not-ready, and the upgrade waits
    // for another acknowledgement instead of resending that block.
    options.notReadyBlock = 2;
    connect(options);
    const Bytes image = patterned(150, 3);
    ASSERT_EQ(upgrade->UpgradeStart(folder.write("FLASH_UPG.BIN", container(2, kModel, image)), false), 0);
    EXPECT_EQ(runSteps().back(), kStepFinished);
    EXPECT_EQ(requestsOf(CMD_FLASH, FLASH_UPG_BLOCK).size(), 3u) << "no block sent twice, none skipped";
    EXPECT_EQ(amp->state().dspImage, image);
}

TEST_F(UpgradeTest, RefusedStartEndsTheStartWithTheStatusCleared)
{
    sim::SimOptions options = quickAmplifier();
    options.refuseUpgradeStart = true;
    connect(options);
    EXPECT_EQ(upgrade->UpgradeStart(folder.write("FLASH_UPG.BIN", container(2, kModel, patterned(60))), false),
              UPG_DEVICE_REFUSED);
    EXPECT_EQ(link->State().sysUpgStatus.load(), UPG_STATUS_IDLE);
    // After the refusal, neither the status nor the loaded image is kept.
    EXPECT_TRUE(upgrade->dspImage().empty());
}

TEST_F(UpgradeTest, FilesThatCannotBeUsedAreTurnedDownBeforeTheDeviceIsTouched)
{
    connect();
    struct Case {
        const char* name;
        Bytes bytes;
        std::uint8_t result;
    };
    // The cases are a name no loader recognises, model 95 against 96, and id 2 in a controller
    // file. A missing file gets its own code. Because connect cleared the recorded requests, an
    // empty list shows that none of these reached the device.
    const Case cases[] = {
        {"readme.txt", container(1, kModel, patterned(10)), UPG_FILE_INVALID},
        {"MCU_UPG.BIN", container(1, 95, patterned(10)), UPG_FILE_INVALID},
        {"MCU_UPG.BIN", container(2, kModel, patterned(10)), UPG_FILE_INVALID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upgrade->UpgradeStart(folder.write(c.name, c.bytes), false), c.result) << c.name;
        EXPECT_TRUE(upgrade->controllerImage().empty());
    }
    EXPECT_EQ(upgrade->UpgradeStart((folder.path() / "missing_MCU_UPG.BIN").string(), false), UPG_FILE_CANNOT_OPEN);
    EXPECT_TRUE(amp->receivedRequests().empty());
}

TEST_F(UpgradeTest, WithoutADeviceTheLoadSaysSo)
{
    connect();
    // With the link closed, the start reports that it cannot connect rather than a file problem.
    link->CloseHIDDevice(false);
    EXPECT_EQ(upgrade->UpgradeStart(folder.write("FLASH_UPG.BIN", container(2, kModel, patterned(10))), false),
              UPG_CONNECT_FAIL);
}

TEST_F(UpgradeTest, ThreeSilentReadsEndTheUpgradeFailed)
{
    sim::SimOptions options = quickAmplifier();
    options.loaderMode = true;
    // Handshake, enter, start and two blocks are answered; then nothing.
    options.silentAfterReply = 5;
    UpgradeTimings timings = quickTimings();
    timings.replyTimeoutMs = 100;
    connect(options, timings);
    // 500 bytes make ten 50-byte blocks, so the upgrade stops with most of the image unsent. The
    // reply time-out is 100 ms, so the three silent reads end quickly, and the third block is not
    // resent while they wait.
    ASSERT_EQ(upgrade->UpgradeStart(folder.write("FLASH_UPG.BIN", container(2, kModel, patterned(500))), false), 0);
    const std::vector<int> values = runSteps();
    EXPECT_EQ(values.back(), kStepFailed);
    EXPECT_EQ(requestsOf(CMD_FLASH, FLASH_UPG_BLOCK).size(), 3u) << "the third block was never answered";
    EXPECT_EQ(link->State().sysUpgStatus.load(), UPG_STATUS_IDLE);
}

TEST_F(UpgradeTest, DeviceGoneMidUpgradeEndsFailedAtOnce)
{
    connect();
    // 5000 bytes make many blocks, so twenty steps leave the upgrade in the middle of sending.
    ASSERT_EQ(upgrade->UpgradeStart(folder.write("FLASH_UPG.BIN", container(2, kModel, patterned(5000))), false), 0);
    for (int i = 0; i < 20; ++i)
        upgrade->UpgradeStep();
    const auto start = std::chrono::steady_clock::now();
    bus.detach("amp");
    EXPECT_EQ(runSteps().back(), kStepFailed);
    // Failing within 900 ms, below the 1000 ms reply time-out, shows the detach itself ended the
    // upgrade.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900))
        << "not a reply time-out";
}

} // namespace
} // namespace dravo::firmware::test
