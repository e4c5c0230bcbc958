#pragma once

#include "Kit/Text/Text.h"
#include "Screens/Account/ActionMessage.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace corvane {

// Shows an ActionMessage as a message line, red for a failure and green for a confirmation, wrapping;
// without one it is hidden and takes no space.
class ActionMessageText : public Text {
    Q_OBJECT
public:
    explicit ActionMessageText(QWidget* parent = nullptr);
    void setMessage(const std::optional<ActionMessage>& message);
    const std::optional<ActionMessage>& message() const { return m_message; }

private:
    std::optional<ActionMessage> m_message;
};

// A single-line field in a filled, bordered box 36 points high.
class InputBox : public QWidget {
    Q_OBJECT
public:
    InputBox(const QString& objectName, const QString& placeholder, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return m_edit; }

    static constexpr int kHeight = 36;
    static constexpr int kInset = 12;
    static constexpr qreal kRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_edit;
};

// A card's heading: a semibold title and, when given (even empty), a muted detail that wraps.
class CardTitle : public QWidget {
    Q_OBJECT
public:
    CardTitle(const QString& title, std::optional<QString> detail, QWidget* parent = nullptr);
    Text* title() const { return m_title; }
    Text* detail() const { return m_detail; }
    void setDetail(const QString& detail);

    static constexpr int kSpacing = 4;

private:
    Text* m_title;
    Text* m_detail = nullptr;
};

// Gives a stock control (a picker, a stepper, a checkbox) the page's colours and font, now and
// whenever the appearance changes.
void applyControlLook(QWidget* control);

// Whether the service refused the action until the person confirms it's them again.
bool isStepUpRequired(const std::exception_ptr& failure);

} // namespace corvane
