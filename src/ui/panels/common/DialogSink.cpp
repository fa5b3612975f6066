#include "DialogSink.h"

#include "DeviceLink.h"

#include <QMetaObject>

#include <memory>

namespace dravo {

DialogSink::DialogSink(QObject* dialog, DeviceLink& link, Target target, std::function<void(Message&)> receive)
    : mDialog(dialog), mLink(link), mTarget(target), mReceive(std::move(receive))
{
    mLink.SetTarget(mTarget, this);
}

DialogSink::~DialogSink()
{
    mLink.SetTarget(mTarget, nullptr);
}

void DialogSink::post(Message message)
{
    QObject* dialog = mDialog.data();
    if (!dialog)
        return;
    auto shared = std::make_shared<Message>(std::move(message));
    // The dialog as context: a message still on its way when the dialog
    // closes is dropped with it.
    QMetaObject::invokeMethod(
        dialog, [this, shared] { mReceive(*shared); }, Qt::QueuedConnection);
}

} // namespace dravo
