/*
 * A frameless tool dialog built from a skin layout: the constructor loads the layout as its only
 * child, takes the default role away from every push button and routes the layout's notifications
 * through a NotifyAdapter into Notify. Notify turns clicks on the standard button names into Close
 * with a result, and the min, max and restore names into window state changes. DoModal and
 * ShowModeless centre the window over its owner's window, kept inside the available screen area,
 * before showing it. CloseModalWindowsNamed closes every visible one whose object name matches.
 */
#include "ModalWnd.h"

#include "NotifyAdapter.h"
#include "Retranslate.h"
#include "SkinUiLoader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace dravo {
namespace {

struct StandardButton {
    const char* name;
    int result;
};

// Closing and cancelling both give 0, confirming gives 1 and the third button gives 2; the first
// name that matches wins.
constexpr StandardButton kResultButtons[] = {
    {"closebtn", 0},
    {"confirm_btn", 1},
    {"cancel_btn", 0},
    {"third_btn", 2},
};

} // namespace

CModalWnd::CModalWnd(QWidget* owner, const QString& layoutId, const QString& className, const QString& windowName)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint), mClassName(className)
{
    // The window name becomes both the object name, which CloseModalWindowsNamed matches, and the
    // title.
    setObjectName(windowName);
    setWindowTitle(windowName);
    setProperty("windowClass", className);
    ApplySkinTheme(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mRoot = LoadLayout(layoutId, this);
    // If the layout does not load, the window stays empty and no notification adapter is created.
    if (!mRoot)
        return;
    layout->addWidget(mRoot);
    resize(mRoot->size());
    // Enter belongs to the window's own "return" handling, never to whichever
    // push button Qt would otherwise make the default.
    const auto buttons = mRoot->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    mNotify = new NotifyAdapter(mRoot, [this](const Notification& n) { Notify(n); });
}

// Closing a window that is still shown moves the focus out of its boxes;
// the notifications that makes must not reach a window half destroyed.
CModalWnd::~CModalWnd()
{
    delete mNotify;
}

int CModalWnd::DoModal()
{
    CenterOverOwner();
    // exec blocks until Close calls done and returns its result.
    return exec();
}

void CModalWnd::ShowModeless()
{
    // WindowModal blocks only the owner's window, and show returns at once.
    setWindowModality(Qt::WindowModal);
    CenterOverOwner();
    show();
}

void CModalWnd::Close(int result)
{
    done(result);
}

void CModalWnd::SetControlText(const QString& name, const QString& text)
{
    // An empty text is skipped, so it never replaces the layout's own text.
    if (text.isEmpty())
        return;
    if (QWidget* w = control(name))
        SetUiText(w, text);
}

void CModalWnd::CenterOverOwner()
{
    // With an owner, the window is centred on the owner's top-level frame; without one, on the
    // primary screen's available area.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect around = owner ? owner->frameGeometry() : area;
    QRect r(QPoint(0, 0), frameGeometry().size());
    r.moveCenter(around.center());
    if (area.isValid()) {
        // The window is clamped into the area. For example, with an area 1920 wide starting at 0
        // and a window 600 wide whose centring puts its left edge at 1500, the left edge becomes
        // min(1500, 1919 - 600 + 1) = 1320.
        r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
        r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    }
    move(r.topLeft());
}

void CModalWnd::Notify(const Notification& n)
{
    // Only clicks are handled; every other notification is ignored.
    if (!n.is(notify::kClick))
        return;
    for (const StandardButton& b : kResultButtons) {
        if (n.name == QLatin1String(b.name)) {
            Close(b.result);
            return;
        }
    }
    if (n.name == QLatin1String("minbtn"))
        showMinimized();
    else if (n.name == QLatin1String("maxbtn"))
        showMaximized();
    else if (n.name == QLatin1String("restorebtn"))
        showNormal();
}

void CModalWnd::mousePressEvent(QMouseEvent* event)
{
    // The layout draws the title bar; a press on any bare part of the window
    // moves it, as a title bar would.
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

int CloseModalWindowsNamed(const QString& windowName, int result)
{
    int closed = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        auto* wnd = qobject_cast<CModalWnd*>(w);
        // Names are compared without regard to case, and hidden windows are left alone; the return
        // value is how many windows were closed.
        if (wnd && wnd->isVisible() && wnd->objectName().compare(windowName, Qt::CaseInsensitive) == 0) {
            wnd->Close(result);
            ++closed;
        }
    }
    return closed;
}

} // namespace dravo
