// The person's profile, what they may use, deleting the account, the inbox, the status page and
// the referral.

#include "Handlers/HandlerTable.h"

#include <QRegularExpression>

namespace corvane::development {

namespace {

using namespace Operations;

Reply getMe(AccountState& account, const Call&) {
    return ok<GetMe>({account.user});
}

// A partial update: a field the body leaves out keeps its stored value.
Reply updateMe(AccountState& account, const Call& call) {
    const auto body = payload<UpdateMe>(call);
    Schemas::User& user = account.user;
    if (body.name) {
        // Runs before anything is written, so a blank name leaves the whole profile as it was.
        // Moved further down, it could refuse a request that had already changed other fields.
        if (body.name->trimmed().isEmpty())
            throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("Enter a name."));
        user.name = body.name->trimmed();
    }
    if (body.country)
        user.country = *body.country;
    if (body.email)
        user.email = *body.email;
    if (body.companyName)
        user.companyName = body.companyName;
    if (body.taxId)
        user.taxId = body.taxId;
    // The request and the user declare separate currency enumerations, so the value is carried
    // over by its raw name.
    if (body.preferredCurrency)
        user.preferredCurrency = sameCase<Schemas::User::PreferredCurrencyPayload>(*body.preferredCurrency);
    if (const auto& patch = body.notifications) {
        Schemas::NotificationPreferences& n = user.notifications;
        // Each switch falls back to its own current value, so a patch with only renewalPush
        // changes that one and leaves the other seven.
        n.accountPush = patch->accountPush.value_or(n.accountPush);
        n.announcementsPush = patch->announcementsPush.value_or(n.announcementsPush);
        n.productNews = patch->productNews.value_or(n.productNews);
        n.renewalEmail = patch->renewalEmail.value_or(n.renewalEmail);
        n.renewalPush = patch->renewalPush.value_or(n.renewalPush);
        n.renewalWhatsapp = patch->renewalWhatsapp.value_or(n.renewalWhatsapp);
        n.securityEmail = patch->securityEmail.value_or(n.securityEmail);
        n.securityPush = patch->securityPush.value_or(n.securityPush);
    }
    return ok<UpdateMe>({user});
}

Reply getAccess(AccountState& account, const Call&) {
    Schemas::Access access;
    // A subscription with any status other than "active" is treated like none at all, and the rest
    // of the answer hangs on this flag.
    const bool planActive = account.subscription && account.subscription->status == QLatin1String("active");
    // Access is active without a plan as well; the free tier with its data allowance takes the
    // plan's place.
    access.active = true;
    access.adFilter = planActive;
    access.freeTier = !planActive;
    if (!planActive)
        access.dataAllowance = account.allowance;
    access.dedicatedIps.personal = account.dedicatedIps.size();
    // Counts bought packs too: a limit of 5 and one pack of five give 10.
    access.deviceLimit = account.deviceAllowance();
    access.devicesUsed = account.devices.size();
    if (planActive)
        access.planName = QStringLiteral("Standard");
    access.protection = Schemas::ProtectionLive{planActive, true, false, false};
    access.source =
        planActive ? Schemas::Access::SourcePayload::personalPlan : Schemas::Access::SourcePayload::none;
    return ok<GetAccess>({access});
}

// Counted from the inbox on each call, so there is no stored number to keep in step when items are
// read or dismissed.
qint64 unreadCount(const AccountState& account) {
    return std::count_if(account.inbox.cbegin(), account.inbox.cend(),
                         [](const Schemas::InboxNotification& n) { return !n.read; });
}

// Gives a reference into the inbox, so changes through it are stored. It must not be used after
// the inbox gains or loses items. An unknown id throws the 404 problem, so callers need no check.
Schemas::InboxNotification& notification(AccountState& account, const QString& id) {
    for (Schemas::InboxNotification& n : account.inbox)
        if (n.id == id)
            return n;
    throw notFound(QStringLiteral("The notification"));
}

void markRead(Schemas::InboxNotification& n, const QDateTime& now) {
    // A second call keeps the time of the first reading.
    if (!n.read) {
        n.read = true;
        n.readAt = now;
    }
}

Reply listNotifications(AccountState& account, const Call& call) {
    const qint64 page = std::max<qint64>(1, queryNumber(call, QStringLiteral("page"), 1));
    const qint64 perPage = std::clamp<qint64>(queryNumber(call, QStringLiteral("perPage"), 20), 1, 100);
    // Works on a copy, so filtering leaves the stored inbox whole.
    QList<Schemas::InboxNotification> items = account.inbox;
    // Only the exact text "true" filters; "1" or "TRUE" lists everything.
    if (call.query.queryItemValue(QStringLiteral("unread")) == QLatin1String("true"))
        items.removeIf([](const Schemas::InboxNotification& n) { return n.read; });
    Schemas::PageInboxNotification out;
    // With 45 items at 20 a page there are 3 pages: page 3 starts at item 40 and holds 5, and page
    // 4 is an empty list, not an error.
    out.data = pageOf(items, page, perPage);
    // Totals come from the filtered list, so they match the pages the caller can walk through.
    out.meta = {pageCount(items.size(), perPage), page, perPage, qint64(items.size())};
    return ok<ListNotifications>(out);
}

Reply markNotificationsRead(AccountState& account, const Call& call) {
    const auto body = payload<MarkNotificationsRead>(call);
    // The given messageId may match an item's messageId or its id. A body with neither `all` nor a
    // messageId marks nothing and still gets the count.
    for (Schemas::InboxNotification& n : account.inbox)
        if (body.all.value_or(false) || (body.messageId && n.messageId == body.messageId) ||
            (body.messageId && n.id == body.messageId))
            markRead(n, account.now());
    // Counted after the marking, so a request with `all` set answers 0.
    return ok<MarkNotificationsRead>({{unreadCount(account)}});
}

Reply markNotificationRead(AccountState& account, const Call& call) {
    Schemas::InboxNotification& n = notification(account, call.pathParameters.value(0));
    markRead(n, account.now());
    return ok<MarkNotificationRead>({n});
}

Reply dismissNotification(AccountState& account, const Call& call) {
    // Called only for its 404. Without it, an unknown id would remove nothing and still be
    // answered as a success.
    notification(account, call.pathParameters.value(0));
    account.inbox.removeIf(
        [&](const Schemas::InboxNotification& n) { return n.id == call.pathParameters.value(0); });
    return done<DismissNotification>();
}

Reply getReferral(AccountState& account, const Call&) {
    return ok<GetReferral>({account.referral});
}

// Someone else's code, in the shape codes are given out ("ADA-1234"), once per account; it adds
// the reward to the free allowance.
Reply claimReferral(AccountState& account, const Call& call) {
    // Trimmed and raised to upper case before the checks, so " ada-1234 " is taken as "ADA-1234".
    const QString code = payload<ClaimReferral>(call).code.trimmed().toUpper();
    // Static, so the pattern is built once and reused by later requests.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]+-[0-9]{4}$"));
    if (!shape.match(code).hasMatch())
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("That code is not valid."));
    // Both refusals come before the first change, so a refused claim leaves the allowance
    // untouched.
    if (code == account.referral.code.toUpper())
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("That is your own code."));
    if (account.referralClaimed)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("A code was claimed already."));
    account.referralClaimed = true;
    account.allowance.limitBytes += account.referral.rewardBytes;
    // Worked out again because the higher limit can reopen a used-up allowance: 10 GB used of 10
    // GB is exhausted, but after a reward of 1 GB it is not.
    account.allowance.exhausted = account.allowance.usedBytes >= account.allowance.limitBytes;
    return ok<ClaimReferral>({{account.referral.rewardBytes}});
}

