#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <future>
#include <optional>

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
    // receives handed-over addresses through opened(), until it starts a successor (Successor.h),
    // when it lets go of the name at once. A successor first waits for as long as its predecessor
    // (a process id) still owns the name, looking again every `look`, however slowly the
    // predecessor ends; a name owned by any other process is a running instance, and the claim
    // fails at once.
    bool claim(std::optional<qint64> predecessor = std::nullopt,
               std::chrono::milliseconds look = defaultLook);
    static constexpr std::chrono::milliseconds defaultLook{1000};

    // claim() in two halves, so that a start does its own work while the bus answers: ask() sends
    // the claim from a thread of its own (a successor first waits for its predecessor here, as
    // claim() does), answer() waits for that and returns what claim() would have. Addresses handed
    // over from the moment the name is owned reach opened().
    void ask(std::optional<qint64> predecessor = std::nullopt, std::chrono::milliseconds look = defaultLook);
    bool answer();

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
    void waitForRelease(qint64 predecessor, std::chrono::milliseconds look) const;
    void release();

    QString m_serviceName;
    QObject* m_adaptor = nullptr;
    std::future<bool> m_asked;
    bool m_owned = false;
};

} // namespace corvane::platform
