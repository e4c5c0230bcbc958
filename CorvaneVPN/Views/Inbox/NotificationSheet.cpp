/*
 * Builds a sheet that shows one notification in full, with a button for its link when that leads
 * somewhere. The constructor does the work: it keeps the item, stacks tile, date, title and text
 * in the frame's body, and asks InboxDecisions for a destination and its label. Pressing the
 * button emits destinationChosen and then dismisses the sheet, which does not go to the
 * destination itself.
 */
#include "Views/Inbox/NotificationSheet.h"
#include "Type/CorvaneType.h"

#include "Views/Inbox/CategoryTile.h"

#include "Links/Links.h"
#include "Screens/Inbox/InboxDecisions.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"

#include <QLocale>

namespace corvane {

namespace P = Corvane::Palette;

QString NotificationSheet::dateText(const QDateTime& date) {
    // Converted first, so that the day and the hour both belong to the computer's time zone.
    const QDateTime local = date.toLocalTime();
    const QLocale locale;
    // The order of day, month and year is fixed, while the month's name and the time follow the
    // locale. A short time format of H:mm:ss is cut to H:mm.
    return locale.toString(local.date(), QStringLiteral("d MMMM yyyy")) + QLatin1Char(' ') +
           locale.toString(local.time(),
                           locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
}

namespace {

// The notification scrolls over a bar of its buttons.
SheetFrameStyle notificationStyle() {
    SheetFrameStyle style;
    style.padding = 0;
    style.spacing = 0;
    style.bodyPadding = 20;
    style.bodySpacing = 14;
    style.done = SheetFrameStyle::DonePlace::footer;
    style.doneButton = {CorvaneVPNButtonStyle::Variant::primary, 30};
    style.footer = SheetFrameStyle::Footer::bar;
    return style;
}

} // namespace

NotificationSheet::NotificationSheet(InboxNotification item, QWidget* parent)
    : SheetFrame(notificationStyle(), QString(), std::nullopt, kWidth, std::nullopt, parent),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("notificationSheet"));
    setSheetContentSize(this, {kWidth, 0});
    setMinimumHeight(kMinHeight);
    setMaximumHeight(kMaxHeight);

    // The item parameter has been moved from by now, so the parts below read m_item.
    auto* top = Stack::row(10);
    top->addWidget(new CategoryTile(m_item.category, this));
    top->addWidget(new Text(dateText(m_item.createdAt), CorvaneType::caption(), this), 1);
    body()->addLayout(top);
    body()->addWidget(new Text(m_item.title, CorvaneType::sheetTitle().wrapping(), this));
    auto* text = new Text(m_item.body, CorvaneType::itemText().wrapping(), this);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body()->addWidget(text);
    // Takes the spare height under a short notification, so its texts stay at the top.
    body()->addStretch(1);

    if (const auto destination = InboxDecisions::destination(m_item, Links::dashboard())) {
        auto* go = new CorvaneVPNButton(QStringLiteral("destination"),
                                        InboxDecisions::destinationLabel(*destination),
                                        {CorvaneVPNButtonStyle::Variant::outline, 30}, this);
        // The destination is captured by value, because the local one is gone once the constructor
        // returns.
        connect(go, &CorvaneVPNButton::clicked, this, [this, destination] {
            // Before closing: a closed sheet may be gone at once.
            Q_EMIT destinationChosen(*destination);
            dismiss();
        });
        addFooterTrailing(go);
    }
}

} // namespace corvane
