#include "Views/Connect/LocationPicker.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/ModelValues.h"
#include "Views/Locations/PlacePieces.h"

#include "Billing/MacSheets.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Page/Headers.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/LoadBadge.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

void passClicksThrough(QWidget* widget) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::optional<LatencyReading> latencyOf(const AppModel& model, const QString& code) {
    if (const auto measured = model.smartLocation().latency(code))
        return LatencyReading{measured->milliseconds, measured->measuredAt};
    return std::nullopt;
}

// A plain button whose label is laid out by the caller; the whole rectangle takes clicks.
class RowButton : public AbstractButton {
public:
    RowButton(const QString& objectName, QWidget* parent = nullptr) : AbstractButton(objectName, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {}
};

// The round close button of a sheet's header.
class CloseButton : public AbstractButton {
public:
    explicit CloseButton(const QString& objectName) : AbstractButton(objectName) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::fillEllipse(painter, QRectF(rect()), Shapes::resolved(Look::trackFill));
    }
};

} // namespace

// ---- row ----------------------------------------------------------------------------------------

PickRow::PickRow(const QString& objectName, const PickRowContent& content, const AppModel& model,
                 QWidget* parent)
    : AbstractButton(objectName, parent), m_content(content) {
    setText(content.title);
    setCheckable(false);
    setAccessibleDescription(content.selected ? QStringLiteral("selected") : QString());
    setMinimumHeight(48);
    auto* row = Stack::horizontal(this, 12, Stack::Insets::symmetric(10, 0));
    if (content.countryCode)
        row->addWidget(new FlagBadge(*content.countryCode, 28));
    auto* column = Stack::column(1);
    column->addWidget(new Text(content.title, CorvaneType::itemTitle()));
    m_detail = new Text(content.detail, CorvaneType::caption());
    column->addWidget(m_detail);
    row->addLayout(column);
    row->addStretch(1);
    if (content.trailing)
        row->addWidget(new Text(*content.trailing, Look::address()));
    if (content.latencyCode) {
        m_latency = new LatencyText(latencyOf(model, *content.latencyCode));
        row->addWidget(m_latency);
    }
    if (content.load)
        row->addWidget(new LoadBadge(loadLevel(*content.load)));
    if (content.selected)
        row->addWidget(new SymbolView(QStringLiteral("checkmark"), {13, Font::Weight::bold}, Look::blueText));
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        passClicksThrough(child);
}

void PickRow::follow(const AppModel& model) {
    if (m_latency)
        m_latency->setLatency(latencyOf(model, *m_content.latencyCode));
    if (m_content.target.isSmart()) {
        m_content.detail = model.smartLocation().subtitle();
        m_detail->setText(m_content.detail);
    }
}

QSize PickRow::sizeHint() const {
    QSize size = AbstractButton::sizeHint();
    if (layout())
        size = layout()->sizeHint();
    return size.expandedTo({0, 48});
}

void PickRow::paintEvent(QPaintEvent*) {
    if (!m_content.selected && !isHovered())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, QRectF(rect()), 8,
                        Shapes::resolved(Look::trackFill, m_content.selected ? 1 : 0.5));
}

// ---- picker -------------------------------------------------------------------------------------

