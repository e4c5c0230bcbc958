#pragma once

#include "WidgetViews/AnyIntent.h"

#include "SharedStatus.h"

#include <QWidget>

namespace corvane {

// The medium status widget: the state beside up to `limit` dedicated IPs, each a button that
// connects to it.
class MediumStatusWidgetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlaceColumnWidth = 136;

    MediumStatusWidgetView(const SharedStatus& status, int limit, ConnectToBuilder connectTo,
                           QWidget* parent = nullptr);
};

} // namespace corvane