// The account goes with everything it holds and every sign-in; the next sign-in starts a new,
// empty one. The catalogue stays.
Reply deleteMe(AccountState& account, const Call&) {
    // Copied out first, because the next line replaces the user that holds it.
    const QString email = account.user.email;
    account.user = Schemas::User{};
    account.user.createdAt = account.now();
    account.user.email = email;
    // The id counter is not reset, so the new user gets an id this run has not given out before.
    account.user.id = account.newId(QStringLiteral("usr"));
    account.user.name = email.section(QLatin1Char('@'), 0, 0);
    account.user.status = Schemas::User::StatusPayload::active;
    account.subscription.reset();
    account.teamsSubscription.reset();
    // Filled in by position: not exhausted, 10 GB, a date one month ahead, and nothing used.
    account.allowance = {false, 10'000'000'000, account.now().addMonths(1), 0}; // a new free allowance
    account.referralClaimed = false;
    account.devices.clear();
    account.dedicatedIps.clear();
    account.teams.clear();
    account.members.clear();
    account.invitations.clear();
    account.cards.clear();
    account.invoices.clear();
    account.inbox.clear();
    account.pushInstallations.clear();
    account.pushSessions.clear();
    account.checkouts.clear();
    account.dataExport.reset();
    // Drops the factors, their secrets, the recovery codes and any open enrolment or challenge in
    // one step.
    account.mfa = {};
    account.pendingSignIns.clear();
    // Pointers obtained from sessionOf are no longer valid after this, including one to the
    // session that made the request.
    account.sessions.clear();
    return done<DeleteMe>();
}

} // namespace

// The operation in on<> should be the one the handler names in ok<> or done<>, since that choice
// sets the status and schema of the answer.
void addAccountHandlers(HandlerTable& table) {
    table.on<GetMe>(getMe);
    table.on<UpdateMe>(updateMe);
    table.on<GetAccess>(getAccess);
    table.on<ListNotifications>(listNotifications);
    table.on<GetUnreadNotificationCount>(
        [](AccountState& a, const Call&) { return ok<GetUnreadNotificationCount>({{unreadCount(a)}}); });
    table.on<MarkNotificationsRead>(markNotificationsRead);
    table.on<MarkNotificationRead>(markNotificationRead);
    table.on<DismissNotification>(dismissNotification);
    table.on<GetServiceStatus>([](AccountState& a, const Call&) { return ok<GetServiceStatus>({a.status}); });
    table.on<GetReferral>(getReferral);
    table.on<ClaimReferral>(claimReferral);
    table.on<DeleteMe>(deleteMe);
}

} // namespace corvane::development
