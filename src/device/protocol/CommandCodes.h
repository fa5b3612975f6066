/*
 * Gives each command's code byte a plain std::uint8_t name in namespace dravo, taken from the
 * Command descriptions in Commands.h, so that caller code can compare or switch on a code without
 * going through cmd::Command. A code alone does not identify a command: each packet type numbers
 * its codes on its own, so DSP_VOLUME, MCU_UPG_START and FLASH_CHIP_ERASE all equal 0x02, and the
 * packet type has to be checked alongside the code. A name table for DSP codes 0x00..0x50 is built
 * at compile time from cmd::kDspCommands, and dspSubCommandName chooses between that table, one
 * named exception and an empty result.
 */
#pragma once
// The named codes of the commands, taken from their descriptions in
// Commands.h, and the names the logs give DSP sub-commands.
#include "Commands.h"
#include "PacketTypes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace dravo {

// Each constant reads the code from its description, so changing a code in Commands.h moves the
// constant with it and the two cannot drift apart. The DSP codes are not a full run: 0x1F,
// 0x29..0x2F and 0x48 have no command and no constant.
inline constexpr std::uint8_t DSP_SOURCE_CONFIG = cmd::DSP_SOURCE_CONFIG.code;
inline constexpr std::uint8_t DSP_SOURCE_SWITCH = cmd::DSP_SOURCE_SWITCH.code;
inline constexpr std::uint8_t DSP_VOLUME = cmd::DSP_VOLUME.code;
inline constexpr std::uint8_t DSP_SUBWOOFER_VOLUME = cmd::DSP_SUBWOOFER_VOLUME.code;
inline constexpr std::uint8_t DSP_MUTE = cmd::DSP_MUTE.code;
inline constexpr std::uint8_t DSP_FILTER_SET = cmd::DSP_FILTER_SET.code;
inline constexpr std::uint8_t DSP_EQ_CH = cmd::DSP_EQ_CH.code;
inline constexpr std::uint8_t DSP_DELAY_CH = cmd::DSP_DELAY_CH.code;
inline constexpr std::uint8_t DSP_TRIM_CH = cmd::DSP_TRIM_CH.code;
inline constexpr std::uint8_t DSP_MUTE_CH = cmd::DSP_MUTE_CH.code;
inline constexpr std::uint8_t DSP_PHASE_CH = cmd::DSP_PHASE_CH.code;
inline constexpr std::uint8_t DSP_MIX_CH = cmd::DSP_MIX_CH.code;
inline constexpr std::uint8_t DSP_REMAP_CH = cmd::DSP_REMAP_CH.code;
inline constexpr std::uint8_t DSP_CH_TYPE = cmd::DSP_CH_TYPE.code;
inline constexpr std::uint8_t DSP_CH_LINK = cmd::DSP_CH_LINK.code;
inline constexpr std::uint8_t DSP_CH_LOCK = cmd::DSP_CH_LOCK.code;
inline constexpr std::uint8_t DSP_BYPASS = cmd::DSP_BYPASS.code;
inline constexpr std::uint8_t DSP_EQ_RESET = cmd::DSP_EQ_RESET.code;
inline constexpr std::uint8_t DSP_EQ_BYPASS = cmd::DSP_EQ_BYPASS.code;
inline constexpr std::uint8_t DSP_IRC_CTRL = cmd::DSP_IRC_CTRL.code;
inline constexpr std::uint8_t DSP_IRC_DISTANCE = cmd::DSP_IRC_DISTANCE.code;
inline constexpr std::uint8_t DSP_IRC_TRIM = cmd::DSP_IRC_TRIM.code;
inline constexpr std::uint8_t DSP_IRC_EQ = cmd::DSP_IRC_EQ.code;
inline constexpr std::uint8_t DSP_IRC_SPK_SIZE = cmd::DSP_IRC_SPK_SIZE.code;
inline constexpr std::uint8_t DSP_IRC_SPK_PHASE = cmd::DSP_IRC_SPK_PHASE.code;
inline constexpr std::uint8_t DSP_IRC_SPK_LEVEL = cmd::DSP_IRC_SPK_LEVEL.code;
inline constexpr std::uint8_t DSP_IRC_SPECTRUM = cmd::DSP_IRC_SPECTRUM.code;
inline constexpr std::uint8_t DSP_IRC_NOISE_LEVEL = cmd::DSP_IRC_NOISE_LEVEL.code;
inline constexpr std::uint8_t DSP_IRC_RTA = cmd::DSP_IRC_RTA.code;
inline constexpr std::uint8_t DSP_IRC_TEST_MIC = cmd::DSP_IRC_TEST_MIC.code;
inline constexpr std::uint8_t DSP_IRC_SEL_TEST_MODULE = cmd::DSP_IRC_SEL_TEST_MODULE.code;
inline constexpr std::uint8_t DSP_INPUT_TRIM_CH = cmd::DSP_INPUT_TRIM_CH.code;
inline constexpr std::uint8_t DSP_INPUT_CH_MUTE = cmd::DSP_INPUT_CH_MUTE.code;
inline constexpr std::uint8_t DSP_INPUT_CH_PHASE = cmd::DSP_INPUT_CH_PHASE.code;
inline constexpr std::uint8_t DSP_INPUT_EQ_CH = cmd::DSP_INPUT_EQ_CH.code;
inline constexpr std::uint8_t DSP_INPUT_MIX_CH_TRIM = cmd::DSP_INPUT_MIX_CH_TRIM.code;
inline constexpr std::uint8_t DSP_INPUT_MIX_CH_PHASE = cmd::DSP_INPUT_MIX_CH_PHASE.code;
inline constexpr std::uint8_t DSP_INPUT_THRESHOLD = cmd::DSP_INPUT_THRESHOLD.code;
inline constexpr std::uint8_t DSP_INPUT_NOISE = cmd::DSP_INPUT_NOISE.code;
inline constexpr std::uint8_t DSP_INPUT_MIX_CH_TRIM2 = cmd::DSP_INPUT_MIX_CH_TRIM2.code;
inline constexpr std::uint8_t DSP_CH_TRIM_LINK = cmd::DSP_CH_TRIM_LINK.code;
inline constexpr std::uint8_t DSP_CH_DELAY_LINK = cmd::DSP_CH_DELAY_LINK.code;
inline constexpr std::uint8_t DSP_SEL_REMOTE_CH = cmd::DSP_SEL_REMOTE_CH.code;
inline constexpr std::uint8_t DSP_REMOTE_CH_VOLUME = cmd::DSP_REMOTE_CH_VOLUME.code;
inline constexpr std::uint8_t DSP_CH_SOLO = cmd::DSP_CH_SOLO.code;
inline constexpr std::uint8_t DSP_SPK_CH_CONFIG = cmd::DSP_SPK_CH_CONFIG.code;
inline constexpr std::uint8_t DSP_MIX_TYPE = cmd::DSP_MIX_TYPE.code;
inline constexpr std::uint8_t DSP_HPF_Q_FACT_MODE = cmd::DSP_HPF_Q_FACT_MODE.code;
inline constexpr std::uint8_t DSP_LPF_Q_FACT_MODE = cmd::DSP_LPF_Q_FACT_MODE.code;
inline constexpr std::uint8_t DSP_FACTORY_PRESET = cmd::DSP_FACTORY_PRESET.code;
inline constexpr std::uint8_t DSP_SETUP_MODE = cmd::DSP_SETUP_MODE.code;
inline constexpr std::uint8_t DSP_AUTO_EFFECTION_ON_OFF_CONTROL = cmd::DSP_AUTO_EFFECTION_ON_OFF_CONTROL.code;
inline constexpr std::uint8_t DSP_IRC_ACTIVE_BYPASS_CONTROL = cmd::DSP_IRC_ACTIVE_BYPASS_CONTROL.code;
inline constexpr std::uint8_t DSP_CS_AUTO_SETTING = cmd::DSP_CS_AUTO_SETTING.code;
inline constexpr std::uint8_t DSP_COMPRESSOR_SETTING = cmd::DSP_COMPRESSOR_SETTING.code;
inline constexpr std::uint8_t DSP_AMP_MUTE = cmd::DSP_AMP_MUTE.code;
inline constexpr std::uint8_t DSP_INPUT_CH_DISTORT = cmd::DSP_INPUT_CH_DISTORT.code;
inline constexpr std::uint8_t DSP_OUTPUT_CH_DISTORT = cmd::DSP_OUTPUT_CH_DISTORT.code;
inline constexpr std::uint8_t DSP_MEM_DATA = cmd::DSP_MEM_DATA.code;
inline constexpr std::uint8_t DSP_SPK_DIST = cmd::DSP_SPK_DIST.code;
inline constexpr std::uint8_t DSP_MIX_SOURCE_SWITCH = cmd::DSP_MIX_SOURCE_SWITCH.code;
inline constexpr std::uint8_t DSP_REM_OUT = cmd::DSP_REM_OUT.code;
inline constexpr std::uint8_t DSP_DSP_STATUS = cmd::DSP_DSP_STATUS.code;
inline constexpr std::uint8_t DSP_CROSS_SOURCE_MIX = cmd::DSP_CROSS_SOURCE_MIX.code;
inline constexpr std::uint8_t DSP_COMPRESSOR_ON_CH = cmd::DSP_COMPRESSOR_ON_CH.code;
inline constexpr std::uint8_t DSP_COMPRESSOR_SETTING2 = cmd::DSP_COMPRESSOR_SETTING2.code;
inline constexpr std::uint8_t DSP_SPK_OHM = cmd::DSP_SPK_OHM.code;
inline constexpr std::uint8_t DSP_OUPUT_BRIDGE = cmd::DSP_OUPUT_BRIDGE.code;
inline constexpr std::uint8_t DSP_CROSS_SOURCE_MIX_CS47048 = cmd::DSP_CROSS_SOURCE_MIX_CS47048.code;
inline constexpr std::uint8_t DSP_NOISE_GATE = cmd::DSP_NOISE_GATE.code;
inline constexpr std::uint8_t DSP_NOISE_GATE_DRC_GAIN = cmd::DSP_NOISE_GATE_DRC_GAIN.code;
inline constexpr std::uint8_t DSP_NOISE_GATE_THRESHOLD = cmd::DSP_NOISE_GATE_THRESHOLD.code;
inline constexpr std::uint8_t DSP_MIX_TYPE2 = cmd::DSP_MIX_TYPE2.code;

