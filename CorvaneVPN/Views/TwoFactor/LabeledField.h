#pragma once

#include <QWidget>

class QLineEdit;

namespace corvane {

class Text;

// A label over a boxed single-line field, 44 points high.
class LabeledField : public QWidget {
    Q_OBJECT
public:
    // The line edit is named `objectName`; the label is its accessible name.
    LabeledField(const QString& objectName, const QString& label, const QString& placeholder,
                 QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    Text* label() const { return m_label; }
    // Sets the field's font (the brand font at 14 points by default).
    void setFieldFont(const QFont& font);

    static constexpr int kSpacing = 8;
    static constexpr int kHeight = 44;
    static constexpr int kInset = 12;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kFillOpacity = 0.3;
    static constexpr qreal kLabelSize = 14;
    static constexpr qreal kFieldSize = 14;

private:
    Text* m_label;
    QLineEdit* m_edit;
};

} // namespace corvane
