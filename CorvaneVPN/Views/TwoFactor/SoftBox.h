#pragma once

#include <QWidget>

namespace corvane {

// A soft, bordered box around a value the person reads or types: the key and recovery-code boxes
// and the labelled fields. The content is inset by `padding` on every side.
class SoftBox : public QWidget {
    Q_OBJECT
public:
    SoftBox(int padding, qreal radius, QWidget* content = nullptr, QWidget* parent = nullptr);

    // Sets the content once (the box takes ownership).
    void setContent(QWidget* content);

    QWidget* content() const { return m_content; }

    static constexpr qreal kBorderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    QWidget* m_content = nullptr;
};

} // namespace corvane
