#pragma once
// The about box: the program's version, the firmware it carries, the
// connected amplifier's model and firmware, and a link to the home page.
#include "ModalWnd.h"
#include "PanelControls.h"

class QLabel;
class QPushButton;

namespace dravo {

class EqualizerManager;

class CAboutWnd : public CModalWnd {
    Q_OBJECT
public:
    CAboutWnd(QWidget* owner, EqualizerManager& manager);

    // What "web_btn" opens; tests replace it.
    static void SetUrlOpener(bool (*open)(const QString& url));

protected:
    void Notify(const Notification& n) override;

private:
    PanelControls mControls{*this};
    QPushButton* mWeb = nullptr;
};

} // namespace dravo
