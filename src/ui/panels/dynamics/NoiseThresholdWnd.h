#pragma once
// The input threshold below which the amplifier mutes its inputs, with a
// meter per input polled twice a second while a device is connected.
#include "DialogSink.h"
#include "ModalWnd.h"
#include "PanelControls.h"

#include <QTimer>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace dravo {

class EqualizerManager;

inline constexpr int kNoiseThresholdTimerId = 4112;
inline constexpr int kNoiseThresholdPollMs = 500;
inline constexpr int kInputThresholdOff = -61;
inline constexpr int kInputThresholdMax = -40;
// Layout units per input meter; the layout is drawn for eight inputs.
inline constexpr int kNoiseMeterWidth = 50;

class CNoiseThresholdWnd : public CModalWnd {
    Q_OBJECT
public:
    CNoiseThresholdWnd(QWidget* owner, EqualizerManager& manager);
    ~CNoiseThresholdWnd() override;

    bool Polling() const { return mPoll.isActive(); }
    QLineEdit* thresholdEdit() const { return mValue; }
    QLabel* levelLabel(int input) const { return mGroups.at(static_cast<std::size_t>(input)).noise; }
    QProgressBar* meter(int input) const { return mGroups.at(static_cast<std::size_t>(input)).progress; }

    void OnPollTimer();
    void done(int result) override;

protected:
    void Notify(const Notification& n) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Group {
        QWidget* group = nullptr;
        QLabel* input = nullptr;
        QLabel* noise = nullptr;
        QProgressBar* progress = nullptr;
    };
    void receive(Message& message);
    void showThreshold(int value);
    void commitThreshold();
    void stepThreshold(bool up);
    void applyThreshold(int value);
    void stopPolling();

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    int mInputs = 0;
    std::array<Group, 12> mGroups{};
    QLineEdit* mValue = nullptr;
    QTimer mPoll;
    bool mPollStopped = false;
    std::unique_ptr<DialogSink> mSink;
};

} // namespace dravo
