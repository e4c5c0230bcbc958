#pragma once

#include "Kit/Controls/AbstractButton.h"

#include <functional>

namespace corvane {

class Chevron;
class Text;

// The small blue text button with a chevron that expands and collapses a list. It keeps no state:
// `open` turns the chevron up and marks it selected (checked) for accessibility; a click runs
// `action` and leaves `open` to the caller. Its whole rectangle takes clicks.
class ExpandToggle : public AbstractButton {
    Q_OBJECT
public:
    ExpandToggle(const QString& objectName, bool open, const QString& label, std::function<void()> action,
                 QWidget* parent = nullptr);

    void setOpen(bool open);
    void setLabel(const QString& label);
    bool isOpen() const { return isChecked(); }
    Chevron* chevron() const { return m_chevron; }
    Text* labelText() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    Text* m_label;
    Chevron* m_chevron;
};

} // namespace corvane
