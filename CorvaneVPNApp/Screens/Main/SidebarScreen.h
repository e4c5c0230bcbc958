#pragma once

#include "Screens/Main/SidebarDecisions.h"
#include "Screens/ScreenModel.h"

#include <QList>
#include <QProperty>

namespace corvane {

class AppModel;

// What the window's sidebar shows: a row per screen with the unread count, the invite row, and the
// card about this computer and its plan, for the page the window shows.
class SidebarScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QList<SidebarRowSpec> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(SidebarRowSpec inviteRow READ inviteRow NOTIFY inviteRowChanged)
    Q_PROPERTY(AccountCardSpec card READ card NOTIFY cardChanged)
public:
    explicit SidebarScreen(AppModel& model, QObject* parent = nullptr);

    // The page the window shows; the rows mark it.
    void setPage(const MainPage& page);
    MainPage page() const { return m_page; }

    // One per screen, always the same ones in the same order.
    QList<SidebarRowSpec> rows() const { return m_rows; }
    SidebarRowSpec inviteRow() const { return m_inviteRow; }
    AccountCardSpec card() const { return m_card; }

Q_SIGNALS:
    void rowsChanged();
    void inviteRowChanged();
    void cardChanged();

private:
    void update() override;

    AppModel& m_model;
    MainPage m_page = MainPage::screen(Screen::connect);
    Q_OBJECT_BINDABLE_PROPERTY(SidebarScreen, QList<SidebarRowSpec>, m_rows, &SidebarScreen::rowsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SidebarScreen, SidebarRowSpec, m_inviteRow, &SidebarScreen::inviteRowChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SidebarScreen, AccountCardSpec, m_card, &SidebarScreen::cardChanged)
};

} // namespace corvane
