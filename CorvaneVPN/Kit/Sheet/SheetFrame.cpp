/*
 * Stacks a header, a body and a foot in one column and lays them out again whenever the style
 * changes. The constructor builds the parts and ends in applyStyle(), which setStyle() runs again.
 * That method makes the divider and the non-scrolling body when a style first needs them, then
 * applies the stored busy state and message anew. refreshHeader() and refreshFoot() decide from
 * the parts' hidden flags what takes room, so a change to those parts has to be followed by the
 * matching refresh.
 */
#include "Kit/Sheet/SheetFrame.h"

#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetScroll.h"
#include "Kit/Text/Text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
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
    // Losing its parent also takes the widget out of its layout, so later scans of the footer no
    // longer meet it.
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

SheetFrame::SheetFrame(const QString& title, std::optional<QString> subtitle, int width,
                       std::optional<int> height, QWidget* parent)
    : SheetFrame(SheetFrameStyle(), title, std::move(subtitle), width, height, parent) {}

SheetFrame::SheetFrame(const SheetFrameStyle& style, const QString& title, std::optional<QString> subtitle,
                       int width, std::optional<int> height, QWidget* parent)
    : SheetContent(parent), m_style(style) {
    // Without a height none is recorded: sheetContentHeight() stays empty and only the width is
    // set here.
    if (height)
        setSheetContentSize(this, {width, *height});
    else
        resize(width, 0);
    m_width = width;
    m_stack = Stack::vertical(this, style.spacing, Stack::Insets::all(style.padding));

    m_header = new QWidget;
    m_headerRow = Stack::horizontal(m_header, 12);
    m_titles = Stack::column(style.headerSpacing);
    m_eyebrow = new Text(QString(), style.eyebrow);
    // An explicit hide, which isHidden() tells apart from merely not being on screen yet;
    // refreshHeader() relies on that before the sheet is shown.
    m_eyebrow->hide();
    m_titles->addWidget(m_eyebrow);
    m_title = new Text(title, style.title);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_titles->addWidget(m_title);
    m_subtitle = new Text(subtitle.value_or(QString()), style.subtitle);
    m_subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    m_subtitle->setVisible(subtitle.has_value());
    m_titles->addWidget(m_subtitle);
    m_headerRow->addLayout(m_titles, 1);
    m_stack->addWidget(m_header);
    // Neither parent nor place yet: applyStyle() at the end gives it both through placeDone().
    m_done = new CorvaneVPNButton(QStringLiteral("done"), QStringLiteral("Done"), style.doneButton);
    connect(m_done, &QAbstractButton::clicked, this, &SheetContent::dismiss);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Works only while the keyboard focus is in this frame or its children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Asked here because dismiss() closes without looking at the flag.
        if (isDismissible())
            dismiss();
    });

    // Under the header, which stays in view, the sheet's own parts scroll in a small window.
    m_bodyWidget = new QWidget;
    m_body = Stack::vertical(m_bodyWidget, style.bodySpacing);
    m_scroll = new SheetScroll(m_bodyWidget);
    m_stack->addWidget(m_scroll, 1);

    // The foot is a layout, not a widget: the footer's buttons and the line are the frame's own.
    m_foot = Stack::column(style.spacing);
    m_line = new Text(QString(), style.messageLine);
    m_line->setObjectName(QStringLiteral("sheetMessage"));
    m_line->hide();
    m_foot->addWidget(m_line);
    m_stack->addLayout(m_foot);
    // Last, since it touches the header, both rows, the scroll and the foot, which must all exist
    // by now.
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
    // A style change that flips `scrolls` changes the answer, so ask again after setStyle() rather
    // than keep the pointer. Parts added earlier stay in the layout they were added to.
    return m_style.scrolls || !m_plain ? m_body : m_plain;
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

void SheetFrame::setStyle(const SheetFrameStyle& style) {
    m_style = style;
    applyStyle();
}

