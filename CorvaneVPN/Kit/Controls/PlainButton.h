#pragma once

#include "Kit/Controls/AbstractButton.h"

namespace corvane {

// A text button in the plain style: just its text, in the font and text colour it takes from its
// surroundings (a notice's actions row sets both). Disabled, it is drawn at half opacity.
class PlainButton : public AbstractButton {
    Q_OBJECT
public:
    PlainButton(const QString& objectName, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    static constexpr qreal kDisabledOpacity = 0.5;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane
