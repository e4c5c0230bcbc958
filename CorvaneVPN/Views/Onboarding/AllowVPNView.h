#pragma once

#include "Screens/Onboarding/AllowVPNScreen.h"
#include "Views/MoveToApplications/Mover.h"
#include "Views/Onboarding/DesktopSettings.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace corvane {

class AppModel;
class ColumnScroll;
class CorvaneVPNButton;
class Reveal;
class StepRow;
class Text;

// The last setup step: asks for the one-time permission to add the VPN configuration, leads
// through turning the extension on while the model waits for that, and moves this copy into
// ~/Applications when the extension refuses to run from elsewhere. "Not Now" puts it off.
//
// It is built once and shows its screen's values as they change. The texts scroll where the
// window is too short for them; the buttons stay under them.
class AllowVPNView : public QWidget {
    Q_OBJECT
public:
    explicit AllowVPNView(AppModel& model, QWidget* parent = nullptr,
                          std::optional<TunnelDriverError> failure = std::nullopt,
                          Mover mover = Mover::live(), SettingsOpener openSettings = openDesktopSettings);

    // What a content says of the attempt under its steps: the red line and where to go by hand.
    struct Notes {
        QWidget* failure = nullptr;
        QWidget* missing = nullptr;
    };

    AllowVPNScreen& screen() const { return *m_screen; }
    // The left column's content now: the permission or the approval content.
    QWidget* content() const;
    ColumnScroll* scroll() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPermission();
    QWidget* buildApproval();
    QWidget* buildFooter();
    // A part that comes and goes with a refused permission, springing as it does on screen.
    Reveal* refusalPart(const char* name, QWidget* part, bool slidesIn, QWidget* parent);
    void showRefusal();
    void keepNewsInView();

    AllowVPNScreen* m_screen;
    ColumnScroll* m_scroll = nullptr;
    QWidget* m_permission = nullptr;
    QWidget* m_approval = nullptr;
    QList<StepRow*> m_steps;
    Notes m_permissionNotes;
    Notes m_approvalNotes;
    Reveal* m_bodyReveal = nullptr;
    Reveal* m_noticeReveal = nullptr;
    Reveal* m_rowSpacingReveal = nullptr;
    CorvaneVPNButton* m_primary = nullptr;
    CorvaneVPNButton* m_openExtensionSettings = nullptr;
};

} // namespace corvane
