#pragma once

#include "Kit/Support/BuiltFrom.h"
#include "Models/Protection.h"
#include "Tunnel/TunnelStatus.h"
#include "Views/Sheets/OpenMainWindow.h"

#include <QCoroTask>
#include <QWidget>

class QComboBox;
class QTimer;
class QVBoxLayout;

namespace corvane {

class AppModel;
class PageReads;
class ProtectionModel;
class Text;

// The protection tab: the ad blocker, the phishing level with a team's minimum, a 15-minute pause,
// the recent-blocks opt-in, two notes and the last outcome of a protection change (shown for six
// seconds). Rebuilt from the protection model whenever it changes, and from the tunnel's status
// only when more than its counters changed.
class ProtectionSettingsPage : public QWidget {
    Q_OBJECT
public:
    // `openMainWindow` shows the plans over the main window.
    explicit ProtectionSettingsPage(AppModel& model, OpenMainWindow openMainWindow = {},
                                    QWidget* parent = nullptr);

    Text* messageLine() const { return m_message; }
    bool savingLevel() const { return m_savingLevel; }
    bool savingAdFilter() const { return m_savingAdFilter; }

    static constexpr int kMessageSeconds = 6;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void refreshMessage();
    void chooseLevel(int index);
    void buildContent(QVBoxLayout* holder);
    QCoro::Task<> saveAdFilter(bool on);
    QCoro::Task<> saveLevel(PhishingProtection level);

    AppModel& m_model;
    OpenMainWindow m_openMainWindow;
    ProtectionModel& m_protection;
    bool m_savingAdFilter = false;
    bool m_savingLevel = false;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentHolder;
    QComboBox* m_level = nullptr;
    Text* m_message;
    QTimer* m_expiry;
    QTimer* m_countdown;
    QString m_expiring;
    BuiltFrom<std::optional<TunnelStatus>> m_statusFrom;
    PageReads* m_reads;
};

} // namespace corvane
