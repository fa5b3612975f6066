/*
 * Runs the room calibration dialog, in which a worker thread drives the amplifier's measurement
 * while the window turns its replies into status lines, progress and graph curves. The window's
 * HandleMessage writes the status code and channel each reply names into the shared
 * CalibrationRun, and the worker polls with IRC_Get and, by that status, fetches distance,
 * spectrum or correction data. Workers reach the window only through the shared
 * CalibrationMailbox, which queues their messages onto the window's thread and drops them once the
 * window is destroyed. A run goes StartOrStop, startWorker, the worker's end message, workerEnded;
 * afterwards SaveData or CancelData sends the decision, and closing goes RequestClose, then
 * finishClose.
 */
#include "AutoCalWnd.h"

#include "BandDesign.h"
#include "CircleProgress.h"
#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "FrequencyGrid.h"
#include "Log.h"
#include "MessageIds.h"
#include "MsgWnd.h"
#include "Records.h"
#include "Retranslate.h"
#include "UIEqualizerAc.h"

#include <QCheckBox>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <mutex>
#include <thread>

namespace dravo {
namespace {

// The worker's own message: it has ended.
constexpr std::uint32_t kWorkerEnded = WM_IRC_PROGRESS + 1;

// Band b of every output starts at kThirdOctave[b] with zero gain and kDefaultQ, until a
// correction report replaces its frequency, Q and gain.
constexpr int kThirdOctave[CAutoCalWnd::kBands] = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                                                   250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                                   3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr float kDefaultQ = 5.8f;

// Status lines of the progress reports 0..9, 10 and 12 ("" leaves the line).
constexpr const char* kStatusTexts[] = {
    "",
    "${detect_speaker}",
    "${detect_level}",
    "${detect_location}",
    "${adjust_ch_volume}",
    "${compensate_eq}",
    "${test_freq_response}",
    "",
    "",
    "${test_freq_response}",
    "${irc_completed}",
    "",
    "${irc_completed}",
};

// Failure reasons of status 11.
constexpr const char* kFailureTexts[] = {
    "${irc_failed_level}", "${irc_failed_mic}",       "${irc_failed_speaker}",
    "${irc_failed_delay}", "${irc_failed_ch_volume}", "${irc_failed_eq}",
};

// The sub-commands of the data reports.
constexpr int kDistanceReport = 0x14;
// Codes above irc::kExit in a WM_IRC_VALUE message are these report sub-commands rather than
// status codes.
constexpr int kCorrectionReport = 0x16;
constexpr int kSpectrumReport = 0x1A;

// Only the low 24 bits are used, giving the style sheet colour "#888888" for the disabled second
// output of a bridged pair.
constexpr QRgb kBridgedColor = 0xFF888888;
constexpr int kLastCorrectionBand = 9; // the eleventh band completes a correction
// The highest spectrum index the worker fetches (0 to 120, so 121 points); its arrival pushes the
// spectra to the graph.
constexpr int kLastSpectrumPoint = 120;
// Outputs whose role is one of these are left out of the run and get a tooltip instead.
constexpr int kSubwooferRoles[] = {22, 23, 24};

bool isSubwooferRole(int role)
{
    for (int r : kSubwooferRoles)
        if (role == r)
            return true;
    return false;
}

} // namespace

// Where workers hand their messages to the window: queued onto its thread,
// and dropped once the window is gone.
struct CalibrationMailbox {
    // Guards `window`: post holds it while queueing, so once the destructor has cleared `window`
    // under the lock, no new call can be queued for it.
    std::mutex mutex;
    CAutoCalWnd* window = nullptr;

