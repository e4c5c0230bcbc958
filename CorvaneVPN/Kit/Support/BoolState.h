#pragma once

#include <QObject>

namespace corvane {

// A Boolean of a view's own state that other views are bound to: the owner and the bound views
// read and write it, and every change is announced once. Writing an equal value announces nothing.
class BoolState : public QObject {
    Q_OBJECT
public:
    explicit BoolState(bool value = false, QObject* parent = nullptr) : QObject(parent), m_value(value) {}

    bool value() const { return m_value; }
    void set(bool value) {
        if (m_value == value)
            return;
        m_value = value;
        Q_EMIT changed(value);
    }
    void toggle() { set(!m_value); }

Q_SIGNALS:
    void changed(bool value);

private:
    bool m_value;
};

} // namespace corvane
