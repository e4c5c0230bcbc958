#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Screens/Protection/WhyBlockedScreen.h"

#include <QHash>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace corvane {

class BlockedSiteRow;
class CorvaneVPNButton;
class CorvaneVPNScroll;
class Preferences;
class SettingCheckbox;
class Sheet;
class Text;

// "Why didn't this site load?": the sites blocked here lately (once opted in), a check of a named
// site, and from a blocked site a report, a pause, Standard instead of Strict, or turning off. The
// phishing report form comes up over this sheet and leaves it as it was when it closes. Made once
// and updated in place from its screen; a blocked site that arrives gets its row.
class WhyBlockedSheet : public SheetFrame {
    Q_OBJECT
public:
    WhyBlockedSheet(ProtectionModel& protection, Preferences& preferences, QWidget* parent = nullptr);

    WhyBlockedScreen& screen() const { return *m_screen; }
    const std::optional<ProtectionModel::CheckResult>& result() const { return m_screen->result(); }
    const std::optional<QString>& note() const { return m_note; }
    QWidget* reportSheet() const;

    static constexpr int kWidth = 520;
    static constexpr int kListMaxHeight = 220;

Q_SIGNALS:
    void checked();
    void reported();
    // The opt-in was stored and the list loaded (or its failure recorded).
    void optedIn();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildRecent();
    QWidget* buildCheck();
    BlockedSiteRow* makeRow(QWidget* parent);
    void showRecent(const RecentBlocksShown& recent);
    void showBlocks(const QList<BlockedSiteShown>& blocks);
    void showCheck(const SiteCheckShown& check);
    void showCheckButton();
    void reportPhishing();

    WhyBlockedScreen* m_screen;
    std::optional<QString> m_note;
    CorvaneVPNButton* m_refresh;
    SettingCheckbox* m_optIn;
    QWidget* m_loading;
    Text* m_recentError;
    CorvaneVPNScroll* m_list;
    QWidget* m_listContent;
    QVBoxLayout* m_rows;
    QHash<QString, BlockedSiteRow*> m_rowsByKey;
    Text* m_nothing;
    QLineEdit* m_site;
    CorvaneVPNButton* m_check;
    BlockedSiteRow* m_outcomeSite;
    Text* m_outcome;
    Text* m_noteLine;
    Sheet* m_report;
};

} // namespace corvane
