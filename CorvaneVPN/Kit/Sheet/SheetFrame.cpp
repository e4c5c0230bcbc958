#include "Kit/Sheet/SheetFrame.h"

#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetScroll.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

SheetFrame::SheetFrame(const QString& title, std::optional<QString> subtitle, int width,
                       std::optional<int> height, QWidget* parent)
    : SheetContent(parent) {
    if (height)
        setSheetContentSize(this, {width, *height});
    else
        resize(width, 0);
    m_width = width;
    QVBoxLayout* stack = Stack::vertical(this, kSpacing, Stack::Insets::all(kPadding));

    QHBoxLayout* header = Stack::row(12);
    QVBoxLayout* titles = Stack::column(4);
    m_title = new QLabel(title);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    displayTitle(m_title, kTitleSize);
    titles->addWidget(m_title);
    if (subtitle) {
        auto* line =
            new Text(*subtitle, TextStyle::corvane(14, Font::Weight::regular, P::mutedForeground).wrapping());
        line->setObjectName(QStringLiteral("sheetSubtitle"));
        titles->addWidget(line);
    }
    header->addLayout(titles, 1);
    m_done = new CorvaneVPNButton(QStringLiteral("done"), QStringLiteral("Done"),
                                  {CorvaneVPNButtonStyle::Variant::outline, 32});
    header->addWidget(m_done, 0, Qt::AlignVCenter);
    stack->addLayout(header);
    connect(m_done, &QAbstractButton::clicked, this, &SheetContent::dismiss);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SheetContent::dismiss);

    // Under the header, which stays in view, the sheet's own parts scroll in a small window.
    m_bodyWidget = new QWidget;
    m_body = Stack::vertical(m_bodyWidget, kSpacing);
    stack->addWidget(new SheetScroll(m_bodyWidget), 1);
}

QSize SheetFrame::sizeHint() const {
    return {m_width, QWidget::sizeHint().height()};
}

void SheetFrame::setTitle(const QString& title) {
    m_title->setText(title);
}

void SheetFrame::setBusy(bool busy) {
    m_busy = busy;
    m_bodyWidget->setEnabled(!busy);
}

void SheetFrame::setMessage(const std::optional<QString>& message) {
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

} // namespace corvane
