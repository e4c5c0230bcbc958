/*
 * Builds a small question with a title, an optional message and two buttons, and hands it to the
 * sheet host found from an anchor widget. Both buttons share one closing step, and the action
 * button runs the caller's function before it.
 */
#include "Views/Devices/ConfirmationSheet.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"
#include "Type/TextStyle.h"

namespace corvane {

ConfirmationSheet::ConfirmationSheet(const QString& title, std::optional<QString> message,
                                     const QString& action, std::function<void()> confirmed, QWidget* parent)
    : SheetContent(parent) {
    setObjectName(QStringLiteral("confirmation"));
    auto* column = Stack::vertical(this, 8, Stack::Insets::symmetric(4, 16));
    column->addWidget(new Text(title, TextStyle::display(20, Font::Weight::semibold).wrapping(), this));
    // With no message no label is added, so the column has no empty line or extra gap.
    if (message)
        column->addWidget(new Text(
            *message,
            TextStyle::corvane(14, Font::Weight::regular, Corvane::Palette::mutedForeground).wrapping(),
            this));
    auto* buttons = Stack::row(8);
    buttons->addStretch(1);
    m_cancel = new CorvaneVPNButton(QStringLiteral("confirmation.cancel"), QStringLiteral("Cancel"),
                                    {CorvaneVPNButtonStyle::Variant::outline, 36}, this);
    m_action = new CorvaneVPNButton(QStringLiteral("confirmation.action"), action,
                                    {CorvaneVPNButtonStyle::Variant::destructive, 36}, this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_action);
    column->addSpacing(8);
    column->addLayout(buttons);

    // Dismisses only while the host still presents this very sheet. The caller's function may have
    // closed it or put another sheet in its place, and that one must stay open.
    const auto close = [this] {
        if (SheetHost* host = SheetHost::of(this); host && host->presentedContent() == this)
            host->dismiss();
    };
    connect(m_cancel, &QAbstractButton::clicked, this, close);
    // The caller's function runs first and the closing step follows. An empty function is skipped,
    // and the button then just closes the sheet.
    connect(m_action, &QAbstractButton::clicked, this, [close, confirmed = std::move(confirmed)] {
        if (confirmed)
            confirmed();
        close();
    });
}

ConfirmationSheet* ConfirmationSheet::present(QWidget* anchor, const QString& title,
                                              std::optional<QString> message, const QString& action,
                                              std::function<void()> confirmed) {
    // Made without a parent, since the host takes it in on the next line. The returned pointer
    // lets the caller reach the buttons.
    auto* sheet = new ConfirmationSheet(title, std::move(message), action, std::move(confirmed));
    SheetHost::of(anchor)->present(sheet, true);
    return sheet;
}

} // namespace corvane
