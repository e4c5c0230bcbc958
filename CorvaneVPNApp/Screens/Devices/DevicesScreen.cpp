/*
 * Keeps the properties and rows of the devices page in step with the account, the billing data,
 * the clock and a pending removal. The constructor follows all four, and update() works everything
 * out again from them, so an action only changes its source or the renaming id. Removing, renaming
 * and saving first look the id up in the current rows, which makes an id that has left the list
 * harmless. Calls to the service run as coroutines started from the plain methods.
 */
#include "Screens/Devices/DevicesScreen.h"

#include "Screens/Devices/DeviceRemoval.h"
#include "Screens/ScreenClock.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"

#include <algorithm>

namespace corvane {

namespace D = DevicesDecisions;

// The removal has this screen as its parent, so it goes when the screen goes, and a device still
// waiting is then removed at once.
DevicesScreen::DevicesScreen(AppModel& model, BillingModel& billing, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_billing(billing), m_clock(new ScreenClock(clock, this)),
      m_removal(new DeviceRemoval(model, clock, this)),
      m_rows(new Rows([](const DeviceItem& item) { return item.device.id; },
                      [](const DeviceItem& item) { return item.device.name; }, this)) {
    follow(&model);
    follow(&billing);
    follow(m_clock);
    follow(m_removal, &DeviceRemoval::changed);
    // Comes last because update() reads the clock, the removal and the rows.
    updateNow();
}

DevicesScreen::~DevicesScreen() = default;

void DevicesScreen::update() {
    const DeviceList& devices = m_model.devices();
    const std::optional<QString>& deviceID = m_model.deviceID();
    // The counts below use this list and not the service's, so the usage falls when a removal
    // starts and rises again on undo.
    const QList<Device> visible = D::visibleDevices(devices.devices, deviceID, m_removal->hiddenIDs());
    const qint64 n = visible.size();
    const qint64 limit = devices.limit;

    m_subtitle = D::subtitle(limit);
    m_usage = D::usage(n, limit);
    m_summary = D::summaryText(visible, deviceID);

    // A device that left the list closes its editor.
    if (m_renamingID.value() && std::none_of(visible.begin(), visible.end(), [&](const Device& device) {
            return device.id == *m_renamingID.value();
        }))
        m_renamingID = std::nullopt;
    const QDateTime now = m_clock->now();
    // Built after the editor check above, because each item records whether it is the one being
    // renamed.
    QList<DeviceItem> items;
    items.reserve(visible.size());
    for (const Device& device : visible) {
        // Where a connected device is: the city of its last place.
        std::optional<QString> city;
        // A location code the model does not know leaves the city empty, and the status then says
        // just "Connected now".
        if (device.lastLocationCode)
            if (const std::optional<Location> location = m_model.location(*device.lastLocationCode))
                city = location->city;
        items.append(DeviceItem{device, D::isThisMac(device, deviceID), D::statusText(device, city, now),
                                device.state == Device::State::connected, m_renamingID.value() == device.id});
    }
    m_rows->assign(std::move(items));

    // The banner lasts until the pending device is cleared, while canUndo already turns false when
    // the call starts.
    const std::optional<Device>& pending = m_removal->pending();
    m_banner = pending ? pending->name + QStringLiteral(" was signed out and its VPN stopped.") : QString();
    m_canUndo = m_removal->canUndo();

    m_offer = D::extraDevicesOffer(m_model.subscription(), m_billing.addons(), limit);
    const std::optional<WebPayments>& payments = m_billing.webPayments();
    // Adding is allowed while the payment data has not arrived; only data that says disabled turns
    // it off.
    m_canAdd = !payments || payments->enabled;

    const std::optional<User>& user = m_model.user();
    m_hint = D::hint(n, limit, user ? std::optional(user->email) : std::nullopt);
}

std::optional<Device> DevicesScreen::listed(const QString& id) const {
    if (const std::optional<int> row = m_rows->rowOf(id))
        return m_rows->at(*row).device;
    return std::nullopt;
}

void DevicesScreen::remove(const QString& id) {
    if (const std::optional<Device> device = listed(id))
        m_removal->remove(*device);
}

void DevicesScreen::undo() {
    m_removal->undo();
}

void DevicesScreen::startRenaming(const QString& id) {
    if (!listed(id))
        return;
    m_renamingID = id;
    requestUpdate();
}

void DevicesScreen::cancelRenaming() {
    m_renamingID = std::nullopt;
    requestUpdate();
}

void DevicesScreen::save(const QString& id, const QString& draft) {
    const std::optional<Device> device = listed(id);
    // A device no longer listed and a draft with nothing to send both give no name, and so both
    // close the editor.
    const std::optional<QString> name = device ? D::renamedTo(draft, device->name) : std::nullopt;
    if (!name) {
        cancelRenaming();
        return;
    }
    start(rename(id, *name));
}

// The strings are taken by value because the coroutine goes on after save() has returned, when
// references to its arguments could dangle.
QCoro::Task<> DevicesScreen::rename(QString id, QString name) {
    const bool renamed = co_await guarded(this, m_model.renameDevice(id, name));
    // Another device's editor may have been opened during the call, so only the editor of this id
    // is closed.
    if (renamed && m_renamingID.value() == id)
        cancelRenaming();
}

void DevicesScreen::loadAddons() {
    // Empty stands for not loaded, so a catalogue that came back empty is asked for again on the
    // next call.
    if (m_billing.addons().isEmpty())
        start(loadCatalogue());
}

QCoro::Task<> DevicesScreen::loadCatalogue() {
    co_await guarded(this, m_billing.load());
}

} // namespace corvane
