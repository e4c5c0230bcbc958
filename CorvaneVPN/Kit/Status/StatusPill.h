#pragma once

#include "Color/Color.h"
#include "Type/Radius.h"

#include <QList>
#include <QWidget>

namespace corvane {

// A short coloured label with an optional dot. It keeps its ideal size: it never wraps, shortens
// or stretches, even when that makes it wider than its container.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    // The colour families of pills, notice banners, snackbars and notice cards.
    enum class Tone { green, coral, amber, blue, neutral };

    struct ToneColors {
        Color text;
        Color fill;
        Color dot;
        friend bool operator==(const ToneColors&, const ToneColors&) = default;
    };
    static ToneColors colors(Tone tone);

    StatusPill(const QString& text, Tone tone, bool dot, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    Tone tone() const { return m_tone; }
    bool hasDot() const { return m_dot; }
    void setContent(const QString& text, Tone tone);

    static constexpr qreal kFontSize = 13;
    static constexpr qreal kSpacing = 5;
    static constexpr qreal kDotSize = 6;
    static constexpr qreal kHorizontalInset = 8;
    static constexpr qreal kVerticalInset = 3;
    static constexpr qreal kRadius = Corvane::Radius::pill;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Tone m_tone;
    bool m_dot;
};

QList<StatusPill::Tone> allTones();

} // namespace corvane
