#pragma once

#include <QWidget>

namespace corvane {

// A circle with initials (given by the caller, shown as they are) on the track colour with a
// 1-point border; hidden from accessibility.
class Avatar : public QWidget {
    Q_OBJECT
public:
    Avatar(const QString& initials, qreal size, QWidget* parent = nullptr);

    QString initials() const { return m_initials; }
    void setInitials(const QString& initials);
    qreal diameter() const { return m_size; }

    static constexpr qreal kFontScale = 0.38;
    static constexpr qreal kBorderWidth = 1;
    // The display font size of the initials for a diameter.
    static qreal initialsFontSize(qreal size) { return size * kFontScale; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    qreal m_size;
};

} // namespace corvane
