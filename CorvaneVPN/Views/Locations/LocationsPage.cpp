#include "Views/Locations/LocationsPage.h"

#include "Screens/IPClaim/IPOffers.h"
#include "Views/Common/ContentSlot.h"
#include "Views/Common/ModelValues.h"
#include "Views/IPClaim/ResidentialOfferSection.h"
#include "Views/Locations/ClaimNotice.h"
#include "Views/Locations/LocationRows.h"
#include "Views/Locations/PlacePieces.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Color/Palette.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Disclosure/ExpandableList.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

SmartConnection smartConnection(const ConnectionState& state) {
    if (state.is<ConnectionState::Connecting>())
        return SmartConnection::connecting;
    if (state.is<ConnectionState::Connected>())
        return SmartConnection::connected;
    if (state.is<ConnectionState::Failed>())
        return SmartConnection::failed;
    if (state.is<ConnectionState::Reconnecting>())
        return SmartConnection::reconnecting;
    return SmartConnection::disconnected;
}

Text* note(const QString& text) {
    return new Text(text, CorvaneType::rowDetail().wrapping());
}

} // namespace

LocationsPage::LocationsPage(AppModel& model, QWidget* parent) : LocationsPage(model, nullptr, parent) {}

LocationsPage::LocationsPage(AppModel& model, BillingModel& billing, QWidget* parent)
    : LocationsPage(model, &billing, parent) {}

LocationsPage::LocationsPage(AppModel& model, BillingModel* billing, QWidget* parent)
    : QWidget(parent), m_model(model), m_billing(billing) {
    setObjectName(QStringLiteral("locationsPage"));
    auto* stack = Stack::vertical(this, 0);
    m_column = new PageColumn(20, false);
    stack->addWidget(m_column);
    m_header = new ContentSlot;
    m_column->addWidget(m_header);
    QPointer<LocationsPage> self(this);
    m_searchField = new SearchField(QString(), false, QString(), [self](const QString& text) {
        if (self)
            self->setSearch(text);
    });
    m_column->addWidget(m_searchField);
    m_body = new ContentSlot;
    m_column->addWidget(m_body);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void LocationsPage::setSearch(const QString& search) {
    if (m_search == search)
        return;
    m_search = search;
    // Typing already shows in the field; only a search set from outside is written into it.
    if (m_searchField->lineEdit()->text() != search)
        m_searchField->lineEdit()->setText(search);
    scheduleRebuild();
}

void LocationsPage::setFilter(const OwnerFilter& filter) {
    m_filter = filter;
    scheduleRebuild();
}

void LocationsPage::setPlanFilter(LocationFilter filter) {
    m_planFilter = filter;
    scheduleRebuild();
}

void LocationsPage::scheduleRebuild() {
    m_reads->request();
}

ExpandableList* LocationsPage::keepExpansion(ExpandableList* list) {
    if (m_expandedLists.contains(list->objectName()))
        list->toggle()->click();
    const QString name = list->objectName();
    connect(list->toggle(), &QAbstractButton::clicked, this, [this, list, name] {
        if (list->isExpanded())
            m_expandedLists.insert(name);
        else
            m_expandedLists.remove(name);
    });
    return list;
}

QWidget* LocationsPage::groupRows(const LocationGroup& group, bool forceOpen) {
    QPointer<LocationsPage> self(this);
    const QString code = group.countryCode;
    return new SharedGroupRows(m_model, group, forceOpen, m_expandedGroups.contains(code),
                               [self, code](bool open) {
                                   if (!self)
                                       return;
                                   // The group opens in place; the page only remembers it.
                                   if (open)
                                       self->m_expandedGroups.insert(code);
                                   else
                                       self->m_expandedGroups.remove(code);
                               });
}

void LocationsPage::rebuild() {
    PageReads& read = *m_reads;
    // The rows tell where each place is, its latency, whether it is locked, a favourite or in use;
    // the header names the chosen place; the offers follow what the account may claim or buy.
    read.declare(m_model, AppValues::locations, AppValues::target, AppValues::targetTitle,
                 AppValues::connectionState, AppValues::latencies, AppValues::plusIPUnclaimed,
                 AppValues::addonAwaitingLocation, AppValues::accessActive, AppValues::canBuyDedicatedIP);
    read.declare(m_model.preferences(), PreferenceValues::favouriteLocations);
    const bool searching = !m_search.isEmpty();
    const bool isFree = read(m_model, AppValues::isFree);
    const QList<Location> connectable = read(m_model, AppValues::connectableLocations);
    const QList<DedicatedIP>& ips = read(m_model, AppValues::dedicatedIPs);
    QPointer<LocationsPage> self(this);

    m_header->setContent(new PageHeader(QStringLiteral("Locations"), locationsHeaderSubtitle(m_model)));
    m_searchField->setVisible(!connectable.isEmpty() || !ips.isEmpty());
    m_searchField->lineEdit()->setPlaceholderText(isFree ? QStringLiteral("Search countries or cities")
                                                         : QStringLiteral("Search locations"));

    auto* body = new QWidget;
    auto* column = Stack::vertical(body, 20);
    if (!searching)
        if (QWidget* notice = claimNoticeFor(this, m_model, m_billing))
            column->addWidget(notice);

    const QList<Location> matching = matchingLocations(m_model, m_search);
    const QList<DedicatedIP> visible = visibleDedicatedIPs(m_model, m_filter, m_search);
    if (!ips.isEmpty()) {
        auto* chips = new OwnerFilters(ips, m_filter, [self](OwnerFilter filter) {
            if (self)
                self->setFilter(filter);
        });
        auto* list = new ExpandableList(
            QStringLiteral("dedicatedList"), QStringLiteral("Your dedicated IPs · %1").arg(ips.size()),
            healthSummary(ips), 3, searching, dedicatedEmptyText(matching, m_search), chips);
        list->setItems(visible, [this](const DedicatedIP& ip) { return dedicatedRow(m_model, ip); });
        column->addWidget(keepExpansion(list));
    }

    if (!searching && !connectable.isEmpty() && !(isFree && m_planFilter == LocationFilter::paid)) {
        const std::optional<ConnectTarget>& target = read(m_model, AppValues::target);
        const SmartLocationCardValues values{
            SmartLocationModel::title(), read(m_model, AppValues::smartSubtitle), target && target->isSmart(),
            smartConnection(read(m_model, AppValues::connectionState))};
        column->addWidget(new SmartLocationCard(values, [self] {
            if (self)
                self->m_model.connect(ConnectTarget::smart());
        }));
    }

    column->addWidget(isFree ? freeLists(matching) : paidLists(matching));
    if (!searching && offersResidentialIP(m_model))
        column->addWidget(new ResidentialOfferSection(m_model));
    column->addStretch(1);
    m_body->setContent(body);
}

QWidget* LocationsPage::paidLists(const QList<Location>& matching) {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 10);
    const bool searching = !m_search.isEmpty();
    const bool dedicatedVisible = !visibleDedicatedIPs(m_model, m_filter, m_search).isEmpty();
    auto* list = new ExpandableList(QStringLiteral("sharedList"),
                                    QStringLiteral("All locations · Shared IPs"), sharedSummary(m_model), 4,
                                    searching, sharedEmptyText(m_model, m_search, dedicatedVisible));
    list->setItems(LocationGroup::grouped(
                       matching, (*m_reads)(m_model.preferences(), PreferenceValues::favouriteLocations)),
                   [this, searching](const LocationGroup& group) { return groupRows(group, searching); });
    stack->addWidget(keepExpansion(list));
    if (!matching.isEmpty())
        stack->addWidget(note(QStringLiteral("All locations are included in your plan.")));
    if (LocationSpeed::anyOnRequest(matching))
        stack->addWidget(note(LocationSpeed::onRequestNote()));
    return box;
}

