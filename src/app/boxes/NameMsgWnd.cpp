/*
 * Asks for a name in a modal window and writes it back through the caller's pointer only when the
 * user confirms. Enter in the edit and the confirm button both lead to accept(), which trims and
 * checks the text, then closes with 1. Every other notification goes to CModalWnd.
 */
#include "NameMsgWnd.h"

#include "MsgWnd.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace dravo {

CNameMsgWnd::CNameMsgWnd(QWidget* owner, QString* name, int capacity)
    : CModalWnd(owner, QStringLiteral("XML_MSG_NAME"), QStringLiteral("NameMsgWnd"), QStringLiteral("namemsgwnd")),
      mName(name), mCapacity(std::max(0, capacity))
{
    if (auto* edit = control<QLineEdit>(QStringLiteral("name_edt"))) {
        // The edit allows at least one unit even at capacity 0; accept() cuts the text to
        // mCapacity again.
        edit->setMaxLength(std::max(1, mCapacity));
        if (mName)
            edit->setText(*mName);
        edit->selectAll();
        edit->setFocus();
    }
}

void CNameMsgWnd::Notify(const Notification& n)
{
    if ((n.is(notify::kReturn) && n.name == QLatin1String("name_edt")) ||
        (n.is(notify::kClick) && n.name == QLatin1String("confirm_btn"))) {
        accept();
        return;
    }
    CModalWnd::Notify(n);
}

void CNameMsgWnd::keyPressEvent(QKeyEvent* event)
{
    auto* edit = control<QLineEdit>(QStringLiteral("name_edt"));
    const QString text = event->text();
    // Only printable text is redirected, and the same event is passed on, so the first key is not
    // lost. Keys such as Escape fall through to the base class.
    if (edit && !edit->hasFocus() && !text.isEmpty() && text.front().isPrint()) {
        edit->setFocus();
        QCoreApplication::sendEvent(edit, event);
        return;
    }
    CModalWnd::keyPressEvent(event);
}

void CNameMsgWnd::accept()
{
    auto* edit = control<QLineEdit>(QStringLiteral("name_edt"));
    if (edit && mName) {
        // Example: capacity 7 with an emoji at units 7 and 8. left(7) ends in its high surrogate,
        // which is then chopped, leaving 6 units.
        QString text = edit->text().left(mCapacity);
        // Never keep half of a character that needs two units.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        if (mCheck) {
            if (const QString why = mCheck(text); !why.isEmpty()) {
                ShowMsgBox(this, QStringLiteral("${tips}"), why, {QStringLiteral("${confirm}")}, 1);
                edit->setFocus();
                return;
            }
        }
        *mName = text;
    }
    Close(1);
}

} // namespace dravo
