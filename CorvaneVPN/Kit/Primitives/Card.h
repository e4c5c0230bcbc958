#pragma once

#include <QWidget>

namespace corvane {

// A bordered card: the content inset by `padding` on every side, stretched to the full width, on
// the card fill with a 1-point border inside its rounded edge.
class Card : public QWidget {
    Q_OBJECT
public:
    Card(qreal padding, qreal radius, QWidget* content = nullptr, QWidget* parent = nullptr);

    // Replaces the content (the card takes ownership; the old content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    qreal padding() const { return m_padding; }
    qreal radius() const { return m_radius; }

    static constexpr qreal kBorderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_padding;
    qreal m_radius;
    QWidget* m_content = nullptr;
};

} // namespace corvane
