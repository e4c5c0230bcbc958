#pragma once

#include <QWidget>

namespace corvane {

class AppModel;
class BillingModel;
class Clock;
class CorvaneVPNButton;
class DeviceRemoval;
class DevicesList;
class DevicesScreen;
class PageColumn;
class PageHeader;
class Text;
class UsageBar;

// The devices page: the account's signed-in devices with this computer first, the slots in use,
// signing devices out with a short undo window, renaming, more slots, and the download links. Its
// widgets are made once and show what its screen says.
class DevicesView : public QWidget {
    Q_OBJECT
public:
    DevicesView(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);
    // `clock` times the undo window and the relative times.
    DevicesView(AppModel& model, BillingModel& billing, Clock& clock, QWidget* parent = nullptr);

    DevicesScreen* screen() const { return m_screen; }
    DeviceRemoval* removal() const;
    DevicesList* list() const { return m_list; }
    PageHeader* header() const { return m_header; }
    Text* usageText() const { return m_usageText; }
    // Hidden while nothing is being removed.
    QWidget* undoBanner() const { return m_undoBanner; }
    // Hidden once the removal's call has started.
    CorvaneVPNButton* undoButton() const { return m_undoButton; }
    // Hidden without an offer.
    QWidget* offerCard() const { return m_offerCard; }
    CorvaneVPNButton* addButton() const { return m_addButton; }
    Text* hintTitle() const { return m_hintTitle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeUsage();
    QWidget* makeBanner();
    QWidget* makeOffer();
    QWidget* makeHint();
    void confirmSignOut();

    AppModel& m_model;
    DevicesScreen* m_screen;

    PageColumn* m_page;
    PageHeader* m_header;
    Text* m_usageText = nullptr;
    UsageBar* m_usageBar = nullptr;
    DevicesList* m_list;
    QWidget* m_undoBanner = nullptr;
    Text* m_bannerText = nullptr;
    CorvaneVPNButton* m_undoButton = nullptr;
    QWidget* m_offerCard = nullptr;
    Text* m_offerTitle = nullptr;
    Text* m_offerDetail = nullptr;
    CorvaneVPNButton* m_addButton = nullptr;
    Text* m_hintTitle = nullptr;
    Text* m_hintText = nullptr;
};

} // namespace corvane
