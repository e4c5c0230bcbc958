#pragma once

#include <QLineEdit>

namespace corvane {

// A one-line field whose Return is its own action (returnPressed): the key stops at the field,
// before any shortcut and before the default action of the sheet or window around it.
class ActionField : public QLineEdit {
    Q_OBJECT
public:
    explicit ActionField(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace corvane
