#pragma once

#include "Screens/Account/ActionMessage.h"
#include "Screens/Account/PrivacyPageDecisions.h"
#include "Screens/ScreenModel.h"

#include <QProperty>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

class AppModel;
class Clock;
class ScreenClock;

// What the account page about personal data shows of the copy of the data and the deletion of
// the profile; and its work: asking for a copy, downloading it and putting it where the person
// chooses (the download never outlives the save, nor the screen), and deleting the profile.
class PrivacyScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString exportDetail READ exportDetail NOTIFY exportDetailChanged)
    Q_PROPERTY(
        PrivacyPageText::ExportControls exportControls READ exportControls NOTIFY exportControlsChanged)
    Q_PROPERTY(bool exporting READ isExporting NOTIFY exportingChanged)
    Q_PROPERTY(bool deleting READ isDeleting NOTIFY deletingChanged)
    Q_PROPERTY(QString deleteLabel READ deleteLabel NOTIFY deleteLabelChanged)
    Q_PROPERTY(std::optional<ActionMessage> message READ message NOTIFY messageChanged)
public:
    PrivacyScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    // A downloaded copy still waiting for its place goes with the screen.
    ~PrivacyScreen() override;

    QString exportDetail() const { return m_exportDetail; }
    PrivacyPageText::ExportControls exportControls() const { return m_exportControls; }
    bool isExporting() const { return m_exporting; }
    bool isDeleting() const { return m_deleting; }
    QString deleteLabel() const { return m_deleteLabel; }
    std::optional<ActionMessage> message() const { return m_message; }
    ScreenClock* clock() const { return m_clock; }

    // What the confirmation before the deletion says.
    QString deleteQuestion() const;

    // The state of the last copy asked for, once.
    void load();
    void requestCopy();
    // Downloads the copy and asks for its place with `locationRequested`; `placeCopy` answers.
    void saveCopy();
    // Puts the downloaded copy at `destination` (none: the person cancelled) and lets it go.
    void placeCopy(const QString& destination);
    void deleteProfile();

Q_SIGNALS:
    void exportDetailChanged();
    void exportControlsChanged();
    void exportingChanged();
    void deletingChanged();
    void deleteLabelChanged();
    void messageChanged();
    // Where should the copy go? The name it suggests.
    void locationRequested(const QString& suggestedName);
    // The copy is in place, in that folder.
    void copySaved(const QUrl& folder);
    // The service wants the person to confirm it's them before the deletion.
    void stepUpRequested();

private:
    void update() override;
    QCoro::Task<> runLoad();
    QCoro::Task<> runRequest();
    QCoro::Task<> runSave();
    QCoro::Task<> runDelete();

    AppModel& m_model;
    ScreenClock* m_clock;
    bool m_loaded = false;
    // The download waiting for the person's choice of place.
    std::optional<QString> m_downloaded;

    Q_OBJECT_BINDABLE_PROPERTY(PrivacyScreen, QString, m_exportDetail, &PrivacyScreen::exportDetailChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PrivacyScreen, PrivacyPageText::ExportControls, m_exportControls,
                               &PrivacyScreen::exportControlsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PrivacyScreen, bool, m_exporting, &PrivacyScreen::exportingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PrivacyScreen, bool, m_deleting, &PrivacyScreen::deletingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PrivacyScreen, QString, m_deleteLabel, &PrivacyScreen::deleteLabelChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PrivacyScreen, std::optional<ActionMessage>, m_message,
                               &PrivacyScreen::messageChanged)
};

} // namespace corvane
