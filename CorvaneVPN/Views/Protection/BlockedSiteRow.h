#pragma once

#include "Models/Protection.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QToolButton;

namespace corvane {

class ProtectionModel;
class Text;

// One blocked domain with why and when (against `now`, the page's moment), "Report as Safe" and a
// menu of what can be done about it now (pause, switch to Standard, turn off), chosen afresh from
// the model each time it opens.
class BlockedSiteRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> report;
        std::function<void()> pause;
        std::function<void()> turnOff;
    };

    BlockedSiteRow(ProtectionModel& protection, QString domain, std::optional<BlockZone> zone,
                   std::optional<QDateTime> at, const QDateTime& now, Actions actions,
                   QWidget* parent = nullptr);

    Text* caption() const { return m_caption; }
    QMenu* menu() const { return m_menu; }
    // Fills the menu as the model stands now.
    void rebuildMenu();

    static constexpr int kSpacing = 10;
    static constexpr int kPadding = 10;
    static constexpr qreal kRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProtectionModel& m_protection;
    QString m_domain;
    std::optional<BlockZone> m_zone;
    Actions m_actions;
    Text* m_caption;
    QMenu* m_menu;
};

} // namespace corvane
