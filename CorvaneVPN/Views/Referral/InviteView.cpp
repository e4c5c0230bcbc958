/*
 * Assembles the invite page once and redraws it from a ReferralScreen, which holds the state. The
 * make functions create the widgets and leave changing texts empty; the show functions fill them
 * from the screen. Clicks on copy, share, retry and the toggle go to the screen, and their effects
 * come back as its signals, including requests to fill the clipboard or open a link. A widget must
 * therefore exist before the show function that writes to it runs.
 */
#include "Views/Referral/InviteView.h"

#include "Views/Common/OpenURL.h"
#include "Views/Common/PanelCard.h"
#include "Views/Referral/ClaimInviteCodeCard.h"
#include "Views/Referral/InviteRow.h"

#include "Model/AppModel.h"
#include "Model/ReferralCopy.h"
#include "Screens/Referral/ReferralScreen.h"
#include "Support/Clock.h"

#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatTile.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ReferralDecisions;
using Copied = ReferralDecisions::Copied;

namespace {

// Takes a Text made without a parent and moves it into the row, so the caller can keep the pointer
// and change the words later. The badge prints `number` as it is, so the caller counts from 1.
QWidget* stepRow(Text* text, int number, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = Stack::horizontal(row, 12);
    auto* badge = new PanelCard(P::coralTint, P::coralTint, 12, row);
    badge->setFixedSize(24, 24);
    Stack::vertical(badge, 0)->addWidget(
        new Text(QString::number(number), CorvaneType::badge().colored(P::coralText), badge), 0,
        Qt::AlignCenter);
    layout->addWidget(badge);
    text->setParent(row);
    layout->addWidget(text, 1);
    return row;
}

} // namespace

InviteView::InviteView(AppModel& model, QWidget* parent) : InviteView(model, systemClock(), parent) {}

// The screen is created before the page's contents because the make functions and the claim card
// connect to it. It is a child of the view, which therefore owns it.
InviteView::InviteView(AppModel& model, Clock& clock, QWidget* parent)
    : QWidget(parent), m_screen(new ReferralScreen(model, clock, this)),
      m_page(new PageColumn(18, false, this)) {
    setObjectName(QStringLiteral("invitePage"));
    Stack::vertical(this, 0)->addWidget(m_page);
    auto* content = new QWidget(m_page);
    auto* column = Stack::vertical(content, 18);
    m_header = new PageHeader(QStringLiteral("Invite friends"), QString(), content);
    shows(m_header->subtitle(), m_screen, &ReferralScreen::subtitleChanged, &ReferralScreen::subtitle,
          [](Text* subtitle, const QString& text) {
              subtitle->setText(text);
              // An empty subtitle is hidden, so it leaves no blank line under the title.
              subtitle->setVisible(!text.isEmpty());
          });
    column->addWidget(m_header);
    column->addWidget(makeHeld());
    column->addWidget(makeLoading());
    column->addWidget(makeLoadError());
    m_page->addWidget(content);
    // The claim card sits beside `content` on the page and not inside m_held. Its visibility
    // follows showsClaim() alone, so showState() does not hide it when no referral is held.
    m_claim = new ClaimInviteCodeCard(*m_screen, m_page);
    shows(m_claim, m_screen, &ReferralScreen::showsClaimChanged, &ReferralScreen::showsClaim,
          &QWidget::setVisible);
    m_page->addWidget(m_claim);

    // Qt runs slots in the order they were connected, so a new referral first switches the visible
    // section and then fills its texts.
    connect(m_screen, &ReferralScreen::referralChanged, this, &InviteView::showState);
    connect(m_screen, &ReferralScreen::loadingChanged, this, &InviteView::showState);
    connect(m_screen, &ReferralScreen::referralChanged, this, &InviteView::showReferral);
    connect(m_screen, &ReferralScreen::copiedChanged, this, &InviteView::showCopied);
    connect(m_screen, &ReferralScreen::invitesChanged, this, &InviteView::showInvites);
    // The toggle's label and open state are set in showReferral(), so opening or closing the list
    // has to run it; the rows themselves follow invitesChanged.
    connect(m_screen, &ReferralScreen::showingAllChanged, this, &InviteView::showReferral);
    // The screen decides which text is copied, and the view does the part that needs the GUI
    // application.
    connect(m_screen, &ReferralScreen::clipboardRequested, this,
            [](const QString& text) { QGuiApplication::clipboard()->setText(text); });
    connect(m_screen, &ReferralScreen::linkRequested, this, [](const QUrl& link) { openURL(link); });
    // All widgets exist by now. The connections above only report later changes, so what the
    // screen already holds is drawn once here.
    showInvites();
    showState();
    showReferral();
    showCopied();
}

