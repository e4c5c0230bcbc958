#pragma once

#include <QWidget>

namespace corvane {

// A country's flag on a disc, drawn from its two-letter code in the colour-emoji font; a code that
// is not two letters shows a globe. Hidden from accessibility.
class FlagBadge : public QWidget {
    Q_OBJECT
public:
    // The regional-indicator pair for the code's letters A to Z (any case; everything else is
    // dropped), or the globe U+1F310 unless exactly two remain.
    static QString flagText(const QString& countryCode);
    // The font flags are drawn in.
    static QString emojiFamily();

    FlagBadge(const QString& countryCode, qreal size, QWidget* parent = nullptr);

    QString countryCode() const { return m_code; }
    void setCountryCode(const QString& countryCode);

    static constexpr qreal kTextScale = 0.62;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
    qreal m_size;
};

} // namespace corvane
