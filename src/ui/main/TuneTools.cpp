/*
 * Gives the tuning page its undo and redo history, A/B slot switch, per-output measurements, REW
 * filter import and export, and curve exports, all working on the live record that the equalizer
 * manager holds. The constructor starts the history from the live record, and the event loop then
 * ends the steps: each time the loop is about to block or the idle timer fires, catchUp resets the
 * history if the connection state changed, and checkpoint records a step unless a mouse button is
 * down. Measurements are kept in mMeasurements, with a smoothed grid per output cached in mGrids,
 * and every change reaches the curve display through pushMeasurement. bindPage must run after each
 * page build so the curve and the A/B button are found, and both the menu items and the shortcuts
 * end in runMenuItem.
 */
#include "TuneTools.h"

#include "Connection.h"
#include "EditingRules.h"
#include "EqualizerManager.h"
#include "Languages.h"
#include "Log.h"
#include "MeasurementFile.h"
#include "MsgWnd.h"
#include "ResponseTable.h"
#include "RewFilterText.h"
#include "SkinUiLoader.h"
#include "UIEqualizer.h"
#include "ValueIntake.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSvgGenerator>

#include <cmath>

namespace dravo {
namespace {

// Loaded anew each time the menu opens, so its action object names must match those in menuRows
// and kSmoothingItems.
constexpr const char* kMenuLayout = "xml/tune_menu.xml";
// Object names looked up under the page root in bindPage; when a layout lacks one, it is logged
// and the tools that need it do nothing.
constexpr const char* kCurveName = "equalizer";
constexpr const char* kAbButtonName = "btn_ab";

// Ties each smoothing menu action to the smoothing it sets; both showMenu and runMenuItem walk
// this table, so a new smoothing needs a row here and an action in the layout.
struct SmoothingItem {
    const char* name;
    Smoothing smoothing;
};
constexpr SmoothingItem kSmoothingItems[] = {
    {"tune_item_smooth_none", Smoothing::None},
    {"tune_item_smooth_12", Smoothing::Twelfth},
    {"tune_item_smooth_6", Smoothing::Sixth},
    {"tune_item_smooth_3", Smoothing::Third},
};

// Interval of the timer that calls onIdle even when the event loop never blocks.
constexpr int kIdleCheckMs = 200;
// Scale in percent offered first by the PNG export dialog; saveCurvePng clamps any scale to
// 25..800, so 200 doubles the widget's pixel size.
constexpr int kDefaultPictureScale = 200;
constexpr int kMinPictureScale = 25;
constexpr int kMaxPictureScale = 800;

// Sends a missing layout object to both the program log and Qt's message handler.
void reportMissing(const char* what)
{
    LogWrite("ERROR: the tuning tools found no \"%s\"\n", what);
    qCritical("the tuning tools found no \"%s\"", what);
}

// Writes through QSaveFile, so the target is replaced only by commit; a failed open or a short
// write returns before commit and leaves any existing file as it was.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace

TuneTools::TuneTools(EqualizerManager& manager, TuneToolsHost host) : m(manager), mHost(std::move(host))
{
    // The history starts at the live record as it is now, so nothing before construction can be
    // undone.
    mSession.reset(m.live());
    // Shortcuts need a parent window; without one no keys are bound, but the menu still reaches
    // every item.
    if (mHost.window) {
        const struct {
            QKeySequence keys;
            const char* item;
        } keys[] = {
            {QKeySequence::Undo, "tune_item_undo"},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "tune_item_redo"},
            {QKeySequence(Qt::CTRL | Qt::Key_Y), "tune_item_redo"},
            {QKeySequence(Qt::CTRL | Qt::Key_B), "tune_item_ab"},
        };
        // A key does what its menu item does.
        for (const auto& key : keys) {
            // Owned by mShortcuts; both Ctrl+Shift+Z and Ctrl+Y run the redo item.
            auto shortcut = std::make_unique<QShortcut>(key.keys, mHost.window);
            connect(shortcut.get(), &QShortcut::activated, this,
                    [this, item = key.item] { runMenuItem(QLatin1String(item)); });
            mShortcuts.push_back(std::move(shortcut));
        }
    }
    // A step ends when the program has handled what the user did and waits
    // for more: whichever window or control the edit came from.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TuneTools::onIdle);
    // A loop that never waits (a busy page, a nested loop polling) still
    // ends its steps now and then.
    connect(&mIdleTimer, &QTimer::timeout, this, &TuneTools::onIdle);
    mIdleTimer.start(kIdleCheckMs);
    // The button held through a drag, whichever control has it.
    qApp->installEventFilter(this);
}

TuneTools::~TuneTools()
{
    // mMenu is a QPointer, so a menu that was already destroyed reads as null here and is not
    // deleted twice.
    if (mMenu)
        delete mMenu;
}

void TuneTools::bindPage(QWidget* root)
{
    // Must run after every page build: a null root leaves both pointers null and logs both names
    // as missing.
    mCurve = root ? root->findChild<UIEqualizer*>(QLatin1String(kCurveName)) : nullptr;
    mAbButton = root ? root->findChild<QPushButton*>(QLatin1String(kAbButtonName)) : nullptr;
    if (!mCurve)
        reportMissing(kCurveName);
    if (!mAbButton)
        reportMissing(kAbButtonName);
    // The new curve widget starts without measurements, so every output's curve is pushed again
    // before the A/B label is set.
    for (int c = 0; c < kOutputCount; ++c)
        pushMeasurement(c);
    showActive();
}

void TuneTools::unbindPage()
{
    // Only the widget pointers go; measurements and history are kept for the next bindPage.
    mCurve = nullptr;
    mAbButton = nullptr;
}

// --- Undo, A/B -----------------------------------------------------------------

bool TuneTools::catchUp()
{
    // mLastState starts at -1, so the first look normally counts as a change and schedules a
    // history reset.
    const int state = static_cast<int>(m.connection().State());
    if (state != mLastState) {
        // Connected, gone or another amplifier: the steps belong to a tune
        // that is not there any more.
        mLastState = state;
        // The change is only noted here; the reset waits until the host is settled, so a read that
        // is still arriving is not split across the old and the new history.
        mResetPending = true;
    }
    // While the host is busy nothing may be restored, so false is returned; a host without a
    // settled callback counts as always settled.
    if (mHost.settled && !mHost.settled())
        return false;
    // The pending reset is applied once: the history restarts from the live record, and the A/B
    // button shows the active slot.
    if (mResetPending) {
        mResetPending = false;
        mSession.reset(m.live());
        showActive();
    }
    return true;
}

void TuneTools::onIdle()
{
    // A step is recorded only after the session has caught up with the connection state.
    if (catchUp())
        checkpoint();
}

bool TuneTools::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Watches presses and releases for the whole application and keeps the buttons still held
    // after each; the event is always passed on, never consumed.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
        mButtonsDown = static_cast<QMouseEvent*>(event)->buttons();
    return QObject::eventFilter(watched, event);
}

