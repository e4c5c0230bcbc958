#include "Views/Referral/InviteView.h"

#include "Model/ReferralCopy.h"
#include "Views/Common/ModelValues.h"
#include "Views/Common/OpenURL.h"
#include "Views/Common/PanelCard.h"
#include "Views/Referral/ClaimInviteCodeCard.h"

#include "Model/AppModel.h"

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
#include "Kit/Primitives/Avatar.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatTile.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QUrlQuery>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ReferralDecisions;
using Copied = ReferralDecisions::Copied;

namespace {

constexpr std::chrono::seconds kCopiedFor{2};

QWidget* statusPill(const ReferralInvite& invite, QWidget* parent) {
    Color text = P::mutedForeground;
    Color fill = Look::trackFill;
    if (invite.status == ReferralInvite::Status::pending) {
        text = P::amberText;
        fill = P::amberTint;
    } else if (invite.status == ReferralInvite::Status::granted) {
        text = P::greenText;
        fill = P::greenTint;
    }
    auto* pill = new PanelCard(fill, fill, 6, parent);
    pill->setObjectName(QStringLiteral("status"));
    Stack::horizontal(pill, 0, {10, 4, 10, 4})
        ->addWidget(new Text(ReferralCopy::status(invite), CorvaneType::badge().colored(text), pill));
    return pill;
}

QWidget* inviteRow(const ReferralInvite& invite, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("invite-") + invite.id);
    auto* layout = Stack::horizontal(row, 12, {20, 12, 20, 12});
    layout->addWidget(new Avatar(D::inviteInitial(invite), 32, row));
    auto* texts = Stack::column(2);
    texts->addWidget(new Text(D::inviteName(invite), CorvaneType::itemTitle().eliding(Qt::ElideRight), row));
    texts->addWidget(new Text(D::inviteDetail(invite), CorvaneType::caption(), row));
    layout->addLayout(texts, 1);
    layout->addWidget(statusPill(invite, row));
    row->setAccessibleName(D::inviteName(invite) + QStringLiteral(", ") + ReferralCopy::status(invite));
    return row;
}

QWidget* stepRow(int number, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = Stack::horizontal(row, 12);
    auto* badge = new PanelCard(P::coralTint, P::coralTint, 12, row);
    badge->setFixedSize(24, 24);
    Stack::vertical(badge, 0)->addWidget(
        new Text(QString::number(number), CorvaneType::badge().colored(P::coralText), badge), 0,
        Qt::AlignCenter);
    layout->addWidget(badge);
    layout->addWidget(new Text(text, CorvaneType::itemText().wrapping(), row), 1);
    return row;
}

QWidget* howItWorks(const QString& reward, QWidget* parent) {
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("howItWorks"));
    auto* column = Stack::vertical(section, 12);
    column->addWidget(new SectionHeader(QStringLiteral("How it works"), std::nullopt, nullptr, section));
    auto* steps = new QWidget(section);
    auto* stepColumn = Stack::vertical(steps, 12);
    const QStringList texts = ReferralCopy::steps(reward);
    for (int i = 0; i < texts.size(); ++i)
        stepColumn->addWidget(stepRow(i + 1, texts[i], steps));
    column->addWidget(new Card(16, 12, steps, section));
    return section;
}

} // namespace

InviteView::InviteView(AppModel& model, QWidget* parent) : InviteView(model, TimerSource::system(), parent) {}

InviteView::InviteView(AppModel& model, TimerSource& timers, QWidget* parent)
    : QWidget(parent), m_model(model), m_timers(timers), m_page(new PageColumn(18, false, this)) {
    setObjectName(QStringLiteral("invitePage"));
    Stack::vertical(this, 0)->addWidget(m_page);
    m_content = new QWidget(m_page);
    m_contentLayout = Stack::vertical(m_content, 18);
    m_page->addWidget(m_content);
    m_claim = new ClaimInviteCodeCard(m_model, m_page);
    m_page->addWidget(m_claim);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

InviteView::~InviteView() = default;

void InviteView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A still picture does no work.
    if (!EnvironmentValues::isSnapshotRendering(this))
        appear();
}

void InviteView::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    launch(runLoad(), this);
}

