#pragma once

#include "Kit/Sheet/SheetContent.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;

namespace corvane {

class CorvaneVPNButton;

// One answer of a confirmation: its button's object name and words, whether it destroys something
// (drawn as such), and what it does.
struct ConfirmChoice {
    QString name;
    QString text;
    bool destructive = false;
    std::function<void()> chosen;
};

// A question put to the person before something happens.
struct Confirmation {
    QString title;
    // Under the title; none leaves it out.
    QString message;
    QList<ConfirmChoice> choices;
    // The button that answers no; without it only the choices show (Escape and a click beside
    // the sheet still answer no).
    std::optional<QString> cancel = QStringLiteral("Cancel");
    std::function<void()> cancelled;
    // The choice Return presses while no button of the sheet has the keyboard; -1 for the cancel button.
    int defaultChoice = 0;
};

// The content of a confirmation's sheet: the title, the message, then the buttons in a row at the
// trailing edge, the cancel button first. Each answer is given once; the sheet closes with it.
class ConfirmSheet : public SheetContent {
    Q_OBJECT
public:
    explicit ConfirmSheet(Confirmation confirmation, QWidget* parent = nullptr);

    // The cancel button (null without one) and the button of each choice, in order.
    CorvaneVPNButton* cancelButton() const { return m_cancel; }
    const QList<CorvaneVPNButton*>& choiceButtons() const { return m_choices; }
    const Confirmation& confirmation() const { return m_confirmation; }

    // Closing the sheet without a choice answers no.
    void closedWithoutAnswer();

    static constexpr int kPadding = 28;
    static constexpr int kSpacing = 12;
    static constexpr int kButtonsTop = 12;
    static constexpr qreal kTitleSize = 20;
    static constexpr qreal kButtonHeight = 34;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void answer(std::function<void()> action);

    Confirmation m_confirmation;
    CorvaneVPNButton* m_cancel = nullptr;
    QList<CorvaneVPNButton*> m_choices;
    QAbstractButton* m_default = nullptr;
    bool m_answered = false;
};

// Asks the confirmation in a sheet over the window of `owner`, and returns at once: the answer
// comes later through the choice's `chosen` or through `cancelled`. The sheet belongs to `owner`:
// when it goes, the sheet goes too and no answer comes. Return presses the default choice (or the
// button with the keyboard), Escape cancels.
ConfirmSheet* confirm(QWidget* owner, Confirmation confirmation);

} // namespace corvane
