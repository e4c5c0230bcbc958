/*
 * Shows the recently blocked sites and the answer to a site check, each drawn from state held by
 * the screen. User actions go to m_screen, its change signals come back, and the show methods set
 * the widgets from the new state, so the widgets hold no state of their own beyond the typed site.
 * The list and the check result use the same kind of row, built by makeRow, so their menus and
 * actions behave alike. Loading starts when the sheet is shown, not when it is built.
 */
#include "Views/Protection/WhyBlockedSheet.h"
#include "Type/CorvaneType.h"

#include "Views/Common/PictureMoment.h"
#include "Views/Common/SettingRows.h"
#include "Views/Protection/BlockedSiteRow.h"
#include "Views/Protection/ProtectionDialogs.h"
#include "Views/Protection/ReportSiteSheet.h"

#include "Screens/ScreenClock.h"

#include "Color/Palette.h"
#include "Kit/Compose/ActionField.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;
using Outcome = SiteCheckShown::Outcome;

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
      m_screen(new WhyBlockedScreen(protection, preferences, this)), m_report(new Sheet(this)) {
    setObjectName(QStringLiteral("whyBlockedSheet"));
    // A picture's fixed instant reaches the blocks' times.
    followPictureMoment(this, m_screen, m_screen->clock());
    setSheetContentSize(this, {kWidth, 0});
    QVBoxLayout* stack = body();
    stack->addWidget(buildRecent());
    stack->addWidget(new RowDivider(this));
    stack->addWidget(buildCheck());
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

    using S = WhyBlockedScreen;
    // The methods joined here write to widgets made by buildRecent and buildCheck, so both have to
    // run before this point.
    shows(this, m_screen, &S::recentChanged, &S::recent, &WhyBlockedSheet::showRecent);
    shows(this, m_screen, &S::checkChanged, &S::check, &WhyBlockedSheet::showCheck);
    shows(m_noteLine, m_screen, &S::noteChanged, &S::note,
          [this](Text* line, const std::optional<QString>& note) {
              // The note is kept beside the label so that note() can tell a missing note from an
              // empty one; the label's text would be blank for both.
              m_note = note;
              line->setText(note.value_or(QString()));
              line->setVisible(note.has_value());
          });
    connect(m_screen, &S::checked, this, &WhyBlockedSheet::checked);
    connect(m_screen, &S::reported, this, &WhyBlockedSheet::reported);
    connect(m_screen, &S::optedIn, this, &WhyBlockedSheet::optedIn);
}

// Creates every state of the section at once: the opt-in, spinner, error, list and empty text.
// showRecent then picks which one is visible.
QWidget* WhyBlockedSheet::buildRecent() {
    auto* recent = new QWidget(this);
    auto* column = Stack::vertical(recent, 8);
    auto* header = Stack::row(8);
    header->addWidget(new Text(tr("Recently blocked"), CorvaneType::smallTitle(), recent));
    header->addStretch(1);
    m_refresh =
        new CorvaneVPNButton(QStringLiteral("refreshRecent"), tr("Refresh"), {Variant::outline, 30}, recent);
    connect(m_refresh, &QAbstractButton::clicked, m_screen, &WhyBlockedScreen::loadRecent);
    header->addWidget(m_refresh);
    column->addLayout(header);

    m_optIn = new SettingCheckbox(
        QStringLiteral("showRecentBlocks"), QStringLiteral("Show recently blocked sites"),
        QStringLiteral("Lists sites blocked on this computer in the last 10 minutes."), false, recent);
    connect(m_optIn, &SettingCheckbox::toggled, m_screen, &WhyBlockedScreen::optIn);
    column->addWidget(m_optIn);
    m_loading = new LoadingIndicator(recent);
    column->addWidget(m_loading);
    const auto muted = CorvaneType::rowDetail().wrapping();
    m_recentError = new Text(QString(), muted, recent);
    m_recentError->setObjectName(QStringLiteral("recentBlocksError"));
    column->addWidget(m_recentError);
    // Rows are made as children of this widget, while m_rows holds their order. The list's height
    // is later measured from its size hint.
    m_listContent = new QWidget;
    m_rows = Stack::vertical(m_listContent, 8);
    m_list = new CorvaneVPNScroll(m_listContent, recent);
    // The upper bound for the list; showBlocks raises the minimum up to the same limit, and longer
    // content scrolls.
    m_list->setMaximumHeight(kListMaxHeight);
    column->addWidget(m_list);
    m_nothing = new Text(tr("Nothing was blocked on this computer in the last 10 minutes."), muted, recent);
    column->addWidget(m_nothing);
    return recent;
}

