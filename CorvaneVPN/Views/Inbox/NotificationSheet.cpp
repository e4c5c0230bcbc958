#include "Views/Inbox/NotificationSheet.h"

#include "Views/Inbox/InboxDecisions.h"
#include "Views/Inbox/NotificationRow.h"

#include "Links/Links.h"
#include "Notifications/NotificationsModel.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Text/Text.h"

#include <QKeyEvent>
#include <QLocale>

namespace corvane {

namespace P = Corvane::Palette;

QString NotificationSheet::dateText(const QDateTime& date) {
    const QDateTime local = date.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QStringLiteral("d MMMM yyyy")) + QLatin1Char(' ') +
           locale.toString(local.time(),
                           locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
}

NotificationSheet::NotificationSheet(NotificationsModel& model, InboxNotification item, QWidget* parent)
    : SheetContent(parent), m_model(model), m_item(std::move(item)) {
    setObjectName(QStringLiteral("notificationSheet"));
    setSheetContentSize(this, {kWidth, 0});
    setMinimumHeight(kMinHeight);
    setMaximumHeight(kMaxHeight);
    auto* outer = Stack::vertical(this, 0);

    auto* body = new QWidget(this);
    auto* column = Stack::vertical(body, 14, Stack::Insets::all(20));
    auto* top = Stack::row(10);
    top->addWidget(makeCategoryTile(m_item.category, body));
    top->addWidget(new Text(dateText(m_item.createdAt),
                            TextStyle::corvane(12, Font::Weight::regular, P::mutedForeground), body),
                   1);
    column->addLayout(top);
    column->addWidget(
        new Text(m_item.title, TextStyle::corvane(17, Font::Weight::semibold).wrapping(), body));
    auto* text = new Text(m_item.body, TextStyle::corvane(14, Font::Weight::regular).wrapping(), body);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    column->addStretch(1);
    auto* scroll = new CorvaneVPNScroll(body, this);
    outer->addWidget(scroll, 1);
    outer->addWidget(new RowDivider(this));

    auto* bar = Stack::row(8, Stack::Insets::all(12));
    bar->addStretch(1);
    if (const auto destination = InboxDecisions::destination(m_item, Links::dashboard())) {
        auto* go = new CorvaneVPNButton(QStringLiteral("destination"),
                                        InboxDecisions::destinationLabel(*destination),
                                        {CorvaneVPNButtonStyle::Variant::outline, 30}, this);
        connect(go, &CorvaneVPNButton::clicked, this, [this, destination] {
            // Before closing: a closed sheet may be gone at once.
            m_model.setPendingDestination(destination);
            Q_EMIT done();
        });
        bar->addWidget(go);
    }
    auto* doneButton = new CorvaneVPNButton(QStringLiteral("done"), QStringLiteral("Done"),
                                            {CorvaneVPNButtonStyle::Variant::primary, 30}, this);
    connect(doneButton, &CorvaneVPNButton::clicked, this, &NotificationSheet::done);
    bar->addWidget(doneButton);
    outer->addLayout(bar);
}

void NotificationSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT done();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvane
