#pragma once
// The yes/no question a panel asks before it overwrites many values at
// once: the message box titled "${tips}" with "${confirm}" and "${cancel}".
// Tests put their own answer in its place.
#include <QString>

#include <functional>

class QWidget;

namespace dravo {

using ConfirmQuestion = std::function<bool(const QString& textId)>;

// The message box over `parent`; true for "${confirm}".
ConfirmQuestion MessageBoxQuestion(QWidget* parent);

} // namespace dravo
