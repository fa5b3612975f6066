#pragma once
// Makes the layout loader build the curve controls: a UIEqualizer for every
// "Curve" element, the calibration graph for "CurveAc" and the round
// progress indicator for "CircleProgress".
// Called once at start, after InitToolkit() and before the first layout is
// loaded; calling it again changes nothing.
namespace dravo {

void RegisterCurveControls();

} // namespace dravo
