#pragma once

#include <QWidget>

class QLineEdit;

namespace corvane {

class Text;

// A label over a boxed single-line field: 44 points high, on a soft fill of the strong line colour
// with a border of it. The line edit is made here and named `objectName`.
class LabeledField : public QWidget {
    Q_OBJECT
public:
    LabeledField(const QString& objectName, const QString& label, const QString& placeholder = {},
                 QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    Text* label() const { return m_label; }

    static constexpr int kSpacing = 8;
    static constexpr int kHeight = 44;
    static constexpr int kInset = 12;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kFillOpacity = 0.3;

private:
    Text* m_label;
    QLineEdit* m_edit;
};

} // namespace corvane
