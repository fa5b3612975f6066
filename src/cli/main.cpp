// dravo-cli: scripted access to a DRAVO-8.12 amplifier, real or simulated
// (DRAVO_HID_BUS selects the virtual HID bus).
#include "CliCommands.h"
#include "AppPaths.h"
#include "Log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One row per command. name must match argv[1] exactly; run receives the words after it and
// returns the exit status; usage is printed as it stands, its continuation lines already indented.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
    const char* usage;
};

// Help lists the rows in this order, and dispatch takes the first row whose name matches.
constexpr Command kCommands[] = {
    {"devices", dravo::cli::devices, "devices                 list the amplifiers that are plugged in"},
    {"probe", dravo::cli::probe, "probe [--device PATH]   ask an amplifier for its model and firmware version"},
    {"save", dravo::cli::save,
     "save FILE.spf|FILE.wpf [--device PATH]\n"
     "                          read the amplifier and write its live state (.spf) or\n"
     "                          everything with its ten scenes (.wpf) to a profile"},
    {"load", dravo::cli::load,
     "load FILE [--device PATH] [--force]\n"
     "                          check a profile and send it to the amplifier; one that\n"
     "                          takes a speaker under its safe high-pass needs --force"},
    {"curve", dravo::cli::curve,
     "curve FILE --output N [--format human|tsv|csv]\n"
     "                          print the response curve of output N (1..12) of a\n"
     "                          profile: frequency (Hz), gain (dB), phase (degrees);\n"
     "                          tsv and csv: a header line and full precision"},
    {"diff", dravo::cli::diff,
     "diff A B                every value that differs between two profiles, one per\n"
     "                          line: PATH, value in A, value in B (tab-separated);\n"
     "                          exit 0 when equal, 1 when they differ"},
    {"scenes", dravo::cli::scenes, "scenes [--device PATH]  the ten scenes: number, stored or empty, name"},
    {"scene", dravo::cli::scene,
     "scene load N | save N --name TEXT | delete N [--device PATH]\n"
     "                          [--encoding gbk|cp1252|utf-8]  work one stored scene"},
    {"firmware", dravo::cli::firmware,
     "firmware check FILE     tell the kind of an update file and whether it is valid\n"
     "  firmware flash FILE [--device PATH] [--yes]\n"
     "                          write an update file to the amplifier (also one in\n"
     "                          its loader after a broken update)"},
};

// Help that was asked for goes to stdout; after a mistake the same text goes to stderr.
void printUsage(std::FILE* to)
{
    std::fprintf(to, "usage: dravo-cli COMMAND [options]\n");
    for (const Command& c : kCommands)
        std::fprintf(to, "  %s\n", c.usage);
    std::fprintf(to, "exit status: 0 done, 1 usage, 2 no amplifier, 3 cannot open, 4 no answer,\n"
                     "  5 wrong model or loader mode, 6 bad profile, 7 cannot write the file,\n"
                     "  8 scene name taken or too long, or an empty scene to load,\n"
                     "  9 invalid firmware file, 10 firmware update failed, 11 not confirmed\n");
}

// Prints help to stderr and gives the usage exit status, for callers that return it straight away.
int usage()
{
    printUsage(stderr);
    return dravo::cli::kUsage;
}

} // namespace

int main(int argc, char** argv)
{
    // Started first, so the log covers every path, usage errors included.
    dravo::paths::StartDiagnosticLog();
    if (argc < 2)
        return usage();
    // Help is recognised only as the first word. A --help after a command goes to that command as
    // an argument.
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        printUsage(stdout);
        return dravo::cli::kOk;
    }
    // The program name and the command are dropped, so "dravo-cli scene load 3" hands {"load",
    // "3"} to scene().
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(args);
    // An unknown command prints its name, then the help, and exits with the usage status.
    std::fprintf(stderr, "dravo-cli: unknown command '%s'\n", argv[1]);
    return usage();
}
