#pragma once

#include "Kit/Sheet/SheetFrame.h"
#include "Kit/Support/KeyedRows.h"

#include "Models/DedicatedIP.h"
#include "Models/Teams/Team.h"

#include <QWidget>

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class AccessRow;
class IPAccessScreen;

// Which members of a team may connect through one of its dedicated IPs, as its screen decides: a
// row with a tick per member, made when the member list comes in, and "Save" sending the ticked
// set as the complete list.
class IPAccessSheet : public SheetFrame {
    Q_OBJECT
public:
    IPAccessSheet(AppModel& model, DedicatedIP ip, Team team, QWidget* parent = nullptr);

    IPAccessScreen& screen() const { return *m_screen; }

    static constexpr QSize kSize{460, 520};
    static constexpr int kInset = 28;
    static constexpr int kSpacing = 16;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showMembers();

    IPAccessScreen* m_screen;
    bool m_started = false;
    KeyedRows<AccessRow> m_rows;
    CorvaneVPNButton* m_save;
};

} // namespace corvane
