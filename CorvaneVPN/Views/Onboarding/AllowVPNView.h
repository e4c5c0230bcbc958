#pragma once

#include "Views/MoveToApplications/Mover.h"
#include "Views/Onboarding/AllowVPNDecisions.h"
#include "Views/Onboarding/DesktopSettings.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QVBoxLayout;

namespace corvane {

class AppModel;
class PageReads;
class Reveal;

// The last setup step: asks for the one-time permission to add the VPN configuration, leads
// through turning the extension on while the model waits for that, and moves this copy into
// ~/Applications when the extension refuses to run from elsewhere. "Not Now" puts it off.
class AllowVPNView : public QWidget {
    Q_OBJECT
public:
    explicit AllowVPNView(AppModel& model, QWidget* parent = nullptr,
                          std::optional<TunnelDriverError> failure = std::nullopt,
                          Mover mover = Mover::live(), SettingsOpener openSettings = openDesktopSettings);

    const AllowVPNDecisions::State& state() const { return m_state; }
    // The left column's content now: the permission or the approval content.
    QWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* permissionContent();
    QWidget* approvalContent();
    QWidget* notNowButton(QWidget* parent);
    // A part that comes and goes with a refused permission. When the refusal changed since the
    // last content, it comes wrapped in a Reveal that rebuild() sets moving; otherwise it stands
    // as it is, or is left out (none).
    QWidget* refusalPart(const char* name, QWidget* part, bool showsWhenRefused, QWidget* parent);
    // Opens the pane; where no settings program is known, the content says where to go instead.
    void openSettings(SettingsPane pane);
    void addSettingsMissing(QVBoxLayout* column, SettingsPane pane, QWidget* parent);
    void allow();
    void move();
    QCoro::Task<> runAllow();
    QCoro::Task<> runMove();

    AppModel& m_model;
    Mover m_mover;
    SettingsOpener m_openSettings;
    AllowVPNDecisions::State m_state;
    QVBoxLayout* m_left;
    QWidget* m_content = nullptr;
    PageReads* m_reads = nullptr;
    // Whether the permission content on screen shows a refused permission; none while it isn't shown.
    std::optional<bool> m_shownRefused;
    QList<std::pair<QPointer<Reveal>, bool>> m_pendingReveals;
};

} // namespace corvane
