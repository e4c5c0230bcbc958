#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Screens/Protection/ReportSiteScreen.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace corvane {

class CorvaneVPNButton;
class ProtectionModel;
class Text;

// A report about one site: phishing, or a blocked site that is safe. Sends through its screen and
// shows the outcome in place; it never closes by itself. Cancel, Done and Escape run `onClose` and
// then close it.
class ReportSiteSheet : public SheetFrame {
    Q_OBJECT
public:
    ReportSiteSheet(ProtectionModel& protection, ThreatReportKind kind, std::optional<BlockZone> zone,
                    QString site, std::function<void()> onClose, QWidget* parent = nullptr);

    ReportSiteScreen& screen() const { return *m_screen; }
    bool sent() const { return m_screen->sent(); }
    bool sending() const { return m_screen->sending(); }
    // Sends what the form holds.
    void send();

    static constexpr int kWidth = 440;

Q_SIGNALS:
    // A send ended, accepted or not.
    void answered();

private:
    void refresh();

    ReportSiteScreen* m_screen;
    std::function<void()> m_onClose;
    QWidget* m_form;
    QLineEdit* m_site;
    QPlainTextEdit* m_note;
    Text* m_thanks;
    CorvaneVPNButton* m_cancel;
    CorvaneVPNButton* m_send;
};

} // namespace corvane
