#include "Views/StepUp/FactorSheetFrame.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetScroll.h"
#include "Kit/Text/Text.h"
#include "Type/TextStyles.h"

#include <QLabel>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

FactorSheetFrame::FactorSheetFrame(const QString& eyebrow, QSize size, QWidget* parent)
    : SheetContent(parent), m_column(Stack::vertical(this, kSpacing, Stack::Insets::all(kInset))),
      m_title(new QLabel),
      m_text(new Text(QString(),
                      TextStyle::corvane(kTextSize, Font::Weight::regular, P::mutedForeground).wrapping())),
      m_error(new Text(QString(),
                       TextStyle::corvane(kErrorSize, Font::Weight::regular, P::destructive).wrapping())) {
    setSheetContentSize(this, size);
    auto* header = new QWidget;
    QVBoxLayout* lines = Stack::vertical(header, kHeaderSpacing);
    lines->addWidget(
        new Text(eyebrow, TextStyle::corvane(kEyebrowSize, Font::Weight::medium, P::mutedForeground)
                              .tracking(kEyebrowTracking)
                              .upper()));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("sheet-title"));
    displayTitle(m_title, kTitleSize);
    lines->addWidget(m_title);
    m_text->setObjectName(QStringLiteral("sheet-text"));
    lines->addWidget(m_text);
    m_column->addWidget(header);
    // The body goes at the top of a scroller that takes the room between the header and the error
    // and footer at the bottom, and scrolls in a small window.
    auto* holder = new QWidget;
    m_bodyStack = Stack::vertical(holder, 0);
    m_bodyStack->addStretch(1);
    m_column->addWidget(new SheetScroll(holder), 1);
    m_error->setObjectName(QStringLiteral("sheet-error"));
    m_error->hide();
    m_column->addWidget(m_error);
}

void FactorSheetFrame::setHeader(const QString& title, const QString& text) {
    m_title->setText(title);
    m_text->setText(text);
}

void FactorSheetFrame::setBody(QWidget* body) {
    delete m_body;
    m_body = body;
    if (body)
        m_bodyStack->insertWidget(0, body);
}

void FactorSheetFrame::setFooter(QWidget* footer) {
    delete m_footer;
    m_footer = footer;
    if (footer)
        m_column->addWidget(footer);
}

void FactorSheetFrame::setError(const std::optional<QString>& error) {
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void FactorSheetFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(P::popover));
}

} // namespace corvane
