#pragma once

#include "Screens/ScreenModel.h"

#include <QProperty>
#include <QString>
#include <QUrl>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

class AppModel;
class AppUpdateCheck;

// What the update-required screen offers: the update (the updater's own flow, else the archive
// beside the update feed) and a new check of whether the service takes this build again.
class UpdateRequiredScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(bool canUpdate READ canUpdate NOTIFY canUpdateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(QString checkLabel READ checkLabel NOTIFY checkLabelChanged)
public:
    // `bundle` names the update feed and the version.
    UpdateRequiredScreen(AppModel& model, AppUpdateCheck& updateCheck, const platform::Bundle& bundle,
                         QObject* parent = nullptr);

    // "Version 2.3 (100)".
    QString version() const;

    bool canUpdate() const { return m_canUpdate; }
    bool checking() const { return m_checking; }
    // "Check Again", "Checking…".
    QString checkLabel() const { return m_checkLabel; }

    // The updater's flow, or the archive's download; nothing when neither is there.
    void startUpdate();
    void checkAgain();

Q_SIGNALS:
    void canUpdateChanged();
    void checkingChanged();
    void checkLabelChanged();
    // The archive to download, for the desktop's browser.
    void openRequested(const QUrl& url);

private:
    void update() override;
    QCoro::Task<> runCheck();

    AppModel& m_model;
    AppUpdateCheck& m_updateCheck;
    const platform::Bundle& m_bundle;

    Q_OBJECT_BINDABLE_PROPERTY(UpdateRequiredScreen, bool, m_canUpdate,
                               &UpdateRequiredScreen::canUpdateChanged)
    Q_OBJECT_BINDABLE_PROPERTY(UpdateRequiredScreen, bool, m_checking, &UpdateRequiredScreen::checkingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(UpdateRequiredScreen, QString, m_checkLabel,
                               &UpdateRequiredScreen::checkLabelChanged)
};

} // namespace corvane
