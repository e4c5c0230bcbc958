#include "Views/DedicatedIPs/DedicatedIPsPage.h"
#include "Views/Sheets/WindowSheets.h"

#include "Kit/Sheet/PageSheet.h"
#include "Views/Common/ModelValues.h"
#include "Views/DedicatedIPs/DedicatedIPRow.h"
#include "Views/IPClaim/IPOffers.h"
#include "Views/IPClaim/ResidentialOfferSection.h"
#include "Views/Locations/ClaimNotice.h"
#include "Views/Locations/LocationRows.h"
#include "Views/StepUp/StepUpView.h"

#include "Billing/MacSheets.h"
#include "Preferences/Preferences.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Disclosure/ExpandableList.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Locale/RelativeTime.h"
#include "Problems/APIProblem.h"
#include "Type/CorvaneType.h"

#include <Tasks/Launch.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

QCoro::Task<> releaseOn(QPointer<DedicatedIPsPage> page, QPointer<AppModel> model, DedicatedIP ip) {
    std::optional<QString> error;
    bool stepUp = false;
    try {
        if (model)
            co_await model->releaseDedicatedIP(ip);
    } catch (const APIProblem& problem) {
        stepUp = problem.type == QStringLiteral("step_up_required");
        if (!stepUp)
            error = releaseFailureText();
    } catch (...) {
        error = releaseFailureText();
    }
    if (page)
        page->releaseEnded(ip.id, error, stepUp);
}

QCoro::Task<> fallbackOn(QPointer<DedicatedIPsPage> page, QPointer<AppModel> model, DedicatedIP ip, bool on) {
    bool failed = false;
    try {
        if (model)
            co_await model->setSharedFallback(ip, on);
    } catch (...) {
        failed = true;
    }
    if (page)
        page->fallbackEnded(ip.id, failed);
}

} // namespace

DedicatedIPsPage::DedicatedIPsPage(AppModel& model, std::optional<QString> openID, QWidget* parent)
    : DedicatedIPsPage(model, nullptr, std::move(openID), parent) {}

DedicatedIPsPage::DedicatedIPsPage(AppModel& model, BillingModel& billing, std::optional<QString> openID,
                                   QWidget* parent)
    : DedicatedIPsPage(model, &billing, std::move(openID), parent) {}

