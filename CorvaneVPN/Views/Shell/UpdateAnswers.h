#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace corvane {

class AppUpdater;
class ConfirmSheet;
class Preferences;

// What one answer of the updater says to the person.
struct UpdateAnswer {
    QString title;
    QString detail;
    QString confirm; // the button that installs; empty when the answer only informs

    bool operator==(const UpdateAnswer&) const = default;

    static UpdateAnswer upToDate(const QString& runningVersion);
    static UpdateAnswer found(const QString& foundVersion, const QString& runningVersion);
    static UpdateAnswer installing(const QString& foundVersion);
    static UpdateAnswer failed(const QString& reason);
};

// Shows the updater's answers in a small window of their own, in the look of every confirmation:
// up to date, an update found (asked before it installs and the program restarts), installing,
// and a failure with its reason. One answer shows at a time; a new one replaces it.
class UpdateAnswers : public QObject {
    Q_OBJECT
public:
    explicit UpdateAnswers(AppUpdater& updater, QObject* parent = nullptr);
    ~UpdateAnswers() override;

    // The answer on screen, if any.
    ConfirmSheet* current() const;

    static constexpr int kWidth = 420;

private:
    // `confirmed` runs when the person agrees to the answer's `confirm`.
    void show(const UpdateAnswer& answer, std::function<void()> confirmed = {});
    void install(const QString& version);

    QPointer<AppUpdater> m_updater;
    QPointer<ConfirmSheet> m_box;
};

// The application's updater with its answers shown; what the start-up hands to the model.
std::shared_ptr<AppUpdater> makeAnsweringUpdater(Preferences& preferences);

} // namespace corvane
