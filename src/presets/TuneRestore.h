#pragma once
// Bringing the amplifier and the page from the live record to another
// record: what undo, redo and the A/B switch do. Only what differs is sent,
// through the same requests a page edit makes, queued like an edit, in the
// order a profile load sends; the page is then shown without sending again.
#include "EqualizerManager.h"
#include "SenceConfig.h"

namespace dravo {

// The values of a record that a restore can bring to the amplifier. The
// history and the A/B switch keep everything else (the panels' own settings,
// what the amplifier reports about itself, the window's view) as it is.
// Copies those other values from `from` into `into`.
void KeepValuesOutsideRestore(SenceConfig& into, const SenceConfig& from);

// Sends what it takes to turn the amplifier from `from` into `to`; `to` must
// already be the live record (the edit senders read it).
void SendTuneDifferences(EqualizerManager& manager, const SenceConfig& from, const SenceConfig& to);

// Makes `target` the live record: sends the differences, then shows it all.
void RestoreTune(EqualizerManager& manager, const SenceConfig& target);

} // namespace dravo
