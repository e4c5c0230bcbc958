#pragma once

#include "Billing/MacSheets.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class AppModel;

// Lets code outside the main window (the delegate, the status-bar menu) open the windows: the
// window's content hands its open actions over when it is first shown.
class WindowActions {
public:
    explicit WindowActions(AppModel& model) : m_model(model) {}

    AppModel& model() const { return m_model; }

    // Opens (or brings forward) the window of the identifier: "main", or "page" for a web page.
    std::function<void(const QString& id)> openWindow;
    std::function<void()> openSettingsAction;
    // The main window's router of sheets, set by the main window.
    QPointer<MacSheets> mainSheets;

    // Opens the main window when the action is known, then activates the application in every case;
    // the sheet, when given, opens over it.
    void openMainWindow(std::optional<MacSheet> sheet = std::nullopt) const;
    // Opens the settings window when the action is known.
    void openSettings() const;

private:
    AppModel& m_model;
};

} // namespace corvane
