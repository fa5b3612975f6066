#pragma once
// The device side of room calibration: a room that answers each output the
// same way every time (a few resonances, a tilt and a distance per speaker
// place), a run that moves on one step per status poll and waits at each
// data step until the tool has fetched that output's data, and the
// correction the run computes, which "keep" writes into the live scene.
#include "CommandContext.h"

#include <array>

namespace dravo::sim {

// Points of a measured spectrum and bands of a computed correction.
inline constexpr int kSpectrumPoints = 121;
inline constexpr int kCorrectionBands = 11;

// The room as the microphone hears output `output` at `hz`, in dB.
double roomResponseDb(int output, double hz);
// Where the speaker of an output sits, in centimetres from the microphone.
int speakerDistanceCm(int output);
// The frequency of spectrum point i: 20 Hz to 20 kHz in equal log steps.
double spectrumPointHz(int i);

struct CorrectionBand {
    int hz;
    double q;
    double db;
};
// What the run computes for an output: the first bands answer the room's
// resonances, the rest stay flat.
std::array<CorrectionBand, kCorrectionBands> correctionFor(int output);

// DSP_IRC_* handlers.
bool setIrcControl(CommandContext& ctx, const Request& r);
bool getIrcStatus(CommandContext& ctx, const Request& r);
bool getIrcSpectrum(CommandContext& ctx, const Request& r);
bool getIrcCorrection(CommandContext& ctx, const Request& r);
bool getIrcDistance(CommandContext& ctx, const Request& r);

} // namespace dravo::sim