// MCU codes share byte values with DSP codes; for example MCU_ENTER_UPG_MODE and DSP_SOURCE_SWITCH
// are both 0x01. A comparison against one of these constants is only meaningful once the packet
// type is known to be the MCU type.
inline constexpr std::uint8_t MCU_ENTER_UPG_MODE = cmd::MCU_ENTER_UPG_MODE.code;
inline constexpr std::uint8_t MCU_UPG_START = cmd::MCU_UPG_START.code;
inline constexpr std::uint8_t MCU_UPG_BLOCK = cmd::MCU_UPG_BLOCK.code;
inline constexpr std::uint8_t MCU_UPG_FINISH = cmd::MCU_UPG_FINISH.code;
inline constexpr std::uint8_t MCU_HANDSHAKE = cmd::MCU_HANDSHAKE.code;
inline constexpr std::uint8_t MCU_GET_DSPFLASH_VER = cmd::MCU_GET_DSPFLASH_VER.code;
inline constexpr std::uint8_t MCU_BOOTLOADER_VERSION = cmd::MCU_BOOTLOADER_VERSION.code;
inline constexpr std::uint8_t MCU_PASSWORD = cmd::MCU_PASSWORD.code;
inline constexpr std::uint8_t MCU_PC_CONNECT = cmd::MCU_PC_CONNECT.code;
inline constexpr std::uint8_t MCU_TEXT_BLOCK = cmd::MCU_TEXT_BLOCK.code;
inline constexpr std::uint8_t MCU_INIT = cmd::MCU_INIT.code;
inline constexpr std::uint8_t MCU_REBOOT = cmd::MCU_REBOOT.code;
inline constexpr std::uint8_t MCU_FACTORY_DEFAULT = cmd::MCU_FACTORY_DEFAULT.code;
inline constexpr std::uint8_t MCU_POWER_OFF_DELAY = cmd::MCU_POWER_OFF_DELAY.code;
inline constexpr std::uint8_t MCU_ACC = cmd::MCU_ACC.code;
inline constexpr std::uint8_t MCU_PING = cmd::MCU_PING.code;
inline constexpr std::uint8_t MCU_USB_POWER_PIN = cmd::MCU_USB_POWER_PIN.code;
inline constexpr std::uint8_t MCU_BL_ENTER_UPG_MODE = cmd::MCU_BL_ENTER_UPG_MODE.code;
inline constexpr std::uint8_t MCU_BL_UPG_START = cmd::MCU_BL_UPG_START.code;
inline constexpr std::uint8_t MCU_BL_UPG_BLOCK = cmd::MCU_BL_UPG_BLOCK.code;
inline constexpr std::uint8_t MCU_BL_UPG_FINISH = cmd::MCU_BL_UPG_FINISH.code;

