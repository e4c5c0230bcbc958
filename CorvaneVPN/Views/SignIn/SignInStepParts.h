#pragma once

#include "Kit/Controls/Button.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace corvane {

class Text;

// The header every sign-in step opens with: an optional upper-case eyebrow, the display title and
// a muted subtitle (plain or rich text).
class SignInStepHeader : public QWidget {
    Q_OBJECT
public:
    SignInStepHeader(std::optional<QString> eyebrow, const QString& title, const QString& subtitle,
                     QWidget* parent = nullptr);
    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }
    void setTitle(const QString& text);
    void setSubtitle(const QString& text);

    static constexpr int kSpacing = 8;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};

// The flow's error sentence in the destructive colour; hidden while there is none.
class SignInErrorLine : public QWidget {
    Q_OBJECT
public:
    explicit SignInErrorLine(QWidget* parent = nullptr);
    void show(const std::optional<QString>& error);
    Text* text() const { return m_text; }

private:
    Text* m_text;
};

// A labelled button of the sign-in screen, filling the width unless told otherwise.
CorvaneVPNButton* signInButton(const QString& objectName, const QString& text,
                               CorvaneVPNButtonStyle::Variant variant, qreal height, QWidget* parent,
                               bool fillsWidth = true);
// A ghost link at the leading edge of its row.
QWidget* leadingAligned(QWidget* button, QWidget* parent);
// Shows the flow's text in a field the person is not typing in: what they type stays as typed,
// and the flow's own changes (names from Apple, the address kept on a restart) show.
void showText(QLineEdit* edit, const QString& text);

inline constexpr int kStepSpacing = 32;

} // namespace corvane
