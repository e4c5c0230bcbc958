#include "Views/Protection/WhyBlockedSheet.h"
#include "Type/CorvaneType.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/SettingRows.h"
#include "Views/Protection/BlockedSiteRow.h"
#include "Views/Protection/ProtectionDecisions.h"
#include "Views/Protection/ProtectionDialogs.h"
#include "Views/Protection/ReportSiteSheet.h"

#include "Preferences/Preferences.h"

#include "Tasks/Launch.h"

#include "Color/Palette.h"
#include "Kit/Compose/ActionField.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

SheetFrameStyle whyBlockedStyle() {
    SheetFrameStyle style;
    style.padding = 24;
    style.title = CorvaneType::sheetTitle();
    style.done = SheetFrameStyle::DonePlace::footer;
    style.doneButton = {Variant::primary, 32};
    return style;
}

} // namespace

WhyBlockedSheet::WhyBlockedSheet(ProtectionModel& protection, Preferences& preferences, QWidget* parent)
    : SheetFrame(whyBlockedStyle(), tr("Why didn't this site load?"), std::nullopt, kWidth, std::nullopt,
                 parent),
      m_protection(protection), m_preferences(preferences), m_report(new Sheet(this)) {
    setObjectName(QStringLiteral("whyBlockedSheet"));
    setSheetContentSize(this, {kWidth, 0});
    QVBoxLayout* stack = body();

    auto* recent = Stack::column(8);
    auto* header = Stack::row(8);
    header->addWidget(new Text(tr("Recently blocked"), CorvaneType::smallTitle(), this));
    header->addStretch(1);
    m_refresh =
        new CorvaneVPNButton(QStringLiteral("refreshRecent"), tr("Refresh"), {Variant::outline, 30}, this);
    connect(m_refresh, &QAbstractButton::clicked, this,
            [this] { launch(m_protection.loadRecentBlocks(), this); });
    header->addWidget(m_refresh);
    recent->addLayout(header);
    m_recentHolder = Stack::column(0);
    recent->addLayout(m_recentHolder);
    stack->addLayout(recent);
    stack->addWidget(new RowDivider(this));

    auto* checkSection = Stack::column(8);
    checkSection->addWidget(new Text(tr("Check a site"), CorvaneType::smallTitle(), this));
    auto* field = Stack::row(8);
    m_site = new ActionField(QString(), this);
    m_site->setObjectName(QStringLiteral("checkSite"));
    m_site->setPlaceholderText(QStringLiteral("example.com"));
    m_site->setFont(CorvaneType::listLine().font);
    connect(m_site, &QLineEdit::textChanged, this, &WhyBlockedSheet::refreshCheck);
    connect(m_site, &QLineEdit::returnPressed, this, [this] { launch(runCheck(), this); });
    field->addWidget(m_site, 1);
    m_check =
        new CorvaneVPNButton(QStringLiteral("checkSiteButton"), QString(), {Variant::outline, 30}, this);
    connect(m_check, &QAbstractButton::clicked, this, [this] { launch(runCheck(), this); });
    field->addWidget(m_check);
    checkSection->addLayout(field);
    m_outcomeHolder = Stack::column(0);
    checkSection->addLayout(m_outcomeHolder);
    stack->addLayout(checkSection);

    stack->addWidget(new Text(ProtectionModel::encryptedDNSNote, CorvaneType::caption().wrapping(), this));
    m_noteLine = new Text(QString(), CorvaneType::caption().wrapping(), this);
    m_noteLine->setObjectName(QStringLiteral("reportNoteLine"));
    m_noteLine->hide();
    stack->addWidget(m_noteLine);

    auto* phishing = new CorvaneVPNButton(QStringLiteral("reportPhishing"), tr("Report a Phishing Site"),
                                          {Variant::outline, 32}, this);
    connect(phishing, &QAbstractButton::clicked, this, &WhyBlockedSheet::reportPhishing);
    addFooterLeading(phishing);
    doneButton()->setObjectName(QStringLiteral("whyBlockedDone"));

    // What the rows' menus offer is read when a menu opens.
    m_reads = new PageReads(this, [this] { refreshRecent(); });
    m_reads->refreshNow();
    refreshCheck();
}

void WhyBlockedSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    if (!EnvironmentValues::isSnapshotRendering(this))
        launch(m_protection.loadRecentBlocks(), this);
}

// The report form over the sheet answers Return itself; what it leaves is not the sheet's Done.
void WhyBlockedSheet::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && m_report->isOpen()) {
        event->accept();
        return;
    }
    SheetFrame::keyPressEvent(event);
}

QWidget* WhyBlockedSheet::row(const QString& domain, std::optional<BlockZone> zone,
                              std::optional<QDateTime> at, const QDateTime& now, QWidget* parent) {
    BlockedSiteRow::Actions actions;
    actions.report = [this, domain, zone] { launch(reportSafe(domain, zone), this); };
    actions.pause = [this] { ProtectionDialogs::confirmPause(this, m_protection); };
    actions.turnOff = [this] { ProtectionDialogs::confirmTurnOff(this, m_protection); };
    return new BlockedSiteRow(m_protection, domain, zone, at, now, std::move(actions), parent);
}