    void post(Message message)
    {
        std::lock_guard lock(mutex);
        if (!window)
            return;
        // The message is moved into shared storage so the queued lambda, which is copied, can
        // carry it to HandleMessage on the window's thread.
        auto shared = std::make_shared<Message>(std::move(message));
        CAutoCalWnd* w = window;
        QMetaObject::invokeMethod(
            w, [w, shared] { w->HandleMessage(*shared); }, Qt::QueuedConnection);
    }
};

CAutoCalWnd::CAutoCalWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_AUTO_CAL"), QStringLiteral("AutoCalWnd"), QStringLiteral("autocalwnd")),
      mManager(manager), mConfirm(MessageBoxQuestion(this))
{
    mNotice = [this](const QString& id) {
        ShowMsgBox(this, QStringLiteral("${tips}"), id, {QStringLiteral("${confirm}")}, 1);
    };
    mClose = mControls.get<QPushButton>(QStringLiteral("closebtn"));
    mDisplaySpk = mControls.get<QCheckBox>(QStringLiteral("display_spk"));
    mDisplayEq = mControls.get<QCheckBox>(QStringLiteral("display_eq"));
    mProgress = mControls.get<QProgressBar>(QStringLiteral("progress"));
    mTips = mControls.get<QLabel>(QStringLiteral("tips"));
    // Boxes are looked up as "ch_checkbox_0", "ch_checkbox_1" and so on; names not found end up in
    // mControls.missing().
    for (int i = 0; i < kOutputs; ++i)
        mChannelBoxes[std::size_t(i)] = mControls.get<QCheckBox>("ch_checkbox_%d", i);
    for (int n = 0; n < kEffects; ++n)
        mEffectBoxes[std::size_t(n)] = mControls.get<QCheckBox>("audio_effect_%d", n);
    mModuleBoxes = {mControls.get<QCheckBox>(QStringLiteral("irc_eq")),
                    mControls.get<QCheckBox>(QStringLiteral("irc_delay")),
                    mControls.get<QCheckBox>(QStringLiteral("irc_phase"))};
    mStart = mControls.get<QPushButton>(QStringLiteral("start_auto_cal"));
    mGraph = mControls.get<UIEqualizerAc>(QStringLiteral("equalizer_ac"));
    mSave = mControls.get<QPushButton>(QStringLiteral("irc_save_data"));
    mCancel = mControls.get<QPushButton>(QStringLiteral("irc_cancel_data"));
    // OpenPanelWindow's caller can read this list back through MissingPanelControls.
    setProperty("missingControls", mControls.missing());
    mTips->setWordWrap(true);
    mProgress->setRange(0, 100);
    mProgress->setValue(0);

    // Bit k stands for module box k (eq, delay, phase); with eq and phase checked mIrcModel is
    // 0b101 = 5.
    mIrcModel = 0;
    for (std::size_t k = 0; k < mModuleBoxes.size(); ++k)
        if (mModuleBoxes[k]->isChecked())
            mIrcModel |= 1 << k;

    // Outputs: every one checked, but not the second of a bridged pair, an
    // output without a role, or a subwoofer (the microphone cannot judge it).
    const SenceConfig& live = manager.live();
    for (int i = 0; i < kOutputs; ++i) {
        QCheckBox* box = mChannelBoxes[std::size_t(i)];
        box->setVisible(true);
        box->setChecked(true);
        // For odd i the pair is i / 2; output 3 is disabled when bridgeOutputs[1] is nonzero.
        if (i % 2 == 1 && live.bridgeOutputs[std::size_t(i / 2)] != 0) {
            box->setChecked(false);
            box->setEnabled(false);
            box->setStyleSheet(QStringLiteral("color: #%1; border-color: #%1;")
                                   .arg(kBridgedColor & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        }
        const int role = live.outputs[std::size_t(i)];
        if (role == 0 || isSubwooferRole(role)) {
            box->setChecked(false);
            box->setEnabled(false);
            // A role of 0 means no output, so only a subwoofer gets the tooltip.
            if (role != 0)
                SetUiText(box, QStringLiteral("${irc_subwoof_not_test}"), "toolTip");
        }
        // mShown decides which outputs' curves the graph draws; it starts as the checked boxes.
        mShown[std::size_t(i)] = box->isChecked();
    }
    for (int c = 0; c < kOutputs; ++c) {
        for (int b = 0; b < kBands; ++b)
            mEq[std::size_t(c)][std::size_t(b)] = EqBand{0.0f, kDefaultQ, kThirdOctave[b], 1, 0};
        for (int i = 0; i < kSpectrumPoints; ++i) {
            mSpectrumHz[std::size_t(c)][std::size_t(i)] = 20 + (20000 - 20) * i / kSpectrumPoints;
            mSpectrumDb[std::size_t(c)][std::size_t(i)] = 0.0;
        }
        // Builds each output's flat starting curve before the first push to the graph.
        updateCurve(c);
    }
    giveEqCurves();
    giveSpectra();

    // Shared with every worker, so a worker that outlives the window still has a mailbox to find
    // empty.
    mMailbox = std::make_shared<CalibrationMailbox>();
    mMailbox->window = this;
    mSink = std::make_unique<DialogSink>(this, manager.link(), Target::Calibration,
                                         [this](Message& m) { HandleMessage(m); });
}

// The stop flag is set first, then the mailbox is emptied before the sink goes, so no worker
// message or completion can reach a destroyed window.
CAutoCalWnd::~CAutoCalWnd()
{
    // A running worker leaves at its next step and stops the amplifier's
    // run itself; nothing here waits for it.
    mRun->stopRequest = true;
    {
        std::lock_guard lock(mMailbox->mutex);
        mMailbox->window = nullptr;
    }
    mSink.reset();
}

QString CAutoCalWnd::statusTextId() const
{
    return UiTextId(mTips);
}

void CAutoCalWnd::setStatus(const QString& textId)
{
    SetUiText(mTips, textId);
}

void CAutoCalWnd::updateCurve(int c)
{
    const CurveGrid& grid = standardFrequencyGrid();
    // BandResponse refills `one` (and `phase`, which is not used) for each band; only the
    // magnitudes are added up.
    std::array<double, kCurvePointCount> one{};
    std::array<double, kCurvePointCount> phase{};
    auto& sum = mCurveDb[std::size_t(c)];
    sum.fill(0.0);
    // The channel's curve is the sum of its bands' responses point by point on the standard grid,
    // so two bands each at +3 at one point give +6 there.
    for (const EqBand& b : mEq[std::size_t(c)]) {
        BandResponse(kDspSampleRate, b.freq, b.eqGain, b.eqFactor, grid.data(), one.data(), phase.data(),
                     kCurvePointCount, b.type);
        for (int k = 0; k < kCurvePointCount; ++k)
            sum[std::size_t(k)] += one[std::size_t(k)];
    }
}

void CAutoCalWnd::giveEqCurves()
{
    std::array<const double*, kOutputs> hz{};
    std::array<const double*, kOutputs> db{};
    for (std::size_t c = 0; c < kOutputs; ++c) {
        hz[c] = standardFrequencyGrid().data();
        db[c] = mCurveDb[c].data();
    }
    // With "display_eq" unchecked mAllOff is passed instead of mShown, so the per-output choices
    // survive the toggle.
    mGraph->SetEqCurves(hz.data(), db.data(), kOutputs, 0, mDisplayEq->isChecked() ? mShown.data() : mAllOff.data());
}

void CAutoCalWnd::giveSpectra()
{
    std::array<const double*, kOutputs> hz{};
    std::array<const double*, kOutputs> db{};
    for (std::size_t c = 0; c < kOutputs; ++c) {
        hz[c] = mSpectrumHz[c].data();
        db[c] = mSpectrumDb[c].data();
    }
    mGraph->SetSpectrumCurves(hz.data(), db.data(), kOutputs, 0,
                              mDisplaySpk->isChecked() ? mShown.data() : mAllOff.data());
}

// The same button starts a run and, while one is running, asks it to stop; nothing starts while a
// save or cancel is in flight.
void CAutoCalWnd::StartOrStop()
{
    if (mBusy)
        return;
    if (mIrcModel == 0) {
        mNotice(QStringLiteral("${irc_option_warning_tips}"));
        return;
    }
    // mEqMode is 1 plus the index of the first checked effect box, 0 when none is checked; box 1
    // checked alone gives 2.
    mEqMode = 0;
    for (int n = 0; n < kEffects; ++n)
        if (mEffectBoxes[std::size_t(n)]->isChecked()) {
            mEqMode = n + 1;
            break;
        }
    // One bit per checked output: outputs 0 and 2 give mIrcCh = 0x5.
    mIrcCh = 0;
    for (int i = 0; i < kOutputs; ++i)
        if (mChannelBoxes[std::size_t(i)]->isChecked())
            mIrcCh |= 1 << i;
    LogWrite("mIrcCh = 0x%x\n", mIrcCh);

    // The button stays disabled until workerEnded, which re-enables it once the worker is gone.
    if (mRun->running.load()) {
        // The worker stops the amplifier's run and says when it is gone.
        mRun->stopRequest = true;
        mStart->setEnabled(false);
        return;
    }
    SetUiText(mStart, QStringLiteral("${stop}"));
    setStatus(QStringLiteral("${start_irc_tips}"));
    mClose->setEnabled(false);
    // Cleared so Save and Cancel refuse until this new run completes.
    mDecided = false;
    mCompleted = false;
    mProgress->setValue(0);
    startWorker();
}

void CAutoCalWnd::startWorker()
{
    // Status 0 is set before the thread starts so the loop does not end at once on the previous
    // run's done, failed or exit code.
    CalibrationRun& r = *mRun;
    r.status = 0;
    r.progress = 0;
    r.stopRequest = false;
    r.testData = false;
    r.running = true;
    mStart->setEnabled(true);
    DeviceLink& link = mManager.link();
    // The worker gets copies of these settings and never reads the window's members; it holds the
    // run and mailbox through shared pointers.
    const int module = mIrcModel;
    const int channels = mIrcCh;
    const int mode = mEqMode;
    const int stepMs = mPollStepMs;
    mManager.host().startWorker(
        "AutoCalThread", [run = mRun, mailbox = mMailbox, &link, module, channels, mode, stepMs] {
            LogWrite("%s\n", "AutoCalThread begin\n");
            auto pause = [stepMs] { std::this_thread::sleep_for(std::chrono::milliseconds(stepMs)); };
            link.IRC_Sel_Test_Module(module, true);
            // IRC_Ctrl's first argument is 1 to start here, 0 to stop, 2 when saving and 3 when
            // cancelling, as used in this file.
            link.IRC_Ctrl(1, channels, mode, true);
            for (;;) {
                // The loop ends on the status HandleMessage recorded from the amplifier's replies,
                // or on a stop request.
                const int now = run->status.load();
                if (now == irc::kDone || now == irc::kFailed || now == irc::kExit || run->stopRequest.load())
                    break;
                link.IRC_Get();
                pause();
                if (run->stopRequest.load())
                    break;
                const int ch = run->fetchChannel.load();
                switch (run->status.load()) {
                case irc::kDistanceReady:
                    link.IRC_Get_Distance(ch, ch);
                    break;
                case irc::kSpectrumReady:
                    // Thirteen requests of nine points (0-8 up to 108-116) and one of 117-120
                    // cover all 121 spectrum points.
                    for (int k = 0; k <= 12; ++k)
                        link.IRC_Get_Spectrum(ch, 9 * k, 9 * k + 8);
                    link.IRC_Get_Spectrum(ch, 117, 120);
                    break;
                case irc::kCorrectionReady:
                    // Two requests fetch bands 0-5 and 6-10, eleven in all.
                    link.IRC_Get_EQ(ch, 0, 5);
                    link.IRC_Get_EQ(ch, 6, 10);
                    break;
                case irc::kTestData:
                    // HandleMessage sets testData on each kTestData reply; the worker takes it
                    // once and skips that round's progress post, later rounds post progress again.
                    if (run->testData.load()) {
                        run->testData = false;
                        break;
                    }
                    [[fallthrough]];
                // Progress is sent through the mailbox, so it is dropped once the window is gone.
                default: {
                    Message progress;
                    progress.id = WM_IRC_PROGRESS;
                    progress.wParam = run->progress.load();
                    mailbox->post(std::move(progress));
                }
                }
                pause();
            }
            // Only a requested stop stops the amplifier's run; a done, failed or exit status
            // leaves it to the amplifier.
            if (run->stopRequest.load())
                link.IRC_Ctrl(0, 0, 0, true);
            // Cleared before the end message is posted, so workerEnded and SaveData already see
            // the run as over.
            run->running = false;
            LogWrite("AutoCalThread end, pwm->mIrcStatus=0x%x\n", run->status.load());
            Message ended;
            ended.id = kWorkerEnded;
            mailbox->post(std::move(ended));
        });
}

// On a stop request the controls are put back here; a done or failed run had them put back by
// HandleMessage.
void CAutoCalWnd::workerEnded()
{
    mStart->setEnabled(true);
    if (mRun->stopRequest.load()) {
        mClose->setEnabled(true);
        SetUiText(mStart, QStringLiteral("${start_irc}"));
        setStatus(QStringLiteral("${irc_stoped}"));
        mCompleted = false;
        mDecided = false;
    }
    if (mClosePending)
        finishClose();
}

// mBusy blocks starting, saving, cancelling and an immediate close until `then` runs on the
// window's thread; if the window is gone the completion is dropped.
void CAutoCalWnd::sendControl(int on, int mode, std::function<void()> then)
{
    mBusy = true;
    auto done = std::make_shared<std::function<void()>>(std::move(then));
    DeviceLink& link = mManager.link();
    mManager.host().startWorker("IrcCtrlThread", [mailbox = mMailbox, &link, on, mode, done] {
        link.IRC_Ctrl(on, 0, mode, true);
        std::lock_guard lock(mailbox->mutex);
        if (CAutoCalWnd* w = mailbox->window)
            QMetaObject::invokeMethod(
                w,
                [w, done] {
                    w->mBusy = false;
                    (*done)();
                },
                Qt::QueuedConnection);
    });
}

void CAutoCalWnd::SaveData()
{
    // A decision is taken only once per completed run, and only while no worker and no other
    // control is in flight.
    if (mRun->running.load() || !mCompleted || mDecided || mBusy) {
        setStatus(QStringLiteral("${irc_start_tips}"));
        return;
    }
    mDecided = true;
    sendControl(2, mEqMode, [this] {
        setStatus(QStringLiteral("${irc_applyed}"));
        if (mClosePending)
            finishClose();
    });
}

void CAutoCalWnd::CancelData()
{
    if (mRun->running.load() || !mCompleted || mDecided || mBusy) {
        setStatus(QStringLiteral("${irc_start_tips}"));
        return;
    }
    mDecided = true;
    sendControl(3, 0, [this] {
        setStatus(QStringLiteral("${irc_canceled}"));
        if (mClosePending)
            finishClose();
    });
}

// While a run is going the close waits for workerEnded; while a save or cancel is in flight, its
// completion calls finishClose.
void CAutoCalWnd::RequestClose()
{
    mClosePending = true;
    if (mRun->running.load()) {
        mRun->stopRequest = true;
        return;
    }
    if (!mBusy)
        finishClose();
}

// Any decision already taken closes with 1, which makes AfterCalibration reconnect; a completed
// run the user confirms is saved and also closes with 1; anything else is cancelled on the
// amplifier and closes with 0.
void CAutoCalWnd::finishClose()
{
    mClosePending = false;
    if (mDecided) {
        Close(1);
        return;
    }
    if (mCompleted && mConfirm(QStringLiteral("${irc_apply_tips}"))) {
        mDecided = true;
        sendControl(2, mEqMode, [this] { Close(1); });
        return;
    }
    sendControl(3, 0, [this] { Close(0); });
}

// The dialog's own reject path, such as the Escape key, takes the same route as the close button.
void CAutoCalWnd::reject()
{
    RequestClose();
}

void CAutoCalWnd::HandleMessage(Message& message)
{
    if (message.id == kWorkerEnded) {
        workerEnded();
        return;
    }
    // The guard keeps a late progress reading from moving the ring back after a run finished.
    if (message.id == WM_IRC_PROGRESS) {
        // The worker may have read the progress just before the final
        // report arrived; the ring does not run back from a finished run.
        if (!mCompleted)
            mProgress->setValue(static_cast<int>(message.wParam));
        return;
    }
    // Once a stop is requested, value replies are ignored, so the window keeps the state the stop
    // left.
    if (message.id != WM_IRC_VALUE || mRun->stopRequest.load())
        return;
    const int code = static_cast<int>(message.wParam);
    // Codes up to irc::kExit are status codes; the rest are the report sub-commands handled in the
    // switch below.
    if (code <= irc::kExit) {
        mRun->status = code;
        // For these two, lParam is the channel the worker should fetch next, and no progress or
        // status line is taken from them.
        if (code == irc::kSpectrumReady || code == irc::kCorrectionReady) {
            mRun->fetchChannel = static_cast<int>(message.lParam);
            return;
        }
        if (code == irc::kFailed) {
            SetUiText(mStart, QStringLiteral("${start_irc}"));
            mStart->setEnabled(true);
            mClose->setEnabled(true);
            mCompleted = false;
            // lParam indexes kFailureTexts; any reason outside its six entries shows the general
            // failure text.
            const auto reason = static_cast<std::size_t>(message.lParam);
            setStatus(reason < std::size(kFailureTexts) ? QLatin1String(kFailureTexts[reason])
                                                        : QStringLiteral("${irc_failed}"));
            return;
        }
        if (code == irc::kTestData)
            mRun->testData = true;
        else
            mRun->progress = static_cast<int>(message.lParam);
        // kStatusTexts is indexed by the status code; an empty entry leaves the current line.
        if (*kStatusTexts[code])
            setStatus(QLatin1String(kStatusTexts[code]));
        if (code == irc::kDone || code == irc::kExit) {
            SetUiText(mStart, QStringLiteral("${start_irc}"));
            mStart->setEnabled(true);
            mClose->setEnabled(true);
            mCompleted = true;
            // The final progress is set directly, past the mCompleted guard that later progress
            // messages meet.
            mProgress->setValue(static_cast<int>(message.lParam));
        }
        return;
    }
    switch (code) {
    case kDistanceReport:
        // A record of the wrong type is skipped without a word.
        if (const auto* r = dynamic_cast<const CalibrationFloatRecord*>(message.record.get()))
            LogWrite("ch(%d) distance %f\n", r->channel, static_cast<double>(r->value));
        break;
    case kCorrectionReport:
        if (const auto* r = dynamic_cast<const CalibrationBandRecord*>(message.record.get())) {
            // Out-of-range channels or bands are dropped before they can index mEq.
            if (r->channel < 0 || r->channel >= kOutputs || r->band < 0 || r->band >= kBands)
                break;
            LogWrite("message DSP_IRC_EQ\n");
            LogWrite("ch(%d), band(%d), freq=%d, Q=%1.2f, Gain=%.2f\n", r->channel, r->band, r->frequency,
                     static_cast<double>(r->q), static_cast<double>(r->gain));
            EqBand& b = mEq[std::size_t(r->channel)][std::size_t(r->band)];
            b.freq = r->frequency;
            b.eqFactor = r->q;
            b.eqGain = r->gain;
            // The curve is rebuilt once per channel, when band 10 arrives, not on every band.
            if (r->band > kLastCorrectionBand) {
                LogWrite("update EQ response\n");
                updateCurve(r->channel);
                LogWrite("update EQ response end\n");
                giveEqCurves();
            }
        }
        break;
    case kSpectrumReport:
        if (const auto* r = dynamic_cast<const SpectrumPointRecord*>(message.record.get())) {
            // Points outside the arrays are dropped; points in range only become visible when
            // point 120 arrives.
            if (r->channel < 0 || r->channel >= kOutputs || r->band < 0 || r->band >= kSpectrumPoints)
                break;
            mSpectrumHz[std::size_t(r->channel)][std::size_t(r->band)] = r->frequency;
            mSpectrumDb[std::size_t(r->channel)][std::size_t(r->band)] = r->gain;
            if (r->band == kLastSpectrumPoint)
                giveSpectra();
        }
        break;
    default:
        break; // trim, speaker size, phase and level, noise: not shown
    }
}

void CAutoCalWnd::Notify(const Notification& n)
{
    // A module box updates only its bit of mIrcModel; a channel box updates only mShown, since
    // mIrcCh is read from the boxes at start.
    if (n.is(notify::kSelectChanged)) {
        for (std::size_t k = 0; k < mModuleBoxes.size(); ++k)
            if (n.sender == mModuleBoxes[k]) {
                if (n.value)
                    mIrcModel |= 1 << k;
                else
                    mIrcModel &= ~(1 << k);
                LogWrite("mIrcModel %02x\n", mIrcModel);
                return;
            }
        if (n.sender == mDisplayEq) {
            giveEqCurves();
            return;
        }
        if (n.sender == mDisplaySpk) {
            giveSpectra();
            return;
        }
        for (int i = 0; i < kOutputs; ++i)
            if (n.sender == mChannelBoxes[std::size_t(i)]) {
                mShown[std::size_t(i)] = n.value != 0;
                giveEqCurves();
                giveSpectra();
                return;
            }
    }
    if (n.is(notify::kClick)) {
        if (n.sender == mStart) {
            StartOrStop();
            return;
        }
        if (n.sender == mSave) {
            SaveData();
            return;
        }
        if (n.sender == mCancel) {
            CancelData();
            return;
        }
        if (n.sender == mClose) {
            RequestClose();
            return;
        }
    }
    CModalWnd::Notify(n);
}

// Only a dialog closed with 1 reconnects, so the page reads back what calibration left on the
// amplifier; any other result changes nothing.
void AfterCalibration(EqualizerManager& manager, int result)
{
    if (result != 1)
        return;
    LogWrite("Auto cal finished, need to sync data from dsp again!\n");
    manager.connection().DisconnectDevice();
    manager.connection().ConnectDevice(false);
}

} // namespace dravo
