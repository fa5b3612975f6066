#pragma once
// Finds a window's controls once, when the window is built. A name the
// layout lacks is logged loudly and remembered, so a test of the window
// fails instead of a control silently doing nothing; the window gets a
// hidden stand-in so that it still runs.
#include "ModalWnd.h"

#include <QString>
#include <QStringList>

#include <type_traits>

namespace dravo {

class PanelControls {
public:
    explicit PanelControls(CModalWnd& window) : mWindow(window) {}

    template <typename T>
    T* get(const QString& name)
    {
        if (T* control = mWindow.control<T>(name))
            return control;
        reportMissing(name);
        T* standIn = nullptr;
        if constexpr (std::is_constructible_v<T, QWidget*>) {
            standIn = new T(&mWindow);
            standIn->hide();
        }
        return standIn;
    }
    template <typename T>
    T* get(const char* format, int index)
    {
        return get<T>(QString::asprintf(format, index));
    }
    template <typename T>
    T* get(const char* format, int first, int second)
    {
        return get<T>(QString::asprintf(format, first, second));
    }

    // Names asked for that the layout does not have (or not of that type).
    const QStringList& missing() const { return mMissing; }

private:
    void reportMissing(const QString& name);

    CModalWnd& mWindow;
    QStringList mMissing;
};

} // namespace dravo
