/*
 * Tests that the simulator's command-line parser fills every field of SimCommandLine from its
 * options, supplies defaults when only the bus and id are given, and refuses malformed input with
 * a message. Each test goes through the local parse helper, so the arguments are written without a
 * program name.
 */
#include "SimCommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace dravo::sim {
namespace {

// Takes the vector by value, so putting the program name in front as argv[0] leaves the caller's
// list untouched.
std::optional<SimCommandLine> parse(std::vector<const char*> args, std::string& error)
{
    args.insert(args.begin(), "dravo-sim");
    // The pointer from data() points into the local vector, so it is valid only for the length of
    // this call.
    return parseSimCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(SimCommandLine, TakesEveryOption)
{
    std::string error;
    // A few options are converted rather than copied: "--version 2.5" is split into a master
    // version of 2 and a slave version of 5, and "--stall-s 2" becomes a stallMs of 2000.
    const auto line = parse({"--bus", "/tmp/bus", "--id", "amp7", "--model", "97", "--version", "2.5", "--loader",
                             "--latency-ms", "0", "--drop-reply", "3", "--corrupt-reply", "4", "--split-replies",
                             "--ping-ms", "250", "--unplug-after", "40", "--stall-after", "7", "--stall-s", "2",
                             "--garbage-every", "5", "--serial", "X1"},
                            error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->busDir, "/tmp/bus");
    EXPECT_EQ(line->id, "amp7");
    const SimOptions& o = line->server.sim;
    EXPECT_EQ(o.model, 97);
    EXPECT_EQ(o.masterVersion, 2);
    EXPECT_EQ(o.slaveVersion, 5);
    EXPECT_TRUE(o.loaderMode);
    EXPECT_EQ(o.latencyMs, 0);
    EXPECT_EQ(o.dropReply, 3);
    EXPECT_EQ(o.corruptReply, 4);
    EXPECT_TRUE(o.splitReplies);
    EXPECT_EQ(o.pingMs, 250);
    EXPECT_EQ(o.unplugAfter, 40);
    EXPECT_EQ(o.stallAfter, 7);
    EXPECT_EQ(o.stallMs, 2000);
    EXPECT_EQ(o.garbageEvery, 5);
    EXPECT_EQ(line->server.strings.serialNumber, "X1");
}

TEST(SimCommandLine, DefaultsToAHealthyAmplifierWithASimSerial)
{
    std::string error;
    // Only the two required options are given: the model is 96, the latency is 1 ms and the serial
    // is the id with "SIM-" in front, so "amp1" gives "SIM-amp1".
    const auto line = parse({"--bus", "b", "--id", "amp1"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->server.sim.model, 96);
    EXPECT_EQ(line->server.sim.latencyMs, 1);
    EXPECT_EQ(line->server.strings.serialNumber, "SIM-amp1");
}

TEST(SimCommandLine, RejectsMistakes)
{
    // The cases, in order: no bus, no id, an id that climbs out of the bus directory, a version of
    // bare "1", model 300, a negative latency, an option with no value, an unknown option, and the
    // two stall options each given without the other.
    const std::vector<std::vector<const char*>> cases = {
        {"--id", "amp1"},
        {"--bus", "b"},
        {"--bus", "b", "--id", "../amp1"},
        {"--bus", "b", "--id", "amp1", "--version", "1"},
        {"--bus", "b", "--id", "amp1", "--model", "300"},
        {"--bus", "b", "--id", "amp1", "--latency-ms", "-1"},
        {"--bus", "b", "--id", "amp1", "--ping-ms"},
        {"--bus", "b", "--id", "amp1", "--colour"},
        {"--bus", "b", "--id", "amp1", "--stall-after", "3"},
        {"--bus", "b", "--id", "amp1", "--stall-s", "3"},
    };
    for (const auto& args : cases) {
        std::string error;
        // The last argument names the failing case in the test output.
        EXPECT_FALSE(parse(args, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace dravo::sim