QWidget* WhyBlockedSheet::buildCheck() {
    auto* section = new QWidget(this);
    auto* column = Stack::vertical(section, 8);
    column->addWidget(new Text(tr("Check a site"), CorvaneType::smallTitle(), section));
    auto* field = Stack::row(8);
    m_site = new ActionField(QString(), section);
    m_site->setObjectName(QStringLiteral("checkSite"));
    m_site->setPlaceholderText(QStringLiteral("example.com"));
    m_site->setFont(CorvaneType::listLine().font);
    // Typing affects the button alone; the last outcome stays until the screen reports a new
    // check.
    connect(m_site, &QLineEdit::textChanged, this, &WhyBlockedSheet::showCheckButton);
    // The check reads the site as typed.
    connect(m_site, &QLineEdit::returnPressed, this, [this] { m_screen->checkSite(m_site->text()); });
    field->addWidget(m_site, 1);
    m_check =
        new CorvaneVPNButton(QStringLiteral("checkSiteButton"), QString(), {Variant::outline, 30}, section);
    connect(m_check, &QAbstractButton::clicked, this, [this] { m_screen->checkSite(m_site->text()); });
    field->addWidget(m_check);
    column->addLayout(field);
    // One row is reused for every blocked outcome and starts hidden, as it has no site yet.
    m_outcomeSite = makeRow(section);
    m_outcomeSite->hide();
    column->addWidget(m_outcomeSite);
    m_outcome = new Text(QString(), CorvaneType::caption().wrapping(), section);
    m_outcome->setObjectName(QStringLiteral("checkOutcome"));
    m_outcome->hide();
    column->addWidget(m_outcome);
    return section;
}

// Wires a row to the screen for the list and the check outcome alike. Pausing and turning off ask
// first; reporting and switching to Standard act at once.
BlockedSiteRow* WhyBlockedSheet::makeRow(QWidget* parent) {
    BlockedSiteRow::Actions actions;
    actions.report = [this](const BlockedSiteShown& site) { m_screen->reportSafe(site.domain, site.zone); };
    actions.pause = [this] {
        // The length is given twice, once for the question and once for pauseFor, and the row's
        // menu entry names 15 minutes too, so all three have to change together. The answer comes
        // later, when the screen may be gone, hence the QPointer.
        ProtectionDialogs::confirmPause(this, 15, [screen = QPointer(m_screen)] {
            if (screen)
                screen->pauseFor(15);
        });
    };
    actions.switchToStandard = [this] { m_screen->switchToStandard(); };
    actions.turnOff = [this] {
        ProtectionDialogs::confirmTurnOff(this, [screen = QPointer(m_screen)] {
            if (screen)
                screen->turnOff();
        });
    };
    // Asks the screen each time it is called, so the entries match the protection state at the
    // moment the menu opens.
    const auto menuFor = [screen = m_screen](const std::optional<BlockZone>& zone) {
        return screen->rowMenu(zone);
    };
    return new BlockedSiteRow(menuFor, std::move(actions), parent);
}

void WhyBlockedSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    // A snapshot keeps the state the screen already has; a load would replace it while the picture
    // is taken.
    if (!EnvironmentValues::isSnapshotRendering(this))
        m_screen->loadRecent();
}

// The report form over the sheet answers Return itself; what it leaves is not the sheet's Done.
void WhyBlockedSheet::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the keypad's key, and Qt reports it apart from Return.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && m_report->isOpen()) {
        event->accept();
        return;
    }
    SheetFrame::keyPressEvent(event);
}

void WhyBlockedSheet::showRecent(const RecentBlocksShown& recent) {
    using C = D::RecentContent;
    // The content is a single value, so at most one of the five parts below is visible. Refresh
    // has flags of its own and doesn't follow it.
    m_refresh->setVisible(recent.refreshShown);
    m_refresh->setEnabled(recent.refreshEnabled);
    m_optIn->setVisible(recent.content == C::optIn);
    m_loading->setVisible(recent.content == C::spinner);
    m_recentError->setText(recent.error);
    m_recentError->setVisible(recent.content == C::error);
    m_nothing->setVisible(recent.content == C::nothing);
    // Runs whatever the content is, so rows whose blocks are gone are dropped even while the list
    // is hidden.
    showBlocks(recent.blocks);
    m_list->setVisible(recent.content == C::list);
}

