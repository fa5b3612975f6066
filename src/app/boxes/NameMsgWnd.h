#pragma once
// Asks for a name (scene names). The edit "name_edt" starts with the
// caller's name; Enter in it or "confirm_btn" stores its text in the caller's
// name and returns 1; "cancel_btn" and "closebtn" return 0 and "third_btn" 2,
// leaving the name as it was.
#include "ModalWnd.h"

#include <functional>

namespace dravo {

class CNameMsgWnd : public CModalWnd {
    Q_OBJECT
public:
    // At most `capacity` UTF-16 units are taken back (a scene name holds 7).
    CNameMsgWnd(QWidget* owner, QString* name, int capacity);

    // Says why a name cannot be taken (a language id), or nothing when it
    // can. A refused name is told in a box and the dialog stays open.
    using NameCheck = std::function<QString(const QString&)>;
    void SetNameCheck(NameCheck check) { mCheck = std::move(check); }

protected:
    void Notify(const Notification& n) override;
    // Typing anywhere in the dialog types into the name.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void accept() override;

    QString* mName;
    int mCapacity;
    NameCheck mCheck;
};

} // namespace dravo
