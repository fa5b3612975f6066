#pragma once
// A round progress indicator ("CircleProgress"): a disc in the background
// colour, a pie in the fore colour from straight down, clockwise, for the
// share of the range the value stands for, and a white disc over the middle
// that leaves a ring. No text.
#include <QColor>
#include <QProgressBar>

namespace dravo {

class CCircleProgressUI : public QProgressBar {
    Q_OBJECT
public:
    static constexpr const char* kElementName = "CircleProgress";
    static constexpr const char* kClassName = "CircleProgress";
    // The ring's width at 100 %.
    static constexpr int kRingPixels = 10;

    explicit CCircleProgressUI(QWidget* parent = nullptr);

    // Whole degrees of the progress pie: the value (not its distance from
    // the minimum) over the width of the range; 0 for an empty range.
    static int sweepDegrees(int minimum, int maximum, int value);

    void setBackgroundColor(QColor c)
    {
        mBackground = c;
        update();
    }
    void setForeColor(QColor c)
    {
        mFore = c;
        update();
    }
    QColor backgroundColor() const { return mBackground; }
    QColor foreColor() const { return mFore; }
    void setScalePercent(int percent)
    {
        mScalePercent = percent;
        update();
    }
    int scalePercent() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mBackground{0x3A, 0x3F, 0x47}; // the part still to come
    QColor mFore{0x1E, 0x90, 0xFF};
    int mScalePercent = 0;
};

} // namespace dravo
