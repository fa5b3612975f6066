#pragma once
// The readers under test take a path, as the program's own callers do, so a
// fuzz input is written to a file of this process first. /dev/shm keeps that
// off the disk when it is there.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace dravo::fuzz {

class ScratchDir {
public:
    ScratchDir()
    {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        mDir = base / ("dravo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(const std::string& name) const { return (mDir / name).string(); }

    // Replaces the file's content; aborts when it cannot, since every run
    // after that would test nothing.
    std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        const std::string p = path(name);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
            std::perror(p.c_str());
            std::abort();
        }
        return p;
    }

private:
    std::filesystem::path mDir;
};

} // namespace dravo::fuzz
