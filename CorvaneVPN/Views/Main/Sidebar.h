#pragma once

#include "Screens/Main/MainPage.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace corvane {

class AppModel;
struct AccountCardSpec;
class PlainButton;
class SidebarScreen;
class SidebarRow;
class Text;

// The window's left column: the logo, a row per screen, the invite and settings rows, and a small
// card about this computer and its plan. It is built once and shows its screen's values as they
// change: the page shown is given, and every click goes back through `select` or is carried out at once.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    Sidebar(AppModel& model, std::function<void(MainPage)> select, std::function<void()> openSettings,
            QWidget* parent = nullptr);

    void setPage(const MainPage& page);
    MainPage page() const;
    SidebarScreen& screen() const { return *m_screen; }

    QList<SidebarRow*> screenRows() const { return m_screenRows; }
    SidebarRow* inviteRow() const { return m_inviteRow; }
    SidebarRow* settingsRow() const { return m_settingsRow; }
    Text* deviceName() const { return m_deviceName; }
    Text* accountLine() const { return m_accountLine; }
    PlainButton* planButton() const { return m_planButton; }

    static constexpr int kSpacing = 4;
    static constexpr int kSideInset = 12;
    static constexpr int kBottomInset = 16;
    static constexpr int kLogoHeight = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCard(const AccountCardSpec& card);

    SidebarScreen* m_screen;
    QList<SidebarRow*> m_screenRows;
    SidebarRow* m_inviteRow;
    SidebarRow* m_settingsRow;
    Text* m_deviceName;
    Text* m_accountLine;
    PlainButton* m_planButton;
};

} // namespace corvane
