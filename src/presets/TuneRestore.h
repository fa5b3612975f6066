#pragma once
// Bringing the amplifier and the page from the live record to another
// record: what undo, redo and the A/B switch do. Only what differs is sent,
// through the same requests a page edit makes, queued like an edit, in the
// order a profile load sends; the page is then shown without sending again.
#include "EqualizerManager.h"
#include "SenceConfig.h"

namespace dravo {

// The tuning values a restore cannot bring to the amplifier (the panels' own
// settings): the history and the A/B switch keep them as they are. Copies
// them from `from` into `into`; identity and view values are never restored
// anyway (applyTuningChanges leaves them).
void KeepValuesOutsideRestore(SenceConfig& into, const SenceConfig& from);

// Sends what it takes to turn the amplifier from `from` into `to`; `to` must
// already be the live record (the edit senders read it).
void SendTuneDifferences(EqualizerManager& manager, const SenceConfig& from, const SenceConfig& to);

// Makes `target` the live record: sends the differences, then shows it all.
void RestoreTune(EqualizerManager& manager, const SenceConfig& target);

} // namespace dravo
