#pragma once
// The engineering window: reads and writes one word of the processor's
// memory. The last address and data are kept in the settings file.
#include "DialogSink.h"
#include "ModalWnd.h"
#include "PanelControls.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class QLineEdit;
class QPushButton;

namespace dravo {

class EqualizerManager;

class CMemWrWnd : public CModalWnd {
    Q_OBJECT
public:
    CMemWrWnd(QWidget* owner, EqualizerManager& manager);
    ~CMemWrWnd() override;

    QLineEdit* addressEdit() const { return mAddress; }
    QLineEdit* dataEdit() const { return mData; }

protected:
    void Notify(const Notification& n) override;

private:
    void showValue(QLineEdit* edit, const char* key, std::uint32_t value);
    void receive(Message& message);

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    std::filesystem::path mSettings;
    QLineEdit* mAddress = nullptr;
    QLineEdit* mData = nullptr;
    std::unique_ptr<DialogSink> mSink;
};

} // namespace dravo
