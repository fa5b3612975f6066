#pragma once
// Reading a scene stored in the amplifier into its scene record: the scene
// is selected for the scene-tagged queries, and every reply tagged with it
// lands in that record when the window hands it to the manager.
#include "EqualizerManager.h"

namespace dravo {

// Scene number 1..10; others are ignored. Runs on a worker: it waits for
// the amplifier and sends every query at once.
void ReadSceneFromDevice(EqualizerManager& manager, int scene);

// Only the roles and crossovers of a stored scene, into its scene record:
// what the speaker guard must see before the scene is played. False when
// the amplifier did not answer.
bool ReadSceneCrossovers(EqualizerManager& manager, int scene);

} // namespace dravo
