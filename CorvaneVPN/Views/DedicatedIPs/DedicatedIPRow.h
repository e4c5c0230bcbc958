#pragma once

#include "Views/DedicatedIPs/DedicatedIPsPage.h"

#include <QDateTime>
#include <QWidget>

namespace corvane {

// One address of the dedicated IPs page: a header that opens and closes it and, while open, the
// address with connect, the residential block, health, who may use it and the pin.
class DedicatedIPRow : public QWidget {
    Q_OBJECT
public:
    // `now` is the instant the page measures times against.
    DedicatedIPRow(AppModel& model, DedicatedIPsPage& page, const DedicatedIP& ip, bool open,
                   const DedicatedIPRowState& state, const QDateTime& now, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header(const DedicatedIP& ip);
    QWidget* details(const DedicatedIP& ip, const DedicatedIPRowState& state);
    QWidget* residential(const DedicatedIP& ip, const DedicatedIPRowState& state);
    QWidget* health(const DedicatedIP& ip);
    QWidget* access(const DedicatedIP& ip, const DedicatedIPRowState& state);
    QWidget* pin(const DedicatedIP& ip);

    AppModel& m_model;
    DedicatedIPsPage& m_page;
    bool m_open;
    QDateTime m_now;
};

} // namespace corvane
