// The handshake and the complete read of a connected amplifier, in the order
// the device expects them. Every query waits for its reply (or its time-out)
// on the calling thread; the replies reach the live record through the
// user-interface thread as they arrive.
#include "Connection.h"

#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "FeatureSwitches.h"
#include "InputSources.h"
#include "KaraokeItems.h"
#include "Log.h"
#include "ProductInfo.h"

#include <algorithm>
#include <array>

namespace dravo {
namespace {

// The inclusive end index that the range queries below use to cover every output in one request.
constexpr int kLastOutput = kOutputCount - 1;
// How many equaliser bands of one output a single Get_EQ asks for.
constexpr int kBandsPerEqQuery = 7;
// How many outputs a single Get_Filter asks for, so the crossovers are read in groups rather than
// all at once.
constexpr int kFilterOutputsPerQuery = 4;

} // namespace

// Returns -1 only when the handshake got no reply. It returns 0 both after a full read and when a
// device answered but is not the expected model or is not in normal mode, and in that case nothing
// is read.
int Connection::PC_UI_Status_Init()
{
    const int answered = handshake();
    if (answered == 1)
        readAll();
    return answered == -1 ? -1 : 0;
}

// Has three results: -1 when Hand_Connect fails, 0 when the reported model or MCU mode does not
// match, and 1 when readAll may follow.
int Connection::handshake()
{
    LogWrite("PC_UI_Status_Init\n");
    DeviceLink& link = m.link();
    link.PC_Connect(1);
    if (!link.Hand_Connect())
        return -1;
    if (link.State().reportedModel.load() != kModelId || link.State().mcuIsNormalMode.load() != 1)
        return 0;
    return 1;
}

// Every query here is for scene 0 and source 0, except the mix and cross-source reads, which go
// through all sources.
void Connection::readAll()
{
    DeviceLink& link = m.link();
    const int scene = 0;
    const int source = 0;

    link.Get_Source();
    link.Get_Main_Volume();
    link.Get_Acc();
    link.Get_Usb_Power_Pin();
    link.Get_Subwoofer_Volume();
    link.Get_Mute();
    link.Get_Amp_Mute();
    link.Get_Rem_Out();
    link.Get_Spk_Ohm();
    link.Get_Noise_Gate();
    link.Get_Noise_Gate_Gain();
    link.Get_Noise_Gate_Threshold();
    link.Get_Speaker_Config();
    link.Get_Scene_Valid();

    link.Get_Delay(scene, source, 0, kLastOutput);
    link.Get_CH_Type(scene, source, 0, kLastOutput);
    link.Get_Ch_Solo(scene, source, 0, kLastOutput);
    link.Get_CH_Link(scene);
    link.Get_CH_Lock(scene);

    // Asks for outputs 0..3, then 4..7, and so on, until first reaches kOutputCount.
    for (int first = 0; first < kOutputCount; first += kFilterOutputsPerQuery)
        link.Get_Filter(scene, source, first, first + kFilterOutputsPerQuery - 1);

    link.Get_PEQ_Bypass(scene, source, 0, kLastOutput);

    // The band counts belong to the user-interface thread.
    std::array<int, kOutputCount> eqSizes{};
    // The band counts are copied into a local array on the user-interface thread, so the query
    // loop below reads only this copy.
    m.host().runOnUiThread([&] {
        for (int c = 0; c < kOutputCount; ++c)
            eqSizes[static_cast<std::size_t>(c)] = m.live().eqSizeOf(c);
    });
    for (int c = 0; c < kOutputCount; ++c) {
        const int eqSize = eqSizes[static_cast<std::size_t>(c)];
        // An output with 10 bands gives first=0 → bands 0..6, then first=7 → min(14,10)-1 = 9 →
        // bands 7..9. An output with no bands sends no query.
        for (int first = 0; first < eqSize; first += kBandsPerEqQuery)
            link.Get_EQ(scene, source, c, first, std::min(first + kBandsPerEqQuery, eqSize) - 1);
    }

    link.Get_Trim(scene, source, 0, kLastOutput);
    link.Get_Mute_Ch(scene, source, 0, kLastOutput);
    link.Get_Phase(scene, source, 0, kLastOutput);
    link.Get_Ch_Solo(scene, source, 0, kLastOutput);

    for (int s = 0; s < kSourceCount; ++s)
        link.Get_Mix_Ch(scene, s, 0, kLastOutput);
    // One trim query for each input of each source, and the number of inputs depends on the
    // source.
    for (int s = 0; s < kSourceCount; ++s)
        for (int input = 0; input < inputCountOf(s); ++input)
            link.Get_Input_Mix_CH_Trim(scene, s, input, 0, kLastOutput);
    for (int s = 0; s < kSourceCount; ++s)
        for (int input = 0; input < inputCountOf(s); ++input)
            link.Get_Cross_Source_Mix(scene, s, input);

    // Stored scenes are numbered from 1, so all kStoredSceneCount names are asked for.
    for (int n = 1; n <= kStoredSceneCount; ++n)
        link.Get_Scene_Name(n);

    link.Get_Ouput_Bridge(scene, source, kBridgePairCount);

    // Karaoke values are read only when the feature switch is on.
    if (features::karaoke)
        ReadKaraokeValues();

    LogWrite("PC_UI_Status_Init done\n");
}

// Asks only for the karaoke items marked as having a query; the others get no request.
void Connection::ReadKaraokeValues()
{
    for (const KaraokeItem& item : kKaraokeItems)
        if (item.hasQuery)
            m.link().Get_KTV(item.code);
}

} // namespace dravo
