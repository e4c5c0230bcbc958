// Whether a site is blocked, and reports of sites. A few names under reserved test domains stand
// for known threats; a report is received and kept, not acted on.

#include "Handlers/HandlerTable.h"

#include <QUrl>

namespace corvane::development {

namespace {

using namespace Operations;

// Reserved names that will never be real sites.
const QStringList blockedDomains = {QStringLiteral("phishing.example"), QStringLiteral("malware.example"),
                                    QStringLiteral("login-bank.test")};

// A host name: letters, digits, hyphens and dots, with at least one dot.
QString domainOf(const QString& text) {
    const QString domain = text.trimmed().toLower();
    const bool valid =
        domain.contains(QLatin1Char('.')) && domain.size() <= 253 && !domain.startsWith(QLatin1Char('.')) &&
        std::all_of(domain.cbegin(), domain.cend(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        });
    if (!valid)
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("Enter a site's address."));
    return domain;
}

bool isBlocked(const QString& domain) {
    return std::any_of(blockedDomains.cbegin(), blockedDomains.cend(), [&](const QString& blocked) {
        return domain == blocked || domain.endsWith(QLatin1Char('.') + blocked);
    });
}

Reply checkThreat(AccountState&, const Call& call) {
    Schemas::ThreatCheck check;
    check.domain = domainOf(call.query.queryItemValue(QStringLiteral("domain"), QUrl::FullyDecoded));
    check.blocked = isBlocked(check.domain);
    if (check.blocked)
        check.zone = QStringLiteral("threat");
    return ok<CheckThreat>({check});
}

Reply reportThreat(AccountState& account, const Call& call) {
    auto report = payload<ReportThreat>(call);
    report.domain = domainOf(report.domain);
    account.threatReports.append(report);
    return ok<ReportThreat>({{account.newId(QStringLiteral("rpt"))}});
}

} // namespace

void addThreatHandlers(HandlerTable& table) {
    table.on<CheckThreat>(checkThreat);
    table.on<ReportThreat>(reportThreat);
}

} // namespace corvane::development
