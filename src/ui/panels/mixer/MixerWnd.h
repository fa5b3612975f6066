#pragma once
// The input mixer window: the grid of the current source's inputs against
// the twelve outputs, input phase, the cross-source mix, the bridges and the
// clip lights. It shows what the core's InputMixer leaves in the record and
// hands every user action to it.
#include "InputMixer.h"
#include "ModalWnd.h"
#include "PanelControls.h"

#include <QTimer>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace dravo {

class EqualizerManager;

inline constexpr int STATUS_READ_TIMER = 0x2001;
inline constexpr int kStatusReadIntervalMs = 1000;
// Layout units per input row; rows a source lacks leave the window.
inline constexpr int kMixerRowHeight = 72;

class CMixerWnd : public CModalWnd {
    Q_OBJECT
public:
    CMixerWnd(QWidget* owner, EqualizerManager& manager);
    ~CMixerWnd() override;

    InputMixer& mixer() { return mMixer; }
    const QStringList& MissingControls() const { return mControls.missing(); }
    bool StatusTimerActive() const { return mStatusTimer.isActive(); }

    // One tick of the status timer: lights from the record, then the device
    // is asked for fresh clip flags.
    void OnStatusTimer();

    // The grid's controls, for tests and screenshots.
    QCheckBox* enableBox(int input, int output) const { return cell(input, output).enable; }
    QSlider* levelSlider(int input, int output) const { return cell(input, output).volume; }
    QLineEdit* levelEdit(int input, int output) const { return cell(input, output).edit; }

    void done(int result) override;

protected:
    void Notify(const Notification& n) override;

private:
    struct Cell {
        QFrame* box = nullptr;
        QFrame* grap = nullptr;
        QCheckBox* enable = nullptr;
        QSlider* volume = nullptr;
        QLineEdit* edit = nullptr;
    };
    struct Row {
        QFrame* leftBox = nullptr;
        QFrame* second = nullptr;
        QFrame* phaseBox = nullptr;
        QFrame* leftGrap = nullptr;
        QFrame* secondGrap = nullptr;
        QFrame* phaseGrap = nullptr;
        QLabel* title = nullptr;
        QCheckBox* phase = nullptr;
        QLabel* distort = nullptr;
        QComboBox* vice = nullptr;
        QFrame* line0 = nullptr;
        QFrame* line1 = nullptr;
        QLabel* arrow = nullptr;
        QLineEdit* gain = nullptr;
    };

    const Cell& cell(int input, int output) const;
    void bindControls();
    void showRows();
    void fillViceItems(int n);
    void showVice(int n);
    void showLights();
    void fitToInputs();
    void refreshCell(int input, int output);

    // The one road of a level change; `takeFocus` puts the focus into the
    // cell's box afterwards (not for the option, nor when the box was left).
    void OnVolChanged(int input, int output, int level, bool takeFocus);
    void OnVolEditChanged(int input, int output, bool takeFocus);
    void OnVolEditUpDown(int input, int output, bool up);
    void MoveEditFocus(int input, int output, bool right);
    void SetCSMViceGainEdit(int input);
    void StepCSMViceGain(int input, bool up);

    EqualizerManager& mManager;
    InputMixer mMixer;
    PanelControls mControls{*this};
    std::array<std::array<Cell, 12>, 8> mCells{};
    std::array<Row, 8> mRows{};
    std::array<QLabel*, 12> mColumns{};
    std::array<QLabel*, 12> mOutDistort{};
    std::array<QPushButton*, 6> mBridges{};
    QPushButton* mReset = nullptr;
    QTimer mStatusTimer;
};

} // namespace dravo
