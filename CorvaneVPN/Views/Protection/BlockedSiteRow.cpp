/*
 * Draws one blocked site as a rounded card with icon, domain and caption, and passes the user's
 * choices back through callbacks. The constructor builds the widgets empty, so showSite has to run
 * before the row has a site to show. showSite keeps the site in m_site, and the report click and
 * the menu read it from there when they fire, so a row can be given another site without new
 * connections.
 */
#include "Views/Protection/BlockedSiteRow.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// The "ellipsis.circle" button that opens the row's menu.
class MoreButton : public QToolButton {
public:
    explicit MoreButton(QWidget* parent) : QToolButton(parent) {
        setPopupMode(QToolButton::InstantPopup);
        setFixedSize(24, 24);
        setStyleSheet(
            QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    }

protected:
    // QToolButton's own painting is not called, so the symbol is all that appears. Its colour is
    // resolved again at each paint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolStyle{15, Font::Weight::regular}.paint(
            painter, QRectF(rect()), QStringLiteral("ellipsis.circle"), Shapes::resolved(P::mutedForeground));
    }
};

// An action's callback, when it has one.
void run(const std::function<void()>& action) {
    // Calling an empty std::function throws, so an action left unset makes its entry do nothing
    // instead.
    if (action)
        action();
}

} // namespace

BlockedSiteRow::BlockedSiteRow(MenuFor menuFor, Actions actions, QWidget* parent)
    : QWidget(parent), m_menuFor(std::move(menuFor)), m_actions(std::move(actions)) {
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::all(kPadding));
    m_icon = new SymbolView(QString(), {15, Font::Weight::regular}, P::coral, this);
    row->addWidget(m_icon);
    auto* texts = Stack::column(2);
    // Eliding in the middle keeps both the start and the ending of a long domain in view.
    m_name = new Text(QString(), CorvaneType::compactValue().eliding(Qt::ElideMiddle), this);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_name);
    m_caption = new Text(QString(), CorvaneType::smallCaption(), this);
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    auto* report = new CorvaneVPNButton(QStringLiteral("reportAsSafe"), tr("Report as Safe"),
                                        {Variant::outline, 30}, this);
    // The domain gives way, never the button.
    report->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reads m_site at the click, so the report names the site shown last.
    connect(report, &QAbstractButton::clicked, this, [this] {
        if (m_actions.report)
            m_actions.report(m_site);
    });
    row->addWidget(report);
    auto* more = new MoreButton(this);
    m_more = more;
    m_menu = new QMenu(more);
    more->setMenu(m_menu);
    // aboutToShow fires before the menu appears, so the entries are in place when it is laid out.
    connect(m_menu, &QMenu::aboutToShow, this, &BlockedSiteRow::rebuildMenu);
    row->addWidget(more);
}

void BlockedSiteRow::showSite(const BlockedSiteShown& site) {
    // Compared before m_site is overwritten. The names depend on the domain alone, so a new
    // caption or icon for the same domain leaves them as they are.
    const bool renamed = site.domain != m_site.domain;
    m_site = site;
    if (renamed) {
        setObjectName(QStringLiteral("blocked-") + site.domain);
        m_more->setObjectName(QStringLiteral("moreFor-") + site.domain);
        m_more->setAccessibleName(tr("More for %1").arg(site.domain));
    }
    m_icon->setName(site.icon.symbol);
    m_icon->setColor(site.icon.amber ? Look::amberText : P::coral);
    m_name->setText(site.domain);
    m_caption->setText(site.caption);
}

void BlockedSiteRow::rebuildMenu() {
    // Deletes the actions the menu owns, so entries from the last opening don't pile up.
    m_menu->clear();
    const D::RowMenu entries = m_menuFor ? m_menuFor(m_site.zone) : D::RowMenu{};
    // Each flag adds its entry independently, so the menu can hold anything from none to all
    // three.
    if (entries.pause)
        m_menu->addAction(tr("Pause for 15 Minutes"), this, [this] { run(m_actions.pause); })
            ->setObjectName(QStringLiteral("pauseEntry"));
    if (entries.switchToStandard)
        m_menu->addAction(tr("Switch to Standard"), this, [this] { run(m_actions.switchToStandard); })
            ->setObjectName(QStringLiteral("switchToStandardEntry"));
    if (entries.turnOff)
        m_menu->addAction(tr("Turn Off for This Computer"), this, [this] { run(m_actions.turnOff); })
            ->setObjectName(QStringLiteral("turnOffEntry"));
}

void BlockedSiteRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(Look::softFill));
}

} // namespace corvane
