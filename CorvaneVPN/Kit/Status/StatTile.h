#pragma once

#include "Type/Radius.h"
#include <QWidget>

namespace corvane {

class Text;

// A caption over a figure in a bordered tile that stretches to the full width; the caption is
// shown in upper case and the value on one line.
class StatTile : public QWidget {
    Q_OBJECT
public:
    StatTile(const QString& label, const QString& value, QWidget* parent = nullptr);

    Text* label() const { return m_label; }
    Text* value() const { return m_value; }

    static constexpr int kSpacing = 4;
    static constexpr int kHorizontalInset = 14;
    static constexpr int kVerticalInset = 11;
    static constexpr qreal kRadius = Corvane::Radius::card;
    static constexpr qreal kLabelSize = 12;
    static constexpr qreal kLabelTracking = 0.3;
    static constexpr qreal kValueSize = 15;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Text* m_label;
    Text* m_value;
};

} // namespace corvane
