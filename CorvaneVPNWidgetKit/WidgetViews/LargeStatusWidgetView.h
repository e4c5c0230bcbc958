#pragma once

#include "WidgetViews/AnyIntent.h"

#include "SharedStatus.h"

#include <QWidget>

namespace corvane {

// The large status widget: the state over as many dedicated IPs and locations as fit, each a
// button that connects to it, and a Connect button while the tunnel is down.
class LargeStatusWidgetView : public QWidget {
    Q_OBJECT
public:
    LargeStatusWidgetView(const SharedStatus& status, AnyIntent connect, ConnectToBuilder connectTo,
                          QWidget* parent = nullptr);

    // The row budget of the list shown now (0 when there is none).
    int shownRowBudget() const;
};

// The list of the largest row budget whose height fits the space it is given, one row when none does.
class FittingPlaceList : public QWidget {
    Q_OBJECT
public:
    FittingPlaceList(SharedStatus status, ConnectToBuilder connectTo, QWidget* parent = nullptr);

    int rowBudget() const { return m_budget; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* candidate(int rows) const;
    void showBudget(int rows);

    SharedStatus m_status;
    ConnectToBuilder m_connectTo;
    QWidget* m_shown = nullptr;
    int m_budget = 0;
};

} // namespace corvane
