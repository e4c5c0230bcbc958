#pragma once

#include "Billing/MacSheet.h"

#include <QObject>

#include <optional>

namespace corvane {

// A window's router of application-wide sheets. A page or sheet opens a sheet by setting `current`;
// the window's presenter shows the sheet of the current value and clears it when the sheet goes
// away. Setting the value already held changes nothing and tells nobody. No history is kept.
// Main thread only.
class MacSheets final : public QObject {
    Q_OBJECT
public:
    explicit MacSheets(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<MacSheet>& current() const { return m_current; }
    void setCurrent(std::optional<MacSheet> sheet);

Q_SIGNALS:
    void currentChanged();

private:
    std::optional<MacSheet> m_current;
};

} // namespace corvane
