// The seeded account: a person on the Standard plan with a couple of devices, a dedicated and a
// residential IP, a team with members and an open invitation, saved cards, receipts, an inbox,
// the status page and a referral.

#include "AccountState.h"

namespace corvane::development {

namespace {

// A decimal gigabyte, not 2^30 bytes. The 64-bit type matters because 10 * gigabyte is past the
// range of a 32-bit integer.
constexpr qint64 gigabyte = 1'000'000'000;

// Has to run before the other seed functions: they copy the user's id, name, email and referral
// code, and seedTeam() starts from the subscription set here.
void seedUser(AccountState& s, const QDateTime& now) {
    Schemas::User& u = s.user;
    u.country = QStringLiteral("NG");
    u.createdAt = now.addDays(-400);
    u.email = QStringLiteral("ada@example.com");
    u.id = s.newId(QStringLiteral("usr"));
    u.name = QStringLiteral("Ada Obi");
    // The flags are matched to fields by position, so reordering the fields in the schema would
    // silently change which settings are on.
    u.notifications = {true, true, false, true, true, false, true, true};
    u.preferredCurrency = Schemas::User::PreferredCurrencyPayload::usd;
    // Both bounds have four digits, so the code keeps the same length whatever number is drawn.
    u.referralCode = QStringLiteral("ADA-%1").arg(s.random.bounded(1000, 9999));
    u.status = Schemas::User::StatusPayload::active;

    Schemas::Subscription sub;
    // In minor units, so 699 is 6.99 dollars. The receipts in seedBilling() repeat the figure and
    // have to change with it.
    sub.amountMinor = 699;
    sub.currency = Schemas::Subscription::CurrencyPayload::usd;
    // Twelve days past and eighteen to come make a 30-day period. The renewal message in
    // seedInbox() spells out the 18 days, so moving the end date means editing that text too.
    sub.currentPeriodStart = now.addDays(-12);
    sub.currentPeriodEnd = now.addDays(18);
    // Copied from the state, so the limit there must be set before seeding.
    sub.deviceLimit = s.deviceLimit;
    sub.id = s.newId(QStringLiteral("sub"));
    sub.interval = Schemas::Subscription::IntervalPayload::month;
    sub.planCode = Schemas::Subscription::PlanCodePayload::standard;
    sub.priceId = QStringLiteral("standard_usd_month");
    sub.renewMethod = QStringLiteral("card");
    sub.status = QStringLiteral("active");
    s.subscription = sub;

    // The product with 1.2 is a double, and a braced list refuses to narrow it to an integer
    // without the explicit cast. The result is 1,200,000,000 bytes.
    s.allowance = {false, 10 * gigabyte, now.addDays(9), qint64(1.2 * gigabyte)};
}

// Needs at least one location in the state and the user already filled in, since each device
// copies the first location's code and the user's name.
void seedDevices(AccountState& s, const QDateTime& now) {
    struct Row {
        const char* name;
        Schemas::Device::PlatformPayload platform;
    };
    const Row rows[] = {{"Ada's phone", Schemas::Device::PlatformPayload::ios},
                        {"Work laptop", Schemas::Device::PlatformPayload::windows}};
    for (const Row& row : rows) {
        Schemas::Device d;
        d.appVersion = QStringLiteral("1.0.0");
        d.createdAt = now.addDays(-30);
        d.id = s.newId(QStringLiteral("dev"));
        d.innerIpV4 = QStringLiteral("10.64.0.%1").arg(s.devices.size() + 2);
        d.lastLocationCode = s.locations.first().location.code;
        d.name = QString::fromUtf8(row.name);
        d.ownerName = s.user.name;
        d.platform = row.platform;
        d.state = Schemas::Device::StatePayload::idle;
        // append() stores a copy, so the defaults have to be applied to the device first.
        withDefaultProtection(d);
        s.devices.append(d);
    }
}

// Builds one address without storing it; seedAccount() puts the results in the list. The flag
// chooses between a datacenter address included in the plan at no charge and a residential one
// billed at 1499 minor units a month.
Schemas::DedicatedIp dedicatedIp(AccountState& s, const QDateTime& now, const QString& locationCode,
                                 bool residential) {
    Schemas::DedicatedIp ip;
    // Both addresses lie in a range reserved for documentation, so they don't belong to a real
    // host.
    ip.address = residential ? QStringLiteral("203.0.113.20") : QStringLiteral("203.0.113.10");
    ip.canManage = true;
    ip.currency = QStringLiteral("USD");
    ip.healthScore = 96;
    ip.id = s.newId(QStringLiteral("ip"));
    ip.included = !residential;
    ip.kind = residential ? QStringLiteral("residential") : QStringLiteral("datacenter");
    ip.leasedAt = now.addDays(-20);
    ip.locationCode = locationCode;
    ip.monthlyAmountMinor = residential ? 1499 : 0;
    ip.owner = {s.user.id, Schemas::DedicatedIpOwner::KindPayload::user, s.user.name};
    ip.status = QStringLiteral("active");
    ip.udp = true;
    ip.upstreamState = QStringLiteral("up");
    // Only the residential address gets a provider name and a usage record; on the other kind
    // these fields keep their defaults. The date in the record falls on the same day as the
    // subscription's period end.
    if (residential) {
        ip.isp = QStringLiteral("Example Broadband");
        ip.usage = Schemas::ResidentialUsage{10 * gigabyte, now.addDays(18), true, 3 * gigabyte};
    }
    return ip;
}

// Fills the user's own team with its members, the subscription that pays for it, and a separate
// invitation to a different team. The subscription must already exist, because it is dereferenced
// without a check.
void seedTeam(AccountState& s, const QDateTime& now) {
    Schemas::Team team;
    team.billedToYou = true;
    team.billingOwnerName = s.user.name;
    team.createdAt = now.addDays(-90);
    team.currentRole = Schemas::Team::CurrentRolePayload::owner;
    team.defaultDeviceLimit = 3;
    team.id = s.newId(QStringLiteral("team"));
    team.name = QStringLiteral("Obi Studio");
    team.paidSeats = 5;
    team.planActive = true;

    struct Row {
        const char* name;
        const char* email;
        Schemas::TeamMember::RolePayload role;
        bool invited;
    };
    // The first row repeats the user's name and email as literals, so they must be kept equal to
    // those in seedUser(). The last row is the open invitation and has no name yet.
    const Row rows[] = {
        {"Ada Obi", "ada@example.com", Schemas::TeamMember::RolePayload::owner, false},
        {"Tunde Bello", "tunde@example.com", Schemas::TeamMember::RolePayload::admin, false},
        {"Mira Hale", "mira@example.com", Schemas::TeamMember::RolePayload::member, false},
        {"", "new.hire@example.com", Schemas::TeamMember::RolePayload::member, true},
    };
    QList<Schemas::TeamMember> members;
    for (const Row& row : rows) {
        Schemas::TeamMember m;
        m.deviceLimit = 3;
        m.devicesInUse = row.invited ? 0 : 1;
        m.email = QString::fromLatin1(row.email);
        m.id = s.newId(QStringLiteral("mem"));
        // Both dates fall after the team's creation 90 days ago: active members were invited 80
        // days ago and joined a day later. The invited row keeps its join date unset.
        m.invitedAt = now.addDays(row.invited ? -2 : -80);
        if (!row.invited)
            m.joinedAt = now.addDays(-79);
        m.name = QString::fromUtf8(row.name);
        m.role = row.role;
        m.status = row.invited ? Schemas::TeamMember::StatusPayload::invited
                               : Schemas::TeamMember::StatusPayload::active;
        members.append(m);
    }
    // The open invitation counts too: four rows take four of the five paid seats and leave one
    // free.
    team.memberCount = members.size();
    team.seatsUsed = members.size();
    // Members are kept apart from the team and found by its id, so the id must be assigned before
    // this insert.
    s.members.insert(team.id, members);
    s.teams.append(team);

    // Starts as a copy, so the period, currency, interval, device limit, renewal method and status
    // stay the same as the personal plan's. Only the fields assigned below differ.
    Schemas::Subscription teams = *s.subscription;
    teams.id = s.newId(QStringLiteral("sub"));
    teams.planCode = Schemas::Subscription::PlanCodePayload::teams;
    teams.priceId = QStringLiteral("teams_usd_month");
    // Five seats give 4995 minor units.
    teams.amountMinor = 999 * team.paidSeats; // per seat, as the catalogue sells it
    teams.memberCount = team.paidSeats;
    s.teamsSubscription = teams;
    s.seatsAtRenewal = team.paidSeats;

    Schemas::TeamInvitation invitation;
    invitation.deviceLimit = 2;
    invitation.id = s.newId(QStringLiteral("invite"));
    invitation.invitedAt = now.addDays(-1);
    invitation.role = Schemas::TeamInvitation::RolePayload::member;
    // A fresh id that is not added to the team list or the member map, so looking the team up
    // there finds nothing. The invitation therefore carries the team's name itself.
    invitation.teamId = s.newId(QStringLiteral("team"));
    invitation.teamName = QStringLiteral("Harbour Labs");
    invitation.visibilityNotice = {
        QStringLiteral("The team's admins see your devices and when they connect."),
        QStringLiteral("2024-01")};
    s.invitations.append(invitation);
}

// Adds two cards and three monthly receipts. The receipts quote the first card's last four digits
// as a literal, so the two have to be changed together.
void seedBilling(AccountState& s, const QDateTime& now) {
    // The years are counted from the current one, so they lie ahead whenever the seed runs. Values
    // are matched to fields by position, and the list is evaluated left to right, so the first
    // card also gets the first id.
    s.cards = {
        {Schemas::SavedCard::BrandPayload::visa, Schemas::SavedCard::CurrencyPayload::usd, 8,
         now.date().year() + 2, Schemas::SavedCard::GatewayPayload::paystack, s.newId(QStringLiteral("card")),
         true, QStringLiteral("4242")},
        {Schemas::SavedCard::BrandPayload::verve, Schemas::SavedCard::CurrencyPayload::ngn, 3,
         now.date().year() + 1, Schemas::SavedCard::GatewayPayload::paystack, s.newId(QStringLiteral("card")),
         false, QStringLiteral("0812")},
    };
    const Schemas::InvoiceParty seller{
        QStringLiteral("1 Example Way, Lagos"), QStringLiteral("CorvaneVPN Ltd"),
        QStringLiteral("billing@example.com"), QStringLiteral("CorvaneVPN"), std::nullopt};
    // Counts backwards, so the newest receipt is appended first. On 15 June, month 1 is issued on
    // 3 May and its period ends on 3 June, the day the current subscription period starts.
    for (int month = 1; month <= 3; ++month) {
        Schemas::Invoice invoice;
        invoice.billedTo = {std::nullopt, std::nullopt, s.user.email, s.user.name, std::nullopt};
        invoice.cardLast4 = QStringLiteral("4242");
        invoice.currency = Schemas::Invoice::CurrencyPayload::usd;
        invoice.gateway = Schemas::Invoice::GatewayPayload::paystack;
        invoice.id = s.newId(QStringLiteral("rcpt"));
        invoice.issuedAt = now.addMonths(-month).addDays(-12);
        invoice.kind = Schemas::Invoice::KindPayload::receipt;
        // One line with a quantity of 1 at 699. The net and the total below are written by hand,
        // so all of them have to stay equal.
        invoice.lines = {{699, QStringLiteral("Standard, monthly"), 1, 699}};
        invoice.method = Schemas::Invoice::MethodPayload::card;
        invoice.netMinor = 699;
        invoice.number = QStringLiteral("CV-%1").arg(1000 + month);
        invoice.paymentReference = QStringLiteral("ref-%1").arg(month);
        invoice.periodStart = invoice.issuedAt;
        invoice.periodEnd = invoice.issuedAt.addMonths(1);
        invoice.seller = seller;
        invoice.status = Schemas::Invoice::StatusPayload::paid;
        invoice.totalMinor = 699;
        s.invoices.append(invoice);
    }
}

void seedInbox(AccountState& s, const QDateTime& now) {
    using Category = Schemas::InboxNotification::CategoryPayload;
    struct Row {
        Category category;
        const char* title;
        const char* body;
        bool read;
    };
    // Rows run from newest to oldest, because the loop makes each one older than the one before.
    const Row rows[] = {
        {Category::security, "New sign-in", "Your account was signed in on a new device.", false},
        {Category::renewal, "Renewal coming up", "Your plan renews in 18 days.", false},
        {Category::announcement, "New locations", "Seoul and Helsinki are open.", true},
        {Category::service, "Maintenance finished", "Frankfurt is back to full speed.", true},
    };
    int age = 0;
    for (const Row& row : rows) {
        Schemas::InboxNotification n;
        n.body = QString::fromLatin1(row.body);
        n.category = row.category;
        // The increment happens before the multiplication, so the rows are 7, 14, 21 and 28 hours
        // old and none is dated at the present moment.
        n.createdAt = now.addSecs(-3600 * ++age * 7);
        n.id = s.newId(QStringLiteral("ntf"));
        // The link contains the id, so the id has to be created first.
        n.link = QStringLiteral("corvanevpn://inbox/") + n.id;
        n.read = row.read;
        // Read messages were opened ten minutes after they arrived. Unread ones keep no read time,
        // so the flag and the date agree.
        if (row.read)
            n.readAt = n.createdAt.addSecs(600);
        n.title = QString::fromLatin1(row.title);
        s.inbox.append(n);
    }
}

// Sets the service status and the referral totals by hand. Nothing here derives the overall level
// from the components, so a change to one component's level needs a matching look at the overall
// one.
void seedStatusAndReferral(AccountState& s, const QDateTime& now) {
    using Level = Schemas::StatusComponent::StatusPayload;
    using Group = Schemas::StatusComponent::GroupPayload;
    s.status.components = {
        {Group::service, QStringLiteral("api"), QStringLiteral("Account and sign-in"), Level::operational},
        {Group::payments, QStringLiteral("payments"), QStringLiteral("Payments"), Level::operational},
        {Group::locations, QStringLiteral("locations"), QStringLiteral("Locations"), Level::operational}};
    s.status.overall = Schemas::ServiceStatus::OverallPayload::operational;
    s.status.updatedAt = now;

    // The counts and sums must agree with the invites: three invited are one converted and two
    // pending, and one conversion at a reward of 2 GB gives the 2 GB earned. The balance equals
    // that sum, so none of it has been spent.
    Schemas::Referral& r = s.referral;
    r.balanceBytes = 2 * gigabyte;
    r.cap = 10;
    // Taken from the user, so seedUser() must have run; otherwise both the code and the link built
    // from it would lack their value.
    r.code = s.user.referralCode;
    r.converted = 1;
    r.earnedBytes = 2 * gigabyte;
    r.enabled = true;
    r.invited = 3;
    // One invite for each friend counted: the converted one and the pending ones.
    r.invites = {{2 * gigabyte, QStringLiteral("Kemi"), now.addDays(-10), s.newId(QStringLiteral("ref")),
                  now.addDays(-11), QStringLiteral("granted")},
                 {2 * gigabyte, QStringLiteral("Jonas"), std::nullopt, s.newId(QStringLiteral("ref")),
                  now.addDays(-3), QStringLiteral("pending")},
                 {2 * gigabyte, std::nullopt, std::nullopt, s.newId(QStringLiteral("ref")), now.addDays(-1),
                  QStringLiteral("pending")}};
    r.link = QStringLiteral("https://corvanevpn.com/r/") + r.code;
    r.pending = 2;
    r.rewardBytes = 2 * gigabyte;
}

// Sign-ins elsewhere whose tokens nobody here holds: the session list has others to show and end.
void seedSessions(AccountState& s, const QDateTime& now) {
    const auto elsewhere = [&](const QString& label, bool inBrowser, qint64 daysAgo) {
        SignedInTokens t{AccountState::newSecret(), AccountState::newSecret(), now.addSecs(900)};
        t.id = s.newId(QStringLiteral("ses"));
        t.label = label;
        t.inBrowser = inBrowser;
        t.createdAt = now.addDays(-daysAgo);
        // The same number counts hours here and days above: a session begun 3 days ago was last
        // active 3 hours ago, and one begun 20 days ago 20 hours ago. Activity therefore never
        // precedes the sign-in.
        t.lastActiveAt = now.addSecs(-3600 * daysAgo);
        return t;
    };
    // Assignment replaces the whole list, so sessions present before seeding are dropped.
    s.sessions = {elsewhere(QStringLiteral("Firefox on Linux"), true, 3),
                  elsewhere(QStringLiteral("Ada's phone"), false, 20)};
}

} // namespace

// Expects a state with locations and a device limit but no account data yet. Devices, teams,
// receipts, invitations and inbox messages are appended, so a second run would duplicate them,
// while the cards, addresses and sessions are replaced. The user comes first because later steps
// copy from it.
void seedAccount(AccountState& s) {
    // The clock is read once and passed on, so all dates are offsets from one moment and agree
    // with each other.
    const QDateTime now = s.now();
    seedUser(s, now);
    seedDevices(s, now);
    // The location codes are literals and are not checked against the state's locations here.
    s.dedicatedIps = {dedicatedIp(s, now, QStringLiteral("gb-london"), false),
                      dedicatedIp(s, now, QStringLiteral("us-new-york"), true)};
    seedTeam(s, now);
    seedBilling(s, now);
    seedInbox(s, now);
    seedStatusAndReferral(s, now);
    seedSessions(s, now);
}

} // namespace corvane::development
