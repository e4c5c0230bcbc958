#pragma once

#include "WidgetViews/IntentButton.h"

namespace corvane {

// The large widget's "Connect": a capsule in the foreground colour, or an outline when the desktop
// tints the widget.
class WidgetConnectButton : public IntentButton {
    Q_OBJECT
public:
    explicit WidgetConnectButton(AnyIntent connect, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane
