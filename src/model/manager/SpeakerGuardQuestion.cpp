/*
 * Builds and asks the question shown when an edit or a loaded configuration takes a speaker below
 * its safe high-pass. Each breach becomes one line, filled from a language template. When the page
 * returns ids untranslated, the question falls back to built-in English and each line falls back
 * to breachLine. ConfirmSpeakerGuard joins the question and its lines, asks through the host's
 * message box and logs the answer.
 */
#include "SpeakerGuardQuestion.h"

#include "ConnectionText.h"
#include "EqualizerManager.h"
#include "LayoutLooks.h"
#include "Log.h"
#include "SpeakerRoles.h"

namespace dravo {
namespace {

constexpr const char* kLineText = "${speaker_guard_line}";
constexpr const char* kLineOffText = "${speaker_guard_line_off}";
constexpr const char* kSceneText = "${speaker_guard_scene}";

constexpr const char* kEnglishQuestions[][2] = {
    {kGuardEditQuestion, "This takes a speaker below its safe high-pass. Apply it anyway?"},
    {kGuardLoadQuestion, "Speakers below their safe high-pass. Send it to the amplifier anyway?"},
};

// A page without language tables (the command line, tests) answers with
// the id itself; it gets the English wording.
bool translated(const std::string& text, const char* id)
{
    // Any text that differs from the id counts as translated, an empty translation included.
    return text != id;
}

std::string questionText(EqualizerManager& m, const char* id)
{
    const std::string text = m.tr(id);
    if (translated(text, id))
        return text;
    // An id missing from this table is returned as the id itself.
    for (const auto& [key, english] : kEnglishQuestions)
        if (std::string_view(key) == id)
            return english;
    return text;
}

} // namespace

std::string guardLine(EqualizerManager& m, const HighPassBreach& breach)
{
    std::string role;
    if (const SpeakerRole* row = speakerRole(breach.role)) {
        const std::string label(row->shortLabel);
        role = m.tr(label);
        // An untranslated short label falls back to plainRoleName; a role missing from the table
        // leaves role empty.
        if (!translated(role, label.c_str()))
            role = plainRoleName(breach.role);
    }
    const std::string lineTemplate = m.tr(breach.off ? kLineOffText : kLineText);
    // Without a translated line template, breachLine builds the line from the breach and the role
    // found above.
    if (!translated(lineTemplate, breach.off ? kLineOffText : kLineText))
        return breachLine(breach, role);

    // Outputs are numbered from one for the user: output 0 reads "CH1".
    const std::string output = "CH" + std::to_string(breach.output + 1);
    std::string line =
        fillPlaceholders(lineTemplate, {output, role, highPassText(breach.highPass), safeLimitText(breach)});
    // A scene above zero wraps the line in the scene template, with the scene number first and
    // then the line.
    if (breach.scene > 0)
        line = fillPlaceholders(m.tr(kSceneText), {std::to_string(breach.scene), line});
    return line;
}

std::string guardQuestion(EqualizerManager& m, const char* questionId, const std::vector<HighPassBreach>& breaches)
{
    // A blank line sets the outputs apart from the question.
    std::string text = questionText(m, questionId) + "\n";
    for (const HighPassBreach& breach : breaches)
        text += "\n" + guardLine(m, breach);
    return text;
}

bool ConfirmSpeakerGuard(EqualizerManager& m, const char* questionId, const std::vector<HighPassBreach>& breaches)
{
    // With no breach there is nothing to confirm, so no box is shown.
    if (breaches.empty())
        return true;
    const std::string text = guardQuestion(m, questionId, breaches);
    namespace looks = layout_looks;
    // showMessage returns 1 only for the first caption, Confirm; Cancel and the close box both
    // return 0, and both count as declining.
    const bool yes = m.host().showMessage(looks::kTips, text, {looks::kConfirm, looks::kCancel}) == 1;
    LogWrite("speaker guard: %s %s\n", text.c_str(), yes ? "confirmed" : "declined");
    return yes;
}

} // namespace dravo
