#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

namespace corvane::platform {

// One running application per person: the first start owns a name on the session bus, and a
// later start (the desktop opening an address of the application's scheme) hands its addresses
// to the running one and ends. Without a session bus every start runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `serviceName` is the bus name, the application's identifier.
    explicit SingleInstance(QString serviceName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this start now owns the name (or there is no bus): it is the running instance and
    // receives handed-over addresses through opened().
    bool claim();

    // Hands the address to the running instance as written; true when it took it.
    static bool handOff(const QString& serviceName, const QString& address,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // The addresses of the application's scheme among a start's arguments, as written: a parsed
    // URL would have lower-cased their scheme and host.
    static QStringList schemeAddresses(const QStringList& arguments);

    static constexpr const char* objectPath = "/Links";

Q_SIGNALS:
    // An address handed over by a later start, as written; only the application's scheme gets here.
    void opened(const QString& address);

private:
    QString m_serviceName;
    bool m_owned = false;
};

} // namespace corvane::platform