DedicatedIPsPage::DedicatedIPsPage(AppModel& model, BillingModel* billing, std::optional<QString> openID,
                                   QWidget* parent)
    : QWidget(parent), m_model(model), m_billing(billing), m_stepUpSheet(new PageSheet(this)),
      m_openID(std::move(openID)) {
    setObjectName(QStringLiteral("dedicatedIPsPage"));
    auto* stack = Stack::vertical(this, 0);
    m_column = new PageColumn(18, false);
    stack->addWidget(m_column);
    connect(this, &DedicatedIPsPage::stepUpRequired, this, &DedicatedIPsPage::presentStepUp);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void DedicatedIPsPage::presentStepUp(const DedicatedIP& ip) {
    m_stepUpSheet->present(new StepUpView(m_model, [self = QPointer<DedicatedIPsPage>(this), ip] {
        if (self)
            self->release(ip);
    }));
}

void DedicatedIPsPage::scheduleRebuild() {
    m_reads->request();
}

void DedicatedIPsPage::toggle(const QString& id) {
    m_openID = m_openID == id ? std::nullopt : std::optional<QString>(id);
    scheduleRebuild();
}

void DedicatedIPsPage::setFilter(const OwnerFilter& filter) {
    m_filter = filter;
    scheduleRebuild();
}

void DedicatedIPsPage::connectOrDisconnect(const DedicatedIP& ip) {
    if (isInUse(m_model, ip)) {
        m_model.disconnect();
        return;
    }
    // Only an address that can carry traffic and that the account may use.
    if (!dedicatedConnectEnabled(m_model, ip))
        return;
    m_model.connect(ConnectTarget::dedicatedIP(ip.id, ip.locationCode));
}

void DedicatedIPsPage::askToRelease(const QString& id, bool asking) {
    m_rows[id].confirmingRelease = asking;
    scheduleRebuild();
}

void DedicatedIPsPage::release(const DedicatedIP& ip) {
    DedicatedIPRowState& state = m_rows[ip.id];
    if (state.releasing)
        return;
    state.confirmingRelease = false;
    state.releasing = true;
    state.releaseError.reset();
    scheduleRebuild();
    launch(releaseOn(QPointer<DedicatedIPsPage>(this), QPointer<AppModel>(&m_model), ip));
}

void DedicatedIPsPage::releaseEnded(const QString& id, std::optional<QString> error, bool stepUp) {
    DedicatedIPRowState& state = m_rows[id];
    state.releasing = false;
    state.releaseError = std::move(error);
    scheduleRebuild();
    if (stepUp)
        for (const DedicatedIP& ip : m_model.dedicatedIPs())
            if (ip.id == id)
                Q_EMIT stepUpRequired(ip);
}

void DedicatedIPsPage::setSharedFallback(const DedicatedIP& ip, bool on) {
    DedicatedIPRowState& state = m_rows[ip.id];
    // A second press while one request runs does nothing.
    if (state.fallbackBusy)
        return;
    state.fallbackBusy = true;
    state.fallbackError.reset();
    scheduleRebuild();
    launch(fallbackOn(QPointer<DedicatedIPsPage>(this), QPointer<AppModel>(&m_model), ip, on));
}

void DedicatedIPsPage::fallbackEnded(const QString& id, bool failed) {
    DedicatedIPRowState& state = m_rows[id];
    state.fallbackBusy = false;
    state.fallbackError = failed ? std::optional<QString>(fallbackFailureText()) : std::nullopt;
    scheduleRebuild();
}

void DedicatedIPsPage::setPinned(const QString& id, bool pinned) {
    QSet<QString> set = m_model.preferences().pinnedDedicatedIPs();
    if (pinned)
        set.insert(id);
    else
        set.remove(id);
    m_model.preferences().setPinnedDedicatedIPs(set);
}

QWidget* DedicatedIPsPage::summaryCard() {
    const QList<DedicatedIP>& ips = (*m_reads)(m_model, AppValues::dedicatedIPs);
    auto* content = new QWidget;
    auto* stack = Stack::vertical(content, 12);
    const StatusPillContent pill = summaryPill(ips);
    auto* pillRow = Stack::row(0);
    pillRow->addWidget(new StatusPill(pill.text, pill.tone, true));
    pillRow->addStretch(1);
    stack->addLayout(pillRow);
    const auto inUse = inUseIP(m_model);
    stack->addWidget(
        new KeyValue(QStringLiteral("In use now"), inUse ? inUse->address : QStringLiteral("None")));
    const QSet<QString>& pinned = (*m_reads)(m_model.preferences(), PreferenceValues::pinnedDedicatedIPs);
    const auto pinnedCount = std::count_if(ips.cbegin(), ips.cend(),
                                           [&](const DedicatedIP& ip) { return pinned.contains(ip.id); });
    stack->addWidget(new KeyValue(QStringLiteral("Pinned to the tray menu"),
                                  QStringLiteral("%1 of %2").arg(pinnedCount).arg(ips.size())));
    const auto latest = latestCheck(ips);
    stack->addWidget(new KeyValue(QStringLiteral("Last checked"),
                                  latest ? locale::formatRelativeTime(*latest, m_reads->now())
                                         : QStringLiteral("Not checked yet")));
    auto* card = new Card(16, 12, content);
    card->setObjectName(QStringLiteral("dedicatedSummary"));
    return card;
}

QWidget* DedicatedIPsPage::emptyCard() {
    auto* content = new QWidget;
    auto* row = Stack::horizontal(content, 12);
    row->addWidget(new Text(QStringLiteral("No dedicated IPs yet. Dedicated IPs come with Plus and Teams."),
                            CorvaneType::lead().wrapping()),
                   1);
    m_reads->declare(m_model, AppValues::accessActive, AppValues::isFree);
    const bool buying = offersBuyingAnIP(m_model);
    auto* button =
        new CorvaneVPNButton(QStringLiteral("dedicatedEmptyAction"),
                             buying ? QStringLiteral("Add a Dedicated IP") : QStringLiteral("See Plans"),
                             {CorvaneVPNButtonStyle::Variant::outline, 40});
    QPointer<AppModel> model(&m_model);
    connect(button, &QAbstractButton::clicked, this, [this, model] {
        if (!model)
            return;
        windowSheets(this).setCurrent(offersBuyingAnIP(*model) ? MacSheet::buyIP(false) : MacSheet::plans());
    });
    row->addWidget(button);
    return new Card(16, 12, content);
}

void DedicatedIPsPage::rebuild() {
    PageReads& read = *m_reads;
    // The rows tell each address's place, whether it is in use or locked, the teams that manage
    // it; the offers follow what the account may claim or buy.
    read.declare(m_model, AppValues::locations, AppValues::target, AppValues::connectionState,
                 AppValues::isFree, AppValues::teams, AppValues::plusIPUnclaimed,
                 AppValues::addonAwaitingLocation, AppValues::accessActive, AppValues::canBuyDedicatedIP);
    if (m_body)
        m_body->deleteLater();
    m_body = new QWidget;
    auto* column = Stack::vertical(m_body, 18);
    column->addWidget(
        new PageHeader(QStringLiteral("Dedicated IPs"),
                       QStringLiteral("Addresses only you, or your team, use. Pin the ones you want in "
                                      "the tray menu.")));
    QWidget* notice = claimNoticeFor(this, m_model, m_billing);
    if (notice)
        column->addWidget(notice);
    const QList<DedicatedIP>& ips = read(m_model, AppValues::dedicatedIPs);
    if (!ips.isEmpty()) {
        column->addWidget(summaryCard());
        QPointer<DedicatedIPsPage> self(this);
        auto* chips = new OwnerFilters(ips, m_filter, [self](OwnerFilter filter) {
            if (self)
                self->setFilter(filter);
        });
        auto* list = new ExpandableList(QStringLiteral("addressList"),
                                        QStringLiteral("Addresses · %1").arg(ips.size()),
                                        QStringLiteral("Click one to connect, copy it or check its health."),
                                        3, false, std::nullopt, chips);
        const QDateTime now = read.now();
        list->setItems(
            listedIPs(ips, m_filter, read(m_model.preferences(), PreferenceValues::pinnedDedicatedIPs)),
            [this, now](const DedicatedIP& ip) {
                return new DedicatedIPRow(m_model, *this, ip, m_openID == ip.id, m_rows.value(ip.id), now);
            });
        if (m_expandedLists.contains(list->objectName()))
            list->toggle()->click();
        connect(list->toggle(), &QAbstractButton::clicked, this, [this, list] {
            if (list->isExpanded())
                m_expandedLists.insert(list->objectName());
            else
                m_expandedLists.remove(list->objectName());
        });
        column->addWidget(list);
    } else if (!notice) {
        // With an IP to place, the notice is the way forward.
        column->addWidget(emptyCard());
    }
    if (offersResidentialIP(m_model))
        column->addWidget(new ResidentialOfferSection(m_model));
    column->addStretch(1);
    m_column->addWidget(m_body);
}

} // namespace corvane
