#pragma once

#include "Color/Color.h"
#include "Kit/Controls/AbstractButton.h"

#include <optional>

namespace corvane {

// The look of a filter chip, selected or not; both have the same size.
struct FilterChipStyle {
    static constexpr qreal kFontSize = 13;
    static constexpr qreal kSideInset = 12;
    static constexpr qreal kMinHeight = 30;
    static constexpr qreal kBorderWidth = 1;

    struct Colors {
        Color foreground;
        std::optional<Color> fill;
        std::optional<Color> border;
        friend bool operator==(const Colors&, const Colors&) = default;
    };
    static Colors colors(bool selected);
};

// A capsule chip that selects a filter. The selection belongs to the caller: a click only reports
// itself, and the chip changes when the caller passes a new `selected`. Accessibility tools read
// the selection as the chip's checked state.
class FilterChip : public AbstractButton {
    Q_OBJECT
public:
    FilterChip(const QString& objectName, const QString& label, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QPainterPath hitShape() const override;
    void nextCheckState() override;
};

} // namespace corvane
