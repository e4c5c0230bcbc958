#pragma once

// A "corvanevpn" link that acts on protection instead of opening a page: pause phishing
// protection for some minutes, or report a domain that protection blocked wrongly. A parsed link
// is never acted on by itself; the protection model keeps it until the person confirms it.

#include "Models/Protection.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace corvane {

class ProtectionLink {
public:
    static inline const QString scheme = QStringLiteral("corvanevpn");

    struct Pause {
        qint64 minutes = 15; // 1 to 60 when made by the parser
        bool operator==(const Pause&) const = default;
    };
    struct Report {
        QString domain; // a normalised host name
        std::optional<BlockZone> zone;
        bool operator==(const Report&) const = default;
    };
    using Case = std::variant<Pause, Report>;

    ProtectionLink(Case value) : m_value(std::move(value)) {}
    static ProtectionLink pause(qint64 minutes) { return ProtectionLink(Pause{minutes}); }
    static ProtectionLink report(QString domain, std::optional<BlockZone> zone = std::nullopt) {
        return ProtectionLink(Report{std::move(domain), zone});
    }

    // The link a URL of the scheme names, or none; never fails otherwise. Scheme, host and query
    // names are compared exactly, case included, so the text form is the exact one: QUrl has
    // already lower-cased the scheme and the host and decoded the host's escapes.
    static std::optional<ProtectionLink> parse(const QString& url);
    static std::optional<ProtectionLink> parse(const QUrl& url);

    const Case& value() const { return m_value; }
    const Pause* asPause() const { return std::get_if<Pause>(&m_value); }
    const Report* asReport() const { return std::get_if<Report>(&m_value); }

    bool operator==(const ProtectionLink&) const = default;

private:
    Case m_value;
};

} // namespace corvane
