#pragma once

#include "WidgetViews/AnyIntent.h"

#include "SharedStatus.h"

#include <QWidget>

namespace corvane {

// The small status widget: the mark and the state's dot, the state word and one or two lines on
// what to do or where the tunnel goes. While the tunnel is off and someone is signed in, the whole
// widget is a button that performs `connect`.
class SmallStatusWidgetView : public QWidget {
    Q_OBJECT
public:
    SmallStatusWidgetView(const SharedStatus& status, AnyIntent connect, QWidget* parent = nullptr);
};

} // namespace corvane
