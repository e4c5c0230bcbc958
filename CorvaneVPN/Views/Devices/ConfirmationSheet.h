#pragma once

#include "Kit/Sheet/SheetContent.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {

class CorvaneVPNButton;

// A confirmation in a sheet over the window: a title, an optional message, the destructive action
// and "Cancel". Either button closes it; only the action runs anything.
class ConfirmationSheet : public SheetContent {
    Q_OBJECT
public:
    ConfirmationSheet(const QString& title, std::optional<QString> message, const QString& action,
                      std::function<void()> confirmed, QWidget* parent = nullptr);

    // Shows it over the window of `anchor`.
    static ConfirmationSheet* present(QWidget* anchor, const QString& title, std::optional<QString> message,
                                      const QString& action, std::function<void()> confirmed);

    CorvaneVPNButton* actionButton() const { return m_action; }
    CorvaneVPNButton* cancelButton() const { return m_cancel; }

private:
    CorvaneVPNButton* m_action;
    CorvaneVPNButton* m_cancel;
};

} // namespace corvane
