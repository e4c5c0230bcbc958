#include "Views/Locations/LocationRows.h"

#include "Views/Locations/PlacePieces.h"

#include "Billing/MacSheets.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Views/Sheets/WindowSheets.h"

#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Components/IconTile.h"
#include "Kit/Compose/Reveal.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/LoadBadge.h"
#include "Kit/Status/StarButton.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Views/Common/StatusTones.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

struct RowParts {
    QWidget* row;
    QHBoxLayout* titleLine;
    QVBoxLayout* text;
    QHBoxLayout* trailing;
};

RowParts rowFrame(QWidget* picture, const QString& title) {
    auto* row = new QWidget;
    auto* stack = Stack::horizontal(row, 14, Stack::Insets::symmetric(16, 12));
    stack->addWidget(picture);
    auto* text = Stack::column(2);
    auto* titleLine = Stack::row(8);
    titleLine->addWidget(new Text(title, CorvaneType::itemTitle()));
    text->addLayout(titleLine);
    stack->addLayout(text);
    stack->addStretch(1);
    auto* trailing = Stack::row(14);
    stack->addLayout(trailing);
    return {row, titleLine, text, trailing};
}

Text* secondLine(const QString& text) {
    return new Text(text, CorvaneType::caption());
}

std::optional<LatencyReading> latencyOf(const AppModel& model, const QString& code) {
    if (const auto measured = model.smartLocation().latency(code))
        return LatencyReading{measured->milliseconds, measured->measuredAt};
    return std::nullopt;
}

