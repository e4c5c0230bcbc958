/*
 * Copies the phone store links from the billing data into the downloads sheet's properties, and
 * fetches that data when it is missing.
 */
#include "Screens/Help/DownloadsScreen.h"

#include "Billing/BillingModel.h"

namespace corvane {

DownloadsScreen::DownloadsScreen(BillingModel& billing, QObject* parent)
    : ScreenModel(parent), m_billing(billing) {
    follow(&billing);
    updateNow();
}

void DownloadsScreen::update() {
    const std::optional<WebPayments>& web = m_billing.webPayments();
    m_appStore = web ? web->appStoreURL : std::nullopt;
    m_googlePlay = web ? web->googlePlayURL : std::nullopt;
    m_waiting = !web.has_value();
}

void DownloadsScreen::load() {
    start(loading());
}

QCoro::Task<> DownloadsScreen::loading() {
    if (!m_billing.webPayments()) {
        QCoro::Task<> work = m_billing.load();
        co_await guarded(this, std::move(work));
    }
    // Brings the properties up to date before `loaded` goes out, so its listeners read the current
    // links.
    updateNow();
    Q_EMIT loaded();
}

} // namespace corvane
