#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;

namespace corvane {

class Text;

// A text field in the brand style: an optional label above a soft, bordered box holding the line
// edit, and an optional message below. Focus turns the border into the focus ring; an error message
// turns it to the destructive colour and shows the message under the box.
class BrandTextField : public QWidget {
    Q_OBJECT
public:
    // The line edit is named `objectName`; `label` (or the placeholder when there is none) is its
    // accessible name.
    BrandTextField(const QString& objectName, std::optional<QString> label, const QString& placeholder,
                   QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    // A sentence shown under the field in the destructive colour; none clears it.
    void setError(std::optional<QString> message);
    bool hasError() const { return m_hasError; }
    Text* label() const { return m_label; }
    Text* message() const { return m_message; }
    QWidget* box() const { return m_box; }

private:
    Text* m_label = nullptr;
    QWidget* m_box;
    QLineEdit* m_edit;
    Text* m_message;
    bool m_hasError = false;
};

} // namespace corvane
