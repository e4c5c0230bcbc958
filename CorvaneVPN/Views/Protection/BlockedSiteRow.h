#pragma once

#include "Screens/Protection/WhyBlockedScreen.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace corvane {

class SymbolView;
class Text;

// One blocked domain with why and when, "Report as Safe" and a menu of what can be done about it
// now (pause, switch to Standard, turn off), chosen afresh each time it opens. Made once and shown
// for a site; a row of a list keeps its site.
class BlockedSiteRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const BlockedSiteShown&)> report;
        std::function<void()> pause;
        std::function<void()> switchToStandard;
        std::function<void()> turnOff;
    };
    // What the menu offers for a site's zone, asked when it opens.
    using MenuFor = std::function<ProtectionDecisions::RowMenu(const std::optional<BlockZone>&)>;

    BlockedSiteRow(MenuFor menuFor, Actions actions, QWidget* parent = nullptr);

    void showSite(const BlockedSiteShown& site);
    const BlockedSiteShown& site() const { return m_site; }
    Text* caption() const { return m_caption; }
    QMenu* menu() const { return m_menu; }
    // Fills the menu as things stand now.
    void rebuildMenu();

    static constexpr int kSpacing = 10;
    static constexpr int kPadding = 10;
    static constexpr qreal kRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MenuFor m_menuFor;
    Actions m_actions;
    BlockedSiteShown m_site;
    SymbolView* m_icon;
    Text* m_name;
    Text* m_caption;
    QWidget* m_more;
    QMenu* m_menu;
};

} // namespace corvane
