#include "Views/Connect/PickerDelegate.h"

#include "Views/Locations/PlacePieces.h"

#include "Screens/LocationPicker/PickerRows.h"

#include "Kit/Components/FlagBadge.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/LoadBadge.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace corvane {

namespace {

constexpr int kRowHeight = 48;
constexpr qreal kRadius = 8;

void lay(QWidget* stamp, const QSize& size) {
    stamp->resize(size);
    if (QLayout* layout = stamp->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// What every row starts with: a flag and two lines, then room up to what it ends with.
struct Leading {
    QHBoxLayout* row;
    FlagBadge* flag;
    Text* title;
    Text* detail;
};
Leading leadingParts(QWidget* stamp) {
    stamp->setMinimumHeight(kRowHeight);
    auto* row = Stack::horizontal(stamp, 12, Stack::Insets::symmetric(10, 0));
    auto* flag = new FlagBadge(QString(), 28);
    row->addWidget(flag);
    auto* column = Stack::column(1);
    auto* title = new Text(QString(), CorvaneType::itemTitle());
    column->addWidget(title);
    auto* detail = new Text(QString(), CorvaneType::caption());
    column->addWidget(detail);
    row->addLayout(column);
    row->addStretch(1);
    return {row, flag, title, detail};
}

} // namespace

// One place: flag, two lines, an optional address, latency and load, and a check mark on the
// current target.
class PickRowStamp : public QWidget {
public:
    explicit PickRowStamp(QWidget* parent) : QWidget(parent) {
        const Leading leading = leadingParts(this);
        m_flag = leading.flag;
        m_title = leading.title;
        m_detail = leading.detail;
        QHBoxLayout* row = leading.row;
        m_trailing = new Text(QString(), Look::address());
        row->addWidget(m_trailing);
        m_latency = new LatencyText;
        row->addWidget(m_latency);
        m_load = new LoadBadge(LoadLevel::low);
        row->addWidget(m_load);
        m_check = new SymbolView(QStringLiteral("checkmark"), {13, Font::Weight::bold}, Look::blueText);
        row->addWidget(m_check);
    }

    void setContent(const PickRowContent& content) {
        m_flag->setHidden(!content.countryCode);
        m_flag->setCountryCode(content.countryCode.value_or(QString()));
        m_title->setText(content.title);
        m_detail->setText(content.detail);
        m_trailing->setHidden(!content.trailing);
        m_trailing->setText(content.trailing.value_or(QString()));
        std::optional<LatencyReading> reading;
        if (content.latency)
            reading = LatencyReading{content.latency->milliseconds, content.latency->measuredAt};
        // Shows only a reading, told against the environment's now.
        m_latency->setLatency(reading);
        m_load->setHidden(!content.load);
        m_load->setLoad(loadLevel(content.load.value_or(Location::Load::low)));
        m_check->setHidden(!content.selected);
    }

private:
    FlagBadge* m_flag;
    Text* m_title;
    Text* m_detail;
    Text* m_trailing;
    LatencyText* m_latency;
    LoadBadge* m_load;
    SymbolView* m_check;
};

// A country of several places: flag, name and count, the chosen city's badge and the chevron.
class PickerCountryStamp : public QWidget {
public:
    explicit PickerCountryStamp(QWidget* parent) : QWidget(parent) {
        const Leading leading = leadingParts(this);
        m_flag = leading.flag;
        m_name = leading.title;
        m_count = leading.detail;
        QHBoxLayout* row = leading.row;
        m_badge = new CountryBadge;
        row->addWidget(m_badge);
        m_open = countryChevron(true);
        row->addWidget(m_open);
        m_closed = countryChevron(false);
        row->addWidget(m_closed);
    }

    void setCountry(const PickerCountry& country) {
        m_flag->setCountryCode(country.flagCode);
        m_name->setText(country.country);
        m_count->setText(QStringLiteral("%1 locations").arg(country.places));
        m_badge->setBadge(country.badge, country.connected);
        m_open->setHidden(!country.togglable || !country.open);
        m_closed->setHidden(!country.togglable || country.open);
    }

private:
    FlagBadge* m_flag;
    Text* m_name;
    Text* m_count;
    CountryBadge* m_badge;
    Chevron* m_open;
    Chevron* m_closed;
};

PickerDelegate::PickerDelegate(const PickerRows& rows, QWidget* owner)
    : QStyledItemDelegate(owner), m_rows(rows), m_place(new PickRowStamp(owner)),
      m_country(new PickerCountryStamp(owner)),
      m_section(new Text(QString(), CorvaneType::sectionCaption(), owner)) {
    m_section->setContentsMargins(10, 10, 0, 4);
    m_section->setText(QStringLiteral("Section"));
    for (QWidget* stamp :
         {static_cast<QWidget*>(m_place), static_cast<QWidget*>(m_country), static_cast<QWidget*>(m_section)})
        stamp->hide();
    m_placeHeight = qMax(kRowHeight, m_place->layout()->sizeHint().height());
    m_countryHeight = qMax(kRowHeight, m_country->layout()->sizeHint().height());
    m_sectionHeight = m_section->sizeHint().height();
}

QSize PickerDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    switch (m_rows.at(index.row()).kind) {
    case PickerItem::Kind::section:
        return {0, m_sectionHeight + kGap};
    case PickerItem::Kind::place:
        return {0, m_placeHeight + kGap};
    case PickerItem::Kind::country:
        return {0, m_countryHeight + kGap};
    }
    return {};
}

QWidget* PickerDelegate::stampFor(int row) const {
    const PickerItem& item = m_rows.at(row);
    switch (item.kind) {
    case PickerItem::Kind::section:
        m_section->setText(item.caption);
        return m_section;
    case PickerItem::Kind::place:
        m_place->setContent(item.place);
        return m_place;
    case PickerItem::Kind::country:
        m_country->setCountry(item.country);
        return m_country;
    }
    return m_section;
}

void PickerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const PickerItem& item = m_rows.at(index.row());
    const QRect rect = option.rect.adjusted(0, 0, 0, -kGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (item.kind == PickerItem::Kind::place && (item.place.selected || hovered))
        Shapes::fillRounded(*painter, QRectF(rect), kRadius,
                            Shapes::resolved(Look::trackFill, item.place.selected ? 1 : 0.5));
    if ((option.state & QStyle::State_HasFocus) && item.kind != PickerItem::Kind::section &&
        FocusRing::keyboardNavigating()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect), kRadius, kRadius);
        FocusRing::paint(*painter, shape);
    }
    painter->restore();
    QWidget* stamp = stampFor(index.row());
    lay(stamp, rect.size());
    // Through a picture of the row: a widget rendered straight into another's paint loses the
    // painter's offset in the window.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap picture(rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    stamp->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->drawPixmap(rect.topLeft(), picture);
}

} // namespace corvane