class HeaderButton : public AbstractButton {
public:
    using AbstractButton::AbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

QWidget* sharedRow(AppModel& model, const Location& location, std::optional<QString> title) {
    RowParts parts =
        rowFrame(new FlagBadge(location.countryCode, 32), title.value_or(location.displayName()));
    parts.row->setObjectName(QStringLiteral("sharedRow-") + location.code);
    if (model.isLocked(location))
        parts.titleLine->addWidget(lockTag());
    parts.titleLine->addStretch(1);
    parts.text->addWidget(secondLine(capacityLine(location)));
    parts.trailing->addWidget(new LatencyText(latencyOf(model, location.code)));
    parts.trailing->addWidget(new LoadBadge(loadLevel(location.load)));
    const bool favourite = model.preferences().favouriteLocations().contains(location.code);
    auto* star = new StarButton(QStringLiteral("favourite-") + location.code, favourite,
                                favouriteLabel(location, favourite));
    QPointer<AppModel> guard(&model);
    const QString code = location.code;
    QObject::connect(
        star, &QAbstractButton::clicked, star,
        [guard, code, favourite] {
            if (!guard)
                return;
            QSet<QString> set = guard->preferences().favouriteLocations();
            if (favourite)
                set.remove(code);
            else
                set.insert(code);
            guard->preferences().setFavouriteLocations(set);
        },
        Qt::QueuedConnection);
    parts.trailing->addWidget(star);
    const ConnectTarget target = ConnectTarget::location(location.code);
    parts.trailing->addWidget(placeRowAction(
        model, isActive(model, target), sharedRowActionTitle(model, location),
        QStringLiteral("connect-") + code, [guard, target, row = QPointer<QWidget>(parts.row)] {
            if (!guard || !row)
                return;
            if (guard->isLocked(target))
                windowSheets(row).setCurrent(MacSheet::plans());
            else
                guard->connect(target);
        }));
    return parts.row;
}

QWidget* fastestFreeRow(AppModel& model, const Location& location) {
    RowParts parts = rowFrame(new IconTile(QStringLiteral("bolt.fill"), Look::amberText, 32),
                              QStringLiteral("Fastest free location"));
    parts.row->setObjectName(QStringLiteral("fastestFreeRow"));
    parts.titleLine->addStretch(1);
    parts.text->addWidget(secondLine(QStringLiteral("Right now: ") + location.displayName()));
    QPointer<AppModel> guard(&model);
    const ConnectTarget target = ConnectTarget::location(location.code);
    parts.trailing->addWidget(placeRowAction(model, false, QStringLiteral("Connect"),
                                             QStringLiteral("connectFastestFree"), [guard, target] {
                                                 if (guard)
                                                     guard->connect(target);
                                             }));
    return parts.row;
}

QWidget* dedicatedRow(AppModel& model, const DedicatedIP& ip) {
    const auto place = model.location(ip.locationCode);
    RowParts parts =
        rowFrame(new FlagBadge(place ? place->countryCode : QString(), 32), dedicatedRowTitle(model, ip));
    parts.row->setObjectName(QStringLiteral("dedicatedRow-") + ip.id);
    if (const auto pill = dedicatedRowPill(ip))
        parts.titleLine->addWidget(new StatusPill(pill->text, pillTone(pill->tone), true));
    parts.titleLine->addStretch(1);
    auto* line = Stack::row(0);
    line->addWidget(new Text(ip.addressText(), Look::address()));
    line->addWidget(secondLine(dedicatedOwnerLine(ip)));
    line->addStretch(1);
    parts.text->addLayout(line);
    QPointer<AppModel> guard(&model);
    const ConnectTarget target = ConnectTarget::dedicatedIP(ip.id, ip.locationCode);
    QWidget* action = placeRowAction(model, isActive(model, target), QStringLiteral("Connect"),
                                     QStringLiteral("connect-") + ip.id, [guard, target] {
                                         if (guard)
                                             guard->connect(target);
                                     });
    if (auto* button = action->findChild<CorvaneVPNButton*>())
        button->setEnabled(dedicatedConnectEnabled(model, ip));
    parts.trailing->addWidget(action);
    return parts.row;
}

SharedGroupRows::SharedGroupRows(AppModel& model, const LocationGroup& group, bool forceOpen, bool expanded,
                                 std::function<void(bool)> expandedChanged, QWidget* parent)
    : QWidget(parent), m_model(model), m_group(group), m_forceOpen(forceOpen), m_expanded(expanded),
      m_expandedChanged(std::move(expandedChanged)) {
    setObjectName(QStringLiteral("group-") + group.countryCode);
    auto* stack = Stack::vertical(this, 0);
    if (!group.hasMultipleLocations()) {
        stack->addWidget(sharedRow(model, group.firstLocation()));
        return;
    }
    auto* header = new HeaderButton(QStringLiteral("groupHeader-") + group.countryCode);
    m_header = header;
    header->setText(group.country);
    header->setEnabled(!forceOpen);
    header->setMinimumHeight(57);
    auto* row = Stack::horizontal(header, 14, Stack::Insets::symmetric(16, 0));
    row->addWidget(new FlagBadge(group.firstLocation().countryCode, 32));
    auto* text = Stack::column(2);
    text->addWidget(new Text(group.country, CorvaneType::itemTitle()));
    text->addWidget(secondLine(QStringLiteral("%1 cities").arg(group.locations.size())));
    row->addLayout(text);
    row->addStretch(1);
    row->addWidget(new CountryBadge(group, model));
    if (!forceOpen) {
        m_chevron = countryChevron(isOpen());
        row->addWidget(m_chevron);
    }
    for (QWidget* child : header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(header, &QAbstractButton::clicked, this, &SharedGroupRows::toggle);
    stack->addWidget(header);

    // The cities are made the first time they show.
    m_cityRows = new QWidget;
    Stack::vertical(m_cityRows, 0);
    m_cities = new Reveal(m_cityRows, nullptr, this);
    stack->addWidget(m_cities);
    if (isOpen())
        fillCities();
    m_cities->setShown(isOpen());
    header->setAccessibleDescription(isOpen() ? QStringLiteral("Cities showing")
                                              : QStringLiteral("Cities hidden"));
}

void SharedGroupRows::fillCities() {
    if (!m_cityRows->layout()->isEmpty())
        return;
    for (const Location& location : m_group.locations)
        m_cityRows->layout()->addWidget(sharedRow(m_model, location, location.city));
}

void SharedGroupRows::toggle() {
    if (m_forceOpen)
        return;
    m_expanded = !m_expanded;
    if (m_expanded)
        fillCities();
    m_cities->setShown(m_expanded);
    if (m_chevron)
        m_chevron->setUp(m_expanded);
    m_header->setAccessibleDescription(m_expanded ? QStringLiteral("Cities showing")
                                                  : QStringLiteral("Cities hidden"));
    if (m_expandedChanged)
        m_expandedChanged(m_expanded);
}

OwnerFilters::OwnerFilters(const QList<DedicatedIP>& ips, const OwnerFilter& filter,
                           std::function<void(OwnerFilter)> choose, QWidget* parent)
    : QWidget(parent) {
    auto* row = Stack::horizontal(this, 8);
    int index = 0;
    for (const OwnerChip& chip : ownerChips(ips, filter)) {
        auto* button = new FilterChip(QStringLiteral("ownerChip-%1").arg(index++), chip.label, chip.selected);
        const OwnerFilter chosen = chip.filter;
        QObject::connect(
            button, &QAbstractButton::clicked, this,
            [choose, chosen] {
                if (choose)
                    choose(chosen);
            },
            Qt::QueuedConnection);
        row->addWidget(button);
    }
    row->addStretch(1);
}

} // namespace corvane
