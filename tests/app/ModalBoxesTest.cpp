// The four boxes driven the way a user drives them: the box runs modally and
// the test acts on it from inside its own event loop.
#include "LoadingWnd.h"
#include "MsgCheckBoxWnd.h"
#include "MsgWnd.h"
#include "NameMsgWnd.h"

#include <QPushButton>
#include "QtTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace dravo {
namespace {

// Each test gets a visible 800x600 owner window, the carried skin and the English language table,
// and every box is opened with this owner as parent so centring and modality can be checked
// against it.
class Boxes : public test::WithApp, public ::testing::Test {
protected:
    // Skin and language must be in place before any box is built, because the tests compare label
    // texts resolved from ${...} keys against English strings such as Notice.
    void SetUp() override
    {
        test::useCarriedSkin();
        RegisterLanguage(QStringLiteral("lan/lan_en.xml"), QStringLiteral("en"));
        owner.resize(800, 600);
        owner.show();
    }
    // Releases the language table registered in SetUp so the next test registers it afresh.
    void TearDown() override { ReleaseLanguages(); }

    // Runs `act` on the box once it is shown modally.
    static void whenShown(std::function<void(CModalWnd*)> act)
    {
        // A zero-delay timer fires only once control returns to an event loop, which here is the
        // nested loop of the modal call that follows, so the lambda runs with the box already up;
        // whenShown must therefore be called before ShowMsgBox or DoModal, not after.
        QTimer::singleShot(0, [act] {
            // The box is found as the active modal widget rather than passed in; the assertion
            // below returns from this lambda only, not from the test body.
            auto* box = qobject_cast<CModalWnd*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            act(box);
        });
    }

