#pragma once

#include "Color/Color.h"

#include <QWidget>

namespace corvane {

// A filled circle of a palette colour.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    StatusDot(Color color, int diameter, QWidget* parent = nullptr);

    Color color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_color;
};

} // namespace corvane
