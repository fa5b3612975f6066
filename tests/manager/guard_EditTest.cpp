// Every edit that can take a tweeter under its safe high-pass asks once,
// naming the output and the new value, before anything is sent: "no" leaves
// the record, the page and the amplifier as they were, "yes" does what the
// edit always did.
#include "guard_Fixture.h"

namespace dravo::test {
namespace {

// One path by which an edit can take a tweeter's high-pass under its limit. Each row drives both
// parameterised tests: after "no" nothing may change, and after "yes" the output must hold and
// play hz and slope.
struct GuardedEditCase {
    const char* name;
    void (*prepare)(GuardFixture&); // the state before the edit, nothing sent
    void (*act)(GuardFixture&);
    // When it is non-zero, run() queues it ahead of the guard's answer, because the link asks its
    // own question before the guard does; the LinkCopiesTheRightSide row answers 2 there.
    int choice;       // the answer to a question the edit asks first (link), 0 for none
    // Zero-based, while the expected line counts from one: output 4 appears as "CH5".
    int output;       // the output taken under its limit
    const char* line; // how the question names it
    int hz;           // its high-pass after a yes
    // The slope code, as the expected lines spell it out: 0 is off, 1 is 6 dB/oct, 2 is 12 dB/oct.
    int slope;
};

class GuardedEdit : public GuardFixture, public testing::WithParamInterface<GuardedEditCase> {
protected:
    // What the page shows of the edited output.
    std::vector<std::string> pageView()
    {
        const GuardedEditCase& tc = GetParam();
        // The snapshot includes pair 0's bridge box and the link button because the bridge and
        // link rows change them, and a declined edit has to leave them as they were.
        return {at("hp_freq").text(), std::to_string(at("hp_slop").currentIndex()),
                at("ch_output_btn_%d", tc.output).text(), at("ch_bridge_%d", 0).checked() ? "bridged" : "plain",
                at("btn_link_output").checked() ? "linked" : "unlinked"};
    }
    void prepare()
    {
        if (GetParam().prepare)
            GetParam().prepare(*this);
        // Settles after the row's setup, so anything the setup sends arrives before run() clears
        // the received list and is not blamed on the edit.
        settle();
    }
    void run(int answer)
    {
        const GuardedEditCase& tc = GetParam();
        clearReceived();
        if (tc.choice != 0)
            host.answer({tc.choice});
        // Answers are used in the order the questions come, so a link choice queued above is
        // consumed first and this one goes to the guard.
        host.answer({answer});
        tc.act(*this);
        settle();
        const auto questions = guardQuestions();
        ASSERT_EQ(questions.size(), 1u);
        // The newline in front makes the match fall on one of the listed outputs, not on the
        // question's opening words.
        EXPECT_NE(questions[0].find(std::string("\n") + tc.line), std::string::npos) << questions[0];
    }
};

// 1210 Hz is just above the 1200 Hz limit, so a single step down lands at 1138 Hz and crosses it.
// ShowCrossover loads the new value into the page before the step.
void selectTweeterAt1210(GuardFixture& f)
{
    f.ch(0).crossover.hp.fs = 1210;
    f.edit().ShowCrossover();
}

void raiseTweeterLimitAndFreeCh5(GuardFixture& f)
{
    // 4000 Hz puts a tweeter's default 3500 Hz under the limit. Emptying every output except CH5,
    // which becomes a woofer (role 3), leaves the role change to a tweeter as the edit under test.
    f.manager->guardLimits().of(GuardFamily::Tweeter)->minHz = 4000;
    f.live().outputs.fill(0);
    f.live().outputs[4] = 3;
    f.live().outputs_bk = f.live().outputs;
}

// The amplifier copies a link itself, so it holds the 800 Hz too.
void rightTweeterAt800(GuardFixture& f)
{
    f.ch(1).crossover.hp.setFrequency(800);
    // Sent so that the amplifier's own CH2 already holds 800 Hz when the link copies it across.
    f.edit().SendCrossover(1);
}

// Pair 0: a tweeter already at 800 Hz (the user agreed once) beside a woofer.
void tweeterAt800BesideAWoofer(GuardFixture& f)
{
    // CH2 becomes a woofer both in the live outputs and in their backup. The bridge rows expect
    // CH2 to come out as a tweeter at 800 Hz, so the edit is judged by what it does to CH2; CH1's
    // 800 Hz is already there before the edit.
    f.live().outputs[1] = f.live().outputs_bk[1] = 3;
    f.ch(1).crossover = defaultCrossoverForRole(3);
    f.ch(0).crossover.hp.setFrequency(800);
}

const GuardedEditCase kCases[] = {
    {"TypedFrequency", nullptr,
     [](GuardFixture& f) {
         // "800" is under the 1200 Hz limit while the 12 dB/oct slope stays, so only the frequency
         // breaches.
         f.at("hp_freq").setText("800");
         f.edit().SetFreqDivider(FilterSide::HighPass);
     },
     0, 0, "CH1 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz", 800, 2},
    {"StepDown", selectTweeterAt1210, [](GuardFixture& f) { f.edit().SetHpFreqUp(false); }, 0, 0,
     "CH1 (tweeter): high-pass 1138 Hz 12 dB/oct, below the safe 1200 Hz", 1138, 2},
    {"SlopeOff", nullptr,
     [](GuardFixture& f) {
         // Index 0 switches the high-pass off and leaves the frequency at the tweeter's default
         // 3500 Hz.
         f.at("hp_slop").setCurrentIndex(0);
         f.edit().SetFilterSlope(FilterSide::HighPass);
     },
     0, 0, "CH1 (tweeter): high-pass off", 3500, 0},
    {"SlopeBelowTheMinimum", nullptr,
     [](GuardFixture& f) {
         // Index 1 is 6 dB/oct, below the required 12, while 3500 Hz itself is safe.
         f.at("hp_slop").setCurrentIndex(1);
         f.edit().SetFilterSlope(FilterSide::HighPass);
     },
     0, 0, "CH1 (tweeter): high-pass 3500 Hz 6 dB/oct, below the safe 12 dB/oct", 3500, 1},
    {"CurveHandleReleased", nullptr,
     [](GuardFixture& f) {
         CurveDrag drag;
         drag.hpFreq = 800;
         drag.lpFreq = 20000;
         // The true argument marks the handle as released, which is when a curve edit asks.
         // Setting the low-pass to 20000 keeps it out of the judgement.
         f.edit().EqualizerCallback(0, 1, true, drag);
     },
     0, 0, "CH1 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz", 800, 2},
    {"RoleWhoseDefaultIsUnderARaisedLimit", raiseTweeterLimitAndFreeCh5,
     [](GuardFixture& f) { f.layout().SetOutputValue(4, 1, true); }, 0, 4,
     "CH5 (tweeter): high-pass 3500 Hz 12 dB/oct, below the safe 4000 Hz", 3500, 2},
    {"LinkCopiesTheRightSide", rightTweeterAt800, [](GuardFixture& f) { f.layout().SetOutputLink(); }, 2, 0,
     "CH1 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz", 800, 2},
    {"BridgeFromThePage", tweeterAt800BesideAWoofer, [](GuardFixture& f) { f.layout().SetBridge(0, true, true); }, 0, 1,
     "CH2 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz", 800, 2},
    {"BridgeFromTheMixer", tweeterAt800BesideAWoofer, [](GuardFixture& f) { f.layout().SetBridgeNow(0, true); }, 0, 1,
     "CH2 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz", 800, 2},
};

TEST_P(GuardedEdit, NoLeavesTheRecordThePageAndTheAmplifierAsTheyWere)
{
    // The snapshots are taken after prepare(), so the row's own setup counts as the starting
    // point.
    prepare();
    const SenceConfig before = live();
    const auto shown = pageView();
    run(0);
    EXPECT_TRUE(live() == before);
    EXPECT_EQ(pageView(), shown);
    // Not a single request may reach the amplifier, including ones that would only repaint or
    // re-read.
    EXPECT_TRUE(amp->receivedRequests().empty()) << "the first of " << amp->receivedRequests().size();
}

TEST_P(GuardedEdit, YesDoesWhatTheEditAlwaysDid)
{
    const GuardedEditCase& tc = GetParam();
    prepare();
    run(1);
    // The record is read back from the row's output, which for the bridge and role rows is not the
    // selected channel.
    const auto& hp = ch(tc.output).crossover.hp;
    EXPECT_EQ(hp.fs, tc.hz);
    EXPECT_EQ(hp.slope, tc.slope);
    EXPECT_EQ(playedHighPass(tc.output), std::make_pair(tc.hz, tc.slope));
}

INSTANTIATE_TEST_SUITE_P(Paths, GuardedEdit, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// CH1 goes to 1200 Hz ("1k2"), exactly the limit. CH2 is raised from 800 to 900 Hz, still under
// but higher, so it is not asked. CH5, a woofer, has its high-pass switched off. None of these
// asks, and each is sent: 1200, 900 and the woofer's 80.
TEST_F(GuardFixture, AnEditThatStaysSafeOrRaisesAnUnsafeHighPassAsksNothing)
{
    at("hp_freq").setText("1k2");
    edit().SetFreqDivider(FilterSide::HighPass);
    ch(1).crossover.hp.setFrequency(800);
    live().currOutChannel = 1;
    at("hp_freq").setText("900");
    edit().SetFreqDivider(FilterSide::HighPass);
    // A woofer goes anywhere.
    live().currOutChannel = 4;
    at("hp_slop").setCurrentIndex(0);
    edit().SetFilterSlope(FilterSide::HighPass);
    EXPECT_TRUE(guardQuestions().empty());
    EXPECT_EQ(sentHighPassHz(), (std::vector<int>{1200, 900, 80}));
}

TEST_F(GuardFixture, AGroupEditNamesEveryOutputItWouldTakeUnder)
{
    // The woofer CH5 is edited; the tweeters CH1 and CH8 follow it.
    live().syncGroup[4] = live().syncGroup[0] = live().syncGroup[7] = 2;
    // CH5 is the edited output. Its woofer role has no limit, so only the tweeters that follow it
    // appear in the question.
    live().currOutChannel = 4;
    host.answer({0});
    at("hp_freq").setText("300");
    edit().SetFreqDivider(FilterSide::HighPass);
    const auto questions = guardQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("\nCH1 (tweeter): high-pass 300 Hz"), std::string::npos);
    EXPECT_NE(questions[0].find("\nCH8 (tweeter): high-pass 300 Hz"), std::string::npos);
    EXPECT_EQ(questions[0].find("CH5"), std::string::npos);
    // After "no", the followers are not sent either, and CH5 keeps its 80 Hz.
    EXPECT_TRUE(sentHighPassHz().empty());
    EXPECT_EQ(ch(4).crossover.hp.fs, 80);
}

TEST_F(GuardFixture, ADraggedHandleStopsAtTheLimitAndTheReleaseAsksOnce)
{
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        // Both passes start from the same safe 3500 Hz, whatever the first pass left behind.
        ch(0).crossover.hp.setFrequency(3500);
        clearReceived();
        host.asked.clear();
        CurveDrag drag;
        drag.lpFreq = 20000;
        for (int hz : {2500, 1500, 1000, 700, 500}) {
            drag.hpFreq = hz;
            edit().EqualizerCallback(0, 1, false, drag);
            // While the handle moves (release flag false), the record stops at 1200 Hz: a drag to
            // 700 leaves 1200, and one to 2500 stays 2500.
            EXPECT_EQ(ch(0).crossover.hp.fs, std::max(hz, 1200));
            // The 600 ms gaps let each move pass the send throttle, so every clamped value reaches
            // the amplifier and is checked below.
            host.advance(600);
        }
        EXPECT_TRUE(guardQuestions().empty()) << "nothing asked while the handle moves";
        for (int hz : sentHighPassHz())
            EXPECT_GE(hz, 1200);

        host.answer({answer});
        drag.hpFreq = 500;
        edit().EqualizerCallback(0, 1, true, drag);
        EXPECT_EQ(guardQuestions().size(), 1u);
        // Declined, the handle stays where the drag held it, and the
        // amplifier plays that.
        const int expected = answer == 1 ? 500 : 1200;
        EXPECT_EQ(ch(0).crossover.hp.fs, expected);
        EXPECT_EQ(playedHighPass(0).first, expected);
        EXPECT_EQ(at("hp_freq").text(), std::to_string(expected) + "Hz");
    }
}

TEST_F(GuardFixture, AResetToRolesWhoseDefaultsAreUnderRaisedLimitsAsksFirst)
{
    // The midrange default is 500 Hz, so raising the limit to 600 Hz puts a reset under it. CH3
    // starts at 800 Hz so that only the reset can take it under.
    manager->guardLimits().of(GuardFamily::Midrange)->minHz = 600;
    ch(2).crossover.hp.setFrequency(800);
    const SenceConfig before = live();
    // The first answer confirms the reset's own question, and the second declines the guard's.
    host.answer({1, 0}); // reset to the default roles, then no
    layout().SetOutputReset();
    settle();
    const auto questions = guardQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("\nCH3 (midrange): high-pass 500 Hz 12 dB/oct, below the safe 600 Hz"),
              std::string::npos);
    EXPECT_TRUE(live() == before);
    EXPECT_TRUE(amp->receivedRequests().empty());
}

} // namespace
} // namespace dravo::test
