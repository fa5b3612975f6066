/*
 * Describes every amplifier command as a constexpr Command: its packet type, its code byte, its
 * log name, and spans over shared Field arrays for the setter's request, the query, the report's
 * fixed header and the report's repeated entry, together with the setter's log name and a
 * per-entry value format. The Field arrays and the Command objects all have static storage, so the
 * spans held in each Command stay valid for the whole run. The RANGE macro fills the spans and
 * both log strings in one go for the common per-channel case. kDspCommands collects the DSP
 * commands, and findDsp searches that list by code.
 */
#pragma once
// Every command the amplifier knows, described once: its packet type and
// code, the name the logs give it, and the byte layout of what it carries.
// The request encoders, the reply decoders and the logs read these; the
// named code constants in CommandCodes.h are taken from them. (The
// simulator keeps its own reading of the bytes: it is the tests' second
// opinion on these layouts.)
#include "Command.h"
#include "PacketTypes.h"

namespace dravo::cmd {

using wire::Field;
using wire::Form;

// ---- Layouts shared by many commands ----

// scene, source, first, last: every per-channel setter, query and report.
inline constexpr Field kRangeHeader[] = {
    {"scene", Form::U8}, {"source", Form::U8}, {"first", Form::U8}, {"last", Form::U8}};
// scene, source, channel, first band, last band: the equaliser queries and reports.
inline constexpr Field kBandHeader[] = {
    {"scene", Form::U8}, {"source", Form::U8}, {"channel", Form::U8}, {"first", Form::U8}, {"last", Form::U8}};
// No scene or source is included: DSP_INPUT_NOISE uses this both as its query and as its report
// header, with one noise-level entry after it for each input in the range.
inline constexpr Field kFirstLast[] = {{"first", Form::U8}, {"last", Form::U8}};
// A DRC or threshold index behind a byte the device ignores.
inline constexpr Field kPaddedIndex[] = {{"pad", Form::U8}, {"index", Form::U8}};

// Serves two roles: it is the whole request or report of single-byte commands such as DSP_MUTE,
// and it is the per-channel entry behind a range header in commands such as DSP_MUTE_CH.
inline constexpr Field kByteEntry[] = {{"value", Form::U8}};
// Occupies the same position as kByteEntry but in the S8 form; it is used for phases, input trims,
// input mix trims, distortion meters and the volume report.
inline constexpr Field kSignedByteEntry[] = {{"value", Form::S8}};
// Output level as an attenuation: whole dB, hundredths.
inline constexpr Field kLevelEntry[] = {{"attenuation", Form::Hundredths}};
// Delays travel in the same Thousandths form as the Q of the output equaliser entries.
inline constexpr Field kDelayEntry[] = {{"delay", Form::Thousandths}};
// Only the input noise report uses this entry.
inline constexpr Field kNoiseLevelEntry[] = {{"level", Form::NoiseLevel}};

// ---- Crossover and equaliser ----

inline constexpr Field kFilterRequest[] = {{"scene", Form::U8},   {"source", Form::U8}, {"channel", Form::U8},
                                           {"section", Form::U8}, {"type", Form::U8},   {"frequency", Form::U16},
                                           {"slope", Form::U8}};
// A report entry holds both filters of one channel, high-pass first and then low-pass, whereas the
// request sets a single filter at a time, chosen by its section byte. A report entry is therefore
// not shaped like a request.
inline constexpr Field kFilterEntry[] = {{"hp type", Form::U8}, {"hp frequency", Form::U16}, {"hp slope", Form::U8},
                                         {"lp type", Form::U8}, {"lp frequency", Form::U16}, {"lp slope", Form::U8}};
// Sets a single band of a single channel; the scene, source, channel and band come before the
// band's values.
inline constexpr Field kEqRequest[] = {{"scene", Form::U8},   {"source", Form::U8},     {"channel", Form::U8},
                                       {"band", Form::U8},    {"frequency", Form::U16}, {"q", Form::Thousandths},
                                       {"gain", Form::EqGain}};
// The report's per-band entry: the same three values as the request's tail, but without the
// addressing fields in front of them.
inline constexpr Field kEqEntry[] = {{"frequency", Form::U16}, {"q", Form::Thousandths}, {"gain", Form::EqGain}};
// The input equaliser differs from kEqEntry in two places: Q is carried in Hundredths rather than
// Thousandths, and gain uses the InputEqGain form rather than EqGain. The two entries cannot be
// exchanged for each other.
inline constexpr Field kInputEqEntry[] = {
    {"frequency", Form::U16}, {"q", Form::Hundredths}, {"gain", Form::InputEqGain}};
// Each channel's entry mixes three different forms: a signed tenths threshold, a raw 16-bit attack
// and a release in SecondTenths.
inline constexpr Field kCompressor2Entry[] = {
    {"threshold", Form::SignedTenths}, {"attack", Form::U16}, {"release", Form::SecondTenths}};

// ---- Fixed layouts of single commands ----

inline constexpr Field kSceneOnly[] = {{"scene", Form::U8}};
// Used as the request and the report of DSP_CH_LOCK, and as the request of
// DSP_AUTO_EFFECTION_ON_OFF_CONTROL and DSP_IRC_ACTIVE_BYPASS_CONTROL.
inline constexpr Field kSceneAndValue[] = {{"scene", Form::U8}, {"value", Form::U8}};
// Used as the request of DSP_EQ_RESET and DSP_OUPUT_BRIDGE, and as the query of
// DSP_INPUT_THRESHOLD.
inline constexpr Field kSceneAndSource[] = {{"scene", Form::U8}, {"source", Form::U8}};
// Like kRangeHeader, but with an input byte placed before first and last. DSP_INPUT_MIX_CH_TRIM
// uses it for its request, its query and its report alike.
inline constexpr Field kInputMixHeader[] = {
    {"scene", Form::U8}, {"source", Form::U8}, {"input", Form::U8}, {"first", Form::U8}, {"last", Form::U8}};
// The per-output reports of the distortion meters carry no scene.
inline constexpr Field kSourceFirstLast[] = {{"source", Form::U8}, {"first", Form::U8}, {"last", Form::U8}};
// The per-channel entry of the DSP_SPK_DIST report.
inline constexpr Field kWordEntry[] = {{"value", Form::U16}};
// The request header of DSP_CH_LINK; from/to pairs follow it.
inline constexpr Field kLinkHeader[] = {{"scene", Form::U8}, {"link", Form::U8}};
// One link as a pair of channel bytes.
inline constexpr Field kLinkPairEntry[] = {{"from", Form::U8}, {"to", Form::U8}};
// Shared by DSP_MIX_TYPE and DSP_MIX_TYPE2, so both reports are read the same way.
inline constexpr Field kMixTypeReport[] = {{"scene", Form::U8}, {"source", Form::U8}, {"type", Form::U8}};
// The report header of DSP_OUPUT_BRIDGE. The count byte belongs to the header; the byte entries
// come after it.
inline constexpr Field kSceneSourceCount[] = {{"scene", Form::U8}, {"source", Form::U8}, {"count", Form::U8}};
// Both remote outputs travel together, in the request and in the report alike.
inline constexpr Field kRemoteOut[] = {{"rem out 1", Form::U8}, {"rem out 2", Form::U8}};
// One memory address and its value. DSP_MEM_DATA uses this same layout to write, to query and to
// report.
inline constexpr Field kMemoryWord[] = {{"address", Form::U32LE}, {"value", Form::U32LE}};
// The same six fields form the request, the query and the report, and no entry follows them.
inline constexpr Field kCrossSourceMix[] = {{"scene", Form::U8},        {"source", Form::U8},
                                            {"channel", Form::U8},      {"vice source", Form::U8},
                                            {"vice channel", Form::U8}, {"vice gain", Form::U8}};
// This chip's order: the channel last, no gain.
inline constexpr Field kCrossSourceMixCs47048[] = {{"scene", Form::U8},
                                                   {"source", Form::U8},
                                                   {"vice source", Form::U8},
                                                   {"vice channel", Form::U8},
                                                   {"channel", Form::U8}};
// The report of DSP_SEL_REMOTE_CH is this one 16-bit channel field.
inline constexpr Field kRemoteChannel[] = {{"channel", Form::U16}};
// The request of DSP_IRC_CTRL: an on byte, a 16-bit channels field and an eq mode byte. There is
// no query or report layout for this command.
inline constexpr Field kIrcControl[] = {{"on", Form::U8}, {"channels", Form::U16}, {"eq mode", Form::U8}};
// The compressor's settings; the threshold is counted from -100 dB.
inline constexpr Field kCompressorRequest[] = {
    {"scene", Form::U8},    {"source", Form::U8},        {"channel", Form::U8},
    {"bypass", Form::U8},   {"threshold", Form::Tenths}, {"ratio", Form::Tenths},
    {"knee", Form::Tenths}, {"attack", Form::U16},       {"release", Form::U16}};
// One settings group for the whole range the header names.
inline constexpr Field kCompressorReport[] = {
    {"scene", Form::U8},   {"source", Form::U8},        {"first", Form::U8},     {"last", Form::U8},
    {"bypass", Form::U8},  {"threshold", Form::Tenths}, {"ratio", Form::Tenths}, {"knee", Form::Tenths},
    {"attack", Form::U16}, {"release", Form::U16}};

// ---- The commands ----

#define RANGE(entryLayout, setterName, format)                                                                         \
    .request = kRangeHeader, .query = kRangeHeader, .header = kRangeHeader, .entry = entryLayout,                      \
    .setter = setterName, .valueFormat = format

// A description with only type, code and name has empty spans and a null setter, so headerSize()
// and entrySize() both return 0 and no byte layout is described for the command.
inline constexpr Command DSP_SOURCE_CONFIG{.type = CMD_DSP, .code = 0x00, .name = "DSP_SOURCE_CONFIG"};
// A single-byte setter: kByteEntry is the entire request and the entire report, with no range
// header and no entry.
inline constexpr Command DSP_SOURCE_SWITCH{.type = CMD_DSP,
                                           .code = 0x01,
                                           .name = "DSP_SOURCE_SWITCH",
                                           .request = kByteEntry,
                                           .header = kByteEntry,
                                           .setter = "Source_Switch_Ctrl"};
// The request's value field is U8 while the report's is S8, so the same value is encoded with one
// form and decoded with another.
inline constexpr Command DSP_VOLUME{.type = CMD_DSP,
                                    .code = 0x02,
                                    .name = "DSP_VOLUME",
                                    .request = kByteEntry,
                                    .header = kSignedByteEntry,
                                    .setter = "Main_Volume_Ctrl"};
// Report only: there is a header but no request, query or setter name.
inline constexpr Command DSP_SUBWOOFER_VOLUME{
    .type = CMD_DSP, .code = 0x03, .name = "DSP_SUBWOOFER_VOLUME", .header = kSignedByteEntry};
inline constexpr Command DSP_MUTE{.type = CMD_DSP,
                                  .code = 0x04,
                                  .name = "DSP_MUTE",
                                  .request = kByteEntry,
                                  .header = kByteEntry,
                                  .setter = "Mute_Ctrl"};
// The request addresses one section of one channel. The report returns a kFilterEntry for every
// channel in the range named by the header.
inline constexpr Command DSP_FILTER_SET{.type = CMD_DSP,
                                        .code = 0x05,
                                        .name = "DSP_FILTER_SET",
                                        .request = kFilterRequest,
                                        .query = kRangeHeader,
                                        .header = kRangeHeader,
                                        .entry = kFilterEntry,
                                        .setter = "Filter_Ctrl"};
// The same split as the filter: each request carries one band, and a query or report names one
// channel's range of bands, with a kEqEntry for each band.
inline constexpr Command DSP_EQ_CH{.type = CMD_DSP,
                                   .code = 0x06,
                                   .name = "DSP_EQ_CH",
                                   .request = kEqRequest,
                                   .query = kBandHeader,
                                   .header = kBandHeader,
                                   .entry = kEqEntry,
                                   .setter = "EQ_Ctrl"};
// RANGE expands to designated initializers for request through valueFormat in member order, so it
// has to come after name. Putting any field other than type, code or name after it would break the
// required order.
inline constexpr Command DSP_DELAY_CH{
    .type = CMD_DSP, .code = 0x07, .name = "DSP_DELAY_CH", RANGE(kDelayEntry, "Delay_Ctrl", "%.3f")};
inline constexpr Command DSP_TRIM_CH{
    .type = CMD_DSP, .code = 0x08, .name = "DSP_TRIM_CH", RANGE(kLevelEntry, "Trim_Ctrl", "%.2f, ")};
inline constexpr Command DSP_MUTE_CH{
    .type = CMD_DSP, .code = 0x09, .name = "DSP_MUTE_CH", RANGE(kByteEntry, "Mute_Ch_Ctrl", "%d, ")};
inline constexpr Command DSP_PHASE_CH{
    .type = CMD_DSP, .code = 0x0A, .name = "DSP_PHASE_CH", RANGE(kSignedByteEntry, "Phase_Ctrl", "%d, ")};
inline constexpr Command DSP_MIX_CH{
    .type = CMD_DSP, .code = 0x0B, .name = "DSP_MIX_CH", RANGE(kByteEntry, "Mix_Ch_Ctrl", "0x%02x, ")};
inline constexpr Command DSP_REMAP_CH{.type = CMD_DSP, .code = 0x0C, .name = "DSP_REMAP_CH"};
inline constexpr Command DSP_CH_TYPE{
    .type = CMD_DSP, .code = 0x0D, .name = "DSP_CH_TYPE", RANGE(kByteEntry, "CH_Type_Ctrl", "%d, ")};
// No header layout is given, so headerSize() is 0. The query names only the scene, while the
// request carries the scene and a link byte before the from/to entries.
inline constexpr Command DSP_CH_LINK{.type = CMD_DSP,
                                     .code = 0x0E,
                                     .name = "DSP_CH_LINK",
                                     .request = kLinkHeader,
                                     .query = kSceneOnly,
                                     .entry = kLinkPairEntry,
                                     .setter = "CH_Link_Ctrl"};
// The request and the report share kSceneAndValue; the query names the scene only.
inline constexpr Command DSP_CH_LOCK{.type = CMD_DSP,
                                     .code = 0x0F,
                                     .name = "DSP_CH_LOCK",
                                     .request = kSceneAndValue,
                                     .query = kSceneOnly,
                                     .header = kSceneAndValue,
                                     .setter = "CH_Lock_Ctrl"};
inline constexpr Command DSP_BYPASS{.type = CMD_DSP, .code = 0x10, .name = "DSP_BYPASS"};
// The request names a scene and a source. The report starts with the scene alone and byte entries
// follow it.
inline constexpr Command DSP_EQ_RESET{.type = CMD_DSP,
                                      .code = 0x11,
                                      .name = "DSP_EQ_RESET",
                                      .request = kSceneAndSource,
                                      .header = kSceneOnly,
                                      .entry = kByteEntry,
                                      .setter = "PEQ_Reset_Ctrl"};
inline constexpr Command DSP_EQ_BYPASS{
    .type = CMD_DSP, .code = 0x12, .name = "DSP_EQ_BYPASS", RANGE(kByteEntry, "PEQ_Bypass_Ctrl", "%d, ")};
// Request only: no query or report layout is described.
inline constexpr Command DSP_IRC_CTRL{
    .type = CMD_DSP, .code = 0x13, .name = "DSP_IRC_CTRL", .request = kIrcControl, .setter = "IRC_Ctrl"};
inline constexpr Command DSP_IRC_DISTANCE{.type = CMD_DSP, .code = 0x14, .name = "DSP_IRC_DISTANCE"};
inline constexpr Command DSP_IRC_TRIM{.type = CMD_DSP, .code = 0x15, .name = "DSP_IRC_TRIM"};
inline constexpr Command DSP_IRC_EQ{.type = CMD_DSP, .code = 0x16, .name = "DSP_IRC_EQ"};
inline constexpr Command DSP_IRC_SPK_SIZE{.type = CMD_DSP, .code = 0x17, .name = "DSP_IRC_SPK_SIZE"};
inline constexpr Command DSP_IRC_SPK_PHASE{.type = CMD_DSP, .code = 0x18, .name = "DSP_IRC_SPK_PHASE"};
inline constexpr Command DSP_IRC_SPK_LEVEL{.type = CMD_DSP, .code = 0x19, .name = "DSP_IRC_SPK_LEVEL"};
inline constexpr Command DSP_IRC_SPECTRUM{.type = CMD_DSP, .code = 0x1A, .name = "DSP_IRC_SPECTRUM"};
inline constexpr Command DSP_IRC_NOISE_LEVEL{.type = CMD_DSP, .code = 0x1B, .name = "DSP_IRC_NOISE_LEVEL"};
inline constexpr Command DSP_IRC_RTA{.type = CMD_DSP, .code = 0x1C, .name = "DSP_IRC_RTA"};
inline constexpr Command DSP_IRC_TEST_MIC{.type = CMD_DSP, .code = 0x1D, .name = "DSP_IRC_TEST_MIC"};
// Request only, one byte, with a setter name but no query or report layout.
inline constexpr Command DSP_IRC_SEL_TEST_MODULE{.type = CMD_DSP,
                                                 .code = 0x1E,
                                                 .name = "DSP_IRC_SEL_TEST_MODULE",
                                                 .request = kByteEntry,
                                                 .setter = "IRC_Sel_Test_Module"};
// Read only: there is a range query and a range report of signed bytes, but no request layout and
// no setter name. DSP_INPUT_CH_MUTE below has the same shape.
inline constexpr Command DSP_INPUT_TRIM_CH{.type = CMD_DSP,
                                           .code = 0x20,
                                           .name = "DSP_INPUT_TRIM_CH",
                                           .query = kRangeHeader,
                                           .header = kRangeHeader,
                                           .entry = kSignedByteEntry};
inline constexpr Command DSP_INPUT_CH_MUTE{.type = CMD_DSP,
                                           .code = 0x21,
                                           .name = "DSP_INPUT_CH_MUTE",
                                           .query = kRangeHeader,
                                           .header = kRangeHeader,
                                           .entry = kSignedByteEntry};
// An input-side per-range setter built with RANGE, with the same signed-byte entries as the output
// phase.
inline constexpr Command DSP_INPUT_CH_PHASE{
    .type = CMD_DSP, .code = 0x22, .name = "DSP_INPUT_CH_PHASE", RANGE(kSignedByteEntry, "Input_Phase_Ctrl", "%d, ")};
// Read only. It is addressed by band like DSP_EQ_CH, but each entry is kInputEqEntry.
inline constexpr Command DSP_INPUT_EQ_CH{.type = CMD_DSP,
                                         .code = 0x23,
                                         .name = "DSP_INPUT_EQ_CH",
                                         .query = kBandHeader,
                                         .header = kBandHeader,
                                         .entry = kInputEqEntry};
// Written out by hand rather than with RANGE because its header has the extra input field. It
// still sets setter and valueFormat the way RANGE would.
inline constexpr Command DSP_INPUT_MIX_CH_TRIM{.type = CMD_DSP,
                                               .code = 0x24,
                                               .name = "DSP_INPUT_MIX_CH_TRIM",
                                               .request = kInputMixHeader,
                                               .query = kInputMixHeader,
                                               .header = kInputMixHeader,
                                               .entry = kSignedByteEntry,
                                               .setter = "Input_Mix_Trim_Ctrl",
                                               .valueFormat = "%d, "};
inline constexpr Command DSP_INPUT_MIX_CH_PHASE{.type = CMD_DSP, .code = 0x25, .name = "DSP_INPUT_MIX_CH_PHASE"};
// The request is one bare byte, while the query names scene and source. The report is a single
// signed byte.
inline constexpr Command DSP_INPUT_THRESHOLD{.type = CMD_DSP,
                                             .code = 0x26,
                                             .name = "DSP_INPUT_THRESHOLD",
                                             .request = kByteEntry,
                                             .query = kSceneAndSource,
                                             .header = kSignedByteEntry,
                                             .setter = "Input_Ch_Threshold_Ctrl"};
// Read only, addressed by a first/last input range without scene or source.
inline constexpr Command DSP_INPUT_NOISE{.type = CMD_DSP,
                                         .code = 0x27,
                                         .name = "DSP_INPUT_NOISE",
                                         .query = kFirstLast,
                                         .header = kFirstLast,
                                         .entry = kNoiseLevelEntry};
inline constexpr Command DSP_INPUT_MIX_CH_TRIM2{.type = CMD_DSP, .code = 0x28, .name = "DSP_INPUT_MIX_CH_TRIM2"};
inline constexpr Command DSP_CH_TRIM_LINK{.type = CMD_DSP, .code = 0x30, .name = "DSP_CH_TRIM_LINK"};
inline constexpr Command DSP_CH_DELAY_LINK{.type = CMD_DSP, .code = 0x31, .name = "DSP_CH_DELAY_LINK"};
// Report only; the selected channel comes back as one 16-bit field.
inline constexpr Command DSP_SEL_REMOTE_CH{
    .type = CMD_DSP, .code = 0x32, .name = "DSP_SEL_REMOTE_CH", .header = kRemoteChannel};
inline constexpr Command DSP_REMOTE_CH_VOLUME{.type = CMD_DSP, .code = 0x33, .name = "DSP_REMOTE_CH_VOLUME"};
inline constexpr Command DSP_CH_SOLO{
    .type = CMD_DSP, .code = 0x34, .name = "DSP_CH_SOLO", RANGE(kByteEntry, "Solo_Ctrl", "%d, ")};
inline constexpr Command DSP_SPK_CH_CONFIG{
    .type = CMD_DSP, .code = 0x35, .name = "DSP_SPK_CH_CONFIG", .header = kByteEntry};
// Report only. Its report layout is also the one used by DSP_MIX_TYPE2 at code 0x83.
inline constexpr Command DSP_MIX_TYPE{.type = CMD_DSP, .code = 0x36, .name = "DSP_MIX_TYPE", .header = kMixTypeReport};
// Report only: a range header followed by one byte per channel. DSP_LPF_Q_FACT_MODE below has the
// same shape.
inline constexpr Command DSP_HPF_Q_FACT_MODE{
    .type = CMD_DSP, .code = 0x37, .name = "DSP_HPF_Q_FACT_MODE", .header = kRangeHeader, .entry = kByteEntry};
inline constexpr Command DSP_LPF_Q_FACT_MODE{
    .type = CMD_DSP, .code = 0x38, .name = "DSP_LPF_Q_FACT_MODE", .header = kRangeHeader, .entry = kByteEntry};
inline constexpr Command DSP_FACTORY_PRESET{.type = CMD_DSP, .code = 0x39, .name = "DSP_FACTORY_PRESET"};
inline constexpr Command DSP_SETUP_MODE{.type = CMD_DSP, .code = 0x3A, .name = "DSP_SETUP_MODE"};
// The request carries the scene, but the report is a single byte without it.
inline constexpr Command DSP_AUTO_EFFECTION_ON_OFF_CONTROL{.type = CMD_DSP,
                                                           .code = 0x3B,
                                                           .name = "DSP_AUTO_EFFECTION_ON_OFF_CONTROL",
                                                           .request = kSceneAndValue,
                                                           .header = kByteEntry,
                                                           .setter = "Auto_On_Ctrl"};
inline constexpr Command DSP_IRC_ACTIVE_BYPASS_CONTROL{.type = CMD_DSP,
                                                       .code = 0x3C,
                                                       .name = "DSP_IRC_ACTIVE_BYPASS_CONTROL",
                                                       .request = kSceneAndValue,
                                                       .setter = "IRC_Active_Bypass_Ctrl"};
inline constexpr Command DSP_CS_AUTO_SETTING{.type = CMD_DSP, .code = 0x3D, .name = "DSP_CS_AUTO_SETTING"};
// No entry is given, so entrySize() is 0. The request sets one channel's whole settings group,
// while the report carries a range header followed by a single settings group for that whole
// range.
inline constexpr Command DSP_COMPRESSOR_SETTING{.type = CMD_DSP,
                                                .code = 0x3E,
                                                .name = "DSP_COMPRESSOR_SETTING",
                                                .request = kCompressorRequest,
                                                .query = kRangeHeader,
                                                .header = kCompressorReport,
                                                .setter = "Compressor_Ctrl"};
inline constexpr Command DSP_AMP_MUTE{.type = CMD_DSP,
                                      .code = 0x3F,
                                      .name = "DSP_AMP_MUTE",
                                      .request = kByteEntry,
                                      .header = kByteEntry,
                                      .setter = "Amp_Mute_Ctrl"};
// The query uses kRangeHeader, which includes the scene, but the report header does not. The
// report's headerSize() therefore differs from the query's layout, and the two layouts cannot be
// swapped.
inline constexpr Command DSP_INPUT_CH_DISTORT{.type = CMD_DSP,
                                              .code = 0x40,
                                              .name = "DSP_INPUT_CH_DISTORT",
                                              .query = kRangeHeader,
                                              .header = kSourceFirstLast,
                                              .entry = kSignedByteEntry};
inline constexpr Command DSP_OUTPUT_CH_DISTORT{.type = CMD_DSP,
                                               .code = 0x41,
                                               .name = "DSP_OUTPUT_CH_DISTORT",
                                               .query = kRangeHeader,
                                               .header = kSourceFirstLast,
                                               .entry = kSignedByteEntry};
// One layout for request, query and report, with no range and no entry.
inline constexpr Command DSP_MEM_DATA{.type = CMD_DSP,
                                      .code = 0x42,
                                      .name = "DSP_MEM_DATA",
                                      .request = kMemoryWord,
                                      .query = kMemoryWord,
                                      .header = kMemoryWord,
                                      .setter = "Set_MemData"};
// Report only: a range header followed by a 16-bit word per channel.
inline constexpr Command DSP_SPK_DIST{
    .type = CMD_DSP, .code = 0x43, .name = "DSP_SPK_DIST", .header = kRangeHeader, .entry = kWordEntry};
inline constexpr Command DSP_MIX_SOURCE_SWITCH{.type = CMD_DSP, .code = 0x44, .name = "DSP_MIX_SOURCE_SWITCH"};
// Both remote outputs are set and reported together through kRemoteOut.
inline constexpr Command DSP_REM_OUT{.type = CMD_DSP,
                                     .code = 0x45,
                                     .name = "DSP_REM_OUT",
                                     .request = kRemoteOut,
                                     .header = kRemoteOut,
                                     .setter = "Rem_Out_Ctrl"};
inline constexpr Command DSP_DSP_STATUS{.type = CMD_DSP, .code = 0x46, .name = "DSP_DSP_STATUS"};
// Request, query and report all use the same six fields.
inline constexpr Command DSP_CROSS_SOURCE_MIX{.type = CMD_DSP,
                                              .code = 0x47,
                                              .name = "DSP_CROSS_SOURCE_MIX",
                                              .request = kCrossSourceMix,
                                              .query = kCrossSourceMix,
                                              .header = kCrossSourceMix,
                                              .setter = "Cross_Source_Mix_Ctrl"};
// A per-range byte setter built with RANGE.
inline constexpr Command DSP_COMPRESSOR_ON_CH{
    .type = CMD_DSP, .code = 0x49, .name = "DSP_COMPRESSOR_ON_CH", RANGE(kByteEntry, "Compressor_Ch_Ctrl", "%d, ")};
// valueFormat is null here, unlike the other RANGE commands, because each entry has three fields
// rather than a single value.
inline constexpr Command DSP_COMPRESSOR_SETTING2{.type = CMD_DSP,
                                                 .code = 0x4A,
                                                 .name = "DSP_COMPRESSOR_SETTING2",
                                                 RANGE(kCompressor2Entry, "Compressor_Ctrl2", nullptr)};
// A single-byte setter whose request and report are both kByteEntry.
inline constexpr Command DSP_SPK_OHM{.type = CMD_DSP,
                                     .code = 0x4B,
                                     .name = "DSP_SPK_OHM",
                                     .request = kByteEntry,
                                     .header = kByteEntry,
                                     .setter = "Spk_Ohm_Ctrl"};
// The request names scene and source. The query and the report share kSceneSourceCount, and byte
// entries follow the report header.
inline constexpr Command DSP_OUPUT_BRIDGE{.type = CMD_DSP,
                                          .code = 0x4C,
                                          .name = "DSP_OUPUT_BRIDGE",
                                          .request = kSceneAndSource,
                                          .query = kSceneSourceCount,
                                          .header = kSceneSourceCount,
                                          .entry = kByteEntry,
                                          .setter = "Output_Bridge_Ctrl"};
// The field names match kCrossSourceMix but their order differs and the gain is absent, so bytes
// must be read through this layout and never through the other command's layout.
inline constexpr Command DSP_CROSS_SOURCE_MIX_CS47048{.type = CMD_DSP,
                                                      .code = 0x4D,
                                                      .name = "DSP_CROSS_SOURCE_MIX_CS47048",
                                                      .request = kCrossSourceMixCs47048,
                                                      .query = kCrossSourceMixCs47048,
                                                      .header = kCrossSourceMixCs47048,
                                                      .setter = "Cross_Source_Mix_Ctrl_CS47048"};
// A single-byte setter. Together with the two commands after it, this is one of the codes that
// dspSubCommandName reports with an empty name.
inline constexpr Command DSP_NOISE_GATE{.type = CMD_DSP,
                                        .code = 0x4E,
                                        .name = "DSP_NOISE_GATE",
                                        .request = kByteEntry,
                                        .header = kByteEntry,
                                        .setter = "Noise_Gate_Ctrl"};
// Shares kPaddedIndex with DSP_NOISE_GATE_THRESHOLD for both request and report.
inline constexpr Command DSP_NOISE_GATE_DRC_GAIN{.type = CMD_DSP,
                                                 .code = 0x4F,
                                                 .name = "DSP_NOISE_GATE_DRC_GAIN",
                                                 .request = kPaddedIndex,
                                                 .header = kPaddedIndex,
                                                 .setter = "Noise_Gate_Drc_Gain_Ctrl"};
inline constexpr Command DSP_NOISE_GATE_THRESHOLD{.type = CMD_DSP,
                                                  .code = 0x50,
                                                  .name = "DSP_NOISE_GATE_THRESHOLD",
                                                  .request = kPaddedIndex,
                                                  .header = kPaddedIndex,
                                                  .setter = "Noise_Gate_Threshold_Ctrl"};
// Code 0x83 lies well past the 0x00..0x50 run. It is still listed in kDspCommands, so
// findDsp(0x83) finds it even though the name table in CommandCodes.h cannot hold it.
inline constexpr Command DSP_MIX_TYPE2{
    .type = CMD_DSP, .code = 0x83, .name = "DSP_MIX_TYPE2", .header = kMixTypeReport};
// The MCU, FLASH and KTV descriptions carry only type, code and name. Their codes restart within
// each packet type, so a byte such as 0x02 is DSP_VOLUME, MCU_UPG_START and FLASH_CHIP_ERASE
// depending on the type.
inline constexpr Command MCU_ENTER_UPG_MODE{.type = CMD_MCU, .code = 0x01, .name = "MCU_ENTER_UPG_MODE"};
inline constexpr Command MCU_UPG_START{.type = CMD_MCU, .code = 0x02, .name = "MCU_UPG_START"};
inline constexpr Command MCU_UPG_BLOCK{.type = CMD_MCU, .code = 0x03, .name = "MCU_UPG_BLOCK"};
inline constexpr Command MCU_UPG_FINISH{.type = CMD_MCU, .code = 0x04, .name = "MCU_UPG_FINISH"};
inline constexpr Command MCU_HANDSHAKE{.type = CMD_MCU, .code = 0x08, .name = "MCU_HANDSHAKE"};
inline constexpr Command MCU_GET_DSPFLASH_VER{.type = CMD_MCU, .code = 0x0B, .name = "MCU_GET_DSPFLASH_VER"};
inline constexpr Command MCU_BOOTLOADER_VERSION{.type = CMD_MCU, .code = 0x0C, .name = "MCU_BOOTLOADER_VERSION"};
inline constexpr Command MCU_PASSWORD{.type = CMD_MCU, .code = 0x0D, .name = "MCU_PASSWORD"};
inline constexpr Command MCU_PC_CONNECT{.type = CMD_MCU, .code = 0x1F, .name = "MCU_PC_CONNECT"};
inline constexpr Command MCU_TEXT_BLOCK{.type = CMD_MCU, .code = 0x41, .name = "MCU_TEXT_BLOCK"};
inline constexpr Command MCU_INIT{.type = CMD_MCU, .code = 0x60, .name = "MCU_INIT"};
inline constexpr Command MCU_REBOOT{.type = CMD_MCU, .code = 0x8F, .name = "MCU_REBOOT"};
inline constexpr Command MCU_FACTORY_DEFAULT{.type = CMD_MCU, .code = 0x90, .name = "MCU_FACTORY_DEFAULT"};
inline constexpr Command MCU_POWER_OFF_DELAY{.type = CMD_MCU, .code = 0x91, .name = "MCU_POWER_OFF_DELAY"};
inline constexpr Command MCU_ACC{.type = CMD_MCU, .code = 0x92, .name = "MCU_ACC"};
inline constexpr Command MCU_PING{.type = CMD_MCU, .code = 0x93, .name = "MCU_PING"};
inline constexpr Command MCU_USB_POWER_PIN{.type = CMD_MCU, .code = 0x95, .name = "MCU_USB_POWER_PIN"};
inline constexpr Command MCU_BL_ENTER_UPG_MODE{.type = CMD_MCU, .code = 0xA0, .name = "MCU_BL_ENTER_UPG_MODE"};
inline constexpr Command MCU_BL_UPG_START{.type = CMD_MCU, .code = 0xA1, .name = "MCU_BL_UPG_START"};
inline constexpr Command MCU_BL_UPG_BLOCK{.type = CMD_MCU, .code = 0xA2, .name = "MCU_BL_UPG_BLOCK"};
inline constexpr Command MCU_BL_UPG_FINISH{.type = CMD_MCU, .code = 0xA3, .name = "MCU_BL_UPG_FINISH"};
// Flash codes leave out 0x06, 0x07, 0x0C and 0x0D.
inline constexpr Command FLASH_CHIP_ERASE{.type = CMD_FLASH, .code = 0x02, .name = "FLASH_CHIP_ERASE"};
inline constexpr Command FLASH_UPG_START{.type = CMD_FLASH, .code = 0x03, .name = "FLASH_UPG_START"};
inline constexpr Command FLASH_UPG_BLOCK{.type = CMD_FLASH, .code = 0x04, .name = "FLASH_UPG_BLOCK"};
inline constexpr Command FLASH_UPG_FINISH{.type = CMD_FLASH, .code = 0x05, .name = "FLASH_UPG_FINISH"};
inline constexpr Command FLASH_SAVE_SCENE{.type = CMD_FLASH, .code = 0x08, .name = "FLASH_SAVE_SCENE"};
inline constexpr Command FLASH_READ_SCENE{.type = CMD_FLASH, .code = 0x09, .name = "FLASH_READ_SCENE"};
inline constexpr Command FLASH_DELETE_SCENE{.type = CMD_FLASH, .code = 0x0A, .name = "FLASH_DELETE_SCENE"};
inline constexpr Command FLASH_SCENE_NAME{.type = CMD_FLASH, .code = 0x0B, .name = "FLASH_SCENE_NAME"};
inline constexpr Command FLASH_SCENE_ID{.type = CMD_FLASH, .code = 0x0E, .name = "FLASH_SCENE_ID"};
inline constexpr Command FLASH_SCENE_VALID{.type = CMD_FLASH, .code = 0x0F, .name = "FLASH_SCENE_VALID"};
// KTV codes are written in decimal, from 1 to 10.
inline constexpr Command KTV_MIC_VOL{.type = CMD_KTV, .code = 1, .name = "KTV_MIC_VOL"};
inline constexpr Command KTV_MUSIC_VOL{.type = CMD_KTV, .code = 2, .name = "KTV_MUSIC_VOL"};
inline constexpr Command KTV_HOWLING{.type = CMD_KTV, .code = 3, .name = "KTV_HOWLING"};
inline constexpr Command KTV_ECHO_LEVEL{.type = CMD_KTV, .code = 4, .name = "KTV_ECHO_LEVEL"};
inline constexpr Command KTV_ECHO_DELAY{.type = CMD_KTV, .code = 5, .name = "KTV_ECHO_DELAY"};
inline constexpr Command KTV_REVERB_LEVEL{.type = CMD_KTV, .code = 6, .name = "KTV_REVERB_LEVEL"};
inline constexpr Command KTV_REVERB_TIME{.type = CMD_KTV, .code = 7, .name = "KTV_REVERB_TIME"};
inline constexpr Command KTV_VOICE_CHANGER{.type = CMD_KTV, .code = 8, .name = "KTV_VOICE_CHANGER"};
inline constexpr Command KTV_BASS_GAIN{.type = CMD_KTV, .code = 9, .name = "KTV_BASS_GAIN"};
inline constexpr Command KTV_TREBLE_GAIN{.type = CMD_KTV, .code = 10, .name = "KTV_TREBLE_GAIN"};
#undef RANGE

// The DSP commands, for the lookups by code.
inline constexpr const Command* kDspCommands[] = {
    &DSP_SOURCE_CONFIG,
    &DSP_SOURCE_SWITCH,
    &DSP_VOLUME,
    &DSP_SUBWOOFER_VOLUME,
    &DSP_MUTE,
    &DSP_FILTER_SET,
    &DSP_EQ_CH,
    &DSP_DELAY_CH,
    &DSP_TRIM_CH,
    &DSP_MUTE_CH,
    &DSP_PHASE_CH,
    &DSP_MIX_CH,
    &DSP_REMAP_CH,
    &DSP_CH_TYPE,
    &DSP_CH_LINK,
    &DSP_CH_LOCK,
    &DSP_BYPASS,
    &DSP_EQ_RESET,
    &DSP_EQ_BYPASS,
    &DSP_IRC_CTRL,
    &DSP_IRC_DISTANCE,
    &DSP_IRC_TRIM,
    &DSP_IRC_EQ,
    &DSP_IRC_SPK_SIZE,
    &DSP_IRC_SPK_PHASE,
    &DSP_IRC_SPK_LEVEL,
    &DSP_IRC_SPECTRUM,
    &DSP_IRC_NOISE_LEVEL,
    &DSP_IRC_RTA,
    &DSP_IRC_TEST_MIC,
    &DSP_IRC_SEL_TEST_MODULE,
    &DSP_INPUT_TRIM_CH,
    &DSP_INPUT_CH_MUTE,
    &DSP_INPUT_CH_PHASE,
    &DSP_INPUT_EQ_CH,
    &DSP_INPUT_MIX_CH_TRIM,
    &DSP_INPUT_MIX_CH_PHASE,
    &DSP_INPUT_THRESHOLD,
    &DSP_INPUT_NOISE,
    &DSP_INPUT_MIX_CH_TRIM2,
    &DSP_CH_TRIM_LINK,
    &DSP_CH_DELAY_LINK,
    &DSP_SEL_REMOTE_CH,
    &DSP_REMOTE_CH_VOLUME,
    &DSP_CH_SOLO,
    &DSP_SPK_CH_CONFIG,
    &DSP_MIX_TYPE,
    &DSP_HPF_Q_FACT_MODE,
    &DSP_LPF_Q_FACT_MODE,
    &DSP_FACTORY_PRESET,
    &DSP_SETUP_MODE,
    &DSP_AUTO_EFFECTION_ON_OFF_CONTROL,
    &DSP_IRC_ACTIVE_BYPASS_CONTROL,
    &DSP_CS_AUTO_SETTING,
    &DSP_COMPRESSOR_SETTING,
    &DSP_AMP_MUTE,
    &DSP_INPUT_CH_DISTORT,
    &DSP_OUTPUT_CH_DISTORT,
    &DSP_MEM_DATA,
    &DSP_SPK_DIST,
    &DSP_MIX_SOURCE_SWITCH,
    &DSP_REM_OUT,
    &DSP_DSP_STATUS,
    &DSP_CROSS_SOURCE_MIX,
    &DSP_COMPRESSOR_ON_CH,
    &DSP_COMPRESSOR_SETTING2,
    &DSP_SPK_OHM,
    &DSP_OUPUT_BRIDGE,
    &DSP_CROSS_SOURCE_MIX_CS47048,
    &DSP_NOISE_GATE,
    &DSP_NOISE_GATE_DRC_GAIN,
    &DSP_NOISE_GATE_THRESHOLD,
    &DSP_MIX_TYPE2,
};

// A linear scan over kDspCommands that returns the first description with a matching code, or
// nullptr for a code no DSP command uses, such as 0x1F or 0x48. Only DSP commands are searched and
// the packet type is never checked: findDsp(0x04) returns DSP_MUTE even when the caller has
// MCU_UPG_FINISH in mind. A DSP description left out of kDspCommands is never found here and gets
// no name in the table in CommandCodes.h.
constexpr const Command* findDsp(unsigned code)
{
    // List order matters only when two entries share a code, and the listed codes are distinct, so
    // every code matches at most one entry.
    for (const Command* c : kDspCommands)
        if (c->code == code)
            return c;
    // Because the function is constexpr, this null result can also be tested at compile time.
    return nullptr;
}

} // namespace dravo::cmd