void SheetFrame::applyStyle() {
    const SheetFrameStyle& s = m_style;
    // Just one of the two carries the padding. With a padding of 24, a divided frame has 0 around
    // the column and 24 inside the header, so the divider runs from edge to edge; an undivided one
    // has 24 around the column and 0 inside the header.
    const int outer = s.divided ? 0 : s.padding;
    const int inner = s.divided ? s.padding : 0;
    m_stack->setContentsMargins(outer, outer, outer, outer);
    m_stack->setSpacing(s.divided ? 0 : s.spacing);

    m_header->layout()->setContentsMargins(inner, inner, inner, inner);
    m_titles->setSpacing(s.headerSpacing);
    m_eyebrow->setStyle(s.eyebrow);
    m_title->setStyle(s.title);
    m_subtitle->setStyle(s.subtitle);
    // Made once and kept: when a later style is not divided, refreshHeader() hides it.
    if (s.divided && !m_divider) {
        m_divider = new RowDivider;
        m_stack->insertWidget(m_stack->indexOf(m_header) + 1, m_divider);
    }

    const int body = s.bodyPadding;
    m_body->setContentsMargins(body, body, body, body);
    m_body->setSpacing(s.bodySpacing);
    // Both bodies then stay in the column, and the visibility set below decides which one gets the
    // room.
    if (!s.scrolls && !m_plainWidget) {
        m_plainWidget = new QWidget;
        m_plain = Stack::vertical(m_plainWidget, s.bodySpacing);
        m_stack->insertWidget(m_stack->indexOf(m_scroll) + 1, m_plainWidget, 1);
    }
    m_scroll->setVisible(s.scrolls);
    m_scroll->setWholeInPictures(s.wholeInPictures);
    if (m_plainWidget) {
        m_plainWidget->setVisible(!s.scrolls);
        m_plain->setContentsMargins(body, body, body, body);
        m_plain->setSpacing(s.bodySpacing);
    }

    m_foot->setSpacing(s.spacing);
    m_line->setStyle(s.messageLine);
    m_done->setButtonStyle(s.doneButton);
    if (m_footer) {
        const int bar = s.footer == SheetFrameStyle::Footer::bar ? SheetFrameStyle::kFooterBarInset : 0;
        m_footer->setContentsMargins(bar, bar, bar, bar);
        m_footer->setSpacing(s.footerSpacing);
    }
    placeDone();
    refreshHeader();
    refreshFoot();
    // Applied again from the stored values: the new style may lock the body differently, may have
    // just made the plain body, or may show the message in its other form.
    setBusy(m_busy);
    setMessage(m_messageText);
}

// "Done" moves to where the style puts it; without a place it stays out of sight.
void SheetFrame::placeDone() {
    using Place = SheetFrameStyle::DonePlace;
    // Out of both rows first, so that a move never leaves a second layout item behind; removing it
    // from a row that does not hold it does nothing.
    m_headerRow->removeWidget(m_done);
    if (m_footer)
        m_footer->removeWidget(m_done);
    switch (m_style.done) {
    case Place::header:
        m_headerRow->addWidget(m_done, 0, Qt::AlignVCenter);
        break;
    case Place::footer:
        // A footer made here starts with a flexible space, which pushes "Done" to the trailing
        // edge and marks for addFooterLeading() where the leading buttons end.
        if (!m_footer)
            Stack::addFlexibleSpace(footer(), 0);
        footer()->addWidget(m_done);
        break;
    case Place::none:
        // In no layout, but still owned by the frame and ready for a style that gives it a place.
        m_done->setParent(this);
        break;
    }
    // After the move, because changing a widget's parent hides it.
    m_done->setVisible(m_style.done != Place::none);
}

// A sheet without a title (a document with a button bar) has no header at all.
void SheetFrame::refreshHeader() {
    // A "Done" placed in the header keeps it shown even with no text at all. `header` overrules
    // everything: in the bare() style "Done" still has its place there, but disappears with the
    // header.
    const bool shown =
        m_style.header && (!m_title->fullText().isEmpty() || !m_eyebrow->isHidden() ||
                           !m_subtitle->isHidden() || m_style.done == SheetFrameStyle::DonePlace::header);
    m_header->setVisible(shown);
    if (m_divider)
        m_divider->setVisible(shown && m_style.divided);
}

// An empty foot keeps no margins: a divided frame's body then reaches its bottom edge.
void SheetFrame::refreshFoot() {
    bool filled = !m_line->isHidden();
    // Spacers hold no widget and do not count, so a row of one flexible space and hidden buttons
    // is empty. For a divided style with a padding of 24, a filled foot gets 24 at the left, right
    // and bottom, and an empty one gets 0.
    for (int i = 0; m_footer && i < m_footer->count(); ++i)
        filled = filled || (m_footer->itemAt(i)->widget() && !m_footer->itemAt(i)->widget()->isHidden());
    const int inner = m_style.divided && filled ? m_style.padding : 0;
    m_foot->setContentsMargins(inner, 0, inner, inner);
}

QHBoxLayout* SheetFrame::footer() {
    if (m_footer)
        return m_footer;
    if (m_style.footer == SheetFrameStyle::Footer::bar) {
        m_footerDivider = new RowDivider;
        m_foot->addWidget(m_footerDivider);
        m_footer = Stack::row(m_style.footerSpacing, Stack::Insets::all(SheetFrameStyle::kFooterBarInset));
    } else {
        m_footer = Stack::row(m_style.footerSpacing);
    }
    m_foot->addLayout(m_footer);
    return m_footer;
}

