#pragma once

#include "Views/Settings/SettingsTab.h"
#include "Views/Sheets/OpenMainWindow.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace corvane {

class AbstractButton;
class AppModel;
class BillingModel;
class StagedBuild;

namespace platform {
class Defaults;
}

// The settings window's content: a bar of six tabs over the selected page, 560 points wide. The
// selected tab is remembered in the standard defaults under "settingsTab"; the window's title is
// always "CorvaneVPN Settings".
class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);
    // Remembers the tab in the given defaults (tests).
    SettingsView(AppModel& model, BillingModel& billing, platform::Defaults& defaults,
                 QWidget* parent = nullptr);

    SettingsTab tab() const { return m_tab; }
    void select(SettingsTab tab);
    QWidget* page(SettingsTab tab) const { return m_pages.value(tab); }

    // How pages bring the main window forward; the shell gives its window actions here.
    void setOpenMainWindow(OpenMainWindow open);
    // How the About page shows the open-source licences; the shell gives it.
    void setShowLicences(std::function<void()> show);

    static constexpr int kWidth = 560;
    static inline const QString title = QStringLiteral("CorvaneVPN Settings");

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* makePage(SettingsTab tab);
    void addPage(SettingsTab tab, QWidget* page);
    void openMainWindow(std::optional<MacSheet> sheet) const;

    AppModel& m_model;
    BillingModel& m_billing;
    platform::Defaults& m_defaults;
    OpenMainWindow m_openMainWindow;
    std::function<void()> m_showLicences;
    SettingsTab m_tab;
    QHash<SettingsTab, AbstractButton*> m_tabs;
    QHash<SettingsTab, QWidget*> m_pages;
    QStackedLayout* m_stack;
    StagedBuild* m_build;
    SettingsTab m_building = SettingsTab::user;
};

} // namespace corvane
