#pragma once

#include <QWidget>

namespace corvane {

class Text;

// A hairline on each side of a short word ("or use your email"), the two lines sharing the width.
class OrDivider : public QWidget {
    Q_OBJECT
public:
    explicit OrDivider(const QString& text, QWidget* parent = nullptr);
    Text* text() const { return m_text; }

    static constexpr int kSpacing = 12;

private:
    Text* m_text;
};

} // namespace corvane
