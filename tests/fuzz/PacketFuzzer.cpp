// The receive side as the link runs it: input reports of any size go into
// the receiver's ring, which is drained after each, and every packet it
// finds goes through the reply decoders to a message sink.
//
// A second pass hands the decoders every framed packet of the same bytes as
// if its checksum held, so they meet any content, not only what a mutation
// happens to seal with the right sum.
//
// Input: byte 0 picks the chunking (1..64: reports of that many bytes; any
// other value: report sizes drawn from a small generator seeded with it),
// the rest is the byte stream from the device.
#include "Packet.h"
#include "PacketReceiver.h"
#include "ReplyDecoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

class Chunker {
public:
    explicit Chunker(std::uint8_t mode)
        : mFixed(mode >= 1 && mode <= dravo::kInputReportSize ? mode : 0), mState(mode | 0x100u)
    {}

    std::size_t next()
    {
        if (mFixed)
            return mFixed;
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return 1 + mState % dravo::kInputReportSize;
    }

private:
    std::size_t mFixed;
    std::uint32_t mState;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    dravo::LinkState state;
    std::size_t posted = 0;
    dravo::ReplyDecoder decoder(state, [&posted](dravo::Target, dravo::Message message) {
        // The receiver owns the record; reading its id keeps it alive to here.
        posted += message.id + (message.record ? 1 : 0);
    });
    dravo::PacketReceiver receiver([&decoder](std::uint8_t L, std::uint8_t type, const std::uint8_t* bytes) {
        decoder.packetProcess(L, type, bytes);
    });

    Chunker chunker(data[0]);
    std::size_t offset = 1;
    while (offset < size) {
        const std::size_t n = std::min(chunker.next(), size - offset);
        receiver.append(data + offset, n);
        receiver.drain();
        offset += n;
    }

    // AA 55 L type, then sub, op and L - 3 data bytes; the checksum byte
    // after them is skipped unread.
    std::array<std::uint8_t, dravo::PacketReceiver::kBufferSize> bytes{};
    for (std::size_t i = 1; i + 4 <= size;) {
        const std::size_t length = data[i + 2];
        if (data[i] != dravo::kHeader1 || data[i + 1] != dravo::kHeader2 || length < 3 || length > bytes.size() ||
            i + 4 + length > size) {
            ++i;
            continue;
        }
        bytes.fill(0);
        std::copy_n(data + i + 4, length - 1, bytes.begin());
        decoder.packetProcess(static_cast<std::uint8_t>(length), data[i + 3], bytes.data());
        i += 4 + length;
    }
    return 0;
}
