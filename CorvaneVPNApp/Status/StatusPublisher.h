#pragma once

#include "SharedStatus.h"

#include "Support/Clock.h"

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace corvane {

class AppModel;

// Keeps the app group's status in step with the application model: rebuilds it once per turn of
// the event loop after any value it shows has changed, stores it only when it differs, lets
// counter-only changes through once a minute, and reloads the widgets only for what they show
// besides the counters. Main thread only.
class StatusPublisher final : public QObject {
    Q_OBJECT
public:
    // Supply the headline and the failure text of a status.
    struct Words {
        std::function<QString(const AppModel&)> title;
        std::function<std::optional<QString>(const AppModel&)> failure;
    };
    using Write = std::function<void(const SharedStatus&)>;
    using Reload = std::function<void()>;
    // Told of every publish, with whether the kind differs from the last status written.
    using OnPublish = std::function<void(const SharedStatus&, bool kindChanged)>;

    static constexpr std::chrono::seconds counterInterval{60};

    // The model must outlive the publisher. Publishes nothing until start().
    StatusPublisher(AppModel& model, Words words, Write write, Reload reload, Clock& clock = systemClock(),
                    QObject* parent = nullptr);

    // Publishes now and after every later change; a second call does nothing.
    void start();

    const std::optional<SharedStatus>& last() const { return m_last; }
    const QDateTime& lastWrite() const { return m_lastWrite; }
    bool watching() const { return m_watching; }
    const OnPublish& onPublish() const { return m_onPublish; }
    void setOnPublish(OnPublish onPublish) { m_onPublish = std::move(onPublish); }

    // What the application passes in: the headline and failure text by connection state.
    static Words standardWords();
    // Stores into the app group's "sharedStatus".
    static Write storeWrite();
    // Posts the widget reload notification on the session bus, where the widget host listens, once
    // what was stored before it is in the app group's file.
    static Reload busReload();

private:
    void watch();
    void schedule();
    void publish(const QDateTime& now);

    AppModel& m_model;
    Words m_words;
    Write m_write;
    Reload m_reload;
    std::optional<SharedStatus> m_last;
    QDateTime m_lastWrite;
    bool m_watching = false;
    OnPublish m_onPublish;
    Clock* m_clock;
    bool m_scheduled = false;
};

} // namespace corvane
