#pragma once

#include "HostOptions.h"
#include "HostWindow.h"

#include <QList>
#include <QObject>

#include <memory>

namespace corvane {

// The host's windows: one per chosen widget, placed in the chosen corner, each rebuilt from the
// app group whenever the application announces a new status.
class WidgetHost : public QObject {
    Q_OBJECT
public:
    explicit WidgetHost(HostOptions options, QObject* parent = nullptr);
    ~WidgetHost() override;

    // Starts listening for the reload notification and shows the windows.
    void start();
    const QList<HostWindow*>& windows() const { return m_windows; }
    void reloadAll();

private:
    HostOptions m_options;
    QList<HostWindow*> m_windows;
};

} // namespace corvane
