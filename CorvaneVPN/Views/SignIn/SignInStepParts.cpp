/*
 * Supplies the pieces the sign-in steps share: a header, an error line, and helpers for buttons,
 * alignment and filling a field. The steps create them in their constructors and update them
 * whenever new state arrives.
 */
#include "Views/SignIn/SignInStepParts.h"

#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"
#include "Type/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

SignInStepHeader::SignInStepHeader(std::optional<QString> eyebrow, const QString& title,
                                   const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* stack = Stack::vertical(this, kSpacing);
    // Without an eyebrow no widget is made, so the title starts at the top with no extra spacing.
    if (eyebrow) {
        stack->addWidget(new Text(*eyebrow, CorvaneType::sectionCaption(), this));
    }
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("stepTitle"));
    displayTitle(m_title, CorvaneType::title);
    stack->addWidget(m_title);
    m_subtitle = new QLabel(this);
    // Text is shown literally by default; a step that needs markup changes the format through
    // subtitle().
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setObjectName(QStringLiteral("stepSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(CorvaneType::formLead().font);
    setForegroundColor(m_subtitle, P::mutedForeground);
    setSubtitle(subtitle);
    stack->addWidget(m_subtitle);
}

void SignInStepHeader::setTitle(const QString& text) {
    m_title->setText(text);
}

void SignInStepHeader::setSubtitle(const QString& text) {
    m_subtitle->setText(text);
}

SignInErrorLine::SignInErrorLine(QWidget* parent) : QWidget(parent) {
    auto* stack = Stack::vertical(this, 0);
    m_text = new Text(QString(), CorvaneType::formError().wrapping(), this);
    m_text->setObjectName(QStringLiteral("signInError"));
    stack->addWidget(m_text);
    // Hidden until an error arrives, so the line takes no room in the form.
    setVisible(false);
}

void SignInErrorLine::show(const std::optional<QString>& error) {
    // Presence decides, not content: an empty string that is set still shows the line, while no
    // value clears and hides it.
    m_text->setText(error.value_or(QString()));
    setVisible(error.has_value());
}

CorvaneVPNButton* signInButton(const QString& objectName, const QString& text,
                               CorvaneVPNButtonStyle::Variant variant, qreal height, QWidget* parent,
                               bool fillsWidth) {
    auto* button = new CorvaneVPNButton(objectName, text, {variant, height}, parent);
    // Buttons that do not fill the width keep their own size policy and are usually wrapped by
    // leadingAligned.
    if (fillsWidth)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QWidget* leadingAligned(QWidget* button, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* row = Stack::horizontal(holder, 0);
    // Adding the button moves it from its former parent to the holder, and the stretch after it
    // takes the spare width.
    row->addWidget(button);
    row->addStretch(1);
    return holder;
}

void showText(QLineEdit* edit, const QString& text) {
    // Setting different text emits textChanged, which the steps send back to the flow; the
    // comparison stops that round trip from repeating. It also spares the cursor, which setText
    // would move.
    if (!edit->hasFocus() && edit->text() != text)
        edit->setText(text);
}

} // namespace corvane