void SheetFrame::addFooterLeading(QWidget* widget) {
    QHBoxLayout* row = footer();
    int space = 0;
    // Stops at the first spacer, the end of the leading buttons. In a row of one button, a space
    // and "Done", the new widget goes in at index 1; in a row without a spacer it goes at the end.
    while (space < row->count() && !row->itemAt(space)->spacerItem())
        ++space;
    row->insertWidget(space, widget);
    refreshFoot();
}

void SheetFrame::addFooterTrailing(QWidget* widget) {
    QHBoxLayout* row = footer();
    // Relies on "Done" being the last item. With a space and "Done" the count is 2, so the widget
    // goes in at index 1, between them.
    const bool doneLast = row->indexOf(m_done) >= 0;
    row->insertWidget(doneLast ? row->count() - 1 : row->count(), widget);
    refreshFoot();
}

void SheetFrame::setActions(CorvaneVPNButton* cancel, CorvaneVPNButton* main) {
    // A previous button that is passed again, even in the other role, must survive; only one that
    // is in neither role now is retired.
    if (m_cancel != cancel && m_cancel != main)
        retire(m_cancel);
    if (m_main != cancel && m_main != main)
        retire(m_main);
    m_cancel = cancel;
    m_main = main;
    if (cancel || main) {
        QHBoxLayout* row = footer();
        bool spaced = false;
        // A spacer from placeDone() or an earlier call is used again; otherwise each new set of
        // actions would add one more.
        for (int i = 0; i < row->count(); ++i)
            spaced = spaced || row->itemAt(i)->spacerItem() != nullptr;
        if (!spaced)
            Stack::addFlexibleSpace(row, 0);
    }
    if (cancel) {
        // The same cancel button may be passed in again; a second connection would make one click
        // dismiss twice.
        connect(cancel, &QAbstractButton::clicked, this, &SheetContent::dismiss, Qt::UniqueConnection);
        addFooterLeading(cancel);
    }
    if (main)
        addFooterTrailing(main);
    // Return belongs to the sheet only while it has a main action; other sheets' fields keep it.
    if (main && !m_return) {
        m_return = new QShortcut(QKeySequence(Qt::Key_Return), this);
        m_return->setContext(Qt::WidgetWithChildrenShortcut);
        connect(m_return, &QShortcut::activated, this, &SheetFrame::pressMain);
    }
    // The shortcut is kept and only switched off: while enabled it would take Return before the
    // focused widget sees it.
    if (m_return)
        m_return->setEnabled(main != nullptr);
    refreshFoot();
}

void SheetFrame::setActionsShown(bool shown) {
    // The actions are held in QPointers, so a button deleted elsewhere reads as null here and is
    // skipped.
    for (CorvaneVPNButton* action : {m_cancel.data(), m_main.data()})
        if (action)
            action->setVisible(shown);
    if (m_return)
        m_return->setEnabled(shown && m_main);
    refreshFoot();
}

void SheetFrame::pressMain() {
    // Checked at the moment of the press, so the main button can be enabled or disabled without
    // touching the shortcut.
    if (m_main && m_main->isEnabled())
        m_main->click();
}

void SheetFrame::setBusy(bool busy) {
    m_busy = busy;
    const bool locked = busy && m_style.busyLocksBody;
    // Only the bodies are disabled; the header and the foot are left alone, so a "Done" or cancel
    // button there can still close a busy sheet.
    m_bodyWidget->setEnabled(!locked);
    if (m_plainWidget)
        m_plainWidget->setEnabled(!locked);
}

void SheetFrame::setMessage(const std::optional<QString>& message) {
    // applyStyle() passes m_messageText itself, so this can be a self-assignment, which keeps the
    // value.
    m_messageText = message;
    // The old card goes first and a new one is made below, so there is never more than one, and it
    // lands in the body the current style uses.
    delete m_message;
    m_message = nullptr;
    const bool line = message && m_style.message == SheetFrameStyle::Message::line;
    m_line->setText(line ? *message : QString());
    m_line->setVisible(line);
    refreshFoot();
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

void SheetFrame::keyPressEvent(QKeyEvent* event) {
    // Gets only keys that neither a shortcut nor the focused child has taken. A hidden or disabled
    // "Done" leaves the key to the base class, as does one placed in the header.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && m_style.done == SheetFrameStyle::DonePlace::footer && !m_done->isHidden() &&
        m_done->isEnabled()) {
        m_done->click();
        return;
    }
    SheetContent::keyPressEvent(event);
}

} // namespace corvane
