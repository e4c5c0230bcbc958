#pragma once

#include "Color/Color.h"

#include <QWidget>

namespace corvane {

// The right-hand column of the permission screen: a drawn likeness of the desktop's prompt and a
// card of what the permission does, with the privacy policy link. It has no state.
class PermissionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 390;
    static constexpr int kSpacing = 16;

    explicit PermissionPanel(QWidget* parent = nullptr);

    static QString promptAccessibleName();
};

// A rounded card in the given fill with a 1-point border inside its edge.
class PanelCard : public QWidget {
    Q_OBJECT
public:
    PanelCard(Color fill, Color border, qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_fill;
    Color m_border;
    qreal m_radius;
};

} // namespace corvane
