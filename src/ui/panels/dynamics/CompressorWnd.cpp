/*
 * Edits one output's compressor, the output being the live record's current output channel. The
 * constructor fills five slider-and-edit pairs and the bypass button from the stored settings.
 * Each change a pair or the bypass button reports is written straight into the live record, and
 * send then passes every setting of that compressor to the device.
 */
#include "CompressorWnd.h"

#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "Log.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace dravo {
namespace {

struct PairRow {
    const char* part; // "slider_<part>" / "edit_<part>"
    PairLook look;
};

// Entries follow the order of the Pair enum and of the values array in the constructor, since all
// three are indexed by the same p; so "noise" is the threshold pair.
constexpr PairRow kPairs[CCompressorWnd::PairCount] = {
    {"noise", {10.0, 1, false, "%.1fdB"}},
    {"ratio", {10.0, 1, false, "%.1f"}},
    {"attack_time", {1.0, 10, false, "%dms"}},
    {"release_time", {1.0, 100, false, "%dms"}},
    {"soft_knee", {10.0, 1, false, "%.1fdB"}},
};

} // namespace

CCompressorWnd::CCompressorWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_COMPRESSOR"), QStringLiteral("CustomEqWnd"), QStringLiteral("compressorwnd")),
      mManager(manager),
      mChannel(std::clamp(manager.live().currOutChannel, 0, kOutputCount - 1))
{
    const CompressorSettings& comp = manager.live().compressor[static_cast<std::size_t>(mChannel)];
    mBypass = mControls.get<QPushButton>(QStringLiteral("btn_bp"));
    mBypass->setCheckable(true);
    mBypass->setChecked(comp.bypass != 0);
    mControls.get<QLabel>(QStringLiteral("channel_label"))->setText(QStringLiteral("CH%1").arg(mChannel + 1));
    const double values[PairCount] = {comp.threshold, comp.ratio, static_cast<double>(comp.attack),
                                      static_cast<double>(comp.release), comp.softKnee};
    for (int p = 0; p < PairCount; ++p) {
        mPairs[static_cast<std::size_t>(p)] =
            ValuePairControl(mControls.get<QSlider>(QString::asprintf("slider_%s", kPairs[p].part)),
                             mControls.get<QLineEdit>(QString::asprintf("edit_%s", kPairs[p].part)), kPairs[p].look);
        mPairs[static_cast<std::size_t>(p)].Show(values[p]);
    }
}

// Sends the whole stored compressor, not only the value that changed, so the device always gets
// the record as it now stands.
void CCompressorWnd::send()
{
    const SenceConfig& s = mManager.live();
    const CompressorSettings& c = s.compressor[static_cast<std::size_t>(mChannel)];
    mManager.link().Compressor_Ctrl(s.sceneId, s.source, mChannel, c.bypass, c.threshold, c.ratio, c.softKnee,
                                    c.attack, c.release, false);
}

void CCompressorWnd::Notify(const Notification& n)
{
    CompressorSettings& comp = mManager.live().compressor[static_cast<std::size_t>(mChannel)];
    if (n.is(notify::kSelectChanged) && n.name == QLatin1String("btn_bp")) {
        comp.bypass = mBypass->isChecked() ? 1 : 0;
        LogWrite("Bypass seleted %d\n", comp.bypass);
        send();
        return;
    }
    for (int p = 0; p < PairCount; ++p) {
        // Handle runs the lambda only for a notification that belongs to this pair. The switch
        // maps the pair index to its field, with attack and release rounded to whole numbers and
        // anything past Release going to soft knee.
        const bool handled = mPairs[static_cast<std::size_t>(p)].Handle(n, [&](double value, int) {
            switch (p) {
            case Threshold: comp.threshold = static_cast<float>(value); break;
            case Ratio: comp.ratio = static_cast<float>(value); break;
            case Attack: comp.attack = static_cast<std::int32_t>(std::lround(value)); break;
            case Release: comp.release = static_cast<std::int32_t>(std::lround(value)); break;
            default: comp.softKnee = static_cast<float>(value); break;
            }
            send();
        });
        if (handled)
            return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
