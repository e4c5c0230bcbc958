#pragma once

#include "Kit/Support/PageReads.h"
#include "Kit/Support/QueuedCall.h"

#include "Views/Connect/ConnectDecisions.h"

#include "Kit/Support/TimerSource.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace corvane {

class BoolState;
class BottomSheet;
class ConnectButton;
class PageColumn;
class Snackbar;
class SnackbarSlot;
class Text;

// The connect page: whether traffic is protected, one large button, where the IP appears, and the
// snackbar that explains a failure or what stands in the way. The picker and the connection
// details come up in bottom sheets over the page.
class ConnectPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectPage(AppModel& model, QWidget* parent = nullptr);
    ~ConnectPage() override;

    // Tests drive the snackbar's five seconds by hand; the system's timers by default.
    void setTimerSource(TimerSource* source);
    // Brings up the settings window from the connection details.
    void setOpenSettings(std::function<void()> openSettings) { m_openSettings = std::move(openSettings); }

    void connectAction();
    void dismissSnackbar();
    bool isChoosing() const;
    bool isShowingDetails() const;
    void setChoosing(bool choosing);
    void setShowingDetails(bool showing);
    std::optional<ConnectBlocker> closedBlocker() const { return m_closedBlocker; }
    QString currentSnackbarKey() const { return m_snackbarKey; }

    ConnectButton* connectButton() const { return m_button; }
    Snackbar* snackbar() const { return m_snackbar; }
    SnackbarSlot* snackbarSlot() const { return m_snackbarArea; }
    Text* titleText() const { return m_title; }
    Text* subtitleText() const { return m_subtitle; }
    QWidget* placeCard() const { return m_placeCard; }
    BottomSheet* pickerSheet() const { return m_pickerSheet; }
    BottomSheet* detailsSheet() const { return m_detailsSheet; }

    // The remedy of the blocker snackbar finished; the page may be gone by then.
    void remedyEnded(const QString& key);

private:
    void scheduleRebuild();
    void rebuild();
    void rebuildSnackbar();
    void performSnackbar(SnackbarAction action);
    void restartAutoClose();
    void tickClock();
    void onChoosing(bool choosing);
    void onShowingDetails(bool showing);

    AppModel& m_model;
    std::function<void()> m_openSettings;
    TimerSource* m_timers = &TimerSource::system();
    PageColumn* m_column = nullptr;
    QWidget* m_content = nullptr;
    SnackbarSlot* m_snackbarArea = nullptr;
    Snackbar* m_snackbar = nullptr;
    ConnectButton* m_button = nullptr;
    Text* m_title = nullptr;
    Text* m_subtitle = nullptr;
    Text* m_elapsed = nullptr;
    QWidget* m_placeCard = nullptr;
    BoolState* m_choosing;
    BoolState* m_showingDetails;
    BottomSheet* m_pickerSheet;
    BottomSheet* m_detailsSheet;
    std::optional<ConnectBlocker> m_closedBlocker;
    QString m_snackbarKey;
    QString m_busyKey;
    std::unique_ptr<PendingTimer> m_autoClose;
    QTimer m_clock;
    std::optional<ConnectionState::Kind> m_lastKind;
    PageReads* m_reads = nullptr;
    // The page's own changes (a closed snackbar, a remedy running) redraw it on its own turn.
    QueuedCall m_rebuildLater{this, [this] { m_reads->refreshNow(); }};
};

} // namespace corvane
