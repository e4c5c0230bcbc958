#pragma once

#include "Kit/Controls/Button.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace corvane {

class PageReads;
class SignInFlow;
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

// One step of the sign-in screen. refresh() redraws it from what it reads through reads(), and
// runs again after a change of any of that; a step's constructor ends with reads().refreshNow().
class SignInStepView : public QWidget {
    Q_OBJECT
public:
    explicit SignInStepView(QWidget* parent = nullptr);
    virtual void refresh() = 0;
    // Taken off the screen (and deleted later): it reads nothing more, as the flow may go first.
    void leave();

protected:
    PageReads& reads() const { return *m_reads; }
    // Does what the person asked for, then redraws at once: the step answers under the key or click.
    void act(const std::function<void()>& action);
    // Acts on every change of the field's text however it came (typing, pasting, assistive
    // technology), never on the step's own syncText.
    void actOnTextChange(QLineEdit* edit, std::function<void(const QString&)> write);

private:
    PageReads* m_reads;
};

// A labelled button of the sign-in screen, filling the width unless told otherwise.
CorvaneVPNButton* signInButton(const QString& objectName, const QString& text,
                               CorvaneVPNButtonStyle::Variant variant, qreal height, QWidget* parent,
                               bool fillsWidth = true);
// A ghost link at the leading edge of its row.
QWidget* leadingAligned(QWidget* button, QWidget* parent);
// Writes the flow's text into an edit only when it differs, so the cursor stays put while typing.
void syncText(QLineEdit* edit, const QString& text);

inline constexpr int kStepSpacing = 32;

} // namespace corvane
