#pragma once
// Room calibration: the amplifier plays test signals on the chosen outputs,
// measures them with its microphone and computes a correction per output.
// The window chooses what to calibrate, starts and stops the run, follows
// the amplifier's reports, draws each output's measured response and
// correction as they arrive, and finally keeps or discards the result.
//
// Every request waits for the amplifier, so none is sent from the window's
// own thread: the run's poll loop and the keep, discard and stop requests
// go out on workers, and what comes back arrives as messages.
#include "CalibrationRun.h"
#include "ConfirmBox.h"
#include "DialogSink.h"
#include "EqBand.h"
#include "ModalWnd.h"
#include "PanelControls.h"

#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace dravo {

class EqualizerManager;
class UIEqualizerAc;
struct CalibrationMailbox;

class CAutoCalWnd : public CModalWnd {
    Q_OBJECT
public:
    static constexpr int kOutputs = 12;
    static constexpr int kBands = 31;
    static constexpr int kSpectrumPoints = 121;
    static constexpr int kEffects = 9;

    CAutoCalWnd(QWidget* owner, EqualizerManager& manager);
    ~CAutoCalWnd() override;

    // The worker's pause between polls (500 ms on the amplifier; tests
    // shorten it).
    void setPollStepMs(int ms) { mPollStepMs = ms; }
    void setConfirm(ConfirmQuestion confirm) { mConfirm = std::move(confirm); }
    void setNotice(std::function<void(const QString&)> notice) { mNotice = std::move(notice); }

    int moduleMask() const { return mIrcModel; }
    int channelMask() const { return mIrcCh; }
    int eqMode() const { return mEqMode; }
    bool running() const { return mRun->running.load(); }
    bool completed() const { return mCompleted; }
    bool decided() const { return mDecided; }
    QString statusTextId() const;

    QCheckBox* channelBox(int c) const { return mChannelBoxes[std::size_t(c)]; }
    QCheckBox* effectBox(int n) const { return mEffectBoxes[std::size_t(n)]; }
    QPushButton* startButton() const { return mStart; }
    QPushButton* closeButton() const { return mClose; }
    QProgressBar* progressBar() const { return mProgress; }
    UIEqualizerAc* graph() const { return mGraph; }
    const EqBand& correctionBand(int c, int b) const { return mEq[std::size_t(c)][std::size_t(b)]; }
    double spectrumHz(int c, int i) const { return mSpectrumHz[std::size_t(c)][std::size_t(i)]; }
    double spectrumDb(int c, int i) const { return mSpectrumDb[std::size_t(c)][std::size_t(i)]; }

    // "start_auto_cal": starts a run, or asks the running one to stop.
    void StartOrStop();
    void SaveData();
    void CancelData();
    // "closebtn": once the worker is gone, keeps (after asking) or discards
    // an undecided result and closes with 1 when the amplifier may have
    // changed its settings, else 0.
    void RequestClose();

    // The device's report or the worker's message, on this thread.
    void HandleMessage(Message& message);

protected:
    void Notify(const Notification& n) override;
    void reject() override;

private:
    void setStatus(const QString& textId);
    void updateCurve(int c);
    void giveEqCurves();
    void giveSpectra();
    void startWorker();
    void workerEnded();
    // Sends IRC_Ctrl(on, 0, mode) on a worker; `then` runs here afterwards.
    void sendControl(int on, int mode, std::function<void()> then);
    void finishClose();

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    std::shared_ptr<CalibrationRun> mRun = std::make_shared<CalibrationRun>();
    std::unique_ptr<DialogSink> mSink;
    std::shared_ptr<CalibrationMailbox> mMailbox;

    std::array<QCheckBox*, kOutputs> mChannelBoxes{};
    std::array<QCheckBox*, kEffects> mEffectBoxes{};
    std::array<QCheckBox*, 3> mModuleBoxes{};
    QCheckBox* mDisplaySpk = nullptr;
    QCheckBox* mDisplayEq = nullptr;
    QPushButton* mStart = nullptr;
    QPushButton* mClose = nullptr;
    QPushButton* mSave = nullptr;
    QPushButton* mCancel = nullptr;
    QProgressBar* mProgress = nullptr;
    QLabel* mTips = nullptr;
    UIEqualizerAc* mGraph = nullptr;

    int mIrcCh = 0;
    int mIrcModel = 7;
    int mEqMode = 0;
    bool mCompleted = false;
    bool mDecided = false;
    bool mClosePending = false;
    bool mBusy = false; // a keep or discard is on its way
    int mPollStepMs = 500;
    std::array<bool, kOutputs> mShown{};
    std::array<bool, kOutputs> mAllOff{};

    std::array<std::array<EqBand, kBands>, kOutputs> mEq{};
    std::array<std::array<double, kSpectrumPoints>, kOutputs> mSpectrumHz{};
    std::array<std::array<double, kSpectrumPoints>, kOutputs> mSpectrumDb{};
    std::array<std::array<double, 512>, kOutputs> mCurveDb{};

    ConfirmQuestion mConfirm;
    std::function<void(const QString&)> mNotice;
};

// After the window closed with `result`: a kept or discarded result may have
// changed the amplifier's equaliser, delays and phases, so the page reads
// everything anew.
void AfterCalibration(EqualizerManager& manager, int result);

} // namespace dravo
