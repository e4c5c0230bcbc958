/*
 * Assembles the card as a single row and paints its rounded background itself, with the border and
 * shadow added on top of that. The tone colours only the symbol and the action's text; the card
 * keeps neutral palette colours. Clicks are passed to the two callbacks, and the card neither
 * hides nor deletes itself, so whoever shows it must take it away.
 */
#include "Kit/Notices/Snackbar.h"

#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Notices/NoticeStyle.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QCoreApplication>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;
using Style = SnackbarStyle;
using Weight = Font::Weight;

namespace {

class Separator : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) {
        // The fixed size keeps this a short line centred in the row, however tall a two-line
        // message makes the card.
        setFixedSize(Style::kSeparatorWidth, Style::kSeparatorHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), P::lineStrong.resolved()); }
};

// The close button: an "xmark" centred in a 20-point square that takes clicks all over.
class CloseButton : public AbstractButton {
public:
    explicit CloseButton(QWidget* parent) : AbstractButton(QStringLiteral("snackbarDismiss"), parent) {
        setFixedSize(Style::kCloseSide, Style::kCloseSide);
        // The button shows only a symbol, so assistive tools need a spoken name. The translation
        // is looked up in the "Snackbar" context and is lost if that string changes.
        setAccessibleName(QCoreApplication::translate("Snackbar", "Dismiss"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        SymbolStyle{Style::kCloseSymbolSize, Weight::semibold}.paint(
            painter, QRectF(rect()), QStringLiteral("xmark"), P::mutedForeground.resolved());
    }
};

} // namespace

Snackbar::Snackbar(const QString& icon, Tone tone, const QString& text, const QString& action, bool busy,
                   std::function<void()> perform, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_tone(tone) {
    const NoticeToneColors colors = noticeColors(tone);
    auto* row = Stack::horizontal(
        this, Style::kSpacing,
        {Style::kLeadingInset, Style::kVerticalInset, Style::kTrailingInset, Style::kVerticalInset});

    m_icon = new SymbolView(icon, SymbolStyle{Style::kIconSize, Weight::semibold}, colors.dot, this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_message = new Text(text, CorvaneType::message().lineLimit(Style::kMaxLines), this);
    m_message->setObjectName(QStringLiteral("snackbarMessage"));
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    Stack::addFlexibleSpace(row, Style::kMinimumGap);

    m_action = new PlainButton(QStringLiteral("snackbarAction"), action, this);
    CorvaneType::textAction().colored(colors.text).apply(m_action);
    // A disabled button emits no clicked signal, so `perform` cannot run while the notice is busy.
    m_action->setEnabled(!busy);
    row->addWidget(m_action, 0, Qt::AlignVCenter);
    if (perform)
        connect(m_action, &QAbstractButton::clicked, this, [perform = std::move(perform)] { perform(); });

    // Without a callback neither widget is made, and both pointers keep the null defaults that the
    // accessors return.
    if (dismiss) {
        m_separator = new Separator(this);
        row->addWidget(m_separator, 0, Qt::AlignVCenter);
        m_close = new CloseButton(this);
        row->addWidget(m_close, 0, Qt::AlignVCenter);
        connect(m_close, &QAbstractButton::clicked, this, [dismiss = std::move(dismiss)] { dismiss(); });
    }

    // SnackbarSlot reads this maximum to cap and centre the card: with 700 available it is 540
    // wide, with 80 free on either side.
    setMaximumWidth(Style::kMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    new BorderOverlay(this, Style::kRadius, 1, P::lineStrong);
    Style::kShadow.apply(this);
}

// Symbol, tone, callbacks and close button stay as constructed. `busy` is applied on every call,
// so a caller changing only a text must pass the current state again.
void Snackbar::setContent(const QString& text, const QString& action, bool busy) {
    m_message->setText(text);
    m_action->setText(action);
    m_action->setEnabled(!busy);
}

void Snackbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the rounded shape is filled, so what lies behind the card shows at its corners.
    Shapes::fillRounded(painter, QRectF(rect()), Style::kRadius, Shapes::resolved(P::popover));
}

} // namespace corvane
