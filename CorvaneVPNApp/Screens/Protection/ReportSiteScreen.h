#pragma once

#include "Screens/ScreenModel.h"

#include "Models/Protection.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class ProtectionModel;

// A report about one site, phishing or a blocked site that is safe: whether it is being sent, was
// taken, or why it was refused. The site and the note are read from the form when it is sent.
class ReportSiteScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool sent READ sent NOTIFY sentChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
public:
    ReportSiteScreen(ProtectionModel& protection, ThreatReportKind kind, std::optional<BlockZone> zone,
                     QObject* parent = nullptr);

    ThreatReportKind kind() const { return m_kind; }
    bool sending() const { return m_sending; }
    bool sent() const { return m_sent; }
    std::optional<QString> error() const { return m_error; }

    // Sends unless a send runs or the site is only spaces; an empty note is none.
    void send(const QString& site, const QString& note);

Q_SIGNALS:
    void sendingChanged();
    void sentChanged();
    void errorChanged();
    // A send ended, taken or not.
    void answered();

private:
    void update() override {}
    QCoro::Task<> sendingReport(QString site, std::optional<QString> note);

    ProtectionModel& m_protection;
    ThreatReportKind m_kind;
    std::optional<BlockZone> m_zone;

    Q_OBJECT_BINDABLE_PROPERTY(ReportSiteScreen, bool, m_sending, &ReportSiteScreen::sendingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReportSiteScreen, bool, m_sent, &ReportSiteScreen::sentChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ReportSiteScreen, std::optional<QString>, m_error,
                               &ReportSiteScreen::errorChanged)
};

} // namespace corvane
