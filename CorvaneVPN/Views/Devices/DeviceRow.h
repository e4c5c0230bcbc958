#pragma once

#include "Models/Device.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace corvane {

class CorvaneVPNButton;
class PlainButton;
class Text;

// What a device row shows; the page decides it.
struct DeviceRowSpec {
    Device device;
    bool thisMac = false;
    QString status;
    bool connected = false;
    // The edited name while this row's editor is open.
    std::optional<QString> draft;
};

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
// "Sign Out" for this computer or "Remove" for the others.
class DeviceRow : public QWidget {
    Q_OBJECT
public:
    DeviceRow(const DeviceRowSpec& spec, DeviceRowActions actions, QWidget* parent = nullptr);

    Text* name() const { return m_name; }
    Text* status() const { return m_status; }
    CorvaneVPNButton* trailingButton() const { return m_trailing; }
    QLineEdit* nameField() const { return m_field; }
    PlainButton* saveButton() const { return m_save; }

private:
    QWidget* nameLine(const DeviceRowSpec& spec, const DeviceRowActions& actions);
    QWidget* nameEditor(const DeviceRowSpec& spec, const DeviceRowActions& actions);

    Text* m_name = nullptr;
    Text* m_status = nullptr;
    CorvaneVPNButton* m_trailing = nullptr;
    QLineEdit* m_field = nullptr;
    PlainButton* m_save = nullptr;
};

} // namespace corvane
