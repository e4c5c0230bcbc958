#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Protection/ProtectionModel.h"

#include <QCoroTask>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace corvane {

class CorvaneVPNButton;
class PageReads;
class Sheet;
class Preferences;
class Text;

// "Why didn't this site load?": the sites blocked here lately (once opted in), a check of a named
// site, and from a blocked site a report, a pause, Standard instead of Strict, or turning off. The
// phishing report form comes up over this sheet and leaves it as it was when it closes.
class WhyBlockedSheet : public SheetFrame {
    Q_OBJECT
public:
    WhyBlockedSheet(ProtectionModel& protection, Preferences& preferences, QWidget* parent = nullptr);

    const std::optional<ProtectionModel::CheckResult>& result() const { return m_result; }
    const std::optional<QString>& note() const { return m_note; }
    QCoro::Task<> runCheck();
    QCoro::Task<> reportSafe(QString domain, std::optional<BlockZone> zone);
    QCoro::Task<> optIn(bool on);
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
    void refreshRecent();
    void refreshCheck();
    QWidget* row(const QString& domain, std::optional<BlockZone> zone, std::optional<QDateTime> at,
                 const QDateTime& now, QWidget* parent);
    void reportPhishing();

    ProtectionModel& m_protection;
    Preferences& m_preferences;
    bool m_checking = false;
    std::optional<ProtectionModel::CheckResult> m_result;
    std::optional<QString> m_note;
    CorvaneVPNButton* m_refresh;
    QWidget* m_recent = nullptr;
    QVBoxLayout* m_recentHolder;
    QLineEdit* m_site;
    CorvaneVPNButton* m_check;
    QWidget* m_outcome = nullptr;
    QVBoxLayout* m_outcomeHolder;
    Text* m_noteLine;
    Sheet* m_report;
    PageReads* m_reads;
};

} // namespace corvane
