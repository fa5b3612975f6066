// The speaker guard in the windows: its limits in the preferences window
// (read from the settings file when the program starts, changed there and
// kept there), and its question as the main window and the mixer ask it.
#include "PanelFixture.h"

#include "AppPaths.h"
#include "EditingRulesValues.h"
#include "IniFile.h"
#include "MixerWnd.h"
#include "PreferenceWnd.h"
#include "QtPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace dravo::test {
namespace {

// Fixture for the speaker guard limits, with a settings file that exists before the program
// starts.
class GuardPreference : public PanelFixture {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", mConfig.path().toUtf8());
        // A midrange limit someone set before: the program starts with it.
        IniFile ini;
        // A midrange limit of 300 Hz is written into the file before the main window is built, so
        // the program starts with it. The tweeter limit is left at its default.
        ini.set(kSpeakerGuardSection, "midrangeMinHz", "300");
        ASSERT_TRUE(ini.save(paths::settingsFile()));
        PanelFixture::SetUp();
    }
    void TearDown() override
    {
        PanelFixture::TearDown();
        qunsetenv("XDG_CONFIG_HOME");
    }

    std::unique_ptr<CPreferenceWnd> open()
    {
        auto w = std::make_unique<CPreferenceWnd>(window.get(), manager());
        w->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->property("missingControls").toStringList().isEmpty());
        return w;
    }
    template <class T>
    T* in(CModalWnd& w, const char* name)
    {
        auto* control = w.control<T>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    HighPassLimit limit(GuardFamily family) { return *manager().guardLimits().of(family); }
    std::string stored(const char* key)
    {
        // Reads a guard key straight from the file. A missing key reads as an empty string.
        return IniFile::load(paths::settingsFile()).get(kSpeakerGuardSection, key).value_or("");
    }

    QTemporaryDir mConfig;
};

TEST_F(GuardPreference, ShowsTheLimitsTheProgramStartedWith)
{
    // The slope is kept as a number of 6 dB/oct steps: 1 is shown as "6 dB/oct", 2 as "12 dB/oct",
    // and later 4 as "24 dB/oct".
    EXPECT_EQ(limit(GuardFamily::Midrange), (HighPassLimit{300, 1}));
    EXPECT_EQ(limit(GuardFamily::Tweeter), (HighPassLimit{1200, 2}));
    auto w = open();
    EXPECT_EQ(in<QLineEdit>(*w, "guard_tweeter_hz")->text(), QStringLiteral("1200Hz"));
    EXPECT_EQ(in<QComboBox>(*w, "guard_tweeter_slope")->currentText(), QStringLiteral("12 dB/oct"));
    EXPECT_EQ(in<QLineEdit>(*w, "guard_midrange_hz")->text(), QStringLiteral("300Hz"));
    EXPECT_EQ(in<QComboBox>(*w, "guard_midrange_slope")->currentText(), QStringLiteral("6 dB/oct"));
}

TEST_F(GuardPreference, ChangesAreKeptInTheSettingsFileAndTakeEffectAtOnce)
{
    auto w = open();
    auto* tweeterHz = in<QLineEdit>(*w, "guard_tweeter_hz");
    // "2k" is read as 2000. It takes effect in the manager's limits and in the file at once, with
    // no close or save step.
    typeInto(tweeterHz, QStringLiteral("2k"));
    EXPECT_EQ(limit(GuardFamily::Tweeter).minHz, 2000);
    EXPECT_EQ(tweeterHz->text(), QStringLiteral("2000Hz"));
    EXPECT_EQ(stored("tweeterMinHz"), "2000");

    typeInto(tweeterHz, QStringLiteral("99k")); // above the range: held at its top
    EXPECT_EQ(limit(GuardFamily::Tweeter).minHz, kMaxFrequencyHz);
    typeInto(tweeterHz, QStringLiteral("none")); // no number: the limit stays
    // kMaxFrequencyHz is shown as 20000Hz. Text with no number leaves the limit held at the top
    // where the previous entry put it.
    EXPECT_EQ(tweeterHz->text(), QStringLiteral("20000Hz"));
    typeInto(tweeterHz, QStringLiteral("2000"));

    tweeterHz->setFocus();
    QTest::keyClick(tweeterHz, Qt::Key_Down);
    QCoreApplication::processEvents();
    // Down steps the limit along the same log scale that LogFrequencyStep uses.
    EXPECT_EQ(limit(GuardFamily::Tweeter).minHz, LogFrequencyStep(2000, false));

    auto* slope = in<QComboBox>(*w, "guard_tweeter_slope");
    slope->setFocus();
    // Two steps down from 12 dB/oct reach 24 dB/oct, kept as slope 4 and stored as "24".
    QTest::keyClick(slope, Qt::Key_Down); // 18 dB/oct
    QTest::keyClick(slope, Qt::Key_Down); // 24 dB/oct
    QCoreApplication::processEvents();
    EXPECT_EQ(limit(GuardFamily::Tweeter).minSlope, 4);
    EXPECT_EQ(stored("tweeterMinDbPerOct"), "24");
    // Loading the file again must give exactly the limits the manager holds.
    EXPECT_EQ(LoadSpeakerGuardLimits(paths::settingsFile()), manager().guardLimits());
}

