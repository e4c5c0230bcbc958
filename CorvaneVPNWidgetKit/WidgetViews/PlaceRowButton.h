#pragma once

#include "WidgetViews/IntentButton.h"

namespace corvane {

// A place row: its content on the row background, performing the intent of its place.
class PlaceRowButton : public IntentButton {
    Q_OBJECT
public:
    PlaceRowButton(const QString& placeID, AnyIntent intent, QBoxLayout* content, bool current, qreal radius,
                   int minimumHeight, QWidget* parent = nullptr);

    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_current;
    qreal m_radius;
};

} // namespace corvane