LocationPicker::LocationPicker(AppModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_model(model), m_close(std::move(close)) {
    setObjectName(QStringLiteral("locationPicker"));
    auto* stack = Stack::vertical(this, 16);

    auto* header = Stack::row(8);
    auto* titles = Stack::column(4);
    auto* title = new QLabel(QStringLiteral("Choose a location"));
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, CorvaneType::sheetHeading);
    titles->addWidget(title);
    titles->addWidget(
        new Text(QStringLiteral("Picking one switches to it straight away if you're connected."),
                 CorvaneType::rowDetail().wrapping()));
    header->addLayout(titles, 1);
    auto* closeButton = new CloseButton(QStringLiteral("pickerClose"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    closeButton->setFixedSize(28, 28);
    closeButton->setShortcut(QKeySequence(Qt::Key_Escape));
    auto* closeRow = Stack::horizontal(closeButton, 0);
    auto* cross = new SymbolView(QStringLiteral("xmark"), {12, Font::Weight::semibold}, P::fgSoft);
    passClicksThrough(cross);
    closeRow->addWidget(cross, 0, Qt::AlignCenter);
    connect(closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    header->addWidget(closeButton, 0, Qt::AlignTop);
    stack->addLayout(header);

    m_search = new SearchField(QString(), true, QStringLiteral("Search locations"),
                               [this](const QString& text) { setSearch(text); });
    stack->addWidget(m_search);

    m_scroll = new CorvaneVPNScroll;
    stack->addWidget(m_scroll, 1);

    m_reads = new PageReads(this, [this] { rebuildList(); });
    // The smart location's readings change under an open picker: the rows follow them in place,
    // so the list neither rebuilds nor scrolls.
    m_rowReads = new PageReads(this, [this] { followSmartLocation(); });
    m_reads->refreshNow();
    m_rowReads->declare(model, AppValues::latencies, AppValues::smartSubtitle);
}

void LocationPicker::followSmartLocation() {
    for (PickRow* row : m_list->findChildren<PickRow*>())
        row->follow(m_model);
}

void LocationPicker::setSearch(const QString& search) {
    if (m_searchText == search)
        return;
    m_searchText = search;
    m_reads->refreshNow();
}

void LocationPicker::toggleCountry(const QString& countryCode) {
    if (!m_expandedCountries.remove(countryCode))
        m_expandedCountries.insert(countryCode);
    m_reads->request();
}

void LocationPicker::pick(const ConnectTarget& target) {
    QPointer<LocationPicker> self(this);
    if (pickOutcome(m_model, target) == PickOutcome::showPlans)
        windowSheets(this).setCurrent(MacSheet::plans());
    else
        m_model.select(target);
    if (self && m_close)
        m_close();
}

void LocationPicker::addSection(const QString& title) {
    auto* heading = new Text(title, CorvaneType::sectionCaption());
    heading->setContentsMargins(10, 10, 0, 4);
    m_list->layout()->addWidget(heading);
}

void LocationPicker::addRow(const QString& objectName, const PickRowContent& content) {
    auto* row = new PickRow(objectName, content, m_model);
    const ConnectTarget target = content.target;
    // The pick may close the sheet and delete the row; it runs after the click has returned.
    connect(
        row, &QAbstractButton::clicked, this, [this, target] { pick(target); }, Qt::QueuedConnection);
    m_list->layout()->addWidget(row);
}

void LocationPicker::addCountry(const LocationGroup& group) {
    const bool searching = !m_searchText.isEmpty();
    const bool open = searching || m_expandedCountries.contains(group.countryCode);
    auto* header = new RowButton(QStringLiteral("pickerCountry-") + group.countryCode);
    header->setText(group.country);
    header->setEnabled(!searching);
    header->setAccessibleDescription(open ? QStringLiteral("Cities showing")
                                          : QStringLiteral("Cities hidden"));
    header->setMinimumHeight(48);
    auto* row = Stack::horizontal(header, 12, Stack::Insets::symmetric(10, 0));
    row->addWidget(new FlagBadge(group.firstLocation().countryCode, 28));
    auto* column = Stack::column(1);
    column->addWidget(new Text(group.country, CorvaneType::itemTitle()));
    column->addWidget(
        new Text(QStringLiteral("%1 locations").arg(group.locations.size()), CorvaneType::caption()));
    row->addLayout(column);
    row->addStretch(1);
    row->addWidget(new CountryBadge(group, m_model));
    if (!searching)
        row->addWidget(countryChevron(open));
    for (QWidget* child : header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        passClicksThrough(child);
    const QString code = group.countryCode;
    connect(header, &QAbstractButton::clicked, this, [this, code] { toggleCountry(code); });
    m_list->layout()->addWidget(header);
    if (!open)
        return;
    for (const Location& location : group.locations)
        addRow(QStringLiteral("pickerLocation-") + location.code, pickRow(m_model, location, location.city));
}

void LocationPicker::rebuildList() {
    PageReads& read = *m_reads;
    // The lists are made of the addresses, the places and what is chosen, sorted by the pins and
    // favourites; a country's badge tells the connection.
    read.declare(m_model, AppValues::dedicatedIPs, AppValues::locations, AppValues::target,
                 AppValues::connectionState);
    read.declare(m_model.preferences(), PreferenceValues::pinnedDedicatedIPs);
    m_list = new QWidget;
    auto* column = Stack::vertical(m_list, 2, {0, 0, 0, 8});
    const bool searching = !m_searchText.isEmpty();
    const QList<DedicatedIP> dedicated = pickerDedicatedIPs(m_model, m_searchText);
    const QList<Location> shared = pickerSharedLocations(m_model, m_searchText);

    if (!dedicated.isEmpty()) {
        addSection(QStringLiteral("Dedicated IPs"));
        for (const DedicatedIP& ip : dedicated)
            addRow(QStringLiteral("pickerDedicated-") + ip.id, pickRow(m_model, ip));
    }
    if (!searching && !read(m_model, AppValues::connectableLocations).isEmpty()) {
        addSection(QStringLiteral("Smart location"));
        addRow(QStringLiteral("pickerSmart"), smartPickRow(m_model));
    }
    if (!shared.isEmpty()) {
        addSection(QStringLiteral("Locations · Shared IPs"));
        for (const LocationGroup& group : LocationGroup::grouped(
                 shared, read(m_model.preferences(), PreferenceValues::favouriteLocations))) {
            if (group.hasMultipleLocations())
                addCountry(group);
            else
                addRow(QStringLiteral("pickerLocation-") + group.firstLocation().code,
                       pickRow(m_model, group.firstLocation(), group.firstLocation().displayName()));
        }
    }
    if (dedicated.isEmpty() && shared.isEmpty())
        column->addWidget(new EmptyCard(pickerEmptyText(m_model, m_searchText)));

    auto* manage = new PlainButton(QStringLiteral("pickerManage"),
                                   QStringLiteral("Manage Dedicated IPs and Favourites in Locations →"));
    CorvaneType::quietLink().colored(Look::blueText).apply(manage);
    connect(
        manage, &QAbstractButton::clicked, this,
        [this] {
            QPointer<LocationPicker> self(this);
            m_model.setScreen(Screen::locations);
            if (self && m_close)
                m_close();
        },
        Qt::QueuedConnection);
    auto* footer = Stack::row(0, {10, 12, 0, 0});
    footer->addWidget(manage);
    footer->addStretch(1);
    column->addLayout(footer);
    column->addStretch(1);
    m_scroll->setContent(m_list);
}

} // namespace corvane
