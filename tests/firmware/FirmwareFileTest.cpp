// Update files: the container layout, its checksum, the merged file and the
// size limits, as the loaders and the file check see them.
#include "FirmwareFiles.h"

namespace dravo::firmware::test {
namespace {

// 01 60 | 00 00 00 00 | 01 02 03 | 00 00 00 00 | 00 00 00 67
const Bytes kSmallController = {0x01, 0x60, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0, 0x67};

// b is taken by value, so the source stays unchanged and calls can nest to change several bytes.
Bytes with(Bytes b, std::size_t at, std::uint8_t value)
{
    b[at] = value;
    return b;
}

TEST(FirmwareFile, SmallContainerSplitsIntoItsFields)
{
    // The checksum 0x67 is the sum of the preceding bytes: 0x01 + 0x60 + 1 + 2 + 3 = 103.
    const auto c = readContainer(kSmallController);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fwId, 1);
    EXPECT_EQ(c->modelId, 0x60);
    EXPECT_EQ(c->image, (Bytes{1, 2, 3}));
    EXPECT_EQ(c->computedChecksum, 0x67u);
    EXPECT_EQ(c->storedChecksum, 0x67u);
    // The fixed parts are 2 id bytes, a 4-byte head, a 4-byte trailer and a 4-byte checksum, 14
    // bytes in all, so 13 bytes is one short.
    EXPECT_FALSE(readContainer(Bytes(13, 0))) << "shorter than the fixed parts";
}

TEST(FirmwareFile, ChecksumIsAWrappingSumOfUnsignedBytes)
{
    // The bytes are added as unsigned values: 255 + 255 + 2 = 0x200. Treated as signed they would
    // sum to 0.
    EXPECT_EQ(byteSum(Bytes{0xFF, 0xFF, 0x02}), 0x200u);
    const Bytes big(0x1010102, 0xFF);
    // 0x1010102 bytes of 0xFF sum to 4294967550, which is 2^32 + 254, so a 32-bit sum must wrap to
    // 254.
    EXPECT_EQ(byteSum(big), static_cast<std::uint32_t>(0x1010102ull * 0xFF));
}

struct CheckCase {
    const char* name;
    Bytes bytes;
    bool valid;
    // An empty reasonPart is found in any reason, so valid cases check only validity.
    const char* reasonPart;
};

TEST(FirmwareFile, CheckJudgesEachKindByItsOwnRules)
{
    // Changing the id from 1 to 2 raises the byte sum by one, so the stored checksum goes from
    // 0x67 to 0x68 to stay correct.
    const Bytes dspLike = with(with(kSmallController, 0, 0x02), 16, 0x68);
    // The model 97 case also bumps the checksum, so only the model is wrong. A FLASH file takes id
    // 2, an MCU file only id 1, and the bootloader name accepts the controller container.
    const CheckCase cases[] = {
        {"Dravo-8.12_MCU_UPG.bin", kSmallController, true, ""},
        {"Dravo-8.12_MCU_UPG.bin", with(with(kSmallController, 1, 0x61), 16, 0x68), false, "model 97"},
        {"Dravo-8.12_MCU_UPG.bin", dspLike, false, "FW_ID is 2"},
        {"Dravo-8.12_FLASH_UPG.bin", dspLike, true, ""},
        {"Dravo-8.12_FLASH_UPG.bin", with(kSmallController, 16, 0x66), false, "checksum"},
        {"x_BL_UPG.BIN", kSmallController, true, ""},
        {"x_MCU_UPG.BIN", Bytes(13, 0), false, "shorter"},
        {"notes.txt", kSmallController, false, "name"},
    };
    TempFolder folder;
    for (const CheckCase& c : cases) {
        const FileCheck check = checkFile(folder.write(c.name, c.bytes), kModel);
        EXPECT_EQ(check.valid, c.valid) << c.name << " " << check.reason;
        EXPECT_NE(check.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << check.reason;
    }
}

TEST(FirmwareFile, NamesAreRecognisedInAnyCaseInTheLoadersOrder)
{
    // Matching ignores case, accepts either path separator, and looks only at the last path
    // component.
    EXPECT_EQ(kindFromName("/home/u/dravo-8.12_mcu_upg.bin"), FileKind::Controller);
    EXPECT_EQ(kindFromName("C:\\fw\\Dravo-8.12_FLASH_UPG.bin"), FileKind::Dsp);
    EXPECT_EQ(kindFromName("MCU_BL_UPG.BIN"), FileKind::Bootloader);
    EXPECT_EQ(kindFromName("a/UPG_FW.BIN"), FileKind::Merged);
    EXPECT_EQ(kindFromName("MCU_UPG.BIN/readme.txt"), FileKind::Unknown) << "only the file name counts";
}

TEST(FirmwareFile, SingleImageFilesStopAtOneMebibyte)
{
    TempFolder folder;
    // Exactly at the limit the file is read and checked (and its checksum
    // decides); one byte more is turned down without reading.
    const Bytes atLimit = container(1, kModel, Bytes(kMaxSingleFileSize - kContainerOverhead, 0x11));
    // container adds kContainerOverhead around the image, so this file is exactly
    // kMaxSingleFileSize bytes.
    ASSERT_EQ(atLimit.size(), kMaxSingleFileSize);
    const FileCheck ok = checkFile(folder.write("a_MCU_UPG.BIN", atLimit), kModel);
    EXPECT_TRUE(ok.valid) << ok.reason;
    const Bytes over = container(1, kModel, Bytes(kMaxSingleFileSize - kContainerOverhead + 1, 0x11));
    const FileCheck tooBig = checkFile(folder.write("b_MCU_UPG.BIN", over), kModel);
    EXPECT_FALSE(tooBig.valid);
    EXPECT_NE(tooBig.reason.find("larger than 1048576"), std::string::npos) << tooBig.reason;
}

TEST(FirmwareFile, MergedFileNeedsItsMarkAndBothImagesInside)
{
    const Bytes mcu = container(1, kModel, patterned(40));
    const Bytes dsp = container(2, kModel, patterned(90, 3));
    struct Case {
        const char* what;
        Bytes bytes;
        bool valid;
    };
    // Dropping the last byte makes the final declared size run past the end of the file.
    Bytes truncated = merged({mcu, dsp});
    truncated.pop_back();
    const Case cases[] = {
        {"marked in the second byte", merged({mcu, dsp}, 0x00, 0x73), true},
        {"marked in the first byte", merged({mcu, dsp}, 0x73, 0x00), true},
        {"unmarked", merged({mcu, dsp}, 0x00, 0x00), false},
        {"sizes past the end", truncated, false},
        {"images swapped", merged({dsp, mcu}), false},
        {"one image only", merged({mcu}), false},
        {"a third image is ignored", merged({mcu, dsp, Bytes(20, 0xEE)}), true},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const FileCheck check = checkFile(folder.write("UPG_FW.BIN", c.bytes), kModel);
        EXPECT_EQ(check.valid, c.valid) << c.what << ": " << check.reason;
    }
    const FileCheck good = checkFile(folder.write("UPG_FW.BIN", merged({mcu, dsp})), kModel);
    ASSERT_EQ(good.parts.size(), 2u);
    // The parts report image sizes without the container overhead: 40 and 90.
    EXPECT_EQ(good.parts[0].imageSize, 40u);
    EXPECT_EQ(good.parts[1].imageSize, 90u);
}

} // namespace
} // namespace dravo::firmware::test
