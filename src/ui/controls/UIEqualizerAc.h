#pragma once
// The calibration window's read-only graph ("equalizer_ac"): for every
// output it draws the spectrum the amplifier measured (121 points, a smooth
// solid line) and the response of the correction the amplifier computed
// (512 points, dashed, over the spectra). Up to 16 slots of each; slot i
// always has colour i, whether or not the slots before it are shown.
#include "CalibrationAxes.h"

#include <QColor>
#include <QLineF>
#include <QWidget>

#include <array>
#include <vector>

namespace dravo {

class UIEqualizerAc : public QWidget {
    Q_OBJECT
public:
    // The layout element this control is made for, and its names.
    static constexpr const char* kElementName = "CurveAc";
    static constexpr const char* kClassName = "UIEqualizerAc";
    static constexpr const char* kInterfaceName = "Curve";
    static constexpr int kSlots = 16;
    static constexpr int kEqPoints = 512;
    static constexpr int kSpectrumPoints = 121;

    explicit UIEqualizerAc(QWidget* parent = nullptr);

    // Clears every slot, then fills the first `count` (at most 16) with the
    // curves and their shown flags. A count of 0 or less changes nothing.
    // `reserved` is not read.
    void SetEqCurves(const double* const* frequencies, const double* const* levels, int count, int reserved,
                     const bool* shown);
    void SetSpectrumCurves(const double* const* frequencies, const double* const* gains, int count, int reserved,
                           const bool* shown);

    int eqSlotsInUse() const { return mEq.inUse; }
    int spectrumSlotsInUse() const { return mSpectrum.inUse; }
    bool eqShown(int slot) const;
    bool spectrumShown(int slot) const;

    static QColor eqColor(int slot);
    static QColor spectrumColor(int slot);
    static QColor gridColor();

    // Display scale in percent for line widths; 0 follows the program's.
    void setScalePercent(int percent)
    {
        mScalePercent = percent;
        update();
    }
    int scalePercent() const;
    AcAxes axes() const { return AcAxes::over(0, 0, width(), height()); }

    void setBackgroundColor(QColor color)
    {
        mBackground = color;
        update();
    }
    bool focused() const { return mFocused; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    template <int N>
    struct Slots {
        std::array<std::array<double, N>, kSlots> frequency{};
        std::array<std::array<double, N>, kSlots> level{};
        std::array<bool, kSlots> shown{};
        int inUse = 0;
        // Built on the first paint after a change of data or size.
        std::array<std::vector<QLineF>, kSlots> paths{};
        bool traced = false;

        void set(const double* const* f, const double* const* l, int count, const bool* show);
    };

    void retrace();

    Slots<kEqPoints> mEq;
    Slots<kSpectrumPoints> mSpectrum;
    QColor mBackground{0x11, 0x13, 0x17}; // the skin's dark plot
    int mScalePercent = 0;
    bool mFocused = false;
};

} // namespace dravo
