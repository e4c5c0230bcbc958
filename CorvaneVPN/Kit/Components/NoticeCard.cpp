/*
 * Lays out a message card and colours it by tone. The constructor builds an icon beside a column
 * of title, message and actions, with a border on top; colors is the one source for the tone's
 * three colours. Icon, border and actions hold their colour, so setLook must hand them the new
 * one, whereas the fill is looked up from m_tone at each paint.
 */
#include "Kit/Components/NoticeCard.h"

#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"

#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;
using Weight = Font::Weight;

NoticeCard::ToneColors NoticeCard::colors(Tone tone) {
    switch (tone) {
    case Tone::green:
        return {P::greenTint, P::green, P::greenText};
    case Tone::coral:
        return {P::coralTint, P::coral, P::coralText};
    case Tone::amber:
        // Icon and border in the application's amber, actions in the palette's.
        return {P::amberTint, Look::amberText, P::amberText};
    case Tone::blue:
        return {P::blueTint, P::blue, P::blueText};
    case Tone::neutral:
        return {Look::trackFill, P::mutedForeground, P::mutedForeground};
    }
    // Reached only by a value outside the enumerators, which then looks neutral.
    return {Look::trackFill, P::mutedForeground, P::mutedForeground};
}

NoticeCard::NoticeCard(Tone tone, const QString& symbol, std::optional<QString> title, const QString& message,
                       QList<QWidget*> actions, QWidget* parent)
    : QWidget(parent), m_tone(tone) {
    const ToneColors tint = colors(tone);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::all(kInset));

    // Icon and border share tint.icon, here and in setLook.
    m_icon = new SymbolView(symbol, SymbolStyle{kIconSize, Weight::semibold}, tint.icon, this);
    m_icon->setFrameWidth(kIconFrameWidth);
    // Aligned to the top, so the icon stays beside the first line when the texts wrap.
    row->addWidget(m_icon, 0, Qt::AlignTop);

    auto* column = Stack::column(kTextSpacing);
    // Without a title no label is made and title() returns null, so callers must check it. An
    // empty string that is present still creates one.
    if (title) {
        m_title =
            new Text(*title, TextStyle::corvane(kTextSize, Weight::semibold, P::foreground).wrapping(), this);
        column->addWidget(m_title);
    }
    m_message = new Text(message, TextStyle::corvane(kTextSize, Weight::regular, P::fgSoft).wrapping(), this);
    column->addWidget(m_message);

    // The row is there also without actions: its top inset still sits below the message.
    m_actions = new QWidget(this);
    m_actions->setObjectName(QStringLiteral("noticeActions"));
    // Font and colour are set on the row and not on each action, so the caller's buttons need none
    // of their own as long as they take over their parent's.
    m_actions->setFont(Font::corvane(kTextSize, Weight::semibold));
    setForegroundColor(m_actions, tint.action);
    auto* buttons = Stack::horizontal(m_actions, kActionSpacing, Stack::Insets{0, kActionTopInset, 0, 0});
    // Adding an action to the layout makes it a child of the row, which then owns and deletes it.
    // The pointers must not be null.
    for (QWidget* action : actions)
        buttons->addWidget(action, 0, Qt::AlignVCenter);
    // Takes the spare width, which keeps the actions together at the leading side.
    buttons->addStretch(1);
    column->addWidget(m_actions);

    row->addLayout(column, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Created last, after the other children, which puts it above them in the stacking order.
    m_border = new BorderOverlay(this, kRadius, 1, tint.icon, kBorderOpacity);
}

void NoticeCard::setLook(Tone tone, const QString& symbol) {
    // Stored for paintEvent, which derives the fill from it; the update below brings that fill to
    // the screen.
    m_tone = tone;
    const ToneColors tint = colors(tone);
    m_icon->setName(symbol);
    m_icon->setColor(tint.icon);
    setForegroundColor(m_actions, tint.action);
    m_border->setColor(tint.icon, kBorderOpacity);
    update();
}

void NoticeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius,
                        Shapes::resolved(colors(m_tone).fill, kFillOpacity));
}

} // namespace corvane
