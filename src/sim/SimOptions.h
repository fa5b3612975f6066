#pragma once
// How a simulated amplifier presents itself and which faults it injects.
#include "ProductInfo.h"

#include <string>

namespace dravo::sim {

struct SimOptions {
    int model = kModelId;
    int masterVersion = kInnerFirmwareMajor;
    int slaveVersion = kInnerFirmwareMinor;
    bool loaderMode = false;   // the handshake answers 0xF0: not running its application
    int latencyMs = 1;         // per report, like a full-speed USB interrupt interval
    int dropReply = 0;         // the Nth reply (1-based) never arrives; 0 = none
    int corruptReply = 0;      // the Nth reply carries a wrong checksum; 0 = none
    bool splitReplies = false; // every reply straddles two reports
    int pingMs = 0;            // an unsolicited MCU_PING report every N ms; 0 = none
    int silentAfterReply = 0; // no reply after the Nth (a hung device); 0 = none
    int notReadyBlock = 0;     // the Nth upgrade block is first answered ACK_NOT_READY; 0 = none
    bool refuseUpgradeStart = false;
    int restartMs = 300;
    // When set, each finished upgrade leaves its image here as
    // "controller.bin" or "dsp.bin", for scripts to compare.
    std::string imageDir;       // how long the device is off the bus when it restarts
};

} // namespace dravo::sim
