/*
 * Builds update files byte by byte for the firmware tests and writes them into a private temporary
 * folder. container lays out the id, model, head, image and trailer, then appends a big-endian
 * checksum from the same byteSum the checks use, so a file built with its defaults passes the
 * checksum. patterned gives repeatable image bytes. merged packs containers behind two mark bytes,
 * a count and one 4-byte big-endian size for each container. TempFolder owns the folder and
 * removes it, with everything written into it, when destroyed.
 */
#pragma once
// Update files built byte by byte, written to a folder of the test's own.
#include "FirmwareFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dravo::firmware::test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kModel = 96;

inline Bytes container(std::uint8_t fwId, std::uint8_t model, const Bytes& image,
                       std::array<std::uint8_t, 4> head = {0, 0, 0, 0}, Bytes trailer = {0, 0, 0, 0})
{
    Bytes c;
    c.reserve(image.size() + kContainerOverhead);
    c.push_back(fwId);
    c.push_back(model);
    for (const std::span<const std::uint8_t> part : {std::span<const std::uint8_t>(head), std::span<const std::uint8_t>(image),
                                                     std::span<const std::uint8_t>(trailer)})
        for (const std::uint8_t b : part)
            c.push_back(b);
    // The checksum covers every byte before it: id, model, head, image and trailer.
    const std::uint32_t sum = byteSum(c);
    for (int shift : {24, 16, 8, 0})
        c.push_back(static_cast<std::uint8_t>(sum >> shift));
    return c;
}

inline Bytes patterned(std::size_t size, unsigned seed = 7)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * seed + 3);
    return b;
}

inline Bytes merged(const std::vector<Bytes>& containers, std::uint8_t head0 = 0x73, std::uint8_t head1 = 0x00)
{
    Bytes m{head0, head1, static_cast<std::uint8_t>(containers.size())};
    for (const Bytes& c : containers)
        for (int shift : {24, 16, 8, 0})
            m.push_back(static_cast<std::uint8_t>(c.size() >> shift));
    for (const Bytes& c : containers)
        m.insert(m.end(), c.begin(), c.end());
    return m;
}

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/dravo-fw-XXXXXX";
        // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the directory.
        mPath = ::mkdtemp(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = (mPath / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace dravo::firmware::test
