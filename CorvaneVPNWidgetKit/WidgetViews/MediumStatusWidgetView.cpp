/*
 * Lays out two columns side by side: the state with its title and subtitle, and a stack of buttons
 * for places. The constructor reads the status once and nothing refreshes the child widgets later,
 * so a changed status needs a new view. StatusWidgetTexts decides the wording and which places
 * appear, StatusLook gives the colours and the state word, and each row carries the intent that
 * connectTo returns for its place.
 */
#include "WidgetViews/MediumStatusWidgetView.h"

#include "WidgetViews/BrandMark.h"
#include "WidgetViews/ConnectionTimer.h"
#include "WidgetViews/FittedLine.h"
#include "WidgetViews/PlaceRowButton.h"
#include "WidgetViews/StatusLook.h"
#include "WidgetViews/StatusWidgetTexts.h"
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

// The expanding policy gives this column the width the fixed place column leaves over. The stretch
// in the middle holds the mark and the state line at the top and pushes the title and subtitle to
// the bottom.
QWidget* statusColumn(const SharedStatus& status) {
    auto* column = new QWidget;
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QVBoxLayout* stack = Stack::vertical(column, 3);

    QHBoxLayout* top = Stack::row(8);
    top->addWidget(new BrandMark(status.isOn(), 16));
    const TextStyle line = WidgetType::caption(StatusLook::textColor(status.kind), Font::Weight::medium);
    QHBoxLayout* statusLine = Stack::row(4);
    auto* word = new Text(StatusLook::word(status.kind), line);
    word->setObjectName(QStringLiteral("word"));
    statusLine->addWidget(word);
    if (T::showsTimer(status)) {
        statusLine->addWidget(new Text(QStringLiteral("·"), line));
        auto* timer = new ConnectionTimer(status.connectedSince, true, line);
        timer->setObjectName(QStringLiteral("timer"));
        // The fixed width keeps the timer from resizing the row as its text changes.
        timer->setFixedWidth(48);
        statusLine->addWidget(timer);
    }
    top->addLayout(statusLine);
    top->addStretch(1);
    stack->addLayout(top);

    stack->addSpacing(6);
    stack->addStretch(1);
    auto* title = new FittedLine(T::mediumTitle(status), WidgetType::headline(P::foreground), 0.8);
    title->setObjectName(QStringLiteral("title"));
    stack->addWidget(title);
    auto* subtitle =
        new Text(T::mediumSubtitle(status), WidgetType::footnote(P::mutedForeground).lineLimit(2));
    subtitle->setObjectName(QStringLiteral("subtitle"));
    stack->addWidget(subtitle);
    return column;
}

// The label layout has no parent when it is filled; the button receives it as its content. The
// same current flag colours the owner line here and picks the row background in the button.
QWidget* placeRow(const SharedStatus& status, const SharedStatus::Place& place,
                  const ConnectToBuilder& connectTo) {
    const bool current = T::isCurrent(status, place);
    QVBoxLayout* label = Stack::column(1);
    label->setAlignment(Qt::AlignVCenter);
    label->addWidget(new FittedLine(place.name, WidgetType::footnote(P::foreground, Font::Weight::semibold)));
    label->addWidget(
        new FittedLine(place.owner, WidgetType::footnote(current ? P::greenText : P::mutedForeground)));
    return new PlaceRowButton(place.id, connectTo(place), label, current, 11, 46);
}

// The stretches above and below centre the rows vertically. The hint depends on the filtered list,
// not on status.places: it shows when no place has an address, and also when limit is 0 or less.
QWidget* placeColumn(const SharedStatus& status, int limit, const ConnectToBuilder& connectTo) {
    auto* column = new QWidget;
    column->setFixedWidth(MediumStatusWidgetView::kPlaceColumnWidth);
    QVBoxLayout* stack = Stack::vertical(column, 6);
    const QList<SharedStatus::Place> shown = T::mediumShownPlaces(status, limit);
    stack->addStretch(1);
    for (const SharedStatus::Place& place : shown)
        stack->addWidget(placeRow(status, place, connectTo));
    if (shown.isEmpty()) {
        auto* hint = new Text(T::mediumHint, WidgetType::caption(P::mutedForeground).wrapping());
        hint->setObjectName(QStringLiteral("hint"));
        stack->addWidget(hint);
    }
    stack->addStretch(1);
    return column;
}

} // namespace

// connectTo is called during construction, once for each row shown, and the view keeps no copy of
// it.
MediumStatusWidgetView::MediumStatusWidgetView(const SharedStatus& status, int limit,
                                               ConnectToBuilder connectTo, QWidget* parent)
    : QWidget(parent) {
    QHBoxLayout* row = Stack::horizontal(this, 14);
    row->addWidget(statusColumn(status));
    row->addWidget(placeColumn(status, limit, connectTo));
}

} // namespace corvane