// Flash codes run from 0x02 to 0x0F with gaps at 0x06, 0x07, 0x0C and 0x0D, and they overlap both
// the DSP and the MCU codes.
inline constexpr std::uint8_t FLASH_CHIP_ERASE = cmd::FLASH_CHIP_ERASE.code;
inline constexpr std::uint8_t FLASH_UPG_START = cmd::FLASH_UPG_START.code;
inline constexpr std::uint8_t FLASH_UPG_BLOCK = cmd::FLASH_UPG_BLOCK.code;
inline constexpr std::uint8_t FLASH_UPG_FINISH = cmd::FLASH_UPG_FINISH.code;
inline constexpr std::uint8_t FLASH_SAVE_SCENE = cmd::FLASH_SAVE_SCENE.code;
inline constexpr std::uint8_t FLASH_READ_SCENE = cmd::FLASH_READ_SCENE.code;
inline constexpr std::uint8_t FLASH_DELETE_SCENE = cmd::FLASH_DELETE_SCENE.code;
inline constexpr std::uint8_t FLASH_SCENE_NAME = cmd::FLASH_SCENE_NAME.code;
inline constexpr std::uint8_t FLASH_SCENE_ID = cmd::FLASH_SCENE_ID.code;
inline constexpr std::uint8_t FLASH_SCENE_VALID = cmd::FLASH_SCENE_VALID.code;

