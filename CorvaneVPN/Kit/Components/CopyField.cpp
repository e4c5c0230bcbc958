/*
 * Shows a value beside a button that puts it on the clipboard and then confirms for a while. A
 * click runs copy, which fills the clipboard and calls setCopied(true); that switches the button's
 * look, starts the timer and emits copiedChanged. The timer's callback calls setCopied(false),
 * which takes the same path back. The button keeps no state of its own beyond the content it was
 * last given.
 */
#include "Kit/Components/CopyField.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/PlainText.h"
#include "Kit/Text/Text.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

CopyButtonContent CopyButtonContent::of(bool copied, const QString& label) {
    if (copied)
        return {QStringLiteral("checkmark"), true, QCoreApplication::translate("CopyField", "Copied")};
    // The label completes the tooltip: "Address" gives "Copy Address" in the untranslated text.
    // The confirmation above does not use it.
    return {QStringLiteral("doc.on.doc"), false,
            QCoreApplication::translate("CopyField", "Copy %1").arg(label)};
}

namespace {

// The copy button: a symbol in a 24-point square that is clickable all over.
class CopyButton : public AbstractButton {
public:
    // The label is kept because the tooltip is built anew each time the confirmation ends.
    CopyButton(const QString& label, QWidget* parent)
        : AbstractButton(QStringLiteral("copyButton"), parent), m_label(label) {
        setFixedSize(CopyField::kButtonSide, CopyField::kButtonSide);
        // Gives the button its symbol, tooltip and accessible name before it is first painted.
        showCopied(false);
    }

    void showCopied(bool copied) {
        m_content = CopyButtonContent::of(copied, m_label);
        setToolTip(plainToolTip(m_content.tooltip));
        setAccessibleName(m_content.tooltip);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const Color color = m_content.green ? P::green : P::mutedForeground;
        SymbolStyle{CopyField::kSymbolSize, Font::Weight::semibold}.paint(painter, QRectF(rect()),
                                                                          m_content.symbol, color.resolved());
    }

private:
    QString m_label;
    CopyButtonContent m_content;
};

} // namespace

CopyField::CopyField(const QString& value, const QString& label, bool boxed, qreal size, QWidget* parent)
    : QWidget(parent), m_value(value), m_label(label), m_boxed(boxed) {
    TextStyle style;
    style.font = Look::mono(size);
    style.color = P::fgSoft;
    style.elide = Qt::ElideMiddle;
    m_text = new Text(value, style, this);
    m_text->setObjectName(QStringLiteral("copyValue"));
    // Replaces the label's whole set of interaction flags, so mouse selection is the only
    // interaction left on.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_button = new CopyButton(label, this);

    // With the 24-point button and an inset of 2 above and below, a boxed field needs a height of
    // 28.
    const Stack::Insets insets =
        boxed ? Stack::Insets{kBoxLeadingInset, kBoxInset, kBoxInset, kBoxInset} : Stack::Insets{};
    auto* row = Stack::horizontal(this, kSpacing, insets);
    // The value has the only stretch factor, so spare width goes to it and the button stays at the
    // trailing end.
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only the border is drawn here; the fill comes from paintEvent. Both use kBoxRadius, and
    // their corners match only as long as they share it.
    if (boxed)
        new BorderOverlay(this, kBoxRadius, 1, P::border);
    connect(m_button, &QAbstractButton::clicked, this, &CopyField::copy);
}

void CopyField::setTimerSource(TimerSource* source) {
    // Null returns to the system's source, so m_timers can be used without a check. The source is
    // not owned and must outlive its use here.
    m_timers = source ? source : &TimerSource::system();
}

void CopyField::setValue(const QString& value) {
    m_value = value;
    m_text->setText(value);
}

void CopyField::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Taken from m_value and not from the label, which may show a shortened text.
    clipboard->setText(m_value);
    setCopied(true);
}

// The confirmation's wait restarts only when `copied` changes, so a second copy does not prolong it.
void CopyField::setCopied(bool copied) {
    if (m_copied == copied)
        return;
    m_copied = copied;
    // The cast holds because the constructor puts nothing but a CopyButton in m_button.
    static_cast<CopyButton*>(m_button)->showCopied(copied);
    // At most one wait is held: the old one is released before a new one is stored, and going back
    // to false leaves none.
    m_reset.reset();
    if (copied)
        m_reset = m_timers->start(kConfirmation, [this] { setCopied(false); });
    Q_EMIT copiedChanged(copied);
}

void CopyField::paintEvent(QPaintEvent*) {
    if (!m_boxed)
        return;
    QPainter painter(this);
    Shapes::fillRounded(painter, QRectF(rect()), kBoxRadius, Shapes::resolved(Look::softFill));
}

} // namespace corvane