QCoro::Task<> InviteView::runLoad() {
    QCoro::Task<> loading = m_model.loadReferral();
    co_await guarded(this, std::move(loading));
    m_loading = false;
    rebuild();
}

void InviteView::retry() {
    m_loading = true;
    rebuild();
    launch(runLoad(), this);
}

void InviteView::rebuild() {
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const std::optional<Referral>& referral = (*m_reads)(m_model, AppValues::referral);
    std::optional<QString> subtitle;
    if (referral && referral->enabled)
        subtitle = ReferralCopy::headline(ReferralCopy::amount(referral->rewardBytes));
    m_contentLayout->addWidget(new PageHeader(QStringLiteral("Invite friends"), subtitle, m_content));

    m_claim->setVisible(referral && referral->canClaim);
    if (referral) {
        m_claim->setReward(ReferralCopy::amount(referral->rewardBytes));
        m_contentLayout->addWidget(heldContent(*referral));
    } else if (m_loading) {
        auto* progress = new QWidget(m_content);
        progress->setObjectName(QStringLiteral("loading"));
        auto* bar = new QProgressBar(progress);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        Stack::vertical(progress, 0, Stack::Insets::all(40))->addWidget(bar);
        m_contentLayout->addWidget(progress);
    } else {
        m_contentLayout->addWidget(loadErrorCard());
    }
}

QWidget* InviteView::loadErrorCard() {
    auto* content = new QWidget(m_content);
    auto* column = Stack::vertical(content, 8);
    column->addWidget(new Text(QStringLiteral("Your invite link didn't load"),
                               CorvaneType::rowTitle().aligned(Qt::AlignHCenter), content));
    column->addWidget(
        new Text(QStringLiteral("Check your connection and try again. Your invites and rewards are safe."),
                 CorvaneType::rowDetail().wrapping().aligned(Qt::AlignHCenter), content));
    column->addSpacing(4);
    auto* again = new CorvaneVPNButton(QStringLiteral("tryAgain"), QStringLiteral("Try Again"),
                                       {CorvaneVPNButtonStyle::Variant::outline, 40}, content);
    connect(again, &CorvaneVPNButton::clicked, this, &InviteView::retry);
    column->addWidget(again, 0, Qt::AlignHCenter);
    auto* card = new Card(16, 12, content, m_content);
    card->setObjectName(QStringLiteral("loadError"));
    return card;
}

QWidget* InviteView::heldContent(const Referral& r) {
    const QString reward = ReferralCopy::amount(r.rewardBytes);
    auto* held = new QWidget(m_content);
    auto* column = Stack::vertical(held, 18);
    if (r.enabled) {
        auto* top = Stack::column(12);
        top->addWidget(new Text(QStringLiteral("Your friend gets ") + reward +
                                    QStringLiteral(" when they sign up with your code. You get ") + reward +
                                    QStringLiteral(" when they first connect."),
                                CorvaneType::notice().wrapping(), held));
        top->addWidget(codeCard(r));
        column->addLayout(top);
    } else {
        column->addWidget(new EmptyCard(
            QStringLiteral("Invites aren't available right now. Data you've earned is still yours."), held));
    }
    if (D::showsFigures(r)) {
        auto* figures = Stack::row(10);
        figures->addWidget(new StatTile(QStringLiteral("Earned"), ReferralCopy::amount(r.earnedBytes), held));
        figures->addWidget(
            new StatTile(QStringLiteral("Left to use"), ReferralCopy::amount(r.balanceBytes), held));
        figures->addWidget(new StatTile(QStringLiteral("Pending"), QString::number(r.pending), held));
        column->addLayout(figures);
    }
    if (r.capped) {
        auto* notice = new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("exclamationmark.circle"),
                                      std::nullopt, ReferralCopy::capNotice(r, reward), {}, held);
        notice->setObjectName(QStringLiteral("cappedNotice"));
        column->addWidget(notice);
    }
    column->addWidget(r.invites.isEmpty() ? howItWorks(reward, held) : invitesSection(r));
    return held;
}

