#pragma once

#include "Color/Color.h"
#include "Kit/Controls/AbstractButton.h"

namespace corvane {

// The favourite star of a row: filled amber when on, an outline otherwise. It keeps no state:
// a click only reports itself and the look changes when the caller passes a new `on`. With no size
// of its own, the star takes the surrounding font's size.
class StarButton : public AbstractButton {
    Q_OBJECT
public:
    struct Content {
        QString symbol;
        Color color;
        friend bool operator==(const Content&, const Content&) = default;
    };
    static Content content(bool on);

    StarButton(const QString& objectName, bool on, const QString& label, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal pointSize() const;

    bool m_on;
};

} // namespace corvane
