/*
 * Builds the manager: the constructor creates the editing, layout, intake and connection pieces
 * over this object, loads the speaker guard limits and computes a curve for each of the twelve
 * outputs from the live record. Messages go to intake and then connection, and timers go to
 * editing, connection and finally layout, so each event is handled by the first piece that claims
 * it. Page controls are looked up by name, and a name the page lacks yields a shared control that
 * ignores every call. The follower queries (link or bridge partner, sync group, delay-link group)
 * read only the live record.
 */
#include "EqualizerManager.h"

#include "AppPaths.h"
#include "Connection.h"
#include "DeviceLink.h"
#include "EditingRules.h"
#include "LayoutRules.h"
#include "Log.h"
#include "SenceCurve.h"
#include "ValueIntake.h"

#include <cstdio>

namespace dravo {
namespace {

// Stands in for a control the layout does not have: every call is ignored.
class NullControl final : public Control {
public:
    const std::string& name() const override { return mName; }
    std::string text() const override { return {}; }
    void setText(const std::string&) override {}
    int value() const override { return 0; }
    void setValue(int) override {}
    int minimum() const override { return 0; }
    int maximum() const override { return 0; }
    void setRange(int, int) override {}
    void setStep(int) override {}
    bool checked() const override { return false; }
    void setChecked(bool) override {}
    bool selected() const override { return false; }
    void setSelected(bool) override {}
    bool visible() const override { return false; }
    void setVisible(bool) override {}
    bool enabled() const override { return false; }
    void setEnabled(bool) override {}
    int userData() const override { return 0; }
    void setUserData(int) override {}
    int currentIndex() const override { return -1; }
    void setCurrentIndex(int) override {}
    int itemCount() const override { return 0; }
    bool itemVisible(int) const override { return false; }
    void setItemVisible(int, bool) override {}
    void setItemHeight(int) override {}
    void setItemImage(int, const std::string&) override {}
    std::uint32_t textColor() const override { return 0; }
    void setTextColor(std::uint32_t) override {}
    std::string image() const override { return {}; }
    void setImage(const std::string&) override {}
    void setFocus() override {}

private:
    std::string mName;
};

// One shared namespace-scope instance, so the reference ctl returns stays valid, and every missing
// name hands out this same object.
NullControl gNullControl;

} // namespace

// The pieces get a reference to this object while it is still being constructed; the curve loop
// below runs only after all of them exist.
EqualizerManager::EqualizerManager(DeviceLink& link, ManagerHost& host)
    : mLink(link),
      mHost(host),
      mEditing(std::make_unique<EditingRules>(*this)),
      mLayout(std::make_unique<LayoutRules>(*this)),
      mIntake(std::make_unique<ValueIntake>(*this)),
      mConnection(std::make_unique<Connection>(*this))
{
    mGuardLimits = LoadSpeakerGuardLimits(paths::settingsFile());
    // Twelve matches the size of mCurves; each curve is computed with its channel's own bypass
    // flag.
    for (int c = 0; c < 12; ++c)
        UpdateChannelCurve(c);
}

EqualizerManager::~EqualizerManager() = default;

void EqualizerManager::Bind(Page& page, MessageSink& window)
{
    mPage = &page;
    mLink.SetTarget(Target::Main, &window);
    mConnection->BindView();
}

bool EqualizerManager::HandleMessage(Message& message)
{
    // The || short-circuits, so a message the intake handles never reaches the connection.
    return mIntake->HandleMessage(message) || mConnection->HandleMessage(message);
}

void EqualizerManager::OnTimer(int id)
{
    // The auto-save tick is consumed here even when no callback is set, so it never falls through
    // to the pieces.
    if (id == STATUS_ATUO_SAVE_TIMER) {
        if (onAutoSaveTimer)
            onAutoSaveTimer();
        return;
    }
    // Editing and then connection may claim the id by returning true; layout receives whatever is
    // left.
    if (!mEditing->OnTimer(id) && !mConnection->OnTimer(id))
        mLayout->OnTimer(id);
}

SenceConfig* EqualizerManager::sceneRecord(int sceneNumber)
{
    if (sceneNumber == 0)
        return &mSence;
    // Scene numbers are one-based: 1 maps to mScenes[0] and 10 to mScenes[9].
    if (sceneNumber >= 1 && sceneNumber <= kSceneSlots)
        return &mScenes[static_cast<std::size_t>(sceneNumber - 1)];
    return nullptr;
}

Control& EqualizerManager::ctl(const std::string& name)
{
    // Before Bind, mPage is null, so every lookup falls back to the do-nothing control and nothing
    // is logged.
    Control* control = mPage ? mPage->find(name) : nullptr;
#ifndef NDEBUG
    // A name the page lacks turns the control into one that does nothing;
    // debug builds say so once per name, loudly.
    if (!control && mPage && mReportedMissing.insert(name).second) {
        LogWrite("ERROR: the page has no control \"%s\"\n", name.c_str());
        std::fprintf(stderr, "ERROR: the page has no control \"%s\"\n", name.c_str());
    }
#endif
    // Reads from the fallback return zero, false, empty text or a current index of -1, so callers
    // must handle those values.
    return control ? *control : gNullControl;
}

Control& EqualizerManager::ctl(const char* format, int index)
{
    char name[96];
    // snprintf truncates names longer than 95 characters to fit the buffer, so such names would be
    // looked up cut short.
    std::snprintf(name, sizeof name, format, index);
    return ctl(std::string(name));
}

Control& EqualizerManager::ctl(const char* format, int first, int second)
{
    char name[96];
    std::snprintf(name, sizeof name, format, first, second);
    return ctl(std::string(name));
}

bool EqualizerManager::has(const std::string& name)
{
    return mPage && mPage->find(name) != nullptr;
}

std::string EqualizerManager::tr(const std::string& languageId)
{
    // Without a page, the language id comes back untranslated.
    return mPage ? mPage->text(languageId) : languageId;
}

int EqualizerManager::partnerOf(int c) const
{
    if (c < 0 || c >= 12)
        return -1;
    const auto i = static_cast<std::size_t>(c);
    // A link partner wins over a bridge: linkOutputs is consulted only in link mode 1 and only
    // when it is not -1. Otherwise, with bridgeOutputs[2] set, output 5 returns 4.
    if (mSence.linkMode == 1 && mSence.linkOutputs[i] != -1)
        return mSence.linkOutputs[i];
    if (mSence.bridgeOutputs[i / 2] == 1)
        return c ^ 1;
    return -1;
}

std::vector<int> EqualizerManager::syncMembers(int c, bool sameHalfOnly, bool skipPartner) const
{
    std::vector<int> members;
    if (c < 0 || c >= 12)
        return members;
    // A group of zero or below means the output is in no sync group, so it has no members.
    const int group = mSence.syncGroup[static_cast<std::size_t>(c)];
    if (group <= 0)
        return members;
    const int partner = skipPartner ? partnerOf(c) : -1;
    for (int i = 0; i < 12; ++i) {
        // The caller's own output is never listed; the partner is left out only when skipPartner
        // is set.
        if (i == c || i == partner || mSence.syncGroup[static_cast<std::size_t>(i)] != group)
            continue;
        if (sameHalfOnly && !sameHalf(c, i))
            continue;
        members.push_back(i);
    }
    return members;
}

std::vector<int> EqualizerManager::delayLinkMembers(int c) const
{
    std::vector<int> members;
    if (c < 0 || c >= 12)
        return members;
    // The same grouping rule as syncMembers, but the partner is not excluded here.
    const int group = mSence.delayLinkGroup[static_cast<std::size_t>(c)];
    if (group <= 0)
        return members;
    for (int i = 0; i < 12; ++i)
        if (i != c && mSence.delayLinkGroup[static_cast<std::size_t>(i)] == group)
            members.push_back(i);
    return members;
}

void EqualizerManager::UpdateChannelCurve(int c, bool eqBypassed)
{
    if (c < 0 || c >= 12)
        return;
    // Curves are cached; callers must call this after any change that affects an output's curve,
    // or curve() returns stale data.
    computeChannelCurve(mSence, c, eqBypassed, mCurves[static_cast<std::size_t>(c)]);
}

} // namespace dravo