// Declines the guard's box and keeps what it said.
class Decline {
public:
    // Each box the watcher reports has its text recorded and is then closed with 0, which these
    // tests treat as No.
    Decline()
        : mWatcher([this](CModalWnd* box) {
              texts.push_back(boxText(box));
              box->Close(0);
          })
    {}
    QStringList texts;

private:
    BoxWatcher mWatcher;
};

TEST_F(GuardPreference, ThePageAsksInTheWindowsWordsAndNoKeepsTheTweetersHighPass)
{
    // Output 0 has role 1, which the box below names as a tweeter with a safe high-pass of 1200
    // Hz.
    ASSERT_EQ(live().outputs[0], 1);
    const Crossover before = live().channels[0].crossover;
    auto* hpFreq = qobject_cast<QLineEdit*>(window->Page()->widget("hp_freq"));
    Decline decline;
    // 800 Hz is below the tweeter's 1200 Hz limit, so exactly one box is expected.
    typeInto(hpFreq, QStringLiteral("800"));
    settle();
    ASSERT_EQ(decline.texts.size(), 1);
    EXPECT_TRUE(decline.texts[0].startsWith(QStringLiteral("This takes a speaker below its safe high-pass.")))
        << decline.texts[0].toStdString();
    EXPECT_TRUE(decline.texts[0].endsWith(
        QStringLiteral("\nCH1 (Tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz")))
        << decline.texts[0].toStdString();
    // After No, the crossover is unchanged, the box shows the old frequency again, and no filter
    // setting is sent.
    EXPECT_EQ(live().channels[0].crossover, before);
    EXPECT_EQ(hpFreq->text(), QStringLiteral("%1Hz").arg(before.hp.fs));
    EXPECT_TRUE(sets(DSP_FILTER_SET).empty());
}

TEST_F(GuardPreference, TheMixersBridgeButtonStaysOffWhenTheCopyIsDeclined)
{
    // CH1 a tweeter the user once agreed to run at 800 Hz, CH2 a woofer:
    // bridging would give CH2 the tweeter and its 800 Hz.
    live().outputs[1] = live().outputs_bk[1] = 3;
    // Channel 1 gets the woofer role and its default crossover. Channel 0 keeps its tweeter role
    // but has an 800 Hz high-pass.
    live().channels[1].crossover = defaultCrossoverForRole(3);
    live().channels[0].crossover.hp.setFrequency(800);
    CMixerWnd mixer(window.get(), manager());
    mixer.show();
    QCoreApplication::processEvents();
    auto* bridge = mixer.control<QPushButton>(QStringLiteral("ch_bridge_0"));
    ASSERT_NE(bridge, nullptr);
    Decline decline;
    // Bridging would copy channel 0's tweeter role and 800 Hz high-pass onto channel 1, which the
    // guard names as CH2.
    bridge->click();
    settle();
    ASSERT_EQ(decline.texts.size(), 1);
    EXPECT_TRUE(decline.texts[0].contains(QStringLiteral("CH2 (Tweeter): high-pass 800 Hz")));
    // After No, the button stays off, no bridge is recorded, channel 1 keeps its woofer role, and
    // no bridge, type or filter setting reaches the amplifier.
    EXPECT_FALSE(bridge->isChecked());
    EXPECT_EQ(live().bridgeOutputs[0], 0);
    EXPECT_EQ(live().outputs[1], 3);
    for (std::uint8_t sub : {DSP_OUPUT_BRIDGE, DSP_CH_TYPE, DSP_FILTER_SET})
        EXPECT_TRUE(sets(sub).empty()) << static_cast<int>(sub);
}

} // namespace
} // namespace dravo::test