InviteView::~InviteView() = default;

bool InviteView::loading() const {
    return m_screen->loading();
}

std::optional<Copied> InviteView::copied() const {
    return m_screen->copied();
}

bool InviteView::showingAll() const {
    return m_screen->showingAll();
}

void InviteView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A still picture does no work.
    if (!EnvironmentValues::isSnapshotRendering(this))
        appear();
}

// A page can be shown many times, and each show event outside a snapshot ends here. Nothing is
// remembered in the view, so telling the first call from later ones is the screen's task.
void InviteView::appear() {
    m_screen->appear();
}

QWidget* InviteView::makeLoading() {
    // Made without a parent, like the results of the other make functions: the layout each one is
    // added to places it in the widget tree, which then owns it.
    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("loading"));
    auto* bar = new QProgressBar(m_loading);
    // A range of 0 to 0 makes QProgressBar show a moving busy bar, as there is no measure of
    // progress to display.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    Stack::vertical(m_loading, 0, Stack::Insets::all(40))->addWidget(bar);
    return m_loading;
}

QWidget* InviteView::makeLoadError() {
    auto* content = new QWidget;
    auto* column = Stack::vertical(content, 8);
    column->addWidget(new Text(QStringLiteral("Your invite link didn't load"),
                               CorvaneType::rowTitle().aligned(Qt::AlignHCenter), content));
    column->addWidget(
        new Text(QStringLiteral("Check your connection and try again. Your invites and rewards are safe."),
                 CorvaneType::rowDetail().wrapping().aligned(Qt::AlignHCenter), content));
    column->addSpacing(4);
    auto* again = new CorvaneVPNButton(QStringLiteral("tryAgain"), QStringLiteral("Try Again"),
                                       {CorvaneVPNButtonStyle::Variant::outline, 40}, content);
    // The click only starts the retry. The error gives way to the loading bar when loadingChanged
    // runs showState().
    connect(again, &CorvaneVPNButton::clicked, m_screen, &ReferralScreen::retry);
    column->addWidget(again, 0, Qt::AlignHCenter);
    m_loadError = new Card(16, 12, content);
    m_loadError->setObjectName(QStringLiteral("loadError"));
    return m_loadError;
}

// Gathers all that needs a held referral under one widget, so showState() can hide it in one call
// without disturbing the visibility that showReferral() gives each section. The order of the
// addWidget() calls is the order on the page.
QWidget* InviteView::makeHeld() {
    m_held = new QWidget;
    auto* column = Stack::vertical(m_held, 18);
    column->addWidget(makeOffer());
    // Takes the offer's place when invites are switched off; showReferral() shows one or the
    // other.
    m_disabled = new EmptyCard(
        QStringLiteral("Invites aren't available right now. Data you've earned is still yours."), m_held);
    column->addWidget(m_disabled);
    column->addWidget(makeFigures());
    m_capped = new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("exclamationmark.circle"), std::nullopt,
                              QString(), {}, m_held);
    m_capped->setObjectName(QStringLiteral("cappedNotice"));
    column->addWidget(m_capped);
    column->addWidget(makeHowItWorks());
    column->addWidget(makeInvites());
    return m_held;
}

QWidget* InviteView::makeOffer() {
    m_offer = new QWidget;
    auto* column = Stack::vertical(m_offer, 12);
    m_offerText = new Text(QString(), CorvaneType::notice().wrapping(), m_offer);
    column->addWidget(m_offerText);
    column->addWidget(makeCodeCard());
    return m_offer;
}

QWidget* InviteView::makeCodeCard() {
    auto* content = new QWidget;
    auto* column = Stack::vertical(content, 0);

    auto* codeRow = Stack::row(12, {20, 16, 20, 16});
    auto* codeTexts = Stack::column(4);
    codeTexts->addWidget(new Text(QStringLiteral("Your code"), CorvaneType::sectionCaption(), content));
    m_code = new Text(QString(), Look::code(), content);
    m_code->setObjectName(QStringLiteral("code"));
    // Lets the code be selected and copied by hand as well as with the button.
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeTexts->addWidget(m_code);
    codeRow->addLayout(codeTexts, 1);
    m_copyCode = makeCopyButton(Copied::code, content);
    codeRow->addWidget(m_copyCode);
    column->addLayout(codeRow);
    column->addWidget(new RowDivider(content));

    auto* linkRow = Stack::row(12, {20, 12, 20, 12});
    // Eliding in the middle keeps both the start and the end of a long link readable. The copy
    // button goes through the screen and does not read this label, so shortening it here does not
    // change what is copied.
    m_link = new Text(QString(), Look::figure().eliding(Qt::ElideMiddle), content);
    m_link->setObjectName(QStringLiteral("link"));
    m_link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linkRow->addWidget(m_link, 1);
    m_copyLink = makeCopyButton(Copied::link, content);
    linkRow->addWidget(m_copyLink);
    auto* share = new CorvaneVPNButton(QStringLiteral("share"), QStringLiteral("Share Invite"),
                                       {CorvaneVPNButtonStyle::Variant::primary, 32}, content);
    connect(share, &CorvaneVPNButton::clicked, m_screen, &ReferralScreen::share);
    linkRow->addWidget(share);
    column->addLayout(linkRow);
    auto* card = new Card(0, 12, content);
    card->setObjectName(QStringLiteral("codeCard"));
    return card;
}

