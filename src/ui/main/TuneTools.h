#pragma once
// The window's tuning tools around the live record: undo and redo (one
// history of every edit, whichever window made it), A/B comparison, a
// measurement per output drawn with its predicted result, REW filter files
// in and out, and exports of the curves. The tools find what they need of
// the page once per page and fail loudly when a layout lacks it.
#include "MeasuredResponse.h"
#include "MeasurementSideFile.h"
#include "TuneSession.h"

#include "UIEqualizer.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace dravo {

class EqualizerManager;

// What the tools ask of the window: whether nothing is under way (no read,
// no loading box, no worker), and where to put their dialogs.
struct TuneToolsHost {
    std::function<bool()> settled;
    QWidget* window = nullptr;
};

class TuneTools : public QObject {
    Q_OBJECT
public:
    TuneTools(EqualizerManager& manager, TuneToolsHost host);
    ~TuneTools() override;

    // A page was built (again): the curve display and the A/B button.
    void bindPage(QWidget* root);
    void unbindPage();

    // --- Undo, A/B ------------------------------------------------------------
    // Turns the user's changes since the last checkpoint into one step, unless
    // something is under way or a mouse button is down (a drag is one step).
    void checkpoint();
    // Empties the history when the connection changed since the last look;
    // false while an operation is under way (nothing may be restored then).
    bool catchUp();
    // A change the amplifier made on its own (a reply), from `before` to now.
    void absorb(const SenceConfig& before);
    // Nothing is restored while an operation is under way.
    bool undo();
    bool redo();
    void toggleCompare();
    TuneSession& session() { return mSession; }

    // --- Measurements -----------------------------------------------------------
    // Reads a measurement file for output c; the error text when it is refused.
    std::optional<std::string> importMeasurement(int c, const std::string& path);
    void clearMeasurement(int c);
    void setSmoothing(int c, Smoothing smoothing);
    // nullopt: automatic.
    void setOffset(int c, std::optional<double> offsetDb);
    const OutputMeasurements& measurements() const { return mMeasurements; }
    // The measurement of output c as drawn (offset applied); empty without one.
    std::vector<double> measurementShown(int c) const;
    // The offset in use for output c (the automatic one or the user's).
    double offsetInUse(int c) const;

    // --- Filter files --------------------------------------------------------------
    // Imports REW filter settings into the selected output; nullopt when done,
    // else why nothing changed. `notes` gets the values that were clamped.
    std::optional<std::string> importFilters(const std::string& text, std::vector<std::string>* notes);
    std::string exportFilters() const;

    // --- Exports --------------------------------------------------------------------
    bool saveCurvePng(const QString& path, int scalePercent);
    bool saveCurveSvg(const QString& path);
    bool saveResponsesCsv(const QString& path);

    // --- Profile side files ---------------------------------------------------------
    // A profile was chosen to be saved to / loaded from `path`.
    void profileSaved(const std::string& path);
    void profileOpened(const std::string& path);

    // The menu of the "Tune" button.
    void showMenu(QWidget* button);
    QMenu* currentMenu() const { return mMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What each item of the menu does (a key runs its item too).
    struct MenuRow {
        const char* name;
        void (*run)(TuneTools&);
    };
    static std::span<const MenuRow> menuRows();

    void onIdle();
    void pushMeasurement(int c);
    void showActive();
    void runMenuItem(const QString& name);
    void askImportMeasurement();
    void askOffset();
    void askImportFilters();
    void askExportFilters();
    void askExport(const QString& kind);
    int selectedOutput() const;
    void tell(const QString& titleId, const QString& text);

    EqualizerManager& m;
    TuneToolsHost mHost;
    TuneSession mSession;
    OutputMeasurements mMeasurements;
    // Each output's measurement smoothed on the curves' grid, kept while its
    // smoothing stays.
    mutable std::array<std::optional<CurveGrid>, 12> mGrids;
    QPointer<UIEqualizer> mCurve;
    QPointer<QPushButton> mAbButton;
    QPointer<QMenu> mMenu;
    std::vector<std::unique_ptr<QShortcut>> mShortcuts;
    QTimer mIdleTimer;
    Qt::MouseButtons mButtonsDown = Qt::NoButton;
    int mLastState = -1;
    bool mResetPending = false;
};

} // namespace dravo
