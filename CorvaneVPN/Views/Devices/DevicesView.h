#pragma once

#include "Kit/Support/TimerSource.h"

#include <QWidget>

#include <optional>

namespace corvane {

class AppModel;
class BillingModel;
class ContentSlot;
class CorvaneVPNButton;
class DeviceRemoval;
class ExpandableList;
class PageColumn;
class PageHeader;
class PageReads;
class PlainButton;
class Text;

// The devices page: the account's signed-in devices with this computer first, the slots in use,
// signing devices out with a short undo window, renaming, more slots, and the download links. It
// keeps only what the screen edits; everything else comes from the models.
class DevicesView : public QWidget {
    Q_OBJECT
public:
    DevicesView(AppModel& model, BillingModel& billing, QWidget* parent = nullptr,
                TimerSource& timers = TimerSource::system());

    DeviceRemoval* removal() const { return m_removal; }
    ExpandableList* list() const { return m_list; }
    PageHeader* header() const { return m_header; }
    Text* usageText() const { return m_usageText; }
    // Null while not shown.
    QWidget* undoBanner() const { return m_undoBanner; }
    CorvaneVPNButton* undoButton() const { return m_undoButton; }
    QWidget* offerCard() const { return m_offerCard; }
    CorvaneVPNButton* addButton() const { return m_addButton; }
    Text* hintTitle() const { return m_hintTitle; }
    const std::optional<QString>& renamingID() const { return m_renamingID; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void rebuildRows(const QList<class Device>& visible, const std::optional<QString>& deviceID);
    void confirmSignOut();
    void startRenaming(const Device& device);
    void save(const Device& device);

    AppModel& m_model;
    BillingModel& m_billing;
    DeviceRemoval* m_removal;
    // Refreshes after the current event, so that a row never goes away under its own click.
    PageReads* m_reads;
    std::optional<QString> m_renamingID;
    QString m_draftName;

    PageColumn* m_page;
    PageHeader* m_header;
    ContentSlot* m_usageSlot;
    Text* m_usageText = nullptr;
    ExpandableList* m_list;
    ContentSlot* m_bannerSlot;
    QWidget* m_undoBanner = nullptr;
    CorvaneVPNButton* m_undoButton = nullptr;
    ContentSlot* m_offerSlot;
    QWidget* m_offerCard = nullptr;
    CorvaneVPNButton* m_addButton = nullptr;
    ContentSlot* m_hintSlot;
    Text* m_hintTitle = nullptr;
};

} // namespace corvane