CorvaneVPNButton* InviteView::makeCopyButton(Copied kind, QWidget* parent) {
    auto* button =
        new CorvaneVPNButton(kind == Copied::code ? QStringLiteral("copyCode") : QStringLiteral("copyLink"),
                             QStringLiteral("Copy"), {CorvaneVPNButtonStyle::Variant::outline, 32}, parent);
    // Both buttons read "Copy", so the accessible name has to say which is which. showCopied()
    // changes the visible text and leaves this name alone.
    button->setAccessibleName(kind == Copied::code ? QStringLiteral("Copy code")
                                                   : QStringLiteral("Copy link"));
    connect(button, &CorvaneVPNButton::clicked, m_screen, [this, kind] { m_screen->copy(kind); });
    return button;
}

QWidget* InviteView::makeFigures() {
    m_figures = new QWidget;
    auto* row = Stack::horizontal(m_figures, 10);
    m_earned = new StatTile(QStringLiteral("Earned"), QString(), m_figures);
    m_left = new StatTile(QStringLiteral("Left to use"), QString(), m_figures);
    m_pending = new StatTile(QStringLiteral("Pending"), QString(), m_figures);
    for (StatTile* tile : {m_earned, m_left, m_pending})
        row->addWidget(tile);
    return m_figures;
}

QWidget* InviteView::makeHowItWorks() {
    m_howItWorks = new QWidget;
    m_howItWorks->setObjectName(QStringLiteral("howItWorks"));
    auto* column = Stack::vertical(m_howItWorks, 12);
    column->addWidget(new SectionHeader(QStringLiteral("How it works"), std::nullopt, nullptr, m_howItWorks));
    auto* steps = new QWidget(m_howItWorks);
    auto* stepColumn = Stack::vertical(steps, 12);
    // Only the number of steps matters here, so an empty reward will do. The labels stay blank
    // until showReferral() writes the sentences with the real one.
    const qsizetype count = ReferralCopy::steps(QString()).size();
    for (qsizetype i = 0; i < count; ++i) {
        auto* text = new Text(QString(), CorvaneType::itemText().wrapping());
        m_steps.append(text);
        stepColumn->addWidget(stepRow(text, int(i) + 1, steps));
    }
    column->addWidget(new Card(16, 12, steps, m_howItWorks));
    return m_howItWorks;
}

QWidget* InviteView::makeInvites() {
    m_invites = new QWidget;
    m_invites->setObjectName(QStringLiteral("invites"));
    auto* column = Stack::vertical(m_invites, 12);
    // The toggle only asks the screen for the change. Its label and open state are set from the
    // screen's answer in showReferral(), so the two cannot drift apart.
    m_toggle = new ExpandToggle(QStringLiteral("showAll"), false, QString(),
                                [screen = m_screen] { screen->toggleShowingAll(); });
    m_invitesHeader = new SectionHeader(QString(), QString(), m_toggle, m_invites);
    column->addWidget(m_invitesHeader);
    auto* rows = new QWidget(m_invites);
    // The layout is kept so that showInvites() can insert, move and remove rows; its parent widget
    // becomes the parent of each new row.
    m_inviteRows = Stack::vertical(rows, 0);
    column->addWidget(new Card(0, 12, rows, m_invites));
    return m_invites;
}

// Held, loading or failed.
void InviteView::showState() {
    // Exactly one of the three is shown. A held referral wins even during a load, so a reload does
    // not blank the page; with none held, not loading counts as failed.
    const bool held = m_screen->referral().has_value();
    m_held->setVisible(held);
    m_loading->setVisible(!held && m_screen->loading());
    m_loadError->setVisible(!held && !m_screen->loading());
}

