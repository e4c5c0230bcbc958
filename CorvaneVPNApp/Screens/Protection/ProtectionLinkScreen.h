#pragma once

#include "Protection/ProtectionLink.h"
#include "Screens/Protection/ProtectionDecisions.h"
#include "Screens/ScreenModel.h"

#include <QProperty>

#include <optional>

namespace corvane {

class AppModel;
class ProtectionModel;

// The prompt a protection link waiting in the model asks for: the question of a pause link (or why
// it can't pause, as the connection, the tunnel, the plan and the device's settings say now), or
// the report form of a report link. Follows the model inside each change, so that a link that
// arrives has its prompt at once.
class ProtectionLinkScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(std::optional<ProtectionDecisions::PausePrompt> pausePrompt READ pausePrompt NOTIFY
                   pausePromptChanged)
    Q_PROPERTY(std::optional<ProtectionLink::Report> report READ report NOTIFY reportChanged)
public:
    explicit ProtectionLinkScreen(AppModel& model, QObject* parent = nullptr);

    std::optional<ProtectionDecisions::PausePrompt> pausePrompt() const { return m_pausePrompt; }
    std::optional<ProtectionLink::Report> report() const { return m_report; }
    ProtectionModel& protection() const { return m_protection; }

    // The prompt of a pause link was answered with "Pause": the link is cleared first, so the same
    // link can never pause twice.
    void pause();
    // The prompt of the waiting link of that kind closed without a pause.
    void closePausePrompt();
    void closeReport();

Q_SIGNALS:
    void pausePromptChanged();
    void reportChanged();

private:
    void update() override;
    QCoro::Task<> pausing(qint64 minutes);

    ProtectionModel& m_protection;

    Q_OBJECT_BINDABLE_PROPERTY(ProtectionLinkScreen, std::optional<ProtectionDecisions::PausePrompt>,
                               m_pausePrompt, &ProtectionLinkScreen::pausePromptChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProtectionLinkScreen, std::optional<ProtectionLink::Report>, m_report,
                               &ProtectionLinkScreen::reportChanged)
};

} // namespace corvane
