#pragma once
// The manager on the simulated amplifier with the factory roles (CH1 the
// front-left tweeter, CH2 the front-right one), every output at its role's
// crossover, CH1 selected and the guard's default limits; short ways to the
// guard's questions and to the high-passes the amplifier got and plays.
#include "Crossover.h"
#include "LayoutRules.h"
#include "edit_Fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace dravo::test {

class GuardFixture : public EditFixture {
public:
    // For the steps of the tests' case tables, which are plain functions.
    using EditFixture::at;
    using EditFixture::ch;
    using EditFixture::edit;
    using EditFixture::live;
    using ManagerFixture::manager;
    LayoutRules& layout() { return manager->layout(); }

protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        manager->guardLimits() = SpeakerGuardLimits{};
        live().outputs = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23};
        live().outputs_bk = live().outputs;
        for (int c = 0; c < kOutputCount; ++c)
            ch(c).crossover = defaultCrossoverForRole(live().outputs[static_cast<std::size_t>(c)]);
        live().currOutChannel = 0;
        edit().ShowCrossover();
        clearReceived();
    }

    // The texts of the speaker guard's questions asked so far.
    std::vector<std::string> guardQuestions() const
    {
        std::vector<std::string> texts;
        for (const auto& q : host.asked)
            if (q.text.find("safe high-pass") != std::string::npos)
                texts.push_back(q.text);
        return texts;
    }

    // The high-pass (Hz, slope code) the amplifier plays on output c.
    std::pair<int, int> playedHighPass(int c)
    {
        const sim::ChannelState state = played(c);
        return {sim::wireU16(state.filter[1], state.filter[2]), state.filter[3]};
    }

    // The frequencies of every high-pass setting that arrived, in order.
    std::vector<int> sentHighPassHz()
    {
        settle();
        std::vector<int> hz;
        for (const auto& r : received(DSP_FILTER_SET))
            if (r.op == OP_SET && r.data.at(3) == 2)
                hz.push_back(sim::wireU16(r.data.at(5), r.data.at(6)));
        return hz;
    }
};

} // namespace dravo::test