void InviteView::showReferral() {
    const std::optional<Referral> held = m_screen->referral();
    // The whole section is hidden in this case, so its old texts can stay until the next referral
    // replaces them.
    if (!held)
        return;
    const Referral& r = *held;
    const QString reward = m_screen->reward();
    m_offer->setVisible(r.enabled);
    m_disabled->setVisible(!r.enabled);
    m_offerText->setText(QStringLiteral("Your friend gets ") + reward +
                         QStringLiteral(" when they sign up with your code. You get ") + reward +
                         QStringLiteral(" when they first connect."));
    m_code->setText(r.code);
    m_code->setAccessibleName(D::codeAccessibleName(r.code));
    m_link->setText(D::displayLink(r.link));

    m_figures->setVisible(D::showsFigures(r));
    m_earned->value()->setText(ReferralCopy::amount(r.earnedBytes));
    m_left->value()->setText(ReferralCopy::amount(r.balanceBytes));
    m_pending->value()->setText(QString::number(r.pending));

    m_capped->setVisible(r.capped);
    m_capped->message()->setText(ReferralCopy::capNotice(r, reward));

    // The steps and the invitation list exclude each other: with no invitations the steps explain
    // what to do, and from the first one on the list takes their place.
    m_howItWorks->setVisible(r.invites.isEmpty());
    const QStringList steps = ReferralCopy::steps(reward);
    // The labels were counted at construction, so the loop stops at the shorter of the two lists
    // instead of reading past either.
    for (qsizetype i = 0; i < m_steps.size() && i < steps.size(); ++i)
        m_steps[i]->setText(steps[i]);

    m_invites->setVisible(!r.invites.isEmpty());
    // Counts the invitations in the referral, not the rows on show, which come from
    // m_screen->invites(). With 12 held and fewer listed, the title still ends in 12.
    m_invitesHeader->title()->setText(QStringLiteral("Your invites · ") + QString::number(r.invites.size()));
    m_invitesHeader->summary()->setText(ReferralCopy::progress(r));
    m_toggle->setVisible(D::hasToggle(r.invites));
    m_toggle->setOpen(m_screen->showingAll());
    m_toggle->setLabel(D::toggleLabel(r.invites.size(), m_screen->showingAll()));
}

// The screen holds one copied kind at most, and an empty optional equals neither, so no more than
// one button reads "Copied". Copying the link right after the code turns the code's button back in
// the same pass.
void InviteView::showCopied() {
    for (const auto& [button, kind] :
         {std::pair{m_copyCode, Copied::code}, std::pair{m_copyLink, Copied::link}}) {
        const bool copied = m_screen->copied() == kind;
        button->setText(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
        button->setButtonStyle(
            {copied ? CorvaneVPNButtonStyle::Variant::success : CorvaneVPNButtonStyle::Variant::outline, 32});
    }
}

// An invitation that stays keeps its row; only those that come or go make or drop one. While
// nothing is held (signed out, loading again) the rows wait hidden for the same account.
void InviteView::showInvites() {
    if (!m_screen->referral())
        return;
    const QList<ReferralInvite> invites = m_screen->invites();
    QHash<QString, InviteRow*> kept;
    for (qsizetype i = 0; i < invites.size(); ++i) {
        const ReferralInvite& invite = invites[i];
        // Taking a row out of m_rowsByID marks it as still in use: whatever is left there after
        // the loop belongs to invitations that are gone. This relies on each id occurring once in
        // the list.
        InviteRow* row = m_rowsByID.take(invite.id);
        if (row)
            row->showInvite(invite);
        else
            row = new InviteRow(invite, m_inviteRows->parentWidget());
        // Set on kept rows too, since a row that was first may now stand lower and need its
        // divider.
        row->setFirst(i == 0);
        // A new row has index -1 and is inserted; a kept one moves only when out of place. With
        // rows A, B, C and invitations C, A, row C moves from 2 to 0, which gives C, A, B; A is
        // already at 1, and B is left over for the loop below.
        if (m_inviteRows->indexOf(row) != int(i)) {
            m_inviteRows->removeWidget(row);
            m_inviteRows->insertWidget(int(i), row);
        }
        kept.insert(invite.id, row);
    }
    for (InviteRow* gone : std::as_const(m_rowsByID)) {
        m_inviteRows->removeWidget(gone);
        // deleteLater() waits for the event loop, so the row is hidden at once; otherwise it could
        // still be painted where it last stood.
        gone->hide();
        gone->deleteLater();
    }
    m_rowsByID = std::move(kept);
    // The card around the rows keeps their old size until they say otherwise.
    m_inviteRows->parentWidget()->updateGeometry();
}

} // namespace corvane
