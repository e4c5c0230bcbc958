/*
 * Runs the privacy page's export and deletion work and refreshes its texts around it. Each action
 * raises a busy flag, clears the last message and starts a coroutine. Asking for a copy and saving
 * one share m_exporting, so they exclude each other. Saving has two halves: runSave() downloads
 * the file and emits locationRequested, then m_exporting stays set until placeCopy() is called,
 * which is therefore needed on a cancel as well, with an empty destination.
 */
#include "Screens/Account/PrivacyScreen.h"

#include "Screens/ScreenClock.h"

#include "Model/AppModel.h"
#include "Model/FailureLog.h"

#include <QFileInfo>

namespace corvane {

namespace T = PrivacyPageText;

PrivacyScreen::PrivacyScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_clock(new ScreenClock(clock, this)) {
    follow(&model);
    // The clock is followed too because the export detail says how long ago the copy was asked
    // for.
    follow(m_clock);
    updateNow();
}

PrivacyScreen::~PrivacyScreen() {
    // Set only while a finished download waits for its place; by then runSave() has ended and
    // can't remove the files itself.
    if (m_downloaded)
        m_model.removeDataExportFiles();
}

void PrivacyScreen::update() {
    const std::optional<DataExport>& dataExport = m_model.dataExport();
    m_exportDetail = T::exportDetail(dataExport, m_clock->now());
    m_exportControls = T::exportControls(dataExport, m_exporting);
    m_deleteLabel = T::deleteLabel(m_deleting);
}

QString PrivacyScreen::deleteQuestion() const {
    return T::deleteAlertMessage(m_model.subscription());
}

void PrivacyScreen::load() {
    if (m_loaded)
        return;
    // Set before the load starts, not once it succeeds, so a later call does nothing even if the
    // first one failed.
    m_loaded = true;
    start(runLoad());
}

QCoro::Task<> PrivacyScreen::runLoad() {
    QCoro::Task<> loading = m_model.loadDataExport();
    co_await guarded(this, std::move(loading));
}

void PrivacyScreen::requestCopy() {
    if (m_exporting)
        return;
    m_exporting = true;
    m_message = std::nullopt;
    updateNow();
    start(runRequest());
}

QCoro::Task<> PrivacyScreen::runRequest() {
    bool failed = false;
    try {
        QCoro::Task<> requesting = m_model.requestDataExport();
        co_await guarded(this, std::move(requesting));
    } catch (const ContextDestroyed&) {
        // The screen is gone at this point. Without this the catch-all below would swallow the
        // exception and the code after it would write to members that no longer exist.
        throw;
    } catch (...) {
        failed = true;
    }
    if (failed)
        m_message = ActionMessage{
            QStringLiteral("Couldn't ask for your data. Check your connection and try again."), true};
    m_exporting = false;
    updateNow();
}

void PrivacyScreen::saveCopy() {
    if (m_exporting)
        return;
    m_exporting = true;
    m_message = std::nullopt;
    updateNow();
    start(runSave());
}

// The downloaded copy never outlives the save: it goes once it is in place, on a cancel or a
// failure, and with the screen when the screen goes during the download or while the place is
// asked for.
QCoro::Task<> PrivacyScreen::runSave() {
    // Kept as a local reference because the files still have to be removed after the screen is
    // destroyed, when m_model can't be read any more.
    AppModel& model = m_model;
    std::optional<QUrl> downloaded;
    try {
        QCoro::Task<QUrl> downloading = model.downloadDataExport();
        downloaded = co_await guarded(this, std::move(downloading));
    } catch (const ContextDestroyed&) {
        model.removeDataExportFiles();
        throw;
    } catch (...) {
        // Leaves downloaded empty, which the check below turns into the message.
        noteFailure(QStringLiteral("data export download"));
    }
    if (!downloaded) {
        m_message = ActionMessage{
            QStringLiteral("Couldn't download your data. Check your connection and try again."), true};
        m_exporting = false;
        updateNow();
        co_return;
    }
    const QString file = downloaded->toLocalFile();
    // Stored before the signal, since a directly connected handler may call placeCopy() before the
    // emit returns.
    m_downloaded = file;
    Q_EMIT locationRequested(QFileInfo(file).fileName());
}

void PrivacyScreen::placeCopy(const QString& destination) {
    // Takes the path and clears it in one step, so a second call does nothing and the destructor
    // has no files left to remove.
    const std::optional<QString> file = std::exchange(m_downloaded, std::nullopt);
    if (!file)
        return;
    if (!destination.isEmpty()) {
        if (saveExportCopy(*file, destination))
            Q_EMIT copySaved(QUrl::fromLocalFile(QFileInfo(destination).absolutePath()));
        else
            m_message =
                ActionMessage{QStringLiteral("Couldn't save your data there. Choose another folder."), true};
    }
    // Reached after a save, a failed save and a cancel alike, so trying another folder means
    // downloading again.
    m_model.removeDataExportFiles();
    m_exporting = false;
    updateNow();
}

void PrivacyScreen::deleteProfile() {
    if (m_deleting)
        return;
    m_deleting = true;
    m_message = std::nullopt;
    updateNow();
    start(runDelete());
}

QCoro::Task<> PrivacyScreen::runDelete() {
    std::exception_ptr error;
    try {
        QCoro::Task<> deleting = m_model.deleteProfile();
        co_await guarded(this, std::move(deleting));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    // Lowered before the outcome is looked at, so the button is usable again when the step-up is
    // asked for or the message appears.
    m_deleting = false;
    updateNow();
    if (!error)
        co_return;
    // A step-up goes out as a signal and leaves the message empty; other failures become the
    // page's result line.
    const T::DeleteFailure failed = T::deleteFailure(error);
    if (failed.stepUp)
        Q_EMIT stepUpRequested();
    else
        m_message = ActionMessage{failed.text, true};
}

} // namespace corvane
