#include "Views/Shell/UpdateAnswers.h"

#include "Kit/Text/PlainText.h"

#include "Shell/AppUpdater.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace corvane {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("UpdateAnswers", text);
}
} // namespace

UpdateAnswer UpdateAnswer::upToDate(const QString& runningVersion) {
    return {
        tr("You're up to date"), tr("CorvaneVPN %1 is the newest version.").arg(runningVersion), {}, false};
}

UpdateAnswer UpdateAnswer::found(const QString& foundVersion, const QString& runningVersion) {
    return {tr("A new version of CorvaneVPN is available"),
            tr("CorvaneVPN %1 is available; you have %2. CorvaneVPN restarts to finish the update.")
                .arg(foundVersion, runningVersion),
            tr("Install and Restart"), false};
}

UpdateAnswer UpdateAnswer::installing(const QString& foundVersion) {
    return {tr("Installing the update"),
            tr("CorvaneVPN %1 is downloading. CorvaneVPN restarts once it is installed.").arg(foundVersion),
            {},
            false};
}

UpdateAnswer UpdateAnswer::failed(const QString& reason) {
    return {tr("Couldn't update CorvaneVPN"), reason, {}, true};
}

UpdateAnswers::UpdateAnswers(AppUpdater& updater, QObject* parent) : QObject(parent), m_updater(&updater) {
    connect(&updater, &AppUpdater::upToDate, this,
            [this] { show(UpdateAnswer::upToDate(m_updater->runningVersion())); });
    connect(&updater, &AppUpdater::updateFound, this, [this](const QString& version) {
        show(UpdateAnswer::found(version, m_updater->runningVersion()));
        auto* install = m_box->findChild<QPushButton*>(QStringLiteral("installUpdate"));
        connect(install, &QPushButton::clicked, this, [this, version] {
            show(UpdateAnswer::installing(version));
            if (m_updater)
                m_updater->installFoundUpdate();
        });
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
    delete m_box.data();
}

QMessageBox* UpdateAnswers::current() const {
    return m_box.data();
}

void UpdateAnswers::show(const UpdateAnswer& answer) {
    if (m_box)
        m_box->close();
    auto* box = new QMessageBox(answer.warning ? QMessageBox::Warning : QMessageBox::Information,
                                answer.title, answer.title, QMessageBox::NoButton);
    box->setObjectName(QStringLiteral("updateAnswer"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    setInformativePlainText(box, answer.detail);
    if (!answer.confirm.isEmpty()) {
        QPushButton* install = box->addButton(answer.confirm, QMessageBox::AcceptRole);
        install->setObjectName(QStringLiteral("installUpdate"));
        box->addButton(tr("Not Now"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("notNow"));
        box->setDefaultButton(install);
    } else {
        box->addButton(QMessageBox::Ok)->setObjectName(QStringLiteral("ok"));
    }
    m_box = box;
    box->show();
    box->raise();
    box->activateWindow();
}

std::shared_ptr<AppUpdater> makeAnsweringUpdater(Preferences& preferences) {
    auto updater = std::make_shared<AppUpdater>(preferences);
    // The answers live and die with the updater they listen to.
    new UpdateAnswers(*updater, updater.get());
    return updater;
}

} // namespace corvane
