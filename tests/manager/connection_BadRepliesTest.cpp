// The connect-time read against an amplifier whose replies come with
// rubbish in front of them: noise, packets of unknown types and commands,
// short copies whose indexes are all 0xFF. None of it may
// reach the record; the read must come out as it does from a clean device.
#include "connection_Fixture.h"

namespace dravo::test {
namespace {

class BadReplies : public ConnectionFixture {
protected:
    // The live record after a connect-time read of an amplifier with these
    // faults, in the state the tuned amplifier holds.
    SenceConfig readWith(sim::SimOptions options)
    {
        replaceAmp(options);
        amp->edit([](sim::DeviceState& s) {
            s.live.channels[3].delay = {7, 0x01, 0x2C};
            s.live.channels[5].trim = {12, 50};
            s.live.channels[8].mute = 1;
            s.live.channels[10].phase = 1;
            s.live.mixMask[5][2] = 0x0C;
            s.amp.volumeDb = -20;
        });
        conn().UpdateDeviceList();
        conn().SelectFirstDevice();
        conn().ConnectDevice(false);
        host.pump();
        EXPECT_TRUE(conn().Connected());
        SenceConfig read = manager->live();
        conn().DisconnectDevice();
        host.pump();
        return read;
    }
};

TEST_F(BadReplies, RubbishAroundEveryReplyChangesNothingTheReadKeeps)
{
    const SenceConfig clean = readWith({});
    for (const int every : {1, 3}) {
        sim::SimOptions options;
        options.garbageEvery = every;
        const SenceConfig read = readWith(options);
        EXPECT_TRUE(read == clean) << "rubbish before every " << every << ". reply";
        EXPECT_EQ(read.model, 96);
    }
}

} // namespace
} // namespace dravo::test
