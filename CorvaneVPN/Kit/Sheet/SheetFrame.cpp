#include "Kit/Sheet/SheetFrame.h"

#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetScroll.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// Out of the tree at once, deleted later: the click that replaces it may come from inside it.
void retire(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

SheetFrame::SheetFrame(const QString& title, std::optional<QString> subtitle, int width,
                       std::optional<int> height, QWidget* parent)
    : SheetContent(parent) {
    if (height)
        setSheetContentSize(this, {width, *height});
    else
        resize(width, 0);
    m_width = width;
    m_stack = Stack::vertical(this, kSpacing, Stack::Insets::all(kPadding));

    m_header = new QWidget;
    QHBoxLayout* header = Stack::horizontal(m_header, 12);
    m_titles = Stack::column(4);
    m_title = new QLabel(title);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_titles->addWidget(m_title);
    m_subtitle = new Text(subtitle.value_or(QString()), m_style.subtitle);
    m_subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    m_subtitle->setVisible(subtitle.has_value());
    m_titles->addWidget(m_subtitle);
    header->addLayout(m_titles, 1);
    m_done = new CorvaneVPNButton(QStringLiteral("done"), QStringLiteral("Done"),
                                  {CorvaneVPNButtonStyle::Variant::outline, 32});
    header->addWidget(m_done, 0, Qt::AlignVCenter);
    m_stack->addWidget(m_header);
    connect(m_done, &QAbstractButton::clicked, this, &SheetContent::dismiss);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SheetContent::dismiss);

    // Under the header, which stays in view, the sheet's own parts scroll in a small window.
    m_bodyWidget = new QWidget;
    m_body = Stack::vertical(m_bodyWidget, kSpacing);
    m_scroll = new SheetScroll(m_bodyWidget);
    m_stack->addWidget(m_scroll, 1);

    m_bottom = new QWidget;
    QVBoxLayout* bottom = Stack::vertical(m_bottom, kSpacing);
    m_line =
        new Text(QString(),
                 TextStyle::corvane(CorvaneType::footnote, Font::Weight::regular, P::destructive).wrapping());
    m_line->setObjectName(QStringLiteral("sheetMessage"));
    bottom->addWidget(m_line);
    m_stack->addWidget(m_bottom);
    applyStyle();
}

QSize SheetFrame::sizeHint() const {
    return {m_width, QWidget::sizeHint().height()};
}

void SheetFrame::setSize(QSize size) {
    m_width = size.width();
    setSheetContentSize(this, size);
}

QVBoxLayout* SheetFrame::body() const {
    return m_style.scrolls || !m_plain ? m_body : m_plain;
}

void SheetFrame::setTitle(const QString& title) {
    m_title->setText(title);
}

void SheetFrame::setSubtitle(const std::optional<QString>& subtitle) {
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
}

void SheetFrame::setStyle(const SheetFrameStyle& style) {
    m_style = style;
    applyStyle();
}

void SheetFrame::applyStyle() {
    const SheetFrameStyle& s = m_style;
    const int outer = s.divided ? 0 : s.padding;
    const int inner = s.divided ? s.padding : 0;
    m_stack->setContentsMargins(outer, outer, outer, outer);
    m_stack->setSpacing(s.divided ? 0 : s.spacing);
    m_header->layout()->setContentsMargins(inner, inner, inner, inner);
    m_header->setVisible(s.header);
    m_titles->setSpacing(s.titleSpacing);
    if (s.displayTitle)
        displayTitle(m_title, s.titleSize);
    else
        CorvaneType::rowTitle().apply(m_title);
    m_subtitle->setStyle(s.subtitle);
    m_done->setVisible(s.done);
    if (s.divided && !m_divider) {
        m_divider = new RowDivider;
        m_stack->insertWidget(m_stack->indexOf(m_header) + 1, m_divider);
    }
    if (m_divider)
        m_divider->setVisible(s.header && s.divided);
    m_body->setContentsMargins(inner, inner, inner, inner);
    m_body->setSpacing(s.spacing);
    if (!s.scrolls && !m_plainWidget) {
        m_plainWidget = new QWidget;
        m_plain = Stack::vertical(m_plainWidget, s.spacing);
        m_stack->insertWidget(m_stack->indexOf(m_scroll) + 1, m_plainWidget, 1);
    }
    m_scroll->setVisible(s.scrolls);
    m_scroll->setWholeInPictures(s.wholeInPictures);
    if (m_plainWidget) {
        m_plainWidget->setVisible(!s.scrolls);
        m_plain->setSpacing(s.spacing);
    }
    m_bottom->layout()->setContentsMargins(inner, 0, inner, inner);
    m_bottom->layout()->setSpacing(s.spacing);
    setBusy(m_busy);
    setMessage(m_messageText);
}

void SheetFrame::setActions(CorvaneVPNButton* cancel, CorvaneVPNButton* main) {
    retire(m_actions);
    m_actions = nullptr;
    m_main = main;
    if (cancel || main) {
        m_actions = new QWidget;
        m_actions->setObjectName(QStringLiteral("sheetActions"));
        QHBoxLayout* row = Stack::horizontal(m_actions, kActionSpacing);
        if (cancel) {
            connect(cancel, &QAbstractButton::clicked, this, &SheetContent::dismiss);
            row->addWidget(cancel);
        }
        Stack::addFlexibleSpace(row, 0);
        if (main)
            row->addWidget(main);
        m_bottom->layout()->addWidget(m_actions);
    }
    // Return belongs to the sheet only while it has a main action; other sheets' fields keep it.
    if (main && !m_return) {
        m_return = new QShortcut(QKeySequence(Qt::Key_Return), this);
        m_return->setContext(Qt::WidgetWithChildrenShortcut);
        connect(m_return, &QShortcut::activated, this, &SheetFrame::pressMain);
    }
    if (m_return)
        m_return->setEnabled(main != nullptr);
    m_bottom->setVisible(m_actions || !m_line->isHidden());
}

void SheetFrame::pressMain() {
    if (m_main && m_main->isEnabled())
        m_main->click();
}

void SheetFrame::setBusy(bool busy) {
    m_busy = busy;
    const bool locked = busy && m_style.busyLocksBody;
    m_bodyWidget->setEnabled(!locked);
    if (m_plainWidget)
        m_plainWidget->setEnabled(!locked);
}

void SheetFrame::setMessage(const std::optional<QString>& message) {
    m_messageText = message;
    delete m_message;
    m_message = nullptr;
    const bool line = message && m_style.message == SheetFrameStyle::Message::line;
    m_line->setText(line ? *message : QString());
    m_line->setVisible(line);
    m_bottom->setVisible(m_actions || line);
    if (!message || line)
        return;
    m_message = new NoticeCard(NoticeCard::Tone::coral, QStringLiteral("exclamationmark.triangle.fill"),
                               std::nullopt, *message);
    m_message->setObjectName(QStringLiteral("sheetMessage"));
    body()->insertWidget(0, m_message);
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), P::popover.resolved());
}

} // namespace corvane
