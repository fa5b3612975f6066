/*
 * Sets the input threshold and shows a noise meter for each input of the current source. A timer
 * asks the device for the input noise levels, a DialogSink passes the replies to receive, and
 * receive fills the labels and bars. The threshold can be typed or stepped; each change is
 * clamped, shown, stored in the live record and sent. done stops the timer and drops the sink
 * before the base class closes.
 */
#include "NoiseThresholdWnd.h"

#include "CommandCodes.h"
#include "DeviceLink.h"
#include "DisplayScale.h"
#include "EqualizerManager.h"
#include "InputSources.h"
#include "Languages.h"
#include "Log.h"
#include "MessageIds.h"
#include "PanelNumbers.h"
#include "Records.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace dravo {
namespace {

constexpr int kMeterFloor = -100;
constexpr int kLayoutInputs = 8;
constexpr int kFewestColumnsShort = -2;

QString offText()
{
    return GetText(QStringLiteral("${off}"));
}

} // namespace

CNoiseThresholdWnd::CNoiseThresholdWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_NOISE_THRESHOLD"), QStringLiteral("NoiseThresholdWnd"),
                QStringLiteral("noisethresholdwnd")),
      mManager(manager),
      mInputs(inputCountOf(manager.live().source))
{
    for (int d = 0; d < static_cast<int>(mGroups.size()); ++d) {
        Group& g = mGroups[static_cast<std::size_t>(d)];
        g.progress = mControls.get<QProgressBar>("progress_%d", d);
        g.input = mControls.get<QLabel>("in_%d", d);
        g.noise = mControls.get<QLabel>("noise_%d", d);
        g.group = mControls.get<QWidget>("prg_group_%d", d);
        g.progress->setValue(kMeterFloor);
        g.input->setVisible(d < mInputs);
        g.group->setVisible(d < mInputs);
    }
    mValue = mControls.get<QLineEdit>(QStringLiteral("value_edt"));
    showThreshold(manager.live().inputThreshold);

    mSink = std::make_unique<DialogSink>(this, manager.link(), Target::SmallDialog,
                                         [this](Message& m) { receive(m); });

    // Fewer inputs than the layout was drawn for make the window narrower,
    // more make it wider; the close button stays at the right edge.
    const int columns = std::max(mInputs - kLayoutInputs, kFewestColumnsShort);
    // With 4 inputs, max(-4, -2) gives -2, so the window narrows by two scaled 50-unit meters;
    // with 12 inputs it widens by four. The close button and title bar move or grow by the same
    // shift.
    if (QWidget* root = layoutRoot()) {
        const int width = root->width() + CurrentDisplayScale().scale(kNoiseMeterWidth * columns);
        const int shift = width - root->width();
        setFixedSize(width, root->height());
        if (auto* close = control<QPushButton>(QStringLiteral("closebtn")))
            close->move(close->x() + shift, close->y());
        if (auto* bar = control<QWidget>(QStringLiteral("title_bar")))
            bar->resize(bar->width() + shift, bar->height());
    }

    mPoll.setInterval(kNoiseThresholdPollMs);
    connect(&mPoll, &QTimer::timeout, this, &CNoiseThresholdWnd::OnPollTimer);
    // Polling starts only if a device is connected when the window opens.
    if (manager.link().IsConnected())
        mPoll.start();
}

CNoiseThresholdWnd::~CNoiseThresholdWnd() = default;

void CNoiseThresholdWnd::OnPollTimer()
{
    LogWrite("WM_TIMER %d\n", kNoiseThresholdTimerId);
    // Returns once polling has stopped or when the source has no inputs; otherwise it asks for
    // inputs 0 to mInputs - 1 in one request.
    if (mPollStopped || mInputs <= 0)
        return;
    mManager.link().Get_Input_Noise(0, mInputs - 1, false);
}

void CNoiseThresholdWnd::receive(Message& message)
{
    if (message.id != WM_DSP_VALUE || message.wParam != DSP_INPUT_NOISE)
        return;
    const auto* r = dynamic_cast<const InputNoiseRecord*>(message.record.get());
    if (!r)
        return;
    // The loop stays inside the reported range, the shown inputs and the array size, so a reply
    // covering more inputs writes nothing past them.
    for (int i = std::max(r->first, 0); i <= r->last && i < mInputs && i < kRangeArraySize; ++i) {
        const float level = r->levels[static_cast<std::size_t>(i)];
        Group& g = mGroups[static_cast<std::size_t>(i)];
        g.noise->setText(QString::asprintf(" %.1f", static_cast<double>(level)));
        g.progress->setValue(std::clamp(static_cast<int>(std::lround(level)), g.progress->minimum(),
                                        g.progress->maximum()));
    }
    const auto& l = r->levels;
    LogWrite("input noise value %.1f %.1f %.1f %.1f %.2f %.1f\n", static_cast<double>(l[0]),
             static_cast<double>(l[1]), static_cast<double>(l[2]), static_cast<double>(l[3]),
             static_cast<double>(l[4]), static_cast<double>(l[5]));
}

void CNoiseThresholdWnd::showThreshold(int value)
{
    // Values under -60 read as the translated off text, so kInputThresholdOff (-61) shows as off,
    // while -60 shows as "-60dBu".
    mValue->setText(value < -60 ? offText() : QString::asprintf("%ddBu", value));
}

void CNoiseThresholdWnd::applyThreshold(int value)
{
    // A typed -70 becomes -61 and shows as off; a typed -35 becomes -40.
    value = std::clamp(value, kInputThresholdOff, kInputThresholdMax);
    showThreshold(value);
    mManager.live().inputThreshold = value;
    LogWrite("on input threshold edit change to %d dB\n", value);
    mManager.link().Input_Ch_Threshold_Ctrl(value, false);
}

void CNoiseThresholdWnd::commitThreshold()
{
    const QString text = mValue->text().trimmed();
    // The off text maps back to the off value; any other text is rounded from what
    // ParseLeadingDecimal reads.
    const int value = text == offText() ? kInputThresholdOff
                                        : static_cast<int>(std::lround(ParseLeadingDecimal(text.toStdString())));
    applyThreshold(value);
}

void CNoiseThresholdWnd::stepThreshold(bool up)
{
    // A stored value below the off value steps from -61, so up from off gives -60 and down stays
    // at -61 after the clamp.
    const int now = std::max(mManager.live().inputThreshold, kInputThresholdOff);
    applyThreshold(now + (up ? 1 : -1));
}

void CNoiseThresholdWnd::stopPolling()
{
    mPollStopped = true;
    mPoll.stop();
}

void CNoiseThresholdWnd::done(int result)
{
    // After this no timer tick sends a request and no reply reaches receive while the base class
    // closes.
    stopPolling();
    mSink.reset();
    CModalWnd::done(result);
}

void CNoiseThresholdWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        stepThreshold(event->key() == Qt::Key_Up);
        return;
    }
    CModalWnd::keyPressEvent(event);
}

void CNoiseThresholdWnd::Notify(const Notification& n)
{
    const bool onValue = n.name == QLatin1String("value_edt");
    if (onValue && (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))) {
        stepThreshold(n.is(notify::kValueChangedUp));
        return;
    }
    // A typed value is committed on Return or loss of focus in the value box, and also when any
    // box_edit_ control loses focus.
    if ((onValue && (n.is(notify::kReturn) || n.is(notify::kKillFocus))) ||
        (n.is(notify::kKillFocus) && n.nameStartsWith("box_edit_"))) {
        commitThreshold();
        return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
