#include "Kit/Sheet/SheetFrame.h"

#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetScroll.h"
#include "Kit/Text/Text.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

SheetFrame::SheetFrame(const QString& title, std::optional<QString> subtitle, int width,
                       std::optional<int> height, QWidget* parent)
    : SheetFrame(SheetFrameStyle(), title, std::move(subtitle), width, height, parent) {}

SheetFrame::SheetFrame(const SheetFrameStyle& style, const QString& title, std::optional<QString> subtitle,
                       int width, std::optional<int> height, QWidget* parent)
    : SheetContent(parent), m_style(style) {
    if (height)
        setSheetContentSize(this, {width, *height});
    else
        resize(width, 0);
    m_width = width;
    m_stack = Stack::vertical(this, style.spacing, Stack::Insets::all(style.padding));

    m_header = new QWidget;
    QHBoxLayout* header = Stack::horizontal(m_header, 12);
    QVBoxLayout* titles = Stack::column(style.headerSpacing);
    m_eyebrow = new Text(QString(), style.eyebrow);
    m_eyebrow->hide();
    titles->addWidget(m_eyebrow);
    m_title = new Text(title, style.title);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    titles->addWidget(m_title);
    m_subtitle = new Text(subtitle.value_or(QString()), style.subtitle);
    m_subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    m_subtitle->setVisible(subtitle.has_value());
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    if (style.done != SheetFrameStyle::DonePlace::none) {
        m_done = new CorvaneVPNButton(QStringLiteral("done"), QStringLiteral("Done"), style.doneButton);
        connect(m_done, &QAbstractButton::clicked, this, &SheetContent::dismiss);
    }
    if (style.done == SheetFrameStyle::DonePlace::header)
        header->addWidget(m_done, 0, Qt::AlignVCenter);
    m_stack->addWidget(m_header);
    refreshHeader();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (isDismissible())
            dismiss();
    });

    // Under the header, which stays in view, the sheet's own parts scroll in a small window.
    m_bodyWidget = new QWidget;
    m_body = Stack::vertical(m_bodyWidget, style.bodySpacing, Stack::Insets::all(style.bodyPadding));
    if (style.bodyScrolls)
        m_stack->addWidget(new SheetScroll(m_bodyWidget), 1);
    else
        m_stack->addWidget(m_bodyWidget, 1);

    if (style.message == SheetFrameStyle::Message::line) {
        m_messageLine = new Text(QString(), style.messageLine);
        m_messageLine->setObjectName(QStringLiteral("sheetMessage"));
        m_messageLine->hide();
        m_stack->addWidget(m_messageLine);
    }
    if (style.done == SheetFrameStyle::DonePlace::footer) {
        Stack::addFlexibleSpace(footer(), 0);
        footer()->addWidget(m_done);
    }
}

QHBoxLayout* SheetFrame::footer() {
    if (m_footer)
        return m_footer;
    if (m_style.footer == SheetFrameStyle::Footer::bar) {
        m_stack->addWidget(new RowDivider);
        m_footer = Stack::row(m_style.footerSpacing, Stack::Insets::all(SheetFrameStyle::kFooterBarInset));
    } else {
        m_footer = Stack::row(m_style.footerSpacing);
    }
    m_stack->addLayout(m_footer);
    return m_footer;
}

void SheetFrame::addFooterLeading(QWidget* widget) {
    QHBoxLayout* row = footer();
    int space = 0;
    while (space < row->count() && !row->itemAt(space)->spacerItem())
        ++space;
    row->insertWidget(space, widget);
}

void SheetFrame::addFooterTrailing(QWidget* widget) {
    QHBoxLayout* row = footer();
    const bool doneLast = m_done && m_style.done == SheetFrameStyle::DonePlace::footer;
    row->insertWidget(doneLast ? row->count() - 1 : row->count(), widget);
}

QSize SheetFrame::sizeHint() const {
    return {m_width, QWidget::sizeHint().height()};
}

void SheetFrame::setTitle(const QString& title) {
    m_title->setText(title);
    refreshHeader();
}

void SheetFrame::setSubtitle(const std::optional<QString>& subtitle) {
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
    refreshHeader();
}

void SheetFrame::setEyebrow(const std::optional<QString>& eyebrow) {
    m_eyebrow->setText(eyebrow.value_or(QString()));
    m_eyebrow->setVisible(eyebrow.has_value());
    refreshHeader();
}

// A sheet without a title (a document with a button bar) has no header at all.
void SheetFrame::refreshHeader() {
    m_header->setVisible(!m_title->fullText().isEmpty() || !m_eyebrow->isHidden() ||
                         !m_subtitle->isHidden() || m_style.done == SheetFrameStyle::DonePlace::header);
}

void SheetFrame::setBusy(bool busy) {
    m_busy = busy;
    m_bodyWidget->setEnabled(!busy);
}

void SheetFrame::setMessage(const std::optional<QString>& message) {
    if (m_messageLine) {
        m_messageLine->setText(message.value_or(QString()));
        m_messageLine->setVisible(message.has_value());
        return;
    }
    delete m_message;
    m_message = nullptr;
    if (!message)
        return;
    m_message = new NoticeCard(NoticeCard::Tone::coral, QStringLiteral("exclamationmark.triangle.fill"),
                               std::nullopt, *message);
    m_message->setObjectName(QStringLiteral("sheetMessage"));
    m_body->insertWidget(0, m_message);
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), P::popover.resolved());
}

void SheetFrame::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && m_style.done == SheetFrameStyle::DonePlace::footer && !m_done->isHidden() &&
        m_done->isEnabled()) {
        m_done->click();
        return;
    }
    SheetContent::keyPressEvent(event);
}

} // namespace corvane
