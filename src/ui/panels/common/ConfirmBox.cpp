/*
 * Wraps the message box as the panels' yes/no question, holding the parent through a QPointer so a
 * destroyed parent reads as null.
 */
#include "ConfirmBox.h"

#include "MsgWnd.h"

#include <QPointer>
#include <QWidget>

namespace dravo {

ConfirmQuestion MessageBoxQuestion(QWidget* parent)
{
    return [owner = QPointer<QWidget>(parent)](const QString& textId) {
        // Only a return of 1 counts as yes; any other answer gives false.
        return ShowMsgBox(owner, QStringLiteral("${tips}"), textId,
                          {QStringLiteral("${confirm}"), QStringLiteral("${cancel}")}, 2) == 1;
    };
}

} // namespace dravo
