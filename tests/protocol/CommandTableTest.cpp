// The command table: one description per code, and layouts that add up to
// the sizes the device expects.
#include "CommandCodes.h"
#include "Commands.h"

#include <gtest/gtest.h>

#include <set>

namespace dravo {
namespace {

TEST(CommandTable, EveryDspCodeIsDescribedOnce)
{
    // Inserting into the set returns false in its second member when a code appears twice, which
    // flags the duplicate.
    std::set<unsigned> codes;
    for (const cmd::Command* c : cmd::kDspCommands) {
        EXPECT_EQ(c->type, CMD_DSP) << c->name;
        EXPECT_TRUE(codes.insert(c->code).second) << c->name << " shares its code";
        // Each listed command must also be what the lookup returns for its code.
        EXPECT_EQ(cmd::findDsp(c->code), c) << c->name;
    }
    // A code with no table entry gives nullptr from the lookup.
    EXPECT_EQ(cmd::findDsp(0x48), nullptr);
}

TEST(CommandTable, LayoutsHaveTheSizesOnTheWire)
{
    // Each row pins a command's header size and its per-entry size in bytes; rows with an entry
    // size of 0 expect a header only.
    const struct {
        const cmd::Command& command;
        std::size_t header;
        std::size_t entry;
    } cases[] = {
        {cmd::DSP_FILTER_SET, 4, 8},
        {cmd::DSP_EQ_CH, 5, 7},
        {cmd::DSP_INPUT_EQ_CH, 5, 6},
        {cmd::DSP_DELAY_CH, 4, 3},
        {cmd::DSP_TRIM_CH, 4, 2},
        {cmd::DSP_MIX_CH, 4, 1},
        {cmd::DSP_COMPRESSOR_SETTING2, 4, 6},
        {cmd::DSP_COMPRESSOR_SETTING, 15, 0},
        {cmd::DSP_INPUT_NOISE, 2, 2},
        {cmd::DSP_INPUT_MIX_CH_TRIM, 5, 1},
        {cmd::DSP_INPUT_CH_DISTORT, 3, 1},
        {cmd::DSP_MEM_DATA, 8, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command.headerSize(), c.header) << c.command.name;
        EXPECT_EQ(c.command.entrySize(), c.entry) << c.command.name;
    }
    // These check the total size of each request layout, separate from the header and entry
    // figures.
    EXPECT_EQ(wire::sizeOf(cmd::DSP_EQ_CH.request), 11u);
    EXPECT_EQ(wire::sizeOf(cmd::DSP_FILTER_SET.request), 8u);
    EXPECT_EQ(wire::sizeOf(cmd::DSP_COMPRESSOR_SETTING.request), 14u);
}

} // namespace
} // namespace dravo
