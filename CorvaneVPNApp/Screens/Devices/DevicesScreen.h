#pragma once

#include "Screens/Devices/DeviceItem.h"
#include "Screens/Devices/DevicesDecisions.h"
#include "Screens/KeyedListModel.h"
#include "Screens/ScreenModel.h"

#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class BillingModel;
class Clock;
class DeviceRemoval;
class ScreenClock;

// What the devices page shows: the slots in use, the account's devices with this computer first,
// the undo banner of a removal, the offer of more slots and the hint; and its flows: removing a
// device with a short undo window, renaming one, loading the add-ons the offer needs.
class DevicesScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(DevicesDecisions::Usage usage READ usage NOTIFY usageChanged)
    Q_PROPERTY(QString banner READ banner NOTIFY bannerChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(std::optional<DevicesDecisions::ExtraDevicesOffer> offer READ offer NOTIFY offerChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY canAddChanged)
    Q_PROPERTY(DevicesDecisions::Hint hint READ hint NOTIFY hintChanged)
    Q_PROPERTY(std::optional<QString> renamingID READ renamingID NOTIFY renamingIDChanged)
public:
    using Rows = KeyedListModel<DeviceItem>;

    DevicesScreen(AppModel& model, BillingModel& billing, Clock& clock, QObject* parent = nullptr);
    ~DevicesScreen() override;

    QString subtitle() const { return m_subtitle; }
    // "This computer and 2 others · 1 connected now".
    QString summary() const { return m_summary; }
    DevicesDecisions::Usage usage() const { return m_usage; }
    // "Pixel was signed out and its VPN stopped.", or empty while nothing is being removed.
    QString banner() const { return m_banner; }
    // Only until the removal's call has started.
    bool canUndo() const { return m_canUndo; }
    std::optional<DevicesDecisions::ExtraDevicesOffer> offer() const { return m_offer; }
    // Web payments are not switched off.
    bool canAdd() const { return m_canAdd; }
    DevicesDecisions::Hint hint() const { return m_hint; }
    std::optional<QString> renamingID() const { return m_renamingID; }

    // The devices shown, by id.
    Rows* rows() const { return m_rows; }
    // Relative times ("Last seen 2 hours ago") are measured against it.
    ScreenClock* clock() const { return m_clock; }
    DeviceRemoval* removal() const { return m_removal; }

    // Signs a listed device out after the undo window; one already waiting goes at once.
    void remove(const QString& id);
    void undo();
    void startRenaming(const QString& id);
    void cancelRenaming();
    // Sends the edited name; the editor closes when the service took it (or when there is nothing to
    // send) and stays open with the draft when it failed.
    void save(const QString& id, const QString& draft);
    // The catalogue of add-ons that the offer needs, unless it is there.
    void loadAddons();

Q_SIGNALS:
    void subtitleChanged();
    void summaryChanged();
    void usageChanged();
    void bannerChanged();
    void canUndoChanged();
    void offerChanged();
    void canAddChanged();
    void hintChanged();
    void renamingIDChanged();

private:
    void update() override;
    std::optional<Device> listed(const QString& id) const;
    QCoro::Task<> rename(QString id, QString name);
    QCoro::Task<> loadCatalogue();

    AppModel& m_model;
    BillingModel& m_billing;
    ScreenClock* m_clock;
    DeviceRemoval* m_removal;
    Rows* m_rows;

    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, QString, m_subtitle, &DevicesScreen::subtitleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, QString, m_summary, &DevicesScreen::summaryChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, DevicesDecisions::Usage, m_usage, &DevicesScreen::usageChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, QString, m_banner, &DevicesScreen::bannerChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, bool, m_canUndo, &DevicesScreen::canUndoChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, std::optional<DevicesDecisions::ExtraDevicesOffer>, m_offer,
                               &DevicesScreen::offerChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, bool, m_canAdd, &DevicesScreen::canAddChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, DevicesDecisions::Hint, m_hint, &DevicesScreen::hintChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, std::optional<QString>, m_renamingID,
                               &DevicesScreen::renamingIDChanged)
};

} // namespace corvane