void TuneTools::checkpoint()
{
    // Both the filtered button state and Qt's own state are checked, so a drag spanning many idle
    // moments becomes one step, taken at the first idle after release.
    if (mButtonsDown != Qt::NoButton || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    mSession.checkpoint(m.live());
}

void TuneTools::absorb(const SenceConfig& before)
{
    // The session gets the record from before the amplifier's change and the live record after it;
    // catchUp follows so that a connection change seen at the same time still resets the history.
    mSession.absorb(before, m.live());
    catchUp();
}

bool TuneTools::undo()
{
    // Returns false without touching the session while the host is busy; otherwise the session
    // applies the step through the manager.
    return catchUp() && mSession.undo(m);
}

bool TuneTools::redo()
{
    return catchUp() && mSession.redo(m);
}

void TuneTools::toggleCompare()
{
    if (!catchUp()) {
        // showActive runs on both paths, so the button's label and check always match the
        // session's slot, whether or not the switch happened.
        showActive();
        return;
    }
    mSession.toggle(m);
    showActive();
}

void TuneTools::showActive()
{
    if (!mAbButton)
        return;
    // The button reads "B" and is checked while slot B is active; otherwise it reads "A" and is
    // unchecked.
    const bool b = mSession.active() == TuneSlot::B;
    mAbButton->setText(b ? QStringLiteral("B") : QStringLiteral("A"));
    mAbButton->setChecked(b);
}

// --- Measurements ------------------------------------------------------------------

std::optional<std::string> TuneTools::importMeasurement(int c, const std::string& path)
{
    // An output outside 0..kOutputCount-1 is refused with a message instead of being used as an
    // index.
    if (c < 0 || c >= kOutputCount)
        return std::string("no output is selected");
    MeasurementRead read = readMeasurementFile(path);
    // A file that yields no response returns the reader's error text and leaves the output's
    // current measurement in place.
    if (!read.response)
        return read.error;
    OutputMeasurement measurement;
    measurement.response = std::move(*read.response);
    // Only the file name is kept as the source name; the directory is dropped.
    measurement.sourceName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    mMeasurements[std::size_t(c)] = std::move(measurement);
    // The cached grid belongs to the old response, so it is dropped before the curve is redrawn.
    mGrids[std::size_t(c)].reset();
    pushMeasurement(c);
    LogWrite("measurement %s for output %d\n", path.c_str(), c + 1);
    return std::nullopt;
}

void TuneTools::clearMeasurement(int c)
{
    if (c < 0 || c >= kOutputCount)
        return;
    mMeasurements[std::size_t(c)].reset();
    mGrids[std::size_t(c)].reset();
    pushMeasurement(c);
}

void TuneTools::setSmoothing(int c, Smoothing smoothing)
{
    // Ignored for an output without a measurement; a new smoothing invalidates the cached grid.
    if (c < 0 || c >= kOutputCount || !mMeasurements[std::size_t(c)])
        return;
    mMeasurements[std::size_t(c)]->smoothing = smoothing;
    mGrids[std::size_t(c)].reset();
    pushMeasurement(c);
}

void TuneTools::setOffset(int c, std::optional<double> offsetDb)
{
    if (c < 0 || c >= kOutputCount || !mMeasurements[std::size_t(c)])
        return;
    // The offset only shifts the drawn curve, so the cached grid stays valid.
    mMeasurements[std::size_t(c)]->offsetDb = offsetDb;
    pushMeasurement(c);
}

double TuneTools::offsetInUse(int c) const
{
    // Outputs without a measurement give 0; otherwise the user's offset wins, and only when there
    // is none is the grid built and the automatic offset derived from it.
    if (c < 0 || c >= kOutputCount || !mMeasurements[std::size_t(c)])
        return 0.0;
    const OutputMeasurement& measurement = *mMeasurements[std::size_t(c)];
    if (measurement.offsetDb)
        return *measurement.offsetDb;
    // mGrids is mutable so this const method can fill the cache on first use.
    std::optional<CurveGrid>& grid = mGrids[std::size_t(c)];
    if (!grid)
        grid = measurementOnGrid(measurement.response, measurement.smoothing);
    return automaticOffsetDb(*grid);
}

std::vector<double> TuneTools::measurementShown(int c) const
{
    if (c < 0 || c >= kOutputCount || !mMeasurements[std::size_t(c)])
        return {};
    const OutputMeasurement& measurement = *mMeasurements[std::size_t(c)];
    std::optional<CurveGrid>& grid = mGrids[std::size_t(c)];
    if (!grid)
        grid = measurementOnGrid(measurement.response, measurement.smoothing);
    // Each grid value is lowered by the offset in use; a point at 85 dB with an offset of 80 is
    // drawn at 5 dB.
    const double offset = offsetInUse(c);
    std::vector<double> shown(grid->begin(), grid->end());
    for (double& db : shown)
        db -= offset;
    return shown;
}

void TuneTools::pushMeasurement(int c)
{
    // An output without a measurement gets an empty vector.
    if (mCurve)
        mCurve->setMeasurement(c, measurementShown(c));
}

// --- Filter files ----------------------------------------------------------------------

std::optional<std::string> TuneTools::importFilters(const std::string& text, std::vector<std::string>* notes)
{
    // Filters always go into the selected output, clamped to a valid index.
    const int c = selectedOutput();
    SenceConfig& live = m.live();
    // Only peqMode 1 is accepted; any other mode returns the translated reason before the text is
    // parsed.
    if (live.peqMode != 1)
        return GetText(QStringLiteral("${tune_need_parametric}")).toStdString();
    const RewFilterParse parsed = parseRewFilterText(text);
    // Any refused line rejects the whole file, and the reason returns every refused line, one per
    // line, so nothing is half-imported.
    if (!parsed.refused.empty()) {
        std::string why;
        for (const std::string& line : parsed.refused)
            why += line + "\n";
        return why;
    }
    if (parsed.peaking.empty())
        return std::string("the file holds no peaking filter that is switched on");
    // The new row is worked out on the output's current bands and EQ size first; a failure returns
    // before anything is written to the live record.
    const BandImport imported = importRewFilters(*live.bandsOf(c), live.eqSizeOf(c), parsed.peaking);
    if (!imported.ok)
        return imported.error;
    // Band by band as if typed, so the followers, the display and the
    // amplifier all take it the way they take any band edit.
    for (const int b : imported.changedBands) {
        const EqBand& band = imported.row[std::size_t(b)];
        m.editing().SetBandValues(b, band.freq, band.eqFactor, band.eqGain);
    }
    // One equalizer update after all bands are set, rather than one per band.
    m.intake().UpdateEqualizer(-1);
    if (notes)
        *notes = imported.notes;
    LogWrite("%zu filters imported into output %d\n", imported.changedBands.size(), c + 1);
    return std::nullopt;
}

std::string TuneTools::exportFilters() const
{
    const SenceConfig& live = m.live();
    // Clamped the same way as selectedOutput, so the export comes from the output that an import
    // would fill.
    const int c = std::clamp(live.currOutChannel, 0, kOutputCount - 1);
    return exportRewFilters(*live.bandsOf(c), live.eqSizeOf(c));
}

// --- Exports ---------------------------------------------------------------------------

bool TuneTools::saveCurvePng(const QString& path, int scalePercent)
{
    if (!mCurve)
        return false;
    // Scale is clamped to 25..800 percent; at 150, a 400x200 widget gives a 600x300 image, and a
    // device pixel ratio of 1.5 lets render draw in widget coordinates.
    const double ratio = std::clamp(scalePercent, kMinPictureScale, kMaxPictureScale) / 100.0;
    QImage image((QSizeF(mCurve->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Areas the widget leaves unpainted stay transparent in the PNG.
    image.fill(Qt::transparent);
    mCurve->render(&image);
    QSaveFile file(path);
    // The encoding goes into a QSaveFile, so a failed open or save never reaches commit and the
    // target file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
        return false;
    return file.commit();
}

bool TuneTools::saveCurveSvg(const QString& path)
{
    if (!mCurve)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    // Size and view box are both the widget's size in pixels, so the drawing's coordinates match
    // the on-screen ones one to one.
    svg.setSize(mCurve->size());
    svg.setViewBox(QRect(QPoint(0, 0), mCurve->size()));
    svg.setTitle(QStringLiteral("Response curves"));
    {
        // The scope ends the painter, and with it the SVG output, before the file is committed.
        QPainter painter(&svg);
        mCurve->render(&painter);
    }
    return file.commit();
}

bool TuneTools::saveResponsesCsv(const QString& path)
{
    // Built from the live record, so the CSV does not need a bound curve widget.
    return writeWhole(path, QByteArray::fromStdString(responsesCsv(m.live())));
}

// --- Profile side files --------------------------------------------------------------

void TuneTools::profileSaved(const std::string& path)
{
    std::string error;
    // A failure is shown to the user and not returned to the caller.
    if (!saveMeasurementSideFile(path, mMeasurements, &error))
        tell(QStringLiteral("${tune_measure_title}"), QString::fromStdString(error));
}

void TuneTools::profileOpened(const std::string& path)
{
    std::string error;
    std::optional<OutputMeasurements> loaded = loadMeasurementSideFile(path, &error);
    // With nothing loaded, an empty error text shows nothing; in both cases the current
    // measurements stay.
    if (!loaded) {
        // Without a side file the car's measurements still hold.
        if (!error.empty())
            tell(QStringLiteral("${tune_measure_title}"), QString::fromStdString(error));
        return;
    }
    // The loaded set replaces every output at once, so every cached grid is dropped and every
    // curve redrawn.
    mMeasurements = std::move(*loaded);
    for (int c = 0; c < kOutputCount; ++c) {
        mGrids[std::size_t(c)].reset();
        pushMeasurement(c);
    }
}

// --- The menu ------------------------------------------------------------------------

void TuneTools::showMenu(QWidget* button)
{
    // The menu is rebuilt from its layout at every opening, so its enabled and checked states are
    // always set afresh.
    if (mMenu)
        delete mMenu;
    mMenu = LoadMenuLayout(QLatin1String(kMenuLayout), mHost.window);
    if (!mMenu) {
        reportMissing(kMenuLayout);
        return;
    }
    const auto item = [this](const char* name) { return mMenu->findChild<QAction*>(QLatin1String(name)); };
    // Every action named in menuRows and the smoothing table is checked against the layout, so a
    // missing item is logged when the menu opens.
    for (const MenuRow& row : menuRows())
        if (!item(row.name))
            reportMissing(row.name);
    for (const SmoothingItem& s : kSmoothingItems)
        if (!item(s.name))
            reportMissing(s.name);
    // A checkpoint before canUndo and canRedo are read, so edits just made count as a step.
    checkpoint();
    const int c = selectedOutput();
    const bool measured = mMeasurements[std::size_t(c)].has_value();
    // Undo and redo are greyed while the host is busy, matching what undo and redo themselves
    // refuse.
    const bool settled = !mHost.settled || mHost.settled();
    if (QAction* a = item("tune_item_undo"))
        a->setEnabled(settled && mSession.canUndo());
    if (QAction* a = item("tune_item_redo"))
        a->setEnabled(settled && mSession.canRedo());
    for (const char* name : {"tune_item_measure_clear", "tune_item_measure_offset"})
        if (QAction* a = item(name))
            a->setEnabled(measured);
    // Smoothing items act as one choice: only the selected output's current smoothing is checked,
    // and none is without a measurement.
    for (const SmoothingItem& s : kSmoothingItems)
        if (QAction* a = item(s.name)) {
            a->setEnabled(measured);
            a->setChecked(measured && mMeasurements[std::size_t(c)]->smoothing == s.smoothing);
        }
    // Connected on the new menu each time; the connection ends when the next opening deletes this
    // menu.
    connect(mMenu, &QMenu::triggered, this, [this](QAction* action) {
        const QString name = action->objectName();
        // After the menu has closed, so that a dialog does not open over it.
        QMetaObject::invokeMethod(
            this, [this, name] { runMenuItem(name); }, Qt::QueuedConnection);
    });
    // Opens under the button's lower-left corner, or at the cursor when there is no button.
    mMenu->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

std::span<const TuneTools::MenuRow> TuneTools::menuRows()
{
    // One table serves both the menu and the shortcuts: runMenuItem matches an action's object
    // name here and calls the row's function.
    static constexpr MenuRow kRows[] = {
        {"tune_item_undo", [](TuneTools& t) { t.undo(); }},
        {"tune_item_redo", [](TuneTools& t) { t.redo(); }},
        {"tune_item_ab", [](TuneTools& t) { t.toggleCompare(); }},
        {"tune_item_measure_import", [](TuneTools& t) { t.askImportMeasurement(); }},
        {"tune_item_measure_clear", [](TuneTools& t) { t.clearMeasurement(t.selectedOutput()); }},
        {"tune_item_measure_offset", [](TuneTools& t) { t.askOffset(); }},
        {"tune_item_filters_import", [](TuneTools& t) { t.askImportFilters(); }},
        {"tune_item_filters_export", [](TuneTools& t) { t.askExportFilters(); }},
        {"tune_item_export_png", [](TuneTools& t) { t.askExport(QStringLiteral("png")); }},
        {"tune_item_export_svg", [](TuneTools& t) { t.askExport(QStringLiteral("svg")); }},
        {"tune_item_export_csv", [](TuneTools& t) { t.askExport(QStringLiteral("csv")); }},
    };
    return kRows;
}

void TuneTools::runMenuItem(const QString& name)
{
    LogWrite("tune menu %s\n", name.toUtf8().constData());
    // Menu rows are searched first, then the smoothing items; an unknown name is only logged.
    for (const MenuRow& row : menuRows())
        if (name == QLatin1String(row.name))
            return row.run(*this);
    for (const SmoothingItem& s : kSmoothingItems)
        if (name == QLatin1String(s.name))
            return setSmoothing(selectedOutput(), s.smoothing);
}

void TuneTools::askImportMeasurement()
{
    const QString path =
        QFileDialog::getOpenFileName(mHost.window, GetText(QStringLiteral("${tune_item_measure_import}")), QString(),
                                     QStringLiteral("Measurements (*.txt *.csv *.frd);;All files (*)"));
    if (path.isEmpty())
        return;
    // Any error comes back as text and is shown in a box; success shows nothing beyond the redrawn
    // curve.
    if (const auto error = importMeasurement(selectedOutput(), path.toStdString()))
        tell(QStringLiteral("${tune_measure_title}"), QString::fromStdString(*error));
}

void TuneTools::askOffset()
{
    const int c = selectedOutput();
    if (!mMeasurements[std::size_t(c)]) {
        tell(QStringLiteral("${tune_measure_title}"), GetText(QStringLiteral("${tune_no_measurement}")));
        return;
    }
    // The dialog starts with the user's offset at two decimals, or empty when the offset is
    // automatic.
    const std::optional<double>& chosen = mMeasurements[std::size_t(c)]->offsetDb;
    bool ok = false;
    const QString text = QInputDialog::getText(mHost.window, GetText(QStringLiteral("${tune_item_measure_offset}")),
                                               GetText(QStringLiteral("${tune_offset_prompt}")), QLineEdit::Normal,
                                               chosen ? QString::number(*chosen, 'f', 2) : QString(), &ok);
    if (!ok)
        return;
    // An empty answer returns the output to the automatic offset; any other text must parse as a
    // number.
    if (text.trimmed().isEmpty()) {
        setOffset(c, std::nullopt);
        return;
    }
    bool number = false;
    const double offset = text.trimmed().toDouble(&number);
    // Text that is not a number, and infinities or NaN, are refused with the typed text in the
    // message and leave the offset unchanged.
    if (!number || !std::isfinite(offset)) {
        tell(QStringLiteral("${tune_measure_title}"), QStringLiteral("'%1' is not a number of dB").arg(text));
        return;
    }
    setOffset(c, offset);
}

void TuneTools::askImportFilters()
{
    const QString path =
        QFileDialog::getOpenFileName(mHost.window, GetText(QStringLiteral("${tune_item_filters_import}")), QString(),
                                     QStringLiteral("REW filter settings (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    // The whole file is read at once and handed to importFilters as bytes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("${tune_filters_title}"), file.errorString());
        return;
    }
    std::vector<std::string> notes;
    if (const auto error = importFilters(file.readAll().toStdString(), &notes)) {
        tell(QStringLiteral("${tune_filters_title}"), QString::fromStdString(*error));
        return;
    }
    // After a success, the notes about clamped values follow the confirmation, one per line.
    QString said = GetText(QStringLiteral("${tune_filters_imported}"));
    for (const std::string& note : notes)
        said += QLatin1Char('\n') + QString::fromStdString(note);
    tell(QStringLiteral("${tune_filters_title}"), said);
}

void TuneTools::askExportFilters()
{
    // The suggested name numbers outputs from one, so output index 2 gives "CH3 filters.txt".
    const QString path = QFileDialog::getSaveFileName(
        mHost.window, GetText(QStringLiteral("${tune_item_filters_export}")),
        QStringLiteral("CH%1 filters.txt").arg(selectedOutput() + 1), QStringLiteral("REW filter settings (*.txt)"));
    if (path.isEmpty())
        return;
    if (!writeWhole(path, QByteArray::fromStdString(exportFilters())))
        tell(QStringLiteral("${tune_filters_title}"), GetText(QStringLiteral("${tune_cannot_write}")));
}

void TuneTools::askExport(const QString& kind)
{
    // kind is "png", "svg" or "csv" from menuRows; anything that is neither png nor svg is treated
    // as csv.
    const QString filter = kind == QLatin1String("png")   ? QStringLiteral("PNG picture (*.png)")
                           : kind == QLatin1String("svg") ? QStringLiteral("SVG drawing (*.svg)")
                                                          : QStringLiteral("Comma-separated values (*.csv)");
    const QString name =
        kind == QLatin1String("csv") ? QStringLiteral("responses.csv") : QStringLiteral("curve.") + kind;
    const QString path =
        QFileDialog::getSaveFileName(mHost.window, GetText(QStringLiteral("${tune_export_title}")), name, filter);
    if (path.isEmpty())
        return;
    bool written = false;
    if (kind == QLatin1String("png")) {
        bool ok = false;
        // PNG asks for a scale next, from 25 to 800 percent in steps of 25, starting at 200;
        // cancelling here writes nothing.
        const int scale = QInputDialog::getInt(mHost.window, GetText(QStringLiteral("${tune_export_title}")),
                                               GetText(QStringLiteral("${tune_scale_prompt}")), kDefaultPictureScale,
                                               kMinPictureScale, kMaxPictureScale, 25, &ok);
        if (!ok)
            return;
        written = saveCurvePng(path, scale);
    } else if (kind == QLatin1String("svg")) {
        written = saveCurveSvg(path);
    } else {
        written = saveResponsesCsv(path);
    }
    if (!written)
        tell(QStringLiteral("${tune_export_title}"), GetText(QStringLiteral("${tune_cannot_write}")));
}

int TuneTools::selectedOutput() const
{
    // Clamped, so an out-of-range current channel still indexes mMeasurements within
    // 0..kOutputCount-1.
    return std::clamp(m.live().currOutChannel, 0, kOutputCount - 1);
}

void TuneTools::tell(const QString& titleId, const QString& text)
{
    // Shows a box with one confirm button; the title arrives as a ${...} text id, the way every
    // caller builds it.
    ShowMsgBox(mHost.window, titleId, text, {QStringLiteral("${confirm}")}, 1);
}

} // namespace dravo