// KTV codes are the small integers 1..10, written in decimal in their descriptions.
inline constexpr std::uint8_t KTV_MIC_VOL = cmd::KTV_MIC_VOL.code;
inline constexpr std::uint8_t KTV_MUSIC_VOL = cmd::KTV_MUSIC_VOL.code;
inline constexpr std::uint8_t KTV_HOWLING = cmd::KTV_HOWLING.code;
inline constexpr std::uint8_t KTV_ECHO_LEVEL = cmd::KTV_ECHO_LEVEL.code;
inline constexpr std::uint8_t KTV_ECHO_DELAY = cmd::KTV_ECHO_DELAY.code;
inline constexpr std::uint8_t KTV_REVERB_LEVEL = cmd::KTV_REVERB_LEVEL.code;
inline constexpr std::uint8_t KTV_REVERB_TIME = cmd::KTV_REVERB_TIME.code;
inline constexpr std::uint8_t KTV_VOICE_CHANGER = cmd::KTV_VOICE_CHANGER.code;
inline constexpr std::uint8_t KTV_BASS_GAIN = cmd::KTV_BASS_GAIN.code;
inline constexpr std::uint8_t KTV_TREBLE_GAIN = cmd::KTV_TREBLE_GAIN.code;

// Log names of DSP sub-commands 0x00..0x50 (empty: no command has the code).
inline constexpr std::array<std::string_view, 0x51> kDspSubCommandNames = [] {
    // The empty braces leave every slot as an empty string_view, so a code that no DSP command
    // uses, such as 0x1F or 0x48, reads back as an empty name rather than as garbage.
    std::array<std::string_view, 0x51> names{};
    // Every DSP description is placed at the index of its own code. DSP_MIX_TYPE2 has code 0x83,
    // which is past the table's 0x51 slots, so the size check skips it and its name is reachable
    // only through the explicit branch below. If two commands shared a code, the one later in
    // kDspCommands would overwrite the earlier name.
    for (const cmd::Command* c : cmd::kDspCommands)
        if (c->code < names.size())
            names[c->code] = c->name;
    // The lambda is invoked on the spot inside a constexpr initializer, so the whole table is
    // filled during compilation and no filling happens at run time.
    return names;
}();

// The name the logs give a DSP sub-command: the name for 0x00..0x4D and for
// DSP_MIX_TYPE2, empty otherwise (the caller prints the number; the logs
// have always shown the noise-gate codes by number).
constexpr std::string_view dspSubCommandName(unsigned code)
{
    // This test has to come before the table lookup because 0x83 lies outside the table; without
    // it, DSP_MIX_TYPE2 would fall through and come back with an empty name.
    if (code == DSP_MIX_TYPE2)
        return cmd::DSP_MIX_TYPE2.name;
    // The cutoff is 0x4D, not the table's last index 0x50. Codes 0x4E..0x50 have names in the
    // table but still return empty here; for example 0x4F gives an empty view, not
    // DSP_NOISE_GATE_DRC_GAIN. The same bound stops any code of 0x51 or above from indexing the
    // array.
    if (code <= 0x4D)
        return kDspSubCommandNames[code];
    // An empty view is the result both for codes that have no command and for the noise-gate codes
    // excluded by the bound above.
    return {};
}

} // namespace dravo
