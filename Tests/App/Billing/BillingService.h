#pragma once

// The billing model on the real facade against a local service, with the application model's
// part played by a small host that the test sets up and that records the refreshes asked of it.

#include "../../Core/Facade/CallBodies.h"
#include "../../Core/Facade/FacadeAccount.h"

#include "Billing/BillingHost.h"
#include "Billing/BillingModel.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>

namespace corvane::billingtest {

using facadetest::Account;
using facadetest::dataResponse;
using facadetest::StoreKind;
using test::ScriptedResponse;

class FakeHost final : public BillingHost {
public:
    explicit FakeHost(const CorvaneVPNAPI& api) : m_api(api) {}

    const BillingAPI& billingAPI() const override { return m_api; }
    const TeamsAPI& teamsAPI() const override { return m_api; }
    const StatusAPI& statusAPI() const override { return m_api; }
    std::optional<Subscription> subscription() const override { return currentSubscription; }
    std::optional<User> user() const override { return currentUser; }
    QList<Location> locations() const override { return currentLocations; }
    QCoro::Task<> refresh() override;
    void setSignedOutHandler(std::function<void()> handler) override { m_signedOut = std::move(handler); }

    // The session ends, as the application model reports it.
    void signOut() {
        if (m_signedOut)
            m_signedOut();
    }

    std::optional<Subscription> currentSubscription;
    std::optional<User> currentUser;
    QList<Location> currentLocations;
    int refreshes = 0;
    // Runs as each refresh starts.
    std::function<void()> onRefresh;

private:
    const CorvaneVPNAPI& m_api;
    std::function<void()> m_signedOut;
};

// Records as the service writes them.
QJsonObject planJson(const QString& code, const QString& tagline);
QJsonObject addonJson(const QString& code, const QString& currency, qint64 amount);
QJsonObject cardJson(const QString& id, const QString& currency, bool isDefault);
QJsonObject teamsBillingJson(qint64 seatsAtRenewal, bool withSubscription);
QJsonObject invitationJson(const QString& id);
QJsonObject invoiceJson(const QString& id);
// A page of receipts with those ids.
ScriptedResponse invoicePage(const QStringList& ids, qint64 page, qint64 lastPage);

inline const QString kPlans = QStringLiteral("/v1/plans");
inline const QString kAddons = QStringLiteral("/v1/plans/addons");
inline const QString kCards = QStringLiteral("/v1/payment-methods");
inline const QString kWebPayments = QStringLiteral("/v1/web-payments");
inline const QString kTeamsBilling = QStringLiteral("/v1/teams/billing");
inline const QString kInvitations = QStringLiteral("/v1/me/invitations");
inline const QString kInvoices = QStringLiteral("/v1/invoices");

class BillingService : public ::testing::Test {
protected:
    Account a{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
    FakeHost host{*a.api};
    BillingModel billing{host};

    BillingService() { a.signIn(QStringLiteral("refresh-1"), 3600); }

    // Every list of load() answered: one plan, one add-on, the cards, web payments on, Teams
    // billing and one invitation.
    void answerCatalogue(const QJsonArray& cards);
    // Waits until the service has received that many requests in all.
    void awaitRequests(qsizetype count);
};

} // namespace corvane::billingtest
