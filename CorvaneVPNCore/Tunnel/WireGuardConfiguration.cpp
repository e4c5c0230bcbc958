/*
 * Renders one device configuration as the text of a WireGuard file, or throws before any text is
 * built. render() picks the peer, settles the allowed IPs and whether DNS is written, checks each
 * outside string for control characters, and only then joins the lines. The helpers above it name
 * the failing peer or field and build the message that RenderError keeps.
 */
#include "Tunnel/WireGuardConfiguration.h"

#include "Support/Overloaded.h"

#include <QStringList>

#include <algorithm>

namespace corvane::WireGuardConfiguration {

namespace {

const char* name(Endpoint endpoint) {
    return endpoint == Endpoint::primary ? "primary" : "backup";
}

const char* name(Field field) {
    switch (field) {
    case Field::privateKey:
        return "private key";
    case Field::addresses:
        return "addresses";
    case Field::dns:
        return "DNS servers";
    case Field::publicKey:
        return "public key";
    case Field::allowedIPs:
        return "allowed IPs";
    case Field::endpoint:
        return "endpoint";
    }
    // Reached only by a value outside the enumerators; the switch covers each of them.
    return "value";
}

std::string describe(const RenderError::Case& value) {
    return std::visit(Overloaded{
                          [](const RenderError::NoPeer& e) {
                              return std::string("The configuration has no ") + name(e.endpoint) + " peer.";
                          },
                          [](const RenderError::ControlCharacter& e) {
                              return std::string("The configuration's ") + name(e.field) +
                                     " hold a line break or another control character.";
                          },
                      },
                      value);
}

// Besides the control characters proper, which include tab, line feed and NUL, this catches the
// Unicode line and paragraph separators, which have categories of their own.
bool isControl(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

void requirePlain(const QString& value, Field field) {
    if (std::any_of(value.begin(), value.end(), isControl))
        throw RenderError(RenderError::ControlCharacter{field});
}

void requirePlain(const QList<QString>& values, Field field) {
    for (const QString& value : values)
        requirePlain(value, field);
}

} // namespace

// The message is built here so that what() can return a pointer into m_what without allocating or
// throwing.
RenderError::RenderError(Case value) : m_case(value), m_what(describe(value)) {}

QString render(const DeviceConfig& config, const QString& privateKey, Endpoint endpoint, bool includeDNS,
               bool routeAllIPv6) {
    const std::optional<WireGuardPeer> peer =
        endpoint == Endpoint::primary ? config.primaryPeer() : config.backupPeer();
    if (!peer)
        throw RenderError(RenderError::NoPeer{endpoint});

    QList<QString> allowedIPs = peer->allowedIPs;
    const QString allIPv6 = QStringLiteral("::/0");
    if (routeAllIPv6 && !allowedIPs.contains(allIPv6))
        allowedIPs.append(allIPv6);
    // Decided once for both the check and the output, so servers that are not written cannot make
    // render() fail.
    const bool writesDNS = includeDNS && !config.dns.isEmpty();

    // When several values are bad, the order here decides which one is reported, the private key
    // first. The keepalive is a number and needs no check.
    requirePlain(privateKey, Field::privateKey);
    requirePlain(config.addresses, Field::addresses);
    if (writesDNS)
        requirePlain(config.dns, Field::dns);
    requirePlain(peer->publicKey, Field::publicKey);
    requirePlain(allowedIPs, Field::allowedIPs);
    requirePlain(peer->endpoint, Field::endpoint);

    const QString separator = QStringLiteral(", ");
    QStringList lines{
        QStringLiteral("[Interface]"),
        QStringLiteral("PrivateKey = ") + privateKey,
        QStringLiteral("Address = ") + config.addresses.join(separator),
    };
    if (writesDNS)
        lines << QStringLiteral("DNS = ") + config.dns.join(separator);
    lines << QString() << QStringLiteral("[Peer]") << QStringLiteral("PublicKey = ") + peer->publicKey
          << QStringLiteral("AllowedIPs = ") + allowedIPs.join(separator)
          << QStringLiteral("Endpoint = ") + peer->endpoint
          << QStringLiteral("PersistentKeepalive = ") + QString::number(peer->persistentKeepalive);
    // join() puts feeds only between lines, so the last one gets its own.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace corvane::WireGuardConfiguration
