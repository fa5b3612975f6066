/*
 * Reads and writes one word of processor memory through the device link, and remembers the last
 * address and data in the settings file. The constructor fills both edits from the stored values
 * and creates a DialogSink that passes Memory-target messages to receive while the window lives. A
 * read only sends a request; the word comes back later as WM_MEMWR_VALUE, and receive then shows
 * and stores both fields. A write sends the pair at once and waits for no answer.
 */
#include "MemWrWnd.h"

#include "AppPaths.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "IniFile.h"
#include "Log.h"
#include "MessageIds.h"
#include "PanelNumbers.h"
#include "Records.h"

#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace dravo {
namespace {

constexpr const char* kAddressKey = "mem_addr";
constexpr const char* kDataKey = "mem_data";

// Parses as decimal, the form showValue stores. Prefixing "0" makes an empty value read as 0
// instead of making stoul throw. A missing key also gives 0.
std::uint32_t stored(const IniFile& ini, const char* key)
{
    const auto text = ini.get(kConfigSection, key);
    return text ? static_cast<std::uint32_t>(std::stoul("0" + *text, nullptr, 10)) : 0;
}

} // namespace

CMemWrWnd::CMemWrWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_MEM_WR"), QStringLiteral("MemWrWnd"), QStringLiteral("memwrwnd")),
      mManager(manager),
      mSettings(paths::settingsFile())
{
    // The buttons are looked up but not kept, because Notify recognises their clicks by name.
    mControls.get<QPushButton>(QStringLiteral("read_btn"));
    mControls.get<QPushButton>(QStringLiteral("write_btn"));
    mAddress = mControls.get<QLineEdit>(QStringLiteral("addr_edit"));
    mData = mControls.get<QLineEdit>(QStringLiteral("data_edit"));
    const IniFile ini = IniFile::load(mSettings);
    mAddress->setText(QString::asprintf("0x%08x", stored(ini, kAddressKey)));
    mData->setText(QString::asprintf("0x%08x", stored(ini, kDataKey)));
    mSink = std::make_unique<DialogSink>(this, manager.link(), Target::Memory, [this](Message& m) { receive(m); });
}

CMemWrWnd::~CMemWrWnd() = default;

// A value shown is also remembered, in decimal.
void CMemWrWnd::showValue(QLineEdit* edit, const char* key, std::uint32_t value)
{
    edit->setText(QString::asprintf("0x%08x", value));
    // Each call loads and saves the file on its own, so showing both fields saves twice. A failed
    // save is only logged, and the edit keeps the new value.
    IniFile ini = IniFile::load(mSettings);
    ini.set(kConfigSection, key, std::to_string(value));
    if (!ini.save(mSettings))
        LogWrite("cannot save %s\n", mSettings.string().c_str());
}

void CMemWrWnd::receive(Message& message)
{
    if (message.id != WM_MEMWR_VALUE)
        return;
    // A message with this id but a different record type is dropped silently.
    const auto* r = dynamic_cast<const MemoryRecord*>(message.record.get());
    if (!r)
        return;
    LogWrite("mem data = addr(0x%08x), data(0x%08x)\n", r->address, r->data);
    showValue(mAddress, kAddressKey, r->address);
    showValue(mData, kDataKey, r->data);
}

void CMemWrWnd::Notify(const Notification& n)
{
    if (n.is(notify::kClick) && n.name == QLatin1String("read_btn")) {
        // Whatever was typed is shown back in the 0x%08x form of the parsed number and stored, so
        // the field always holds the value that is sent.
        const std::uint32_t address = ParseCNumber(mAddress->text().toStdString());
        showValue(mAddress, kAddressKey, address);
        LogWrite("read_btn read dsp mem, addr(0x%08x)\n", address);
        // The answer comes back as WM_MEMWR_VALUE.
        mManager.deviceCalls().run([address](DeviceLink& link) { link.Get_MemData(address); });
        return;
    }
    if (n.is(notify::kClick) && n.name == QLatin1String("write_btn")) {
        const std::uint32_t address = ParseCNumber(mAddress->text().toStdString());
        const std::uint32_t value = ParseCNumber(mData->text().toStdString());
        showValue(mAddress, kAddressKey, address);
        showValue(mData, kDataKey, value);
        LogWrite("write_btn write dsp mem, addr(0x%08x), data(0x%08x)\n", address, value);
        mManager.link().Set_MemData(address, value, false);
        return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