QWidget* InviteView::codeCard(const Referral& r) {
    auto* content = new QWidget(m_content);
    auto* column = Stack::vertical(content, 0);

    auto* codeRow = Stack::row(12, {20, 16, 20, 16});
    auto* codeTexts = Stack::column(4);
    codeTexts->addWidget(new Text(QStringLiteral("Your code"), CorvaneType::sectionCaption(), content));
    auto* code = new Text(r.code, Look::code(), content);
    code->setObjectName(QStringLiteral("code"));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code->setAccessibleName(D::codeAccessibleName(r.code));
    codeTexts->addWidget(code);
    codeRow->addLayout(codeTexts, 1);
    codeRow->addWidget(copyButton(Copied::code, r, content));
    column->addLayout(codeRow);
    column->addWidget(new RowDivider(content));

    auto* linkRow = Stack::row(12, {20, 12, 20, 12});
    auto* link = new Text(D::displayLink(r.link), Look::figure().eliding(Qt::ElideMiddle), content);
    link->setObjectName(QStringLiteral("link"));
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linkRow->addWidget(link, 1);
    linkRow->addWidget(copyButton(Copied::link, r, content));
    auto* share = new CorvaneVPNButton(QStringLiteral("share"), QStringLiteral("Share Invite"),
                                       {CorvaneVPNButtonStyle::Variant::primary, 32}, content);
    const QString message = ReferralCopy::shareMessage(ReferralCopy::amount(r.rewardBytes), r.link);
    connect(share, &CorvaneVPNButton::clicked, this, [message] {
        // The desktop has no share picker: the message goes out by e-mail, the person picks whom to.
        QUrl mail(QStringLiteral("mailto:"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("body"), message);
        mail.setQuery(query);
        openURL(mail);
    });
    linkRow->addWidget(share);
    column->addLayout(linkRow);
    auto* card = new Card(0, 12, content, m_content);
    card->setObjectName(QStringLiteral("codeCard"));
    return card;
}

QWidget* InviteView::copyButton(Copied kind, const Referral& referral, QWidget* parent) {
    const bool copied = m_copied == kind;
    auto* button = new CorvaneVPNButton(
        kind == Copied::code ? QStringLiteral("copyCode") : QStringLiteral("copyLink"),
        copied ? QStringLiteral("Copied") : QStringLiteral("Copy"),
        {copied ? CorvaneVPNButtonStyle::Variant::success : CorvaneVPNButtonStyle::Variant::outline, 32},
        parent);
    button->setAccessibleName(kind == Copied::code ? QStringLiteral("Copy code")
                                                   : QStringLiteral("Copy link"));
    connect(button, &CorvaneVPNButton::clicked, this, [this, kind, referral] { copy(kind, referral); });
    return button;
}

void InviteView::copy(Copied kind, const Referral& referral) {
    QGuiApplication::clipboard()->setText(kind == Copied::code ? referral.code : referral.link.toString());
    m_copied = kind;
    rebuild();
    const QPointer<InviteView> alive(this);
    m_resets.push_back(m_timers.start(kCopiedFor, [alive, kind] {
        if (alive && alive->m_copied == kind) {
            alive->m_copied.reset();
            alive->rebuild();
        }
    }));
}

QWidget* InviteView::invitesSection(const Referral& r) {
    auto* section = new QWidget(m_content);
    section->setObjectName(QStringLiteral("invites"));
    auto* column = Stack::vertical(section, 12);
    QWidget* toggle = nullptr;
    if (D::hasToggle(r.invites))
        toggle = new ExpandToggle(
            QStringLiteral("showAll"), m_showingAll, D::toggleLabel(r.invites.size(), m_showingAll),
            [this] {
                m_showingAll = !m_showingAll;
                rebuild();
            },
            section);
    column->addWidget(new SectionHeader(QStringLiteral("Your invites · ") + QString::number(r.invites.size()),
                                        ReferralCopy::progress(r), toggle, section));
    auto* rows = new QWidget(section);
    auto* rowColumn = Stack::vertical(rows, 0);
    const QList<ReferralInvite> visible = D::visibleInvites(r.invites, m_showingAll);
    for (qsizetype i = 0; i < visible.size(); ++i) {
        if (i > 0)
            rowColumn->addWidget(new RowDivider(rows));
        rowColumn->addWidget(inviteRow(visible[i], rows));
    }
    column->addWidget(new Card(0, 12, rows, section));
    return section;
}

} // namespace corvane
