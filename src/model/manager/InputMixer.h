#pragma once
// The input mixer's rules over the live record: which inputs of one source
// feed which outputs and at what level, input phase, the channel of another
// source mixed into an input, and the clip flags. Every change is written
// into the record at once and sent in order through the manager's device
// calls, which read each acknowledgement off the window's thread; the mixer
// window only shows what these operations leave behind.
#include <atomic>
#include <memory>
#include <vector>

namespace dravo {

class EqualizerManager;

// One (input, output) cell of the grid.
struct MixCell {
    int input = 0;
    int output = 0;
    friend bool operator==(const MixCell&, const MixCell&) = default;
};

inline constexpr int kMixLevelMax = 100;
inline constexpr int kViceGainMinDb = -32;
inline constexpr int kViceGainMaxDb = 6;
// The device counts the vice gain from -32 dB.
inline constexpr int kViceGainWireOffset = 32;
// Tag of a vice-source item: source * 100 + channel; source 9 is "none".
inline constexpr int kViceTagSourceFactor = 100;

class InputMixer {
public:
    // Works on `source` for its whole life, whatever the page switches to.
    InputMixer(EqualizerManager& manager, int source);

    int source() const { return mSource; }
    int inputCount() const { return mInputCount; }
    // Whether inputs of this source can take a channel of another source.
    bool hasViceSource() const;

    // Bit `input` of the output's mask.
    bool Routed(int input, int output) const;
    // 0 when not routed, else the stored level (a routed input stored at 0
    // plays at full level).
    int EffectiveLevel(int input, int output) const;
    // What switching a cell on (stored level, or full when 0) or off gives.
    int LevelForSwitch(int input, int output, bool on) const;

    // Sets one level 0..100 (clamped). Returns the cells whose view changed:
    // the cell itself and, for a bridged pair, the same input on the other
    // output. The page's input selectors follow.
    std::vector<MixCell> SetLevel(int input, int output, int level);
    // Every cell to 0 and every mask empty; returns the cells that were set,
    // each of which was sent as level 0.
    std::vector<MixCell> Clear();

    bool Phase(int input) const;
    void SetPhase(int input, bool reversed);

    // The vice source's tag ("%02d%02d" as a number) of an input.
    int ViceTag(int input) const;
    // Stores the source and channel of a tag (source held to 9 = none) and
    // sends them with the input's gain.
    void SetViceTag(int input, int tag);
    int ViceGain(int input) const;
    // Clamps to -32..6 dB, stores, sends; returns what was stored.
    int SetViceGain(int input, int gainDb);

    // The bridge rule on the calling thread; returns the cells of the pair's
    // second output, whose view follows.
    std::vector<MixCell> SetBridge(int pair, bool on);

    bool InputClipping(int input) const;
    bool OutputClipping(int output) const;
    // Asks the device for the clip flags of the source's inputs and every
    // output; the answers land in the record. While the previous poll is
    // still waiting for its answers (a slow or silent amplifier), no other
    // is queued behind it.
    void PollClipping();

private:
    bool validCell(int input, int output) const;
    void sendLevel(int input, int output, int level);
    void sendVice(int input);

    EqualizerManager& m;
    int mSource;
    int mInputCount;
    std::shared_ptr<std::atomic<bool>> mPollWaiting = std::make_shared<std::atomic<bool>>(false);
};

} // namespace dravo
