// The command worker: queued requests go out one at a time, each after the
// answer to the previous one (or its time-out).
#include "DeviceLink.h"

#include "CommandCodes.h"
#include "Log.h"
#include "MessageIds.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace dravo {
namespace {

void logRecord(const CommandRecord& record)
{
    std::string line(64 + record.data.size() * 5, '\0');
    int n = std::snprintf(line.data(), line.size(), "get mcmd 0x%02x subcmd 0x%02x optype 0x%02x len 0x%02x cmd_data:",
                          record.cmd, record.subcmd, record.optype, record.len());
    for (const std::uint8_t byte : record.data)
        n += std::snprintf(line.data() + n, line.size() - static_cast<std::size_t>(n), " 0x%02x", byte);
    line.resize(static_cast<std::size_t>(n));
    LogWrite("%s\n", line.c_str());
}

} // namespace

void DeviceLink::EnableCmdCtrl()
{
    LogWrite("EnableCmdCtrl\n");
    mCmdEnabled = 1;
}

void DeviceLink::DisableCmdCtrl()
{
    LogWrite("DisableCmdCtrl\n");
    mCmdEnabled = 0;
}

void DeviceLink::appendCommand(const Request& request)
{
    if (request.len > kMaxRequestData) {
        LogWrite("queued request 0x%02x/0x%02x has %d data bytes, more than one report holds; dropped\n",
                 request.cmd, request.subcmd, request.len);
        return;
    }
    CommandRecord record;
    record.cmd = request.cmd;
    record.subcmd = request.subcmd;
    record.optype = request.optype;
    record.data.assign(request.data.begin(), request.data.begin() + request.len);
    mQueue.append(std::move(record));
}

void DeviceLink::submit(const Request& request, bool immediate, std::uint32_t readTimeoutMs)
{
    if (immediate) {
        if (SendCtrlCommand(request.cmd, request.subcmd, request.optype, request.data.data(), request.len))
            awaitReply(readTimeoutMs);
        else if (request.optype == OP_SET)
            noteUnsent();
        return;
    }
    // A closed request path drops the request; the model keeps the change.
    // Without a device that change is remembered as unsent, so connecting
    // later does not overwrite it unasked.
    if (mCmdEnabled)
        appendCommand(request);
    else if (!IsConnected() && request.optype == OP_SET)
        noteUnsent();
}

void DeviceLink::noteUnsent()
{
    if (mUnsentChanges.exchange(true))
        return;
    LogWrite("a setting was changed that the amplifier did not receive\n");
    post(Target::Main, Message{WM_UNSENT_CHANGES, 0, 0, nullptr});
}

bool DeviceLink::sendAndRead(const Request& request, std::uint32_t readTimeoutMs)
{
    // Nothing written, nothing to wait for: a full reply time-out on a
    // device that refused the request would only hold everything up.
    if (!SendCtrlCommand(request.cmd, request.subcmd, request.optype, request.data.data(), request.len))
        return false;
    return awaitReply(readTimeoutMs);
}

bool DeviceLink::sendOnly(const Request& request)
{
    return SendCtrlCommand(request.cmd, request.subcmd, request.optype, request.data.data(), request.len);
}

bool DeviceLink::awaitReply(std::uint32_t timeoutMs)
{
    const bool got = ReadHIDData(mReadBuffer.data(), timeoutMs);
    if (got) {
        mTimeoutsInRow = 0;
        return true;
    }
    // Only a connected device is held to answering: during the connect-time
    // read a query may go unanswered and the read goes on.
    const std::shared_ptr<HidConnection> connection = handle();
    if (!connection || !mCmdEnabled || mLostHandleNumber == mHandleNumber)
        return false;
    if (++mTimeoutsInRow >= kTimeoutsForLoss)
        reportLost(connection.get(), "replies stopped coming");
    return false;
}

void DeviceLink::McuCmdThread()
{
    LogWrite("McuCmdThread start\n");
    while (mWorkerRun) {
        std::optional<CommandRecord> record = mQueue.takeOrMarkIdle();
        if (!record) {
            // While idle, look now and then whether the device has gone
            // without a removal event, so a dead amplifier does not show as
            // connected until the next edit.
            mQueue.waitForWorkFor(mWorkerRun, kIdleCheckMs);
            if (const std::shared_ptr<HidConnection> connection = handle(); connection && connection->peerGone())
                reportLost(connection.get(), "the device closed its end");
            continue;
        }
        logRecord(*record);
        const bool sent =
            SendCtrlCommand(record->cmd, record->subcmd, record->optype, record->data.data(), record->len());
        if (!sent && record->optype == OP_SET)
            noteUnsent();
        record.reset();
        // The answer is decoded inside the read; whether it came is not
        // looked at, the next request goes out either way.
        if (sent)
            awaitReply(kDefaultReplyTimeoutMs);
    }
    for (const CommandRecord& dropped : mQueue.takeAll())
        logRecord(dropped);
    LogWrite("McuCmdThread end\n");
}

} // namespace dravo
