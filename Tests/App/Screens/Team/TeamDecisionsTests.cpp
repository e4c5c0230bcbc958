// The team sheet's texts and rules as tables.

#include "Screens/Team/TeamSheetDecisions.h"

#include <gtest/gtest.h>

using namespace corvane;
namespace T = TeamSheetText;
using Role = Team::Role;

namespace {

Team team(Role role) {
    Team t;
    t.id = "t1";
    t.name = "Ops";
    t.role = role;
    return t;
}

// Wraps the same team with its billing and seats. The role given here is the one in the loaded
// details, which the tests below let differ from the role in the team list.
TeamDetails details(Role role, bool billedToYou, qint64 paid, qint64 used) {
    TeamDetails d;
    d.team = team(role);
    d.billedToYou = billedToYou;
    d.billingOwnerName = "Ada";
    d.paidSeats = paid;
    d.seatsUsed = used;
    return d;
}

// Until the details are loaded the subtitle has nothing but the role to show. Afterwards it names
// the payer: "You're the…" when the team is billed to this account, otherwise the billing owner's
// name.
TEST(TeamSheetText, TheSubtitleNamesThePayerAndTheSeats) {
    EXPECT_EQ(T::subtitle(team(Role::owner), std::nullopt), "Owner");
    EXPECT_EQ(T::subtitle(team(Role::owner), details(Role::owner, true, 5, 3)),
              "You're the owner · 3 of 5 seats used");
    // The two roles differ on purpose: the word "admin" comes from the team passed in, not from
    // the details.
    EXPECT_EQ(T::subtitle(team(Role::admin), details(Role::member, true, 5, 3)),
              "You're the admin · 3 of 5 seats used");
    EXPECT_EQ(T::subtitle(team(Role::member), details(Role::member, false, 5, 3)),
              "Billed to Ada · 3 of 5 seats used");
    // The listed role decides until the details arrive, and then the role in the details wins. An
    // admin in the list who is a member in the details can't manage the team.
    EXPECT_TRUE(T::canManage(team(Role::admin), std::nullopt));
    EXPECT_FALSE(T::canManage(team(Role::member), std::nullopt));
    EXPECT_FALSE(T::canManage(team(Role::admin), details(Role::member, true, 1, 1)));
}

// An empty result means there is nothing to send. That covers blank input and a name equal to the
// loaded one after trimming, as " Ops " is. Without details there is no name to compare with, so
// "Ops" counts as a change.
TEST(TeamSheetText, ARenameSendsTheTrimmedNameAndNeverABlankOne) {
    const auto loaded = details(Role::owner, true, 5, 3);
    EXPECT_EQ(T::renamedTo("  Ops Two ", loaded), "Ops Two");
    EXPECT_EQ(T::renamedTo(" Ops ", loaded), std::nullopt);
    EXPECT_EQ(T::renamedTo("   ", loaded), std::nullopt);
    EXPECT_EQ(T::renamedTo("", std::nullopt), std::nullopt);
    EXPECT_EQ(T::renamedTo("Ops", std::nullopt), "Ops");
}

TEST(TeamSheetText, InviteAddressesSplitAtCommasSpacesAndLineFeedsOnly) {
    const struct {
        const char* field;
        QStringList addresses;
    } cases[] = {
        {"a@x.org, b@x.org", {"a@x.org", "b@x.org"}}, {"a@x.org\nb@x.org", {"a@x.org", "b@x.org"}},
        {"a@x.org;b@x.org", {"a@x.org;b@x.org"}},     {"a@x.org\r\nb@x.org", {"a@x.org\r\nb@x.org"}},
        {"a@x.org\tb@x.org", {"a@x.org\tb@x.org"}},   {"nobody, here", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::inviteAddresses(QString::fromLatin1(c.field)), c.addresses) << c.field;
    EXPECT_EQ(T::inviteNotice({"a@x.org"}), "Invitation sent to a@x.org.");
    EXPECT_EQ(T::inviteNotice({"a", "b", "c"}), "3 invitations sent.");
}

// With 5 paid seats and 4 used one is free, so three addresses need 3 - 1 = 2 more. The result
// never falls below one: with seven seats free, one address still gives 1. Without details no seat
// is known to be free, and each address counts.
TEST(TeamSheetText, MissingSeatsCountTheAddressesBeyondTheFreeOnes) {
    EXPECT_EQ(T::seatsNeeded(3, details(Role::owner, true, 5, 4)), 2);
    EXPECT_EQ(T::seatsNeeded(1, details(Role::owner, true, 5, 5)), 1);
    EXPECT_EQ(T::seatsNeeded(1, details(Role::owner, true, 9, 2)), 1);
    EXPECT_EQ(T::seatsNeeded(2, std::nullopt), 2);
    EXPECT_EQ(T::seatsTitle(1), "Add 1 seat first");
    EXPECT_EQ(T::seatsTitle(2), "Add 2 seats first");
    EXPECT_EQ(T::seatsMessage(std::nullopt),
              "Every person uses a paid seat. Ask the plan's owner to add seats.");
    EXPECT_FALSE(T::canBuySeats(details(Role::admin, false, 1, 1)));

    // The currency of the plan's own billing wins over the one passed in, so seats are ordered in
    // the currency the plan is paid in. "USD" is used when there is no billing to read.
    TeamsBilling billing;
    Subscription plan;
    plan.billing = BillingDetails{};
    plan.billing->amount = Money{1000, "NGN"};
    billing.subscription = plan;
    const CheckoutOrder order = T::seatsOrder(billing, "USD", 2);
    EXPECT_EQ(order.kind, CheckoutOrder::Kind::seats);
    EXPECT_EQ(order.currency, "NGN");
    EXPECT_EQ(order.quantity, 2);
    EXPECT_FALSE(order.teamID.has_value());
    EXPECT_EQ(T::seatsOrder(std::nullopt, "USD", 1).currency, "USD");
}

// Initials come from the first two words, and doubled spaces add no empty word. Without a name the
// address gives one letter, and without either the result is empty.
TEST(TeamSheetText, MembersAreNamedAndInitialled) {
    EXPECT_EQ(T::initials({"m", "ada  lovelace byron", "a@x.org", Role::member, false}), "AL");
    EXPECT_EQ(T::initials({"m", "", "grace@x.org", Role::member, false}), "G");
    EXPECT_EQ(T::initials({"m", "", "", Role::member, false}), "");
    // Someone invited may have no name yet, so the address serves as the title, and the detail
    // says "Invited" in place of a device count.
    TeamMemberDetails invited{{"m", "", "g@x.org", Role::admin, true}, 3, 0, false, std::nullopt};
    EXPECT_EQ(T::memberTitle(invited), "g@x.org");
    EXPECT_EQ(T::memberDetail(invited), "Invited · g@x.org");
    TeamMemberDetails joined{{"m", "Grace", "g@x.org", Role::member, false}, 3, 2, false, std::nullopt};
    EXPECT_EQ(T::memberDetail(joined), "g@x.org · 2 of 3 devices");
    // An address is shown as written, whatever placeholders it holds.
    for (const char* address : {"a%2b@x.org", "%1@x.org", "100%3@x.org", "%2%1%3@x.org"}) {
        // Chained QString::arg() calls would replace a "%1" inside an address that was inserted
        // earlier, so the address must not be scanned again for placeholders.
        joined.member.email = QString::fromLatin1(address);
        EXPECT_EQ(T::memberDetail(joined), QString::fromLatin1(address) + " · 2 of 3 devices") << address;
    }
    // The owner can't be managed even by someone who may manage the team. The last argument is
    // that permission, and without it nobody is manageable.
    EXPECT_FALSE(
        T::isManageable({{"o", "Ada", "a@x.org", Role::owner, false}, 3, 1, false, std::nullopt}, true));
    EXPECT_TRUE(T::isManageable(joined, true));
    EXPECT_FALSE(T::isManageable(joined, false));
}

// The stored limit has to be in the list, or the picker could not show the current value. It is
// put in by size, so 4 lands between 3 and 5 and 0 comes first, and a limit that is already a
// choice, such as 3, is not doubled.
TEST(TeamSheetText, TheDefaultLimitPickerOffersTheStoredLimitWhenItIsNoChoice) {
    const struct {
        qint64 stored;
        QList<qint64> choices;
    } cases[] = {
        {3, {1, 2, 3, 5, 8, 10}},
        {4, {1, 2, 3, 4, 5, 8, 10}},
        {25, {1, 2, 3, 5, 8, 10, 25}},
        {0, {0, 1, 2, 3, 5, 8, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::defaultLimitChoices(c.stored), c.choices) << c.stored;
}

TEST(TeamSheetText, InvitationsNameTheRoleAndAccessWaitsForTheMembers) {
    TeamInvitation invitation;
    invitation.teamName = "Ops";
    invitation.role = Role::owner;
    // The owner role has no wording of its own here and reads as a member.
    EXPECT_EQ(T::invitationLine(invitation), "Join Ops as a member");
    invitation.role = Role::admin;
    EXPECT_EQ(T::invitationLine(invitation), "Join Ops as an admin");
    struct Case {
        bool seeded, loadFailed, busy, canSave;
    };
    // Saving needs members that were loaded, a load that did not fail and no save under way. The
    // type is written out in each row because a loop over bare nested braces could not deduce it.
    for (const Case& c :
         {Case{false, false, false, false}, Case{true, false, false, true}, Case{true, false, true, false},
          Case{true, true, false, false}, Case{true, true, true, false}})
        EXPECT_EQ(T::canSaveAccess(c.seeded, c.loadFailed, c.busy), c.canSave)
            << c.seeded << c.loadFailed << c.busy;
}

} // namespace
