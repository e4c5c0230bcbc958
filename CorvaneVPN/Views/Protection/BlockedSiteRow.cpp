#include "Views/Protection/BlockedSiteRow.h"

#include "Views/Protection/ProtectionDecisions.h"

#include "Protection/ProtectionModel.h"

#include "Tasks/Launch.h"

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
#include <QPointer>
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
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolStyle{15, Font::Weight::regular}.paint(
            painter, QRectF(rect()), QStringLiteral("ellipsis.circle"), Shapes::resolved(P::mutedForeground));
    }
};

} // namespace

BlockedSiteRow::BlockedSiteRow(ProtectionModel& protection, QString domain, std::optional<BlockZone> zone,
                               std::optional<QDateTime> at, const QDateTime& now, Actions actions,
                               QWidget* parent)
    : QWidget(parent), m_protection(protection), m_domain(std::move(domain)), m_zone(zone),
      m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("blocked-") + m_domain);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::all(kPadding));
    const D::RowIcon icon = D::blockedIcon(zone);
    row->addWidget(new SymbolView(icon.symbol, {15, Font::Weight::regular},
                                  icon.amber ? Look::amberText : P::coral, this));
    auto* texts = Stack::column(2);
    auto* name = new Text(m_domain, CorvaneType::compactValue().eliding(Qt::ElideMiddle), this);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(name);
    m_caption = new Text(D::blockedCaption(zone, at, now), CorvaneType::smallCaption(), this);
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    auto* report = new CorvaneVPNButton(QStringLiteral("reportAsSafe"), tr("Report as Safe"),
                                        {Variant::outline, 30}, this);
    // The domain gives way, never the button.
    report->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(report, &QAbstractButton::clicked, this, [this] {
        if (m_actions.report)
            m_actions.report();
    });
    row->addWidget(report);
    auto* more = new MoreButton(this);
    more->setObjectName(QStringLiteral("moreFor-") + m_domain);
    more->setAccessibleName(tr("More for %1").arg(m_domain));
    m_menu = new QMenu(more);
    more->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &BlockedSiteRow::rebuildMenu);
    row->addWidget(more);
    rebuildMenu();
}

void BlockedSiteRow::rebuildMenu() {
    m_menu->clear();
    const D::RowMenu entries = D::blockedRowMenu(m_zone, m_protection.level(), m_protection.enforcement(),
                                                 m_protection.pauseBlockedReason());
    if (entries.pause)
        m_menu
            ->addAction(tr("Pause for 15 Minutes"), this,
                        [this] {
                            if (m_actions.pause)
                                m_actions.pause();
                        })
            ->setObjectName(QStringLiteral("pauseEntry"));
    if (entries.switchToStandard) {
        QPointer<ProtectionModel> model(&m_protection);
        m_menu
            ->addAction(tr("Switch to Standard"), this,
                        [model] {
                            if (model)
                                launch(model->setLevel(PhishingProtection::standard), model);
                        })
            ->setObjectName(QStringLiteral("switchToStandardEntry"));
    }
    if (entries.turnOff)
        m_menu
            ->addAction(tr("Turn Off for This Computer"), this,
                        [this] {
                            if (m_actions.turnOff)
                                m_actions.turnOff();
                        })
            ->setObjectName(QStringLiteral("turnOffEntry"));
}

void BlockedSiteRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(Look::softFill));
}

} // namespace corvane