void WhyBlockedSheet::refreshRecent() {
    const bool shown = (*m_reads)(m_preferences, PreferenceValues::showRecentBlocks);
    const bool loading = (*m_reads)(m_protection, ProtectionValues::loadingRecentBlocks);
    const std::optional<QString>& error = (*m_reads)(m_protection, ProtectionValues::recentBlocksError);
    m_refresh->setVisible(shown);
    m_refresh->setEnabled(!loading);
    if (m_recent) {
        m_recentHolder->removeWidget(m_recent);
        m_recent->hide();
        m_recent->deleteLater();
    }
    const QList<RecentBlock>& blocks = (*m_reads)(m_protection, ProtectionValues::recentBlocks);
    const auto muted = CorvaneType::rowDetail().wrapping();
    switch (D::recentContent(shown, loading, !blocks.isEmpty(), error.has_value())) {
    case D::RecentContent::optIn: {
        auto* box = new SettingCheckbox(
            QStringLiteral("showRecentBlocks"), QStringLiteral("Show recently blocked sites"),
            QStringLiteral("Lists sites blocked on this computer in the last 10 minutes."), false, this);
        connect(box, &SettingCheckbox::toggled, this, [this](bool on) { launch(optIn(on), this); });
        m_recent = box;
        break;
    }
    case D::RecentContent::spinner:
        m_recent = new LoadingIndicator(this);
        break;
    case D::RecentContent::error:
        m_recent = new Text(*error, muted, this);
        m_recent->setObjectName(QStringLiteral("recentBlocksError"));
        break;
    case D::RecentContent::list: {
        auto* list = new QWidget;
        auto* rows = Stack::vertical(list, 8);
        const QDateTime now = m_reads->now();
        for (const RecentBlock& block : blocks)
            rows->addWidget(row(block.domain, block.zone, block.blockedAt, now, list));
        auto* scroll = new CorvaneVPNScroll(list, this);
        scroll->setMaximumHeight(kListMaxHeight);
        scroll->setMinimumHeight(std::min(kListMaxHeight, list->sizeHint().height()));
        m_recent = scroll;
        break;
    }
    case D::RecentContent::nothing:
        m_recent = new Text(tr("Nothing was blocked on this computer in the last 10 minutes."), muted, this);
        break;
    }
    m_recentHolder->addWidget(m_recent);
}

void WhyBlockedSheet::refreshCheck() {
    m_check->setText(D::checkLabel(m_checking));
    m_check->setEnabled(D::canCheck(m_site->text(), m_checking));
    if (m_outcome) {
        m_outcomeHolder->removeWidget(m_outcome);
        m_outcome->hide();
        m_outcome->deleteLater();
        m_outcome = nullptr;
    }
    if (!m_result)
        return;
    const auto& value = m_result->value();
    if (const auto* blocked = std::get_if<ProtectionModel::CheckResult::Blocked>(&value)) {
        // A check's answer has no time of its own.
        m_outcome = row(blocked->check.domain, blocked->check.zone, std::nullopt, QDateTime(), this);
    } else if (const auto* clear = std::get_if<ProtectionModel::CheckResult::NotBlocked>(&value)) {
        m_outcome = new Text(D::notBlockedText(clear->domain), CorvaneType::caption().wrapping(), this);
    } else if (const auto* failed = std::get_if<ProtectionModel::CheckResult::Failed>(&value)) {
        m_outcome = new Text(failed->text, CorvaneType::caption().colored(P::coral).wrapping(), this);
    }
    m_outcome->setObjectName(QStringLiteral("checkOutcome"));
    m_outcomeHolder->addWidget(m_outcome);
}

QCoro::Task<> WhyBlockedSheet::runCheck() {
    if (m_checking)
        co_return;
    m_checking = true;
    refreshCheck();
    QCoro::Task<ProtectionModel::CheckResult> checking = m_protection.check(m_site->text());
    ProtectionModel::CheckResult result = co_await guarded(this, std::move(checking));
    m_result = std::move(result);
    m_checking = false;
    refreshCheck();
    Q_EMIT checked();
}

QCoro::Task<> WhyBlockedSheet::reportSafe(QString domain, std::optional<BlockZone> zone) {
    QCoro::Task<std::optional<QString>> reporting =
        m_protection.report(domain, ThreatReportKind::falsePositive, zone, std::nullopt);
    const std::optional<QString> error = co_await guarded(this, std::move(reporting));
    m_note = error.value_or(D::reportedNote(domain));
    m_noteLine->setText(*m_note);
    m_noteLine->show();
    Q_EMIT reported();
}

void WhyBlockedSheet::reportPhishing() {
    m_report->openWith(
        new ReportSiteSheet(m_protection, ThreatReportKind::phishing, std::nullopt, QString(), {}));
}

QCoro::Task<> WhyBlockedSheet::optIn(bool on) {
    // The sheet stores nothing itself: the model keeps the choice, then the list is loaded.
    QCoro::Task<> setting = m_protection.setShowRecentBlocks(on);
    co_await guarded(this, std::move(setting));
    QCoro::Task<> loading = m_protection.loadRecentBlocks();
    co_await guarded(this, std::move(loading));
    Q_EMIT optedIn();
}

QWidget* WhyBlockedSheet::reportSheet() const {
    return m_report->isOpen() ? m_report->content() : nullptr;
}

} // namespace corvane
