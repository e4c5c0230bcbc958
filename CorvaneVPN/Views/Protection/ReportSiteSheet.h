#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Models/Protection.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace corvane {

class CorvaneVPNButton;
class ProtectionModel;
class Text;

// A report about one site: phishing, or a blocked site that is safe. Sends through the protection
// model and shows the outcome in place; it never closes by itself. Cancel, Done and Escape run
// `onClose` and then close it.
class ReportSiteSheet : public SheetFrame {
    Q_OBJECT
public:
    ReportSiteSheet(ProtectionModel& protection, ThreatReportKind kind, std::optional<BlockZone> zone,
                    QString site, std::function<void()> onClose, QWidget* parent = nullptr);

    bool sent() const { return m_sent; }
    bool sending() const { return m_sending; }
    QCoro::Task<> send();

    static constexpr int kWidth = 440;

Q_SIGNALS:
    // A send ended, accepted or not.
    void answered();

private:
    void refresh();

    ProtectionModel& m_protection;
    ThreatReportKind m_kind;
    std::optional<BlockZone> m_zone;
    std::function<void()> m_onClose;
    bool m_sending = false;
    bool m_sent = false;
    std::optional<QString> m_error;
    QWidget* m_form;
    QLineEdit* m_site;
    QPlainTextEdit* m_note;
    Text* m_thanks;
    CorvaneVPNButton* m_cancel;
    CorvaneVPNButton* m_send;
};

} // namespace corvane
