#pragma once

#include "WidgetViews/AnyIntent.h"

#include "Kit/Controls/AbstractButton.h"

class QBoxLayout;

namespace corvane {

// A widget's tappable area in the plain style: it looks exactly like its content and performs its
// intent when clicked. The content is laid out in `layout()` and lets the clicks through.
class IntentButton : public AbstractButton {
    Q_OBJECT
public:
    IntentButton(const QString& objectName, AnyIntent intent, QBoxLayout* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    AnyIntent m_intent;
};

} // namespace corvane
