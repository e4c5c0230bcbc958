#pragma once

#include "Screens/Connect/ConnectScreen.h"

#include "Kit/Support/TimerSource.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AllowanceTile;
class ConnectButton;
class FasterLocationCard;
class FlagBadge;
class PageColumn;
class Sheet;
class Snackbar;
class SnackbarSlot;
class StatusPill;
class SuspectWiFiCard;
class Text;

// The connect page: whether traffic is protected, one large button, where the IP appears, and the
// snackbar that explains a failure or what stands in the way. It is built once and shows its
// screen's values as they change. The picker and the connection details come up in sheets over
// the page, each made afresh at its opening.
class ConnectPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectPage(AppModel& model, QWidget* parent = nullptr);
    ~ConnectPage() override;

    // Tests drive the snackbar's five seconds by hand; the system's timers by default.
    void setTimerSource(TimerSource* source);
    // Brings up the settings window from the connection details.
    void setOpenSettings(std::function<void()> openSettings) { m_openSettings = std::move(openSettings); }

    ConnectScreen& screen() const { return *m_screen; }
    void connectAction() { m_screen->connectAction(); }
    void dismissSnackbar() { m_screen->dismissNotice(); }
    bool isChoosing() const;
    bool isShowingDetails() const;
    void setChoosing(bool choosing);
    void setShowingDetails(bool showing);
    std::optional<ConnectBlocker> closedBlocker() const { return m_screen->closedBlocker(); }
    QString currentSnackbarKey() const { return m_snackbarKey; }

    ConnectButton* connectButton() const { return m_button; }
    // Null while no notice shows.
    Snackbar* snackbar() const { return m_snackbar; }
    SnackbarSlot* snackbarSlot() const { return m_snackbarArea; }
    Text* titleText() const { return m_title; }
    Text* subtitleText() const { return m_subtitle; }
    QWidget* placeCard() const { return m_placeCard; }
    Sheet* pickerSheet() const { return m_pickerSheet; }
    Sheet* detailsSheet() const { return m_detailsSheet; }

private:
    QWidget* buildStatus();
    QWidget* buildPlace();
    void showPlace();
    void showNotice();
    void restartAutoClose();
    void onKind();

    AppModel& m_model;
    ConnectScreen* m_screen;
    std::function<void()> m_openSettings;
    TimerSource* m_timers = &TimerSource::system();
    PageColumn* m_column = nullptr;
    SnackbarSlot* m_snackbarArea = nullptr;
    Snackbar* m_snackbar = nullptr;
    SuspectWiFiCard* m_suspectWiFi = nullptr;
    FasterLocationCard* m_faster = nullptr;
    ConnectButton* m_button = nullptr;
    StatusPill* m_pill = nullptr;
    Text* m_title = nullptr;
    Text* m_subtitle = nullptr;
    QWidget* m_connectedBlock = nullptr;
    Text* m_elapsed = nullptr;
    QWidget* m_placeCard = nullptr;
    FlagBadge* m_flag = nullptr;
    Text* m_placeCaption = nullptr;
    Text* m_placeTitle = nullptr;
    Text* m_placeIPLabel = nullptr;
    AllowanceTile* m_allowance = nullptr;
    Sheet* m_pickerSheet;
    Sheet* m_detailsSheet;
    QString m_snackbarKey;
    std::unique_ptr<PendingTimer> m_autoClose;
};

} // namespace corvane
