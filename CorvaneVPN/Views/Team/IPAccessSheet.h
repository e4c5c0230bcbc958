#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Models/DedicatedIP.h"
#include "Models/Teams/Team.h"
#include "Models/Teams/TeamsBilling.h"

#include <QCoroTask>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class TeamModel;

// Whether the access sheet may save: only once the member list has come in and the ticks taken
// from the address, so that a save never sends an empty list by accident, nor re-sends the list
// the program holds (which may be stale) when the members could not be loaded.
bool canSaveAccess(bool seeded, bool loadFailed, bool busy);
QString accessSaveLabel(bool busy);

// Which members of a team may connect through one of its dedicated IPs: the members are loaded,
// those the address allows are ticked, and "Save" sends the ticked set as the complete list.
class IPAccessSheet : public SheetFrame {
    Q_OBJECT
public:
    IPAccessSheet(AppModel& model, DedicatedIP ip, Team team, QWidget* parent = nullptr);

    const QSet<QString>& chosen() const { return m_chosen; }
    bool isSeeded() const { return m_seeded; }
    bool loadFailed() const { return m_loadFailed; }
    const std::optional<QString>& error() const { return m_error; }

    void save();

    static constexpr QSize kSize{460, 520};
    static constexpr int kInset = 28;
    static constexpr int kSpacing = 16;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> runSave(QList<QString> ids);
    void rebuildRows();
    void refresh();

    AppModel& m_model;
    DedicatedIP m_ip;
    Team m_team;
    TeamModel* m_teamModel;
    QSet<QString> m_chosen;
    bool m_seeded = false;
    bool m_loadFailed = false;
    bool m_started = false;
    std::optional<QString> m_error;
    QVBoxLayout* m_rows;
    CorvaneVPNButton* m_save;
};

} // namespace corvane
