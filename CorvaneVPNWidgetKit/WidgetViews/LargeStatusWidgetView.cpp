/*
 * Builds the large widget: mark and status dot on top, the status text below, then the places and
 * a connect button where the status calls for them. The place list picks its number of rows by
 * trial. On each resize it builds a candidate per row budget, measures it, and shows the first
 * that fits the height. The status is copied in at construction, so showing another one takes a
 * new view.
 */
#include "WidgetViews/LargeStatusWidgetView.h"

#include "WidgetViews/BrandMark.h"
#include "WidgetViews/ConnectionTimer.h"
#include "WidgetViews/FittedLine.h"
#include "WidgetViews/PlaceRowButton.h"
#include "WidgetViews/StatusDot.h"
#include "WidgetViews/StatusLook.h"
#include "WidgetViews/StatusWidgetTexts.h"
#include "WidgetViews/WidgetConnectButton.h"
#include "WidgetViews/WidgetType.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = StatusWidgetTexts;

namespace {

QWidget* sectionHeader(const QString& text) {
    return new Text(text, WidgetType::caption2(P::fgFaint, Font::Weight::semibold).upper());
}

QWidget* placeRow(const SharedStatus& status, const SharedStatus::Place& place,
                  const ConnectToBuilder& connectTo) {
    const bool current = T::isCurrent(status, place);
    QHBoxLayout* label = Stack::row(8);
    auto* name = new FittedLine(place.name, WidgetType::footnote(P::foreground, Font::Weight::semibold));
    label->addWidget(name, 0);
    // A place with an address shows it; one without shows its owner.
    label->addWidget(new FittedLine(place.address.value_or(place.owner),
                                    WidgetType::footnote(current ? P::greenText : P::mutedForeground)),
                     0);
    Stack::addFlexibleSpace(label, 4);
    if (current)
        label->addWidget(new StatusDot(P::green, 7));
    // Asks the builder for an intent on every call, including rows of trial lists that are thrown
    // away, so connectTo should do nothing but build.
    return new PlaceRowButton(place.id, connectTo(place), label, current, 10, 34);
}

QWidget* statusBlock(const SharedStatus& status) {
    auto* block = new QWidget;
    QVBoxLayout* stack = Stack::vertical(block, 3);
    QHBoxLayout* line = Stack::row(6);
    auto* word = new Text(StatusLook::word(status.kind), WidgetType::headline(P::foreground));
    word->setObjectName(QStringLiteral("word"));
    line->addWidget(word);
    if (T::showsTimer(status)) {
        line->addWidget(new Text(QStringLiteral("·"), WidgetType::headline(P::mutedForeground)));
        auto* timer = new ConnectionTimer(status.connectedSince, true,
                                          WidgetType::subheadline(P::greenText, Font::Weight::medium));
        timer->setObjectName(QStringLiteral("timer"));
        // The timer's own hint follows its text; a fixed width keeps the line still while it
        // counts.
        timer->setFixedWidth(64);
        line->addWidget(timer);
    }
    line->addStretch(1);
    stack->addLayout(line);
    auto* subtitle = new FittedLine(T::largeSubtitle(status), WidgetType::footnote(P::mutedForeground));
    subtitle->setObjectName(QStringLiteral("subtitle"));
    stack->addWidget(subtitle);
    return block;
}

} // namespace

FittingPlaceList::FittingPlaceList(SharedStatus status, ConnectToBuilder connectTo, QWidget* parent)
    : QWidget(parent), m_status(std::move(status)), m_connectTo(std::move(connectTo)) {
    setObjectName(QStringLiteral("places"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Builds a first list at once, so that sizeHint() has a width to report before the first
    // resize.
    showBudget(1);
}

// Builds a complete list for a row budget. It has no parent, so the caller must delete it or give
// it one.
QWidget* FittingPlaceList::candidate(int rows) const {
    auto* list = new QWidget;
    QVBoxLayout* stack = Stack::vertical(list, 6);
    const T::PlaceList places = T::largePlaceList(m_status, rows);
    if (!places.dedicated.isEmpty()) {
        stack->addWidget(sectionHeader(QStringLiteral("Dedicated IPs")));
        for (const SharedStatus::Place& place : places.dedicated)
            stack->addWidget(placeRow(m_status, place, m_connectTo));
    }
    if (!places.locations.isEmpty()) {
        // The extra gap only separates the two groups; a lone group starts at the top.
        if (!places.dedicated.isEmpty())
            stack->addSpacing(4);
        stack->addWidget(sectionHeader(QStringLiteral("Locations")));
        for (const SharedStatus::Place& place : places.locations)
            stack->addWidget(placeRow(m_status, place, m_connectTo));
    }
    stack->addStretch(1);
    return list;
}

void FittingPlaceList::showBudget(int rows) {
    // The status doesn't change after construction, so the same budget means the same rows and the
    // list can stay.
    if (m_shown && m_budget == rows)
        return;
    delete m_shown;
    m_shown = candidate(rows);
    m_shown->setParent(this);
    m_shown->setGeometry(0, 0, width(), m_shown->sizeHint().height());
    // setParent() hides a widget, so it has to be shown again.
    m_shown->setVisible(true);
    m_budget = rows;
}

QSize FittingPlaceList::sizeHint() const {
    // Asks for no height, so the rows never push the view taller; the list lives on the height its
    // stretch brings.
    return m_shown ? QSize(m_shown->sizeHint().width(), 0) : QSize();
}

QSize FittingPlaceList::minimumSizeHint() const {
    return {0, 0};
}

void FittingPlaceList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The last budget is the fallback when none fits.
    int chosen = T::largeRowBudgets[std::size(T::largeRowBudgets) - 1];
    // The first fit wins, so the order of the budgets is the order of preference. With a height of
    // 200 and candidates needing 260, 220 and 180, the third is taken.
    for (const int rows : T::largeRowBudgets) {
        QWidget* trial = candidate(rows);
        const int needed = trial->sizeHint().height();
        delete trial;
        if (needed <= height()) {
            chosen = rows;
            break;
        }
    }
    showBudget(chosen);
    // Needed even when showBudget() kept the list, since the size has changed. A fallback list
    // taller than the widget keeps its full height and is clipped at the bottom edge.
    m_shown->setGeometry(0, 0, width(), std::max(height(), m_shown->sizeHint().height()));
}

LargeStatusWidgetView::LargeStatusWidgetView(const SharedStatus& status, AnyIntent connect,
                                             ConnectToBuilder connectTo, QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* stack = Stack::vertical(this, 12);
    QHBoxLayout* header = Stack::row(8);
    header->addWidget(new BrandMark(status.isOn(), 18), 0, Qt::AlignTop);
    header->addStretch(1);
    header->addWidget(new StatusDot(StatusLook::color(status.kind), 9), 0, Qt::AlignTop);
    stack->addLayout(header);
    stack->addWidget(statusBlock(status));
    // Without places the view ends here, with no connect button either; the stretch holds header
    // and status at the top.
    if (!T::largeShowsPlaces(status)) {
        stack->addStretch(1);
        return;
    }
    // Stretch 1 gives the list all the height left over, which puts the button at the bottom.
    stack->addWidget(new FittingPlaceList(status, std::move(connectTo)), 1);
    if (T::largeShowsConnect(status))
        stack->addWidget(new WidgetConnectButton(std::move(connect)));
}

int LargeStatusWidgetView::shownRowBudget() const {
    const auto* list = findChild<FittingPlaceList*>();
    // 0 means that the view has no place list.
    return list ? list->rowBudget() : 0;
}

} // namespace corvane
