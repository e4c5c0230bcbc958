#pragma once

#include "Screens/DedicatedIPs/DedicatedIPsScreen.h"

#include <QWidget>

#include <optional>

namespace corvane {

class AddressList;
class BillingModel;
class Sheet;

// The dedicated IPs page: a health summary, the addresses with one row open at a time (connect,
// copy, health, who may use it, pin, release, and a residential address's provider and data),
// and a way to plans or a new address when there is none. Its widgets are made once and show what
// its screen says.
class DedicatedIPsPage : public QWidget {
    Q_OBJECT
public:
    explicit DedicatedIPsPage(AppModel& model, std::optional<QString> openID = std::nullopt,
                              QWidget* parent = nullptr);
    // With the billing model the claim sheet needs: the page then offers to place a waiting IP.
    DedicatedIPsPage(AppModel& model, BillingModel& billing, std::optional<QString> openID = std::nullopt,
                     QWidget* parent = nullptr);

    DedicatedIPsScreen* screen() const { return m_screen; }
    AddressList* list() const { return m_list; }
    std::optional<QString> openID() const { return m_screen->openID(); }
    DedicatedIPRowState state(const QString& id) const { return m_screen->state(id); }
    // Where the step-up before a release shows.
    Sheet* stepUpSheet() const { return m_stepUpSheet; }

    // Row actions, as the rows' buttons run them.
    void release(const DedicatedIP& ip) { m_screen->release(ip.id); }
    void setSharedFallback(const DedicatedIP& ip, bool on) { m_screen->setSharedFallback(ip.id, on); }

private:
    DedicatedIPsPage(AppModel& model, BillingModel* billing, std::optional<QString> openID, QWidget* parent);
    QWidget* makeNotice();
    QWidget* makeSummary();
    QWidget* makeEmpty();
    QWidget* makeOffer();
    void presentStepUp(const DedicatedIP& ip);

    AppModel& m_model;
    BillingModel* m_billing;
    DedicatedIPsScreen* m_screen;
    Sheet* m_stepUpSheet;
    Sheet* m_claimSheet;
    QWidget* m_body = nullptr;
    AddressList* m_list = nullptr;
};

} // namespace corvane
