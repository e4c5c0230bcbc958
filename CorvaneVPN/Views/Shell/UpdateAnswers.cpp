/*
 * Turns the signals of an updater into small windows, one at a time. The texts come from the
 * factories of UpdateAnswer, and show() closes the box on screen and puts up the next. An answer
 * with a confirm text offers a choice; agreeing to a found update runs install(), which shows the
 * installing answer and then calls the updater.
 */
#include "Views/Shell/UpdateAnswers.h"

#include "Kit/Controls/Button.h"
#include "Kit/Sheet/Confirm.h"

#include "Shell/AppUpdater.h"

#include <QCoreApplication>

namespace corvane {

namespace {
// UpdateAnswer is no QObject and so has no tr() of its own; its factories call this one.
QString tr(const char* text) {
    return QCoreApplication::translate("UpdateAnswers", text);
}
} // namespace

UpdateAnswer UpdateAnswer::upToDate(const QString& runningVersion) {
    return {tr("You're up to date"), tr("CorvaneVPN %1 is the newest version.").arg(runningVersion), {}};
}

UpdateAnswer UpdateAnswer::found(const QString& foundVersion, const QString& runningVersion) {
    return {tr("A new version of CorvaneVPN is available"),
            tr("CorvaneVPN %1 is available; you have %2. CorvaneVPN restarts to finish the update.")
                .arg(foundVersion, runningVersion),
            tr("Install and Restart")};
}

UpdateAnswer UpdateAnswer::installing(const QString& foundVersion) {
    return {tr("Installing the update"),
            tr("CorvaneVPN %1 is downloading. CorvaneVPN restarts once it is installed.").arg(foundVersion),
            {}};
}

UpdateAnswer UpdateAnswer::failed(const QString& reason) {
    return {tr("Couldn't update CorvaneVPN"), reason, {}};
}

UpdateAnswers::UpdateAnswers(AppUpdater& updater, QObject* parent) : QObject(parent), m_updater(&updater) {
    connect(&updater, &AppUpdater::upToDate, this,
            [this] { show(UpdateAnswer::upToDate(m_updater->runningVersion())); });
    connect(&updater, &AppUpdater::updateFound, this, [this](const QString& version) {
        show(UpdateAnswer::found(version, m_updater->runningVersion()),
             [this, version] { install(version); });
    });
    connect(&updater, &AppUpdater::updateFailed, this,
            [this](const QString& reason) { show(UpdateAnswer::failed(reason)); });
    // The program restarts right after this; the answer closes with it.
    connect(&updater, &AppUpdater::updateInstalled, this, [this] {
        if (m_box)
            m_box->close();
    });
}

UpdateAnswers::~UpdateAnswers() {
    // The box has no parent that would delete it. The guarded pointer is null once a closed box is
    // gone, and deleting null does nothing.
    delete m_box.data();
}

ConfirmSheet* UpdateAnswers::current() const {
    return m_box.data();
}

void UpdateAnswers::show(const UpdateAnswer& answer, std::function<void()> confirmed) {
    // Deletion on close is deferred to the event loop, so a box can be replaced from within its
    // own confirm action, as install() does.
    if (m_box)
        m_box->close();
    Confirmation confirmation{.title = answer.title, .message = answer.detail};
    if (answer.confirm.isEmpty()) {
        confirmation.cancel = tr("OK");
    } else {
        confirmation.cancel = tr("Not Now");
        confirmation.choices = {
            {QStringLiteral("installUpdate"), answer.confirm, false, std::move(confirmed)}};
    }
    // No window to hang a sheet from: the answer is a small window of its own.
    auto* box = new ConfirmSheet(std::move(confirmation));
    box->setWindowFlag(Qt::Window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(answer.title);
    box->setObjectName(QStringLiteral("updateAnswer"));
    box->setFixedWidth(kWidth);
    if (CorvaneVPNButton* cancel = box->cancelButton())
        cancel->setObjectName(answer.confirm.isEmpty() ? QStringLiteral("ok") : QStringLiteral("notNow"));
    m_box = box;
    box->show();
    box->raise();
    box->activateWindow();
}

void UpdateAnswers::install(const QString& version) {
    // Shown before the installation starts, so that a failure reported at once replaces this
    // answer instead of being covered by it.
    show(UpdateAnswer::installing(version));
    if (m_updater)
        m_updater->installFoundUpdate();
}

std::shared_ptr<AppUpdater> makeAnsweringUpdater(Preferences& preferences) {
    auto updater = std::make_shared<AppUpdater>(preferences);
    // The answers live and die with the updater they listen to.
    new UpdateAnswers(*updater, updater.get());
    return updater;
}

} // namespace corvane
