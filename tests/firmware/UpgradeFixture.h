/*
 * Gives the upgrade tests a fixture. connect attaches a simulated amplifier named "amp" to an
 * in-process bus, opens it through a DeviceLink and shakes hands with it. It then clears the
 * requests the simulator recorded and only after that builds the FirmwareUpgrade on that link.
 * runSteps drives UpgradeStep until it returns a value above 100. progressSteps reduces the
 * results to progress changes, and requestsOf filters recorded requests by command and
 * sub-command. quickTimings and quickAmplifier shorten the waits so restarts and silent devices
 * take fractions of a second.
 */
#pragma once
// A link to a simulated amplifier on an in-process bus, shaken hands with,
// and an upgrade on it with short time limits.
#include "DeviceLink.h"
#include "FirmwareFiles.h"
#include "FirmwareUpgrade.h"
#include "SimBackend.h"

#include <memory>

namespace dravo::firmware::test {

inline UpgradeTimings quickTimings()
{
    UpgradeTimings t;
    t.replyTimeoutMs = 1000;
    t.restartWaitMs = 3000;
    t.reopenIntervalMs = 100;
    return t;
}

inline sim::SimOptions quickAmplifier()
{
    sim::SimOptions o;
    o.latencyMs = 0;
    o.restartMs = 20;
    return o;
}

class UpgradeTest : public testing::Test {
protected:
    void connect(sim::SimOptions options = quickAmplifier(), UpgradeTimings timings = quickTimings())
    {
        amp = bus.attach("amp", options);
        link = std::make_unique<DeviceLink>(bus.handle());
        link->OpenHIDDevice(sim::SimBackend::pathOf("amp"));
        ASSERT_TRUE(link->IsConnected());
        link->PC_Connect(1);
        ASSERT_TRUE(link->Hand_Connect());
        // Clearing here leaves requestsOf with the upgrade's traffic only, without the handshake.
        amp->clearReceivedRequests();
        upgrade = std::make_unique<FirmwareUpgrade>(*link, kModel, timings, sim::SimBackend::pathOf("amp"));
    }

    // Steps until the end; returns every value UpgradeStep gave.
    std::vector<int> runSteps(int limit = 100000)
    {
        std::vector<int> values;
        for (int i = 0; i < limit; ++i) {
            const int v = upgrade->UpgradeStep();
            values.push_back(v);
            // Values above 100 are end codes such as kStepFinished or kStepFailed. If limit is
            // reached first, the last value is still a progress value.
            if (v > 100)
                break;
        }
        return values;
    }

    // The distinct progress values in the order they came.
    static std::vector<int> progressSteps(const std::vector<int>& values)
    {
        std::vector<int> out;
        for (int v : values)
            if (v <= 100 && (out.empty() || out.back() != v))
                out.push_back(v);
        return out;
    }

    std::vector<sim::ReceivedRequest> requestsOf(std::uint8_t cmd, std::uint8_t sub) const
    {
        std::vector<sim::ReceivedRequest> out;
        for (const auto& r : amp->receivedRequests())
            if (r.cmd == cmd && r.sub == sub)
                out.push_back(r);
        return out;
    }

    void TearDown() override
    {
        // upgrade was built on *link, so it is destroyed before the link.
        upgrade.reset();
        link.reset();
    }

    TempFolder folder;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<DeviceLink> link;
    std::unique_ptr<FirmwareUpgrade> upgrade;
};

} // namespace dravo::firmware::test
