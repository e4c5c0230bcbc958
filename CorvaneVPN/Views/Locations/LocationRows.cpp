/*
 * Builds a row for one dedicated IP, and the chips that filter such rows by owner. rowFrame() lays
 * out the common frame, and dedicatedRow() fills its open ends with the pill, address, owner and
 * action. Titles, pills and chips are read once while building, so a change to them needs new
 * widgets.
 */
#include "Views/Locations/LocationRows.h"

#include "Views/Common/StatusTones.h"
#include "Views/Locations/PlacePieces.h"

#include "Kit/Components/FlagBadge.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Borrowed pointers into one row: they are valid as long as the row is.
struct RowParts {
    QWidget* row;
    QHBoxLayout* titleLine;
    QVBoxLayout* text;
    QHBoxLayout* trailing;
};

// The stretch between the text and the trailing part pushes whatever is added there to the far
// edge. The row has no parent yet; the caller places it.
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

} // namespace

QWidget* dedicatedRow(AppModel& model, const DedicatedIP& ip) {
    const auto place = model.location(ip.locationCode);
    // An IP whose location the model does not know still gets a row, with an empty country code
    // for its flag.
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
    // The click may come after the model is gone, so it is held weakly. The target is captured by
    // value because the IP is only a reference for this call.
    QPointer<AppModel> guard(&model);
    const ConnectTarget target = ConnectTarget::dedicatedIP(ip.id, ip.locationCode);
    QWidget* action = placeRowAction(model, isActive(model, target), QStringLiteral("Connect"),
                                     QStringLiteral("connect-") + ip.id, [guard, target] {
                                         if (guard)
                                             guard->connect(target);
                                     });
    // The action need not contain a button, so the search may find none.
    if (auto* button = action->findChild<CorvaneVPNButton*>())
        button->setEnabled(dedicatedConnectEnabled(model, ip));
    parts.trailing->addWidget(action);
    return parts.row;
}

OwnerFilters::OwnerFilters(const QList<DedicatedIP>& ips, const OwnerFilter& filter,
                           std::function<void(OwnerFilter)> choose, QWidget* parent)
    : QWidget(parent) {
    auto* row = Stack::horizontal(this, 8);
    int index = 0;
    for (const OwnerChip& chip : ownerChips(ips, filter)) {
        auto* button = new FilterChip(QStringLiteral("ownerChip-%1").arg(index++), chip.label, chip.selected);
        const OwnerFilter chosen = chip.filter;
        // Choosing may rebuild the page and delete the clicked chip. Queued, the call runs after
        // the click has been handled, and it is dropped if this widget is deleted first.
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
