#pragma once

#include <QWidget>

namespace corvane {

class CorvaneVPNButton;
class Text;

// A count with "−" and "+" buttons, kept inside its range, beside the caller's words for it. The
// value belongs to the caller, who hears every step and shows the count it keeps.
class CountStepper : public QWidget {
    Q_OBJECT
public:
    explicit CountStepper(const QString& objectName, QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    void setRange(qint64 minimum, qint64 maximum);
    void setLabel(const QString& label);
    CorvaneVPNButton* decrement() const { return m_minus; }
    CorvaneVPNButton* increment() const { return m_plus; }
    Text* label() const { return m_label; }

    static constexpr int kSpacing = 8;
    static constexpr qreal kButtonHeight = 30;

Q_SIGNALS:
    void stepped(qint64 value);

private:
    void step(qint64 by);
    void sync();

    qint64 m_value = 1;
    qint64 m_minimum = 1;
    qint64 m_maximum = 1;
    Text* m_label;
    CorvaneVPNButton* m_minus;
    CorvaneVPNButton* m_plus;
};

} // namespace corvane