    // Looks the button up by object name; a missing name fails with that name in the message
    // instead of dereferencing null.
    static void click(CModalWnd* box, const char* name)
    {
        auto* b = box->control<QAbstractButton>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // Parent of every box; shown in SetUp so each box has a visible window to centre over and be
    // modal to.
    QWidget owner;
};

TEST_F(Boxes, MessageBoxButtonsFollowTheCount)
{
    // Each case gives the count passed to ShowMsgBox, the button clicked, the expected return
    // value and whether cancel_btn and third_btn are visible: count 3 with third_btn returns 2,
    // count 1 with closebtn returns 0 and with confirm_btn returns 1.
    const struct {
        int count;
        const char* press;
        int result;
        bool cancelShown, thirdShown;
    } cases[] = {
        {1, "closebtn", 0, false, false},
        {1, "confirm_btn", 1, false, false},
        {2, "cancel_btn", 0, true, false},
        {3, "third_btn", 2, true, true},
        {0, "cancel_btn", 0, true, false}, // the layout's own buttons
    };
    // Results go into locals captured by reference and are compared only after the modal call
    // returns.
    for (const auto& c : cases) {
        QString title, text, cancelText;
        bool cancelShown = false, thirdShown = false;
        // Texts and visibility are read first and the click comes last, because the click ends the
        // modal loop and ShowMsgBox returns.
        whenShown([&](CModalWnd* box) {
            title = box->control<QLabel>(QStringLiteral("MessageTitle"))->text();
            text = box->control<QLabel>(QStringLiteral("MessageText"))->text();
            cancelShown = !box->control(QStringLiteral("cancel_btn"))->isHidden();
            thirdShown = !box->control(QStringLiteral("third_btn"))->isHidden();
            cancelText = box->control<QAbstractButton>(QStringLiteral("cancel_btn"))->text();
            click(box, c.press);
        });
        // Three labels are passed in every case; the count decides how many apply, and cancel_btn
        // is expected to read Close from count 2 upward and Cancel otherwise, including count 0.
        const int result = ShowMsgBox(&owner, QStringLiteral("${tips}"), QStringLiteral("${device_reboot}"),
                                      {QStringLiteral("${confirm}"), QStringLiteral("${exit}"), QStringLiteral("${no}")},
                                      c.count);
        EXPECT_EQ(result, c.result) << c.count << " " << c.press;
        EXPECT_EQ(cancelShown, c.cancelShown) << c.count;
        EXPECT_EQ(thirdShown, c.thirdShown) << c.count;
        EXPECT_EQ(title, QStringLiteral("Notice"));
        EXPECT_TRUE(text.startsWith(QStringLiteral("The amplifier is restarting.\n")));
        EXPECT_EQ(cancelText, c.count >= 2 ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    }
}

TEST_F(Boxes, MessageBoxIsANamedToolWindowCentredOverItsOwner)
{
    QPoint boxCentre;
    bool tool = false;
    QString name;
    // Geometry, flags and title are sampled while the box is up, then CloseModalWindowsNamed must
    // find exactly one open box under that name and close it with 0, which is what ShowMsgBox then
    // returns.
    whenShown([&](CModalWnd* box) {
        boxCentre = box->frameGeometry().center();
        tool = box->windowFlags().testFlag(Qt::Tool);
        name = box->windowTitle();
        EXPECT_EQ(CloseModalWindowsNamed(QStringLiteral("MsgWnd"), 0), 1);
    });
    EXPECT_EQ(ShowMsgBox(&owner, QStringLiteral("${tips}"), QString(), {QStringLiteral("${confirm}")}, 1), 0);
    EXPECT_TRUE(tool);
    EXPECT_EQ(name, QStringLiteral("msgwnd"));
    // Centred within 2 pixels of Manhattan distance rather than exactly, allowing for integer
    // rounding of the two centres.
    EXPECT_LE((boxCentre - owner.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(Boxes, CheckBoxConfirmNeedsAChoice)
{
    const struct {
        const char* choose;
        int result;
    } cases[] = {{"check_box_0", 1}, {"check_box_1", 2}, {nullptr, 0}};
    for (const auto& c : cases) {
        bool stayedOpen = false;
        QString option1;
        whenShown([&](CModalWnd* box) {
            option1 = box->control<QAbstractButton>(QStringLiteral("check_box_1"))->text();
            // Confirm is pressed once with nothing chosen; the box must still be visible
            // afterwards, recorded before the real choice is made.
            click(box, "confirm_btn");
            stayedOpen = box->isVisible();
            if (c.choose) {
                click(box, c.choose);
                click(box, "confirm_btn");
            } else {
                click(box, "cancel_btn");
            }
        });
        // Built and run after whenShown, so the timer finds this box through activeModalWidget.
        CMsgCheckBoxWnd box(&owner, QStringLiteral("${tips}"), QStringLiteral("${link_tips}"),
                            QStringLiteral("${copy_left_to_right}"), QStringLiteral("${copy_right_to_left}"));
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(option1, QStringLiteral("Copy right to left"));
    }
}

TEST_F(Boxes, NameBoxEnterReturnsTheTypedName)
{
    QString name = QStringLiteral("Old");
    // The edit starts with the current name, and Return in the edit is expected to act as confirm
    // and make DoModal return 1.
    whenShown([](CModalWnd* box) {
        auto* edit = box->control<QLineEdit>(QStringLiteral("name_edt"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("Old"));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Bass boost"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // The name is edited in place through the pointer and 7 is its length limit: typing Bass
    // boost, 10 characters, keeps the first 7, Bass bo.
    CNameMsgWnd box(&owner, &name, 7);
    EXPECT_EQ(box.DoModal(), 1);
    EXPECT_EQ(name, QStringLiteral("Bass bo")); // what fits a scene name
}

TEST_F(Boxes, NameBoxCancelKeepsTheName)
{
    // Both ways out without confirming must leave the name untouched even though the edit text was
    // changed to Other.
    for (const char* press : {"cancel_btn", "closebtn"}) {
        QString name = QStringLiteral("Club");
        whenShown([press](CModalWnd* box) {
            box->control<QLineEdit>(QStringLiteral("name_edt"))->setText(QStringLiteral("Other"));
            click(box, press);
        });
        CNameMsgWnd box(&owner, &name, 7);
        EXPECT_EQ(box.DoModal(), 0) << press;
        EXPECT_EQ(name, QStringLiteral("Club")) << press;
    }
}

TEST_F(Boxes, NameBoxTypingElsewhereGoesToTheName)
{
    QString name;
    whenShown([](CModalWnd* box) {
        auto* edit = box->control<QLineEdit>(QStringLiteral("name_edt"));
        edit->clear();
        auto* cancel = box->control<QPushButton>(QStringLiteral("cancel_btn"));
        // Keys typed while cancel_btn has focus are expected to reach name_edt; clearing the edit
        // first makes its text exactly what was typed.
        cancel->setFocus();
        QTest::keyClicks(cancel, QStringLiteral("Hall"));
        EXPECT_EQ(edit->text(), QStringLiteral("Hall"));
        click(box, "confirm_btn");
    });
    CNameMsgWnd box(&owner, &name, 7);
    EXPECT_EQ(box.DoModal(), 1);
    EXPECT_EQ(name, QStringLiteral("Hall"));
}

TEST_F(Boxes, NameBoxNeverKeepsHalfACharacter)
{
    QString name;
    whenShown([](CModalWnd* box) {
        // Six letters and a character outside the basic plane (two units).
        box->control<QLineEdit>(QStringLiteral("name_edt"))->setText(QStringLiteral("Stage \U0001F3B5"));
        click(box, "confirm_btn");
    });
    // With the limit of 7 UTF-16 units, the 6 units of Stage plus space and the 2-unit character
    // make 8; cutting at 7 would split the pair, so the whole character is dropped.
    CNameMsgWnd box(&owner, &name, 7);
    EXPECT_EQ(box.DoModal(), 1);
    EXPECT_EQ(name, QStringLiteral("Stage "));
}

TEST_F(Boxes, SecondLoadingReplacesTheFirst)
{
    LoadingIndicator loading(&owner);
    loading.Show();
    // QPointer lets the test see the first window's deletion later instead of holding a dangling
    // pointer.
    QPointer<CLoadingWnd> first = loading.window();
    ASSERT_TRUE(first && first->isVisible());
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);

    // Showing again with a new text replaces the window: the first is hidden with result 1 and a
    // different window carries the new message.
    loading.Show(QStringLiteral("${loading_fw}"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->result(), 1);
    CLoadingWnd* second = loading.window();
    ASSERT_NE(second, first.data());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->control<QLabel>(QStringLiteral("MessageText"))->text(), QStringLiteral("Preparing the firmware…"));

    loading.Hide();
    EXPECT_FALSE(loading.IsShown());
    // Deferred deletes are flushed by hand because no event loop runs in this test; only then is
    // the first window expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST_F(Boxes, UserCannotDismissTheLoadingIndicator)
{
    LoadingIndicator loading(&owner);
    loading.Show();
    CLoadingWnd* wnd = loading.window();
    // Escape and a direct close are both tried; the indicator must still report shown, so only
    // Hide ends it.
    QTest::keyClick(wnd, Qt::Key_Escape);
    wnd->close();
    EXPECT_TRUE(loading.IsShown());
    loading.Hide();
    EXPECT_FALSE(loading.IsShown());
}

} // namespace
} // namespace dravo
