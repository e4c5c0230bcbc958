#pragma once

#include "Screens/Devices/DeviceItem.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace corvane {

class CorvaneVPNButton;
class PlainButton;
class StatusPill;
class SymbolView;
class Text;

// What a device row asks of the page.
struct DeviceRowActions {
    std::function<void()> signOut;
    std::function<void()> remove;
    std::function<void()> startRenaming;
    std::function<void(const QString&)> draftChanged;
    std::function<void()> save;
    std::function<void()> cancel;
};

// One device: its symbol, name (or the name editor), platform and app version, status line, and
// "Sign Out" for this computer or "Remove" for the others. Built once, it shows another device in
// place; with a draft it holds the name editor instead of the name.
class DeviceRow : public QWidget {
    Q_OBJECT
public:
    DeviceRow(const DeviceItem& item, std::optional<QString> draft, DeviceRowActions actions,
              QWidget* parent = nullptr);

    // Shows `item`; the name editor, if any, keeps what is typed in it.
    void showItem(const DeviceItem& item);

    Text* name() const { return m_name; }
    Text* status() const { return m_status; }
    // Sign Out for this computer, Remove for the others.
    CorvaneVPNButton* trailingButton() const;
    QLineEdit* nameField() const { return m_field; }
    PlainButton* saveButton() const { return m_save; }

private:
    QWidget* nameLine(const DeviceRowActions& actions);
    QWidget* nameEditor(const QString& draft, const DeviceRowActions& actions);

    bool m_thisMac = false;
    Text* m_name = nullptr;
    StatusPill* m_pill = nullptr;
    QWidget* m_pencil = nullptr;
    SymbolView* m_icon = nullptr;
    Text* m_platform = nullptr;
    Text* m_status = nullptr;
    CorvaneVPNButton* m_signOut = nullptr;
    CorvaneVPNButton* m_remove = nullptr;
    QLineEdit* m_field = nullptr;
    PlainButton* m_save = nullptr;
};

} // namespace corvane