// A row per block by its identity: a block that stays keeps its row.
void WhyBlockedSheet::showBlocks(const QList<BlockedSiteShown>& blocks) {
    // Going from A, B, C to D, A, C: D gets a new row, A and C are taken over with theirs, and B
    // stays behind in m_rowsByKey and is removed. The layout then holds A, C; D goes in at 0, and
    // A and C are already at 1 and 2, so they aren't moved. Keys have to be unique within one
    // list, since the hash holds one row per key.
    QHash<QString, BlockedSiteRow*> kept;
    for (const BlockedSiteShown& block : blocks) {
        // take removes the entry as it returns it, so what remains after the loop is exactly the
        // rows no longer wanted. An unknown key gives null, and a row is made for it.
        BlockedSiteRow* row = m_rowsByKey.take(block.key);
        kept.insert(block.key, row ? row : makeRow(m_listContent));
    }
    for (BlockedSiteRow* gone : std::as_const(m_rowsByKey)) {
        m_rows->removeWidget(gone);
        // deleteLater waits for the event loop, so the row is hidden now to keep it from showing
        // meanwhile. The delay also lets a row be dropped while one of its own signals is being
        // handled.
        gone->hide();
        gone->deleteLater();
    }
    m_rowsByKey = kept;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        BlockedSiteRow* row = m_rowsByKey.value(blocks[i].key);
        // Kept rows are filled again too, because a block with the same key can come with a new
        // caption or icon.
        row->showSite(blocks[i]);
        // A new row isn't in the layout yet and gives -1, so it is inserted here as well. Rows
        // already in place aren't touched.
        if (m_rows->indexOf(row) != int(i)) {
            m_rows->removeWidget(row);
            m_rows->insertWidget(int(i), row);
        }
        // Layouts leave hidden widgets out of their size hint, so a new row has to be visible
        // before the height is measured below.
        row->setVisible(true);
    }
    // The list grows with its content up to kListMaxHeight: a hint of 130 gives a minimum of 130,
    // and a hint of 400 gives 220 with the rest scrolled.
    m_list->setMinimumHeight(std::min(kListMaxHeight, m_listContent->sizeHint().height()));
}

// A blocked outcome shows the row; a failed or not-blocked one shows the text. Any other outcome
// hides both.
void WhyBlockedSheet::showCheck(const SiteCheckShown& check) {
    showCheckButton();
    m_outcomeSite->setVisible(check.outcome == Outcome::blocked);
    if (check.outcome == Outcome::blocked)
        m_outcomeSite->showSite(check.site);
    const bool failed = check.outcome == Outcome::failed;
    // Set on every call, so the coral of a failure doesn't carry over to the next result.
    m_outcome->setStyle(failed ? CorvaneType::caption().colored(P::coral).wrapping()
                               : CorvaneType::caption().wrapping());
    m_outcome->setText(check.text);
    m_outcome->setVisible(check.outcome == Outcome::notBlocked || failed);
}

// The button follows what is typed and whether a check runs.
void WhyBlockedSheet::showCheckButton() {
    // Asked of the screen, not taken from a SiteCheckShown, because typing calls this too and
    // brings no check with it.
    const bool checking = m_screen->checking();
    m_check->setText(D::checkLabel(checking));
    m_check->setEnabled(D::canCheck(m_site->text(), checking));
}

void WhyBlockedSheet::reportPhishing() {
    // Each opening gets a fresh form with no zone, no site filled in and an empty close callback,
    // as this sheet has nothing to clear when the form goes.
    m_report->openWith(
        new ReportSiteSheet(m_screen->protection(), ThreatReportKind::phishing, std::nullopt, QString(), {}));
}

// m_report lives as long as the sheet, so it is its open state that decides between the form and
// null.
QWidget* WhyBlockedSheet::reportSheet() const {
    return m_report->isOpen() ? m_report->content() : nullptr;
}

} // namespace corvane
