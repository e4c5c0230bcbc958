#pragma once

#include "Models/Device.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

class AppModel;
class Clock;
class ClockTimer;

// Signing a device out from the devices page: the device leaves the list at once, and the call
// to the service waits out a short undo window. Undo is offered only until the call starts; from
// then on the device stays hidden until the call returns, whatever it answers, even when another
// device is removed meanwhile.
class DeviceRemoval : public QObject {
    Q_OBJECT
public:
    enum class Stage { none, waiting, removing };

    static constexpr std::chrono::seconds undoWindow{5};

    DeviceRemoval(AppModel& model, Clock& clock, QObject* parent = nullptr);
    // The page going away: a device still waiting is removed at once.
    ~DeviceRemoval() override;

    // Removes a device waiting for its window at once, then lets this one wait.
    void remove(const Device& device);
    // Only while waiting; afterwards the call is under way and nothing is undone.
    void undo();
    // Removes a device still waiting at once.
    void commit();

    // The device of the banner: waiting for its window, or its call under way.
    const std::optional<Device>& pending() const { return m_pending; }
    // The devices the page leaves out: the pending one and each whose call has not returned.
    QSet<QString> hiddenIDs() const;
    Stage stage() const { return m_stage; }
    bool canUndo() const { return m_stage == Stage::waiting; }

Q_SIGNALS:
    void changed();

private:
    void windowEnded();
    // Starts the call for a device; it stays hidden until the call returns.
    void send(const QString& id);
    void finished(const QString& id, quint64 generation);

    AppModel& m_model;
    std::optional<Device> m_pending;
    Stage m_stage = Stage::none;
    // The undo window.
    std::unique_ptr<ClockTimer> m_window;
    // Devices whose call is under way, with how many calls each has running.
    QHash<QString, int> m_sending;
    // Tells a returning call whether the device it removed is still the pending one.
    quint64 m_generation = 0;
};

} // namespace corvane