QWidget* LocationsPage::freeLists(const QList<Location>& matching) {
    auto* box = new QWidget;
    auto* stack = Stack::vertical(box, 20);
    const bool dedicatedVisible = !visibleDedicatedIPs(m_model, m_filter, m_search).isEmpty();
    const auto empty = sharedEmptyText(m_model, m_search, dedicatedVisible);
    if (!m_search.isEmpty()) {
        auto* results = new ExpandableList(QStringLiteral("resultsList"), QStringLiteral("Results"),
                                           std::nullopt, 0, true, empty);
        results->setItems(Location::sortedForList(matching),
                          [this](const Location& location) { return sharedRow(m_model, location); });
        stack->addWidget(results);
        return box;
    }
    QPointer<LocationsPage> self(this);
    auto* chips = Stack::row(8);
    for (LocationFilter filter : {LocationFilter::all, LocationFilter::free, LocationFilter::paid}) {
        auto* chip = new FilterChip(QStringLiteral("planChip-") + rawValue(filter), title(filter),
                                    filter == m_planFilter);
        connect(
            chip, &QAbstractButton::clicked, this,
            [self, filter] {
                if (self)
                    self->setPlanFilter(filter);
            },
            Qt::QueuedConnection);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    stack->addLayout(chips);

    if (m_planFilter != LocationFilter::paid) {
        auto* section = Stack::column(12);
        section->addWidget(new SectionHeader(QStringLiteral("Free locations"), std::nullopt));
        if (const auto best = (*m_reads)(m_model, AppValues::bestFreeLocation)) {
            auto* rows = new QWidget;
            auto* rowStack = Stack::vertical(rows, 0);
            rowStack->addWidget(fastestFreeRow(m_model, *best));
            QList<Location> free;
            for (const Location& location : matching)
                if (location.freeTier)
                    free.append(location);
            for (const Location& location : Location::sortedForList(free)) {
                rowStack->addWidget(new RowDivider);
                rowStack->addWidget(sharedRow(m_model, location));
            }
            section->addWidget(new Card(0, 12, rows));
        } else {
            section->addWidget(new EmptyCard(
                QStringLiteral("No free location is available right now. Try again in a few minutes.")));
        }
        stack->addLayout(section);
    }
    if (m_planFilter != LocationFilter::free) {
        QList<LocationGroup> groups;
        for (const LocationGroup& group : LocationGroup::grouped(
                 matching, (*m_reads)(m_model.preferences(), PreferenceValues::favouriteLocations)))
            if (const auto kept = group.filtered(m_planFilter))
                groups.append(*kept);
        auto* all = new ExpandableList(QStringLiteral("allLocationsList"), QStringLiteral("All locations"),
                                       std::nullopt, 0, true, empty);
        all->setItems(groups, [this](const LocationGroup& group) { return groupRows(group, false); });
        stack->addWidget(all);
    }
    return box;
}

} // namespace corvane
