#pragma once
// Where the device link delivers the replies meant for one dialog: posted
// onto the user-interface thread and dropped once the dialog is gone. The
// dialog is registered for its target while this object lives.
#include "MessageSink.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace dravo {

class DeviceLink;

class DialogSink final : public MessageSink {
public:
    DialogSink(QObject* dialog, DeviceLink& link, Target target, std::function<void(Message&)> receive);
    ~DialogSink() override;

    DialogSink(const DialogSink&) = delete;
    DialogSink& operator=(const DialogSink&) = delete;

    void post(Message message) override;

private:
    QPointer<QObject> mDialog;
    DeviceLink& mLink;
    Target mTarget;
    std::function<void(Message&)> mReceive;
};

} // namespace dravo
