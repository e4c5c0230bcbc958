#pragma once

#include <QPlainTextEdit>

namespace corvane {

// A few lines of free text inside a form: Return is the form's action (returnPressed), as in the
// form's one-line fields, and Shift+Return starts a new line.
class NoteField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteField(QWidget* parent = nullptr);

Q_SIGNALS:
    void returnPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace corvane
