#pragma once

#include "Screens/ScreenModel.h"

#include "Models/DedicatedIP.h"
#include "Models/Teams/Team.h"

#include <QList>
#include <QProperty>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class TeamModel;

// One member who may be let through the address.
struct AccessMemberShown {
    QString id;
    // The name, or the address for one without a name.
    QString name;
    QString email;
    bool chosen = false;
    bool operator==(const AccessMemberShown&) const = default;
};

// Which members of a team may connect through one of its dedicated IPs: the members are loaded,
// those the address allows are ticked, and a save sends the ticked set as the complete list.
// Pending invitations have no row.
class IPAccessScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QList<AccessMemberShown> members READ members NOTIFY membersChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY saveLabelChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
public:
    IPAccessScreen(AppModel& model, DedicatedIP ip, Team team, QObject* parent = nullptr);

    // "Who can use 203.0.113.7".
    QString title() const;
    QString subtitle() const;
    const QSet<QString>& chosen() const { return m_chosen; }
    // The member list came in (or failed to) and the ticks were taken from the address.
    bool isSeeded() const { return m_seeded; }
    bool loadFailed() const { return m_loadFailed; }

    QList<AccessMemberShown> members() const { return m_members; }
    bool canSave() const { return m_canSave; }
    bool busy() const { return m_busy; }
    QString saveLabel() const { return m_saveLabel; }
    // A failed save; a failed load shows no text, only no rows and no save.
    std::optional<QString> error() const { return m_error; }

    void load();
    void setChosen(const QString& memberID, bool chosen);
    // Sends the ticked members, only when a save is allowed.
    void save();

Q_SIGNALS:
    void membersChanged();
    void canSaveChanged();
    void busyChanged();
    void saveLabelChanged();
    void errorChanged();
    // The list was saved.
    void closeRequested();

private:
    void update() override;
    QCoro::Task<> loadMembers();
    QCoro::Task<> runSave(QList<QString> ids);

    AppModel& m_model;
    DedicatedIP m_ip;
    Team m_team;
    TeamModel* m_teamModel;
    QSet<QString> m_chosen;
    bool m_seeded = false;
    bool m_loadFailed = false;

    Q_OBJECT_BINDABLE_PROPERTY(IPAccessScreen, QList<AccessMemberShown>, m_members,
                               &IPAccessScreen::membersChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPAccessScreen, bool, m_canSave, &IPAccessScreen::canSaveChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPAccessScreen, bool, m_busy, &IPAccessScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPAccessScreen, QString, m_saveLabel, &IPAccessScreen::saveLabelChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPAccessScreen, std::optional<QString>, m_error, &IPAccessScreen::errorChanged)
};

} // namespace corvane
