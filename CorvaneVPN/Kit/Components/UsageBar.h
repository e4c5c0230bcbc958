#pragma once

#include "Color/Color.h"

#include <QWidget>

namespace corvane {

// A thin capsule bar showing a used share in the caller's colour over the track colour. Any use
// above nothing shows at least a small pill; a full bar never overflows.
class UsageBar : public QWidget {
    Q_OBJECT
public:
    // The filled part's width for an offered width: the share clamped to 0...1, at least the bar's
    // height when the share is above 0, and 0 for a share that is not a number.
    static qreal filledWidth(double fraction, qreal width);

    UsageBar(double fraction, Color color, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    void setColor(Color color);

    static constexpr int kHeight = 6;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
    Color m_color;
};

} // namespace corvane
