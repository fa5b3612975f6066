#pragma once
// Keeps the handshake the decoder posts; it arrives on the reading thread.
#include "CommandCodes.h"
#include "MessageIds.h"
#include "MessageSink.h"
#include "Records.h"

#include <mutex>
#include <optional>

namespace dravo::cli {

class HandshakeCatcher final : public MessageSink {
public:
    void post(Message message) override
    {
        if (message.id != WM_READ_MCU_VALUE || message.wParam != MCU_HANDSHAKE)
            return;
        if (auto* record = dynamic_cast<HandshakeRecord*>(message.record.get())) {
            std::lock_guard lock(mMutex);
            mHandshake = *record;
        }
    }
    std::optional<HandshakeRecord> handshake()
    {
        std::lock_guard lock(mMutex);
        return mHandshake;
    }
    // The handshake, forgotten here, so the next one is a new answer.
    std::optional<HandshakeRecord> take()
    {
        std::lock_guard lock(mMutex);
        auto h = mHandshake;
        mHandshake.reset();
        return h;
    }

private:
    std::mutex mMutex;
    std::optional<HandshakeRecord> mHandshake;
};

} // namespace dravo::cli
