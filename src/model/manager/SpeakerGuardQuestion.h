#pragma once
// The speaker guard's question to the user: the outputs that would go under
// their safe high-pass, named as the window names them, in the page's
// language. Every path that can lower a high-pass asks through here before
// it sends anything.
#include "SpeakerGuard.h"

#include <string>
#include <vector>

namespace dravo {

class EqualizerManager;

// The questions: an edit on the page, or a profile or scene about to be loaded.
inline constexpr const char* kGuardEditQuestion = "${speaker_guard_edit_tips}";
inline constexpr const char* kGuardLoadQuestion = "${speaker_guard_load_tips}";

// "CH3 (Tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz".
std::string guardLine(EqualizerManager& m, const HighPassBreach& breach);

// The question `questionId` with one line per breach under it.
std::string guardQuestion(EqualizerManager& m, const char* questionId, const std::vector<HighPassBreach>& breaches);

// True when there is nothing to ask or the user said yes.
bool ConfirmSpeakerGuard(EqualizerManager& m, const char* questionId, const std::vector<HighPassBreach>& breaches);

} // namespace dravo
