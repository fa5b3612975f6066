// Drags send at the pace the rules allow and never repeat themselves.
#include "edit_Fixture.h"
#include "MainVolumeScale.h"

namespace dravo::test {
namespace {

class EditThrottle : public EditFixture {
protected:
    // Host times at which requests of this kind arrived, one drag step at a time.
    std::vector<std::int64_t> sendTimes;
    std::size_t seen = 0;
    void note(std::uint8_t sub)
    {
        settle();
        const std::size_t now = received(sub).size();
        for (; seen < now; ++seen)
            sendTimes.push_back(host.nowMs());
    }
};

TEST_F(EditThrottle, MainVolumeDragSendsOnePer200MsPlusTheTrailingOne)
{
    // Two seconds of dragging, one move per 10 ms, with short rests after
    // which the trailing send goes out and the drag goes on.
    int step = 10;
    for (int t = 0; t < 2000; t += 10) {
        if (t % 300 == 290)
            for (int rest = 0; rest < 120; rest += 10) {
                host.advance(10);
                note(DSP_VOLUME);
            }
        step = 10 + (t / 40) % 25;
        at("slider_main_volume").setValue(step);
        edit().SetMainVolumeSlider();
        note(DSP_VOLUME);
        host.advance(10);
    }
    host.advance(300);
    note(DSP_VOLUME);

    ASSERT_GE(sendTimes.size(), 2u);
    for (std::size_t i = 1; i < sendTimes.size(); ++i)
        EXPECT_GE(sendTimes[i] - sendTimes[i - 1], 100) << "request " << i;
    for (std::size_t i = 1; i + 1 < sendTimes.size(); ++i)
        EXPECT_FALSE(sendTimes[i] - sendTimes[i - 1] < 200 && sendTimes[i + 1] - sendTimes[i] < 200)
            << "two quick ones in a row at " << i;
    // Over the whole drag: about one per 200 ms and the rests' trailing sends.
    EXPECT_LE(sendTimes.size(), 2000u / 200 + 2000u / 300 + 2);
    const auto last = received(DSP_VOLUME).back();
    EXPECT_EQ(last.data.back(), mainVolumeAttenuation(step)); // the last position
}

TEST_F(EditThrottle, ReleasingASliderDoesNotRepeatTheLastRequest)
{
    host.advance(1000);
    edit().SetChVolume(2, -100, false);
    host.advance(300);
    edit().SetChVolume(2, -100, true); // released where the last move was sent
    EXPECT_EQ(trimmedOutputs(), std::vector<int>{2});

    // A last move held back by the throttle goes out on release, once.
    edit().SetChVolume(2, -110, false); // sent
    host.advance(10);
    edit().SetChVolume(2, -120, false); // held back
    edit().SetChVolume(2, -120, true);
    host.advance(500);
    EXPECT_EQ(trimmedOutputs(), (std::vector<int>{2, 2, 2}));
    EXPECT_NEAR(sim::trimLevelDb(played(2)), -12.0, 1e-6);

    host.advance(1000);
    at("slider_main_volume").setValue(25);
    edit().SetMainVolumeSlider();
    host.advance(300);
    edit().SetMainVolumeSlider();
    settle();
    EXPECT_EQ(received(DSP_VOLUME).size(), 1u);
}

} // namespace
} // namespace dravo::test
