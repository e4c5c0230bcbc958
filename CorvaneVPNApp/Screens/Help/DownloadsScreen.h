#pragma once

#include "Screens/ScreenModel.h"

#include <QProperty>
#include <QUrl>

#include <optional>

namespace corvane {

class BillingModel;

// What the downloads sheet shows: the link of each phone store, once the billing data names it,
// and whether that data is still awaited; and the load of that data when it is not held yet.
class DownloadsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(std::optional<QUrl> appStore READ appStore NOTIFY appStoreChanged)
    Q_PROPERTY(std::optional<QUrl> googlePlay READ googlePlay NOTIFY googlePlayChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
public:
    explicit DownloadsScreen(BillingModel& billing, QObject* parent = nullptr);

    std::optional<QUrl> appStore() const { return m_appStore; }
    std::optional<QUrl> googlePlay() const { return m_googlePlay; }
    // No store links are known yet: both cards wait.
    bool waiting() const { return m_waiting; }

    // Loads the billing data unless the store links are held already; `loaded` says when what it
    // brought shows.
    void load();

Q_SIGNALS:
    void appStoreChanged();
    void googlePlayChanged();
    void waitingChanged();
    void loaded();

private:
    void update() override;
    QCoro::Task<> loading();

    BillingModel& m_billing;
    Q_OBJECT_BINDABLE_PROPERTY(DownloadsScreen, std::optional<QUrl>, m_appStore,
                               &DownloadsScreen::appStoreChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DownloadsScreen, std::optional<QUrl>, m_googlePlay,
                               &DownloadsScreen::googlePlayChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DownloadsScreen, bool, m_waiting, &DownloadsScreen::waitingChanged)
};

} // namespace corvane
