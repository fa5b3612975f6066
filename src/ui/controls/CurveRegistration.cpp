/*
 * Registers a factory with the layout loader for each of three element names, so the loader builds
 * an equaliser graph, a calibration graph or a round progress control by name, each created with
 * the given parent.
 */
#include "CurveRegistration.h"

#include "CircleProgress.h"
#include "CustomWidgets.h"
#include "UIEqualizer.h"
#include "UIEqualizerAc.h"

namespace dravo {

void RegisterCurveControls()
{
    RegisterCustomWidget(QString::fromLatin1(UIEqualizer::kElementName),
                         [](QWidget* parent) { return new UIEqualizer(parent); });
    RegisterCustomWidget(QString::fromLatin1(UIEqualizerAc::kElementName),
                         [](QWidget* parent) { return new UIEqualizerAc(parent); });
    RegisterCustomWidget(QString::fromLatin1(CCircleProgressUI::kElementName),
                         [](QWidget* parent) { return new CCircleProgressUI(parent); });
}

} // namespace dravo
