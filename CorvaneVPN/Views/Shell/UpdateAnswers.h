#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QMessageBox;

namespace corvane {

class AppUpdater;
class Preferences;

// What one answer of the updater says to the person.
struct UpdateAnswer {
    QString title;
    QString detail;
    QString confirm; // the button that installs; empty when the answer only informs
    bool warning = false;

    bool operator==(const UpdateAnswer&) const = default;

    static UpdateAnswer upToDate(const QString& runningVersion);
    static UpdateAnswer found(const QString& foundVersion, const QString& runningVersion);
    static UpdateAnswer installing(const QString& foundVersion);
    static UpdateAnswer failed(const QString& reason);
};

// Shows the updater's answers in a small window of their own: up to date, an update found (asked
// before it installs and the program restarts), installing, and a failure with its reason. One
// answer shows at a time; a new one replaces it.
class UpdateAnswers : public QObject {
    Q_OBJECT
public:
    explicit UpdateAnswers(AppUpdater& updater, QObject* parent = nullptr);
    ~UpdateAnswers() override;

    // The answer on screen, if any.
    QMessageBox* current() const;

private:
    void show(const UpdateAnswer& answer);

    QPointer<AppUpdater> m_updater;
    QPointer<QMessageBox> m_box;
};

// The application's updater with its answers shown; what the start-up hands to the model.
std::shared_ptr<AppUpdater> makeAnsweringUpdater(Preferences& preferences);

} // namespace corvane
