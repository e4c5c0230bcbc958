#pragma once

#include "Views/Common/AccountComponents.h"

#include "Screens/Account/PrivacyScreen.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace corvane {

class AppModel;
class Clock;
class CorvaneVPNButton;
class PlainButton;
class Sheet;
class StatusPill;

// The account page about personal data: what is kept and never logged, a copy of the data to
// prepare and save, the privacy policy, and the deletion of the profile (behind a confirmation and,
// when the service asks, the step-up sheet). Its widgets are made once and show what its screen
// says.
class PrivacyPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPage(AppModel& model, QWidget* parent = nullptr);
    // `clock` moves the relative time of a copy being prepared.
    PrivacyPage(AppModel& model, Clock& clock, QWidget* parent = nullptr);

    PrivacyScreen* screen() const { return m_screen; }
    bool isExporting() const { return m_screen->isExporting(); }
    bool isDeleting() const { return m_screen->isDeleting(); }
    std::optional<ActionMessage> message() const { return m_screen->message(); }
    Sheet* stepUpSheet() const { return m_stepUpSheet; }

    void askToDelete();

    static constexpr int kSpacing = 16;
    static constexpr qreal kRadius = 12;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* listsRow();
    QWidget* exportCard();
    QWidget* deletionCard();
    void showExport(const PrivacyPageText::ExportControls& controls);
    void askForLocation(const QString& suggestedName);
    void askToConfirm();

    AppModel& m_model;
    PrivacyScreen* m_screen;
    Sheet* m_stepUpSheet;
    StatusPill* m_preparing = nullptr;
    // "Prepare a Copy", or "Save Copy" once a copy is ready.
    CorvaneVPNButton* m_exportButton = nullptr;
    PlainButton* m_newCopy = nullptr;
    ActionMessageText* m_messageText;
};

} // namespace corvane
