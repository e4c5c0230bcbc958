#pragma once

#include "Views/Common/AccountComponents.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace corvane {

class AppModel;
class PageReads;
class PageSheet;

// The account page about personal data: what is kept and never logged, a copy of the data to
// prepare and save, the privacy policy, and the deletion of the profile (behind a confirmation and,
// when the service asks, the step-up sheet).
class PrivacyPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPage(AppModel& model, QWidget* parent = nullptr);
    ~PrivacyPage() override;

    bool isExporting() const { return m_exporting; }
    bool isDeleting() const { return m_deleting; }
    const std::optional<ActionMessage>& message() const { return m_message; }
    PageSheet* stepUpSheet() const { return m_stepUpSheet; }

    void requestCopy();
    void saveCopy();
    void askToDelete();
    void deleteProfile();

    static constexpr int kSpacing = 16;
    static constexpr qreal kRadius = 12;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* listsRow();
    QWidget* exportCard();
    QWidget* deletionCard();
    void rebuild();
    QCoro::Task<> load();
    QCoro::Task<> runRequest();
    QCoro::Task<> runSave();
    void placeCopy(const QString& file, const QString& destination);
    QCoro::Task<> runDelete();

    AppModel& m_model;
    QVBoxLayout* m_column;
    QWidget* m_cards = nullptr;
    ActionMessageText* m_messageText;
    PageSheet* m_stepUpSheet;
    bool m_deleting = false;
    PageReads* m_reads;
    bool m_exporting = false;
    bool m_loaded = false;
    // A downloaded copy waits for the save dialog's answer.
    bool m_awaitingLocation = false;
    std::optional<ActionMessage> m_message;
};

} // namespace corvane
