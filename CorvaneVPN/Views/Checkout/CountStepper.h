#pragma once

#include <QWidget>

#include <functional>

namespace corvane {

class CorvaneVPNButton;
class Text;

// A count with "−" and "+" buttons, kept inside its range; the label is the caller's text for the
// count. The value belongs to the caller, who hears every step.
class CountStepper : public QWidget {
    Q_OBJECT
public:
    CountStepper(const QString& objectName, qint64 value, qint64 minimum, qint64 maximum,
                 std::function<QString(qint64)> label, QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    CorvaneVPNButton* decrement() const { return m_minus; }
    CorvaneVPNButton* increment() const { return m_plus; }
    Text* label() const { return m_label; }

    static constexpr int kSpacing = 8;
    static constexpr qreal kButtonHeight = 30;

Q_SIGNALS:
    void stepped(qint64 value);

private:
    void sync();

    qint64 m_value;
    qint64 m_minimum;
    qint64 m_maximum;
    std::function<QString(qint64)> m_text;
    Text* m_label;
    CorvaneVPNButton* m_minus;
    CorvaneVPNButton* m_plus;
};

} // namespace corvane
