/*
 * Builds the scene list window: one row per scene name slot, a code page box for scene names, and
 * title and captions taken from the mode. Choices, encoding changes and device messages go to
 * mScenes, which calls back into ask, tell, askName, showRow, highlightRow and the loading
 * show/hide to drive the window. While the loading indicator is shown, every notification is
 * ignored.
 */
#include "SceneWnd.h"

#include "DisplayScale.h"
#include "LanguageSwitch.h"
#include "Log.h"
#include "MsgWnd.h"
#include "NameMsgWnd.h"
#include "ValueIntake.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

namespace dravo {
namespace {

// Scaled by the current display scale.
constexpr int kRowHeight = 32;      // at 100 %
constexpr int kNumberWidth = 56;    // as the header's number column
constexpr const char* kRowStyle = "QLabel { color: #dfe3e8; font-size: 13px; background: transparent; }";
constexpr const char* kCurrentRowStyle = "QLabel { color: #111317; font-size: 13px; background: transparent; }";

// The code pages as the encoding box names them, in kSceneNameEncodings order.
constexpr const char* kEncodingTitles[] = {"GBK", "Windows-1252", "UTF-8"};
// Keeps the titles in step with kSceneNameEncodings, since buildEncodingBox and changeEncoding
// index both by the same position.
static_assert(std::size(kEncodingTitles) == std::size(kSceneNameEncodings));

QString colourOf(std::uint32_t argb)
{
    // Drops the top byte and writes six lower-case hex digits, zero-padded: 0xFF00A0FF becomes
    // "#00a0ff".
    return QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// Why a typed name cannot be a scene name, as a language id; empty when it can.
QString refusalOf(SceneNameFit fit)
{
    switch (fit) {
    case SceneNameFit::Fits: return {};
    case SceneNameFit::NotInCodePage: return QStringLiteral("${scene_name_not_in_code_page}");
    case SceneNameFit::TooManyCharacters:
    // Both length limits share one message.
    case SceneNameFit::TooManyBytes: return QStringLiteral("${scene_name_too_long}");
    }
    return {};
}

} // namespace

// A missing control stops the program through qFatal, naming the control, so later code can use
// the pointer without checks.
template <typename T>
T* CSceneWnd::required(const char* name)
{
    T* w = control<T>(QLatin1String(name));
    if (!w)
        qFatal("layout XML_SENCE_PROFILE has no control \"%s\"", name);
    return w;
}

CSceneWnd::CSceneWnd(QWidget* owner, EqualizerManager& manager, MessageSink& replies, SceneMode mode)
    : CModalWnd(owner, QStringLiteral("XML_SENCE_PROFILE"), QStringLiteral("MsgWnd"), QStringLiteral("scenewnd")),
      m(manager), mScenes(manager, *this, replies)
{
    mList = required<QListWidget>("listview");
    // Checked only for presence; these are reached later by name.
    required<QWidget>("list_header");
    required<QLabel>("MessageTitle");
    required<QWidget>("confirm_btn");
    required<QWidget>("cancel_btn");
    required<QWidget>("closebtn");
    mEncoding = required<QComboBox>("name_encoding");
    // Rows and encoding box are built before mScenes.Open, which can call back showRow and the
    // others that need them.
    buildRows();
    buildEncodingBox();

    const SceneModeTexts& texts = sceneModeTexts(mode);
    SetControlText(QStringLiteral("MessageTitle"), QLatin1String(texts.title));
    SetControlText(QStringLiteral("confirm_btn"), QLatin1String(texts.confirmCaption));
    SetControlText(QStringLiteral("cancel_btn"), QLatin1String(texts.exitCaption));
    mScenes.Open(mode);
}

CSceneWnd::~CSceneWnd()
{
    // Hides the loading indicator before the window goes.
    mLoading.Hide();
}

void CSceneWnd::buildRows()
{
    const DisplayScale& scale = CurrentDisplayScale();
    mList->clear();
    for (int k = 0; k < kSceneNameSlots; ++k) {
        Row& row = mRows[static_cast<std::size_t>(k)];
        row.widget = new QWidget;
        row.widget->setObjectName(QStringLiteral("listitem_%1").arg(k));
        auto* layout = new QHBoxLayout(row.widget);
        layout->setContentsMargins(scale.scale(12), 0, scale.scale(12), 0);
        layout->setSpacing(0);
        // Numbers count from 1, while the row index counts from 0.
        row.number = new QLabel(QString::number(k + 1), row.widget);
        row.number->setFixedWidth(scale.scale(kNumberWidth));
        row.value = new QLabel(row.widget);
        row.value->setObjectName(QStringLiteral("value"));
        layout->addWidget(row.number);
        layout->addWidget(row.value, 1);
        row.widget->setStyleSheet(scale.scaleStyleSheet(QLatin1String(kRowStyle)));

        auto* item = new QListWidgetItem(mList);
        item->setSizeHint(QSize(0, scale.scale(kRowHeight)));
        // The list takes over the row widget, so mRows keeps pointers into widgets the list owns.
        mList->setItemWidget(item, row.widget);
    }
}

void CSceneWnd::buildEncodingBox()
{
    for (std::size_t i = 0; i < std::size(kSceneNameEncodings); ++i) {
        mEncoding->addItem(QLatin1String(kEncodingTitles[i]));
        // With no matching encoding the box stays on its first item, which the first addItem
        // selected.
        if (kSceneNameEncodings[i].encoding == m.intake().SceneNames().encoding())
            mEncoding->setCurrentIndex(static_cast<int>(i));
    }
}

void CSceneWnd::changeEncoding(int index)
{
    // An out-of-range index or the encoding already in use changes nothing.
    if (index < 0 || index >= static_cast<int>(std::size(kSceneNameEncodings)))
        return;
    const SceneNameEncoding encoding = kSceneNameEncodings[static_cast<std::size_t>(index)].encoding;
    if (encoding == m.intake().SceneNames().encoding())
        return;
    // A failed save is only logged; the change still goes through for this session.
    if (!StoreSceneNameEncoding(LanguageSettingsFile(), encoding))
        LogWrite("scene name encoding not stored");
    mScenes.ChangeEncoding(encoding);
}

void CSceneWnd::Notify(const Notification& n)
{
    // Input is ignored while the loading indicator is up.
    if (mLoading.IsShown())
        return;
    if (n.is(notify::kItemSelect) && n.name == QLatin1String("name_encoding")) {
        changeEncoding(n.value);
        return;
    }
    if (n.is(notify::kClick) && n.name == QLatin1String("confirm_btn")) {
        // The confirm button uses the list's current row, which is -1 when none is selected.
        mScenes.Choose(mList->currentRow(), false);
        return;
    }
    if (n.is(notify::kItemActivate) && n.name == QLatin1String("listview")) {
        mScenes.Choose(n.value, true);
        return;
    }
    CModalWnd::Notify(n);
}

void CSceneWnd::HandleMessage(const Message& message)
{
    mScenes.HandleMessage(message);
}

int CSceneWnd::ask(const std::string& text)
{
    // Returns the message box's result to mScenes.
    return ShowMsgBox(this, QStringLiteral("${tips}"), QString::fromStdString(text));
}

void CSceneWnd::tell(const std::string& text)
{
    ShowMsgBox(this, QStringLiteral("${tips}"), QString::fromStdString(text), {QStringLiteral("${confirm}")}, 1);
}

int CSceneWnd::askName(std::u16string& name)
{
    QString text = QString::fromStdU16String(name);
    // The dialog edits text in place and caps it at kSceneNameMaxChars.
    CNameMsgWnd dialog(this, &text, kSceneNameMaxChars);
    // The check returns a language id naming the refusal, or an empty string when the name fits
    // the device.
    dialog.SetNameCheck([this](const QString& typed) { return refusalOf(mScenes.fitsDevice(typed.toStdU16String())); });
    // Anything but 1 counts as cancelled: name stays untouched and 0 is returned.
    if (dialog.DoModal() != 1)
        return 0;
    name = text.toStdU16String();
    return 1;
}

void CSceneWnd::showRow(int row, const std::string& name)
{
    // Rows outside the slot range are ignored.
    if (row >= 0 && row < kSceneNameSlots)
        mRows[static_cast<std::size_t>(row)].value->setText(QString::fromStdString(name));
}

void CSceneWnd::highlightRow(int row)
{
    // Any out-of-range row becomes -1, which leaves no row highlighted.
    mHighlighted = row >= 0 && row < kSceneNameSlots ? row : -1;
    const DisplayScale& scale = CurrentDisplayScale();
    // Every row is restyled, so the previous highlight is removed.
    for (int k = 0; k < kSceneNameSlots; ++k) {
        QWidget* w = mRows[static_cast<std::size_t>(k)].widget;
        if (k == mHighlighted)
            w->setStyleSheet(scale.scaleStyleSheet(QStringLiteral("QWidget#%1 { background-color: %2; } %3")
                                                       .arg(w->objectName(), colourOf(kCurrentSceneColour),
                                                            QLatin1String(kCurrentRowStyle))));
        else
            w->setStyleSheet(scale.scaleStyleSheet(QLatin1String(kRowStyle)));
    }
}

void CSceneWnd::showLoading()
{
    mLoading.Show();
}

void CSceneWnd::hideLoading()
{
    mLoading.Hide();
}

} // namespace dravo
