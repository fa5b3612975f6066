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
    int unplugAfter = 0;       // pulled out as the Nth request (1-based) arrives, unanswered; 0 = never
    int stallAfter = 0;        // from the Nth request on, nothing is answered ...
    int stallMs = 0;           // ... for this long; requests meanwhile stay unanswered
    int garbageEvery = 0;      // every Nth reply comes after a burst of bad reports; 0 = none
    int silentAfterReply = 0;  // no reply after the Nth (a hung device); 0 = none
    int notReadyBlock = 0;     // the Nth upgrade block is first answered ACK_NOT_READY; 0 = none
    bool refuseUpgradeStart = false;
    int restartMs = 300;       // how long the device is off the bus when it restarts
    // When set, each finished upgrade leaves its image here as
    // "controller.bin" or "dsp.bin", for scripts to compare.
    std::string imageDir;
};

} // namespace dravo::sim
