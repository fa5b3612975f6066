/*
 * Core of the response-graph control. The owner hands it bands, crossover frequencies and curves;
 * it keeps its own copies and lays out the handle rectangles and selection label that painting and
 * the mouse code hit-test against. Setters do not redraw directly. They mark what is stale (each
 * curve slot's traced flag, mOverlayTraced, and the underlay image through invalidateUnderlay) and
 * call update, so the work is redone on the next paint. layoutAll recomputes the axes and every
 * handle; layoutMoving redoes only the dragged band, the selection and the crossover.
 * Notifications read the selected band from the "userdata" property, which selectBand keeps in
 * step with mCurrentControlIndex.
 */
#include "UIEqualizer.h"

#include "CurveGeometry.h"
#include "DisplayScale.h"
#include "Log.h"
#include "Skin.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>

#include <algorithm>
#include <tuple>

namespace dravo {

UIEqualizer::UIEqualizer(QWidget* parent) : QWidget(parent)
{
    // Hovering a band selects it, so moves matter without a button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // With this attribute Qt does not clear the widget before painting, so each paint must cover
    // the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Owners act on a notification only when its user data names a band
    // (0 or more); the crossover handles can be dragged before any band was
    // ever selected, and their notifications must not be dropped for that.
    setProperty("userdata", QStringLiteral("0"));
}

UIEqualizer::~UIEqualizer() = default;

// --- What the owner hands over ---------------------------------------------

void UIEqualizer::setBands(const std::vector<DisplayBand>& bands)
{
    // Extra bands are dropped; for example, 40 bands given keep the first 31.
    const std::size_t count = std::min<std::size_t>(bands.size(), kMaxBands);
    mBands.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        mBands[i].band = bands[i];
    // std::all_of is true on an empty range, so an empty band list also counts as all bypassed.
    setAllBypassed(std::all_of(mBands.begin(), mBands.end(), [](const BandHandle& h) { return h.band.gain == 0.0f; }));
    // Example: band 5 selected and only 3 bands given leaves no selection.
    if (!validSelection())
        mCurrentControlIndex = -1;
    // resize above keeps the old x, y and rect of surviving handles, so the full layout is needed
    // to place them from the new values.
    layoutAll();
    update();
}

void UIEqualizer::setCrossover(int hpFreq, int lpFreq)
{
    // A frequency that onAxis rejects becomes -1, which the mouse code treats as no handle.
    mHpFreq = onAxis(hpFreq) ? hpFreq : -1;
    mLpFreq = onAxis(lpFreq) ? lpFreq : -1;
    layoutCrossover();
    update();
}

void UIEqualizer::setCurves(const std::array<CurveView, 12>& curves, const std::array<int, 12>& shown,
                            int selectedOutput)
{
    // Most calls change one or two outputs (the dragged one and those that
    // follow it); the others keep their traces and the underlay.
    bool underlayChanged = selectedOutput != mCurrentChannel;
    for (std::size_t c = 0; c < mCurves.size(); ++c) {
        CurveSlot& slot = mCurves[c];
        const CurveView& view = curves[c];
        // A slot missing any of the three arrays, or with no points, gets a point count of 0,
        // which empties it.
        const bool usable = view.frequency && view.magnitude && view.phase && view.points > 0;
        const int points = usable ? std::min(view.points, kCurvePoints) : 0;
        // Only the first `points` values are compared. Two empty slots compare equal, so an
        // already empty slot is left untouched.
        const bool same = points == slot.points &&
                          std::equal(slot.frequency.begin(), slot.frequency.begin() + points, view.frequency) &&
                          std::equal(slot.magnitude.begin(), slot.magnitude.begin() + points, view.magnitude) &&
                          std::equal(slot.phase.begin(), slot.phase.begin() + points, view.phase);
        const bool nowShown = shown[c] != 0;
        // The underlay draws only the other outputs' curves, so only their shown flags matter
        // here. The selected output is drawn over the underlay on every paint.
        if (nowShown != mShown[c] && int(c) != selectedOutput)
            underlayChanged = true;
        mShown[c] = nowShown;
        if (same)
            continue;
        // Forces this slot's lines to be rebuilt from the new arrays on the next paint.
        slot.traced = false;
        slot.points = points;
        std::copy_n(view.frequency, points, slot.frequency.begin());
        std::copy_n(view.magnitude, points, slot.magnitude.begin());
        std::copy_n(view.phase, points, slot.phase.begin());
        // A changed curve that is hidden, or is the selected one, leaves the underlay valid.
        if (int(c) != selectedOutput && nowShown)
            underlayChanged = true;
    }
    mCurrentChannel = selectedOutput;
    // The overlay is always retraced because the prediction follows the selected output's curve.
    mOverlayTraced = false;
    if (underlayChanged)
        invalidateUnderlay();
    update();
}

void UIEqualizer::setSelectedBand(int band)
{
    // An out-of-range index clears the selection but leaves "userdata" at its last value.
    if (band >= 0 && band < bandCount())
        selectBand(band);
    else
        mCurrentControlIndex = -1;
    layoutSelection();
    update();
}

void UIEqualizer::setParametric(bool parametric)
{
    // Skipping an unchanged value avoids a relayout and repaint.
    if (mDragAllDirection == parametric)
        return;
    mDragAllDirection = parametric;
    layoutSelection();
    update();
}

void UIEqualizer::setAllBypassed(bool bypassed)
{
    // The all-bypass text is part of the underlay, so only a real change rebuilds it.
    if (mAllBypass != bypassed)
        invalidateUnderlay();
    mAllBypass = bypassed;
    update();
}

DisplayBand UIEqualizer::band(int index) const
{
    if (index < 0 || index >= bandCount())
        return {};
    return mBands[std::size_t(index)].band;
}

// --- Look --------------------------------------------------------------------

void UIEqualizer::setPhaseShown(bool shown)
{
    mPhaseShown = shown;
    // The dashed phase traces of the other outputs live in the underlay too.
    invalidateUnderlay();
    update();
}

void UIEqualizer::setScalePercent(int percent)
{
    // A negative value becomes 0, which means follow the program's display scale.
    mScalePercent = std::max(0, percent);
    mLayoutValid = false;
    invalidateUnderlay();
    retrace();
    layoutAll();
    update();
}

int UIEqualizer::scalePercent() const
{
    // The program scale is read anew on each call, so S() can change without setScalePercent.
    // layoutAll catches that by comparing against mLaidOutScale.
    return mScalePercent > 0 ? mScalePercent : CurrentDisplayScale().imagePercent();
}

QRect UIEqualizer::bandHandleRect(int index) const
{
    if (index < 0 || index >= bandCount())
        return {};
    return mBands[std::size_t(index)].rect;
}

// --- Layout --------------------------------------------------------------------

void UIEqualizer::layoutAll()
{
    mAxes = PlotAxes::over(0, 0, width(), height());
    // A widget too small for usable axes marks the layout invalid.
    mLayoutValid = mAxes.usable();
    mOverlayTraced = false;
    if (mLaidOutScale != S())
        invalidateUnderlay();
    mLaidOutScale = S();
    for (std::size_t i = 0; i < mBands.size(); ++i) {
        BandHandle& h = mBands[i];
        // During a drag, dragBand moves x and y directly; here they are rebuilt from the band's
        // values.
        h.x = mAxes.xOf(h.band.freq);
        h.y = mAxes.yOf(h.band.gain);
        h.rect = dravo::bandHandleRect(mAxes, h.x, h.y, S());
    }
    layoutSelection();
    layoutCrossover();
}

void UIEqualizer::layoutMoving()
{
    if (validSelection())
        layoutBand(mCurrentControlIndex);
    layoutSelection();
    layoutCrossover();
}

void UIEqualizer::layoutBand(int index)
{
    // No bounds check: callers must pass an index that validSelection accepts.
    BandHandle& h = mBands[std::size_t(index)];
    h.rect = dravo::bandHandleRect(mAxes, h.x, h.y, S());
}

void UIEqualizer::layoutSelection()
{
    // Empty rectangles contain no point, so the mouse code's hit tests miss the cleared Q handles.
    if (!validSelection()) {
        mInfoText.clear();
        mInfoRect = {};
        mQLeft = {};
        mQRight = {};
        return;
    }
    const BandHandle& h = mBands[std::size_t(mCurrentControlIndex)];
    mInfoText = infoLabelText(h.band.freq, h.band.q, h.band.gain, mDragAllDirection);
    mInfoRect = infoLabelRect(mAxes, h.x, h.y, S(), mDragAllDirection);
    if (mDragAllDirection) {
        std::tie(mQLeft, mQRight) = qHandleRects(mAxes, h.x, h.y, h.band.q, S());
    } else {
        mQLeft = {};
        mQRight = {};
    }
}

void UIEqualizer::layoutCrossover()
{
    // The rectangles are computed even for -1; the mouse code ignores them while the frequency is
    // -1.
    mHpRect = dravo::hpHandleRect(mAxes, mHpFreq, S());
    mLpRect = dravo::lpHandleRect(mAxes, mLpFreq, S());
}

void UIEqualizer::retrace()
{
    for (CurveSlot& slot : mCurves)
        slot.traced = false;
}

void UIEqualizer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt repeats the resize event of a widget never shown (each grab sends
    // it); only a new size makes the traces and the underlay stale.
    const PlotAxes before = mAxes;
    layoutAll();
    // Example: two resize events at the same size keep the traces and the underlay.
    if (mAxes.width() != before.width() || mAxes.height() != before.height()) {
        retrace();
        invalidateUnderlay();
    }
}

// --- Notifications -----------------------------------------------------------

void UIEqualizer::selectBand(int index)
{
    mCurrentControlIndex = index;
    // Example: index 3 becomes "3", which send copies into the notification.
    setProperty("userdata", QString::asprintf("%d", index));
}

void UIEqualizer::send(const char* type)
{
    LogWrite("Notify %s\n", type);
    Notification n;
    n.type = QString::fromLatin1(type);
    n.name = objectName();
    n.userData = property("userdata").toString();
    n.sender = this;
    emit notify(n);
}

// --- Layout properties and focus ---------------------------------------------

bool UIEqualizer::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        // Only properties that mLook.apply takes cause a redraw; others just pass on to Qt below.
        if (mLook.apply(name, property(name.constData()))) {
            // An empty logo name clears the pixmap instead of loading from the skin.
            if (name == "curvelogo")
                mLogo = mLook.logo.isEmpty() ? QPixmap() : SkinImage(mLook.logo);
            invalidateUnderlay();
            update();
        }
    }
    return QWidget::event(event);
}

void UIEqualizer::focusInEvent(QFocusEvent*)
{
    mFocused = true;
}

void UIEqualizer::focusOutEvent(QFocusEvent*)
{
    mFocused = false;
}

} // namespace dravo
