/*
 * Checks what the IP claim screen lists, announces, sends and reports, against a scripted lease
 * endpoint. A test opens a screen for one kind of claim, chooses a place and calls claim(). A
 * lease is posted to the server and ends in the claimed signal, an error, or a step-up that
 * finishStepUp() settles; a buying claim emits an order instead and posts nothing. Screens opened
 * in the same test share the account model and the billing model.
 */
#include "../../Model/AccountService.h"

#include "Screens/IPClaim/IPClaimScreen.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace corvane::test {
namespace {

constexpr int kTimeoutMs = 5000;
// POST to this path takes a lease; GET on the same path lists the addresses, and the tests count
// those listings to see the account being refreshed.
const QString kLease = QStringLiteral("/v1/dedicated-ips");

// The code doubles as the city, and its first two letters give the country code: "de-fra" becomes
// "DE".
Location place(const char* code, bool dedicated, std::optional<ResidentialOffer> residential) {
    Location location;
    location.code = QString::fromLatin1(code);
    location.city = location.code;
    location.country = QStringLiteral("Land");
    location.countryCode = location.code.left(2).toUpper();
    location.supportsDedicated = dedicated;
    location.residential = std::move(residential);
    return location;
}

// The signed-in account with a place for dedicated IPs and one for residential IPs.
class IPClaimScreenTest : public AccountTest {
protected:
    IPClaimScreenTest() {
        await(model->startSession());
        // Each place fits one kind of claim, so a list shows which filter was used. The order
        // matters as well: a later test changes us-nyc by its index, 1.
        model->setFetchedLocations({place("de-fra", true, std::nullopt),
                                    place("us-nyc", false, ResidentialOffer{true, QStringLiteral("Fibre")})});
        billing = std::make_unique<BillingModel>(model->billingHost());
    }
    ~IPClaimScreenTest() override {
        screen.reset();
        billing.reset();
    }

    // Replaces the screen held so far, so a reference returned by an earlier call is no longer
    // valid after this one.
    IPClaimScreen& open(ClaimKind kind) {
        screen = std::make_unique<IPClaimScreen>(*model, *billing, kind);
        return *screen;
    }
    // Marks the chosen place with a star, so one comparison covers order, content and choice:
    // "de-fra*" is de-fra, chosen.
    static QStringList codes(const QList<ClaimPlace>& places) {
        QStringList out;
        for (const ClaimPlace& place : places)
            out.append(place.code + (place.chosen ? QStringLiteral("*") : QString()));
        return out;
    }
    qsizetype leases() const { return server.requests("POST", kLease).size(); }
    // Returns at once if the spy has already recorded a signal. To await a second emission on the
    // same spy, call wait() directly.
    static bool waitFor(QSignalSpy& spy) { return spy.count() > 0 || spy.wait(kTimeoutMs); }

    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<IPClaimScreen> screen;
};

TEST_F(IPClaimScreenTest, OffersThePlacesOfItsKindAndAnnouncesOnlyAChangedChoice) {
    EXPECT_EQ(codes(open(ClaimKind::residential).places()), QStringList{"us-nyc"});
    EXPECT_EQ(screen->places().first().detail, QStringLiteral("Land · Fibre"));
    IPClaimScreen& claim = open(ClaimKind::included);
    EXPECT_EQ(codes(claim.places()), QStringList{"de-fra"});
    EXPECT_FALSE(claim.canClaim());
    EXPECT_EQ(claim.mainLabel(), QStringLiteral("Get This IP"));

    QSignalSpy places(&claim, &IPClaimScreen::placesChanged);
    QSignalSpy chosen(&claim, &IPClaimScreen::chosenChanged);
    QSignalSpy label(&claim, &IPClaimScreen::mainLabelChanged);
    claim.choose(QStringLiteral("de-fra"));
    EXPECT_EQ(codes(claim.places()), QStringList{"de-fra*"});
    EXPECT_TRUE(claim.canClaim());
    // Choosing the same place again must be silent, so both counts below stay at 1. The label read
    // "Get This IP" before the choice and still does, hence no signal for it.
    claim.choose(QStringLiteral("de-fra"));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(places.count(), 1);
    EXPECT_EQ(label.count(), 0);

    // A place that starts taking dedicated IPs joins the list, the choice kept.
    QList<Location> locations = model->fetchedLocations();
    locations[1].supportsDedicated = true;
    model->setFetchedLocations(locations);
    QCoreApplication::processEvents();
    EXPECT_EQ(codes(claim.places()), (QStringList{"de-fra*", "us-nyc"}));
}

TEST_F(IPClaimScreenTest, AFailedLeaseSaysWhyAndKeepsTheChoice) {
    const struct {
        ClaimKind kind;
        ScriptedResponse answer;
        const char* code;
        QString error;
    } cases[] = {
        {ClaimKind::residential, ScriptedResponse::problem(409, "conflict"), "us-nyc",
         QStringLiteral("No residential IPs are left in that country. Pick another, or try again later.")},
        {ClaimKind::extra, ScriptedResponse::problem(402, "payment_required"), "de-fra",
         QStringLiteral("We haven't received this purchase yet. Wait a moment, then try again.")},
        {ClaimKind::included, ScriptedResponse::problem(500, "broken"), "de-fra",
         QStringLiteral("Couldn't set up your dedicated IP. Check your connection and try again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        server.on("POST", kLease, c.answer);
        IPClaimScreen& claim = open(c.kind);
        claim.choose(QString::fromLatin1(c.code));
        // Created anew for each case, after the choice, so the signals counted come from this
        // claim alone.
        QSignalSpy error(&claim, &IPClaimScreen::errorChanged);
        QSignalSpy claimed(&claim, &IPClaimScreen::claimed);
        claim.claim();
        // The answer can't have been handled yet, since the event loop hasn't run since claim().
        // These three checks see the state in between; the ones after waitFor() see it undone.
        EXPECT_TRUE(claim.busy());
        EXPECT_EQ(claim.mainLabel(), QStringLiteral("Setting Up…"));
        EXPECT_FALSE(claim.canClaim());
        ASSERT_TRUE(waitFor(error));
        EXPECT_EQ(claim.error(), c.error);
        EXPECT_FALSE(claim.busy());
        EXPECT_TRUE(claim.canClaim());
        EXPECT_EQ(claim.chosen(), QString::fromLatin1(c.code));
        EXPECT_EQ(claimed.count(), 0);
        EXPECT_FALSE(claim.steppingUp());
    }
    // The requests pile up over the loop, so the first one belongs to the first case, the
    // residential claim for us-nyc.
    const QJsonObject body = server.requests("POST", kLease).first().json().object();
    EXPECT_EQ(body.value("locationCode").toString(), QStringLiteral("us-nyc"));
    EXPECT_EQ(body.value("kind").toString(), QStringLiteral("residential"));
}

TEST_F(IPClaimScreenTest, ALeaseBehindAStepUpIsSentAgainOnlyOnceConfirmed) {
    // Answered in order, one per request: the first claim, the claim made after the step-up was
    // closed, and the resend after it was confirmed.
    server.sequence("POST", kLease,
                    {ScriptedResponse::problem(403, "step_up_required"),
                     ScriptedResponse::problem(403, "step_up_required"),
                     data(201, facadetest::dedicatedIpBody(QStringLiteral("ip-9")))});
    IPClaimScreen& claim = open(ClaimKind::extra);
    claim.choose(QStringLiteral("de-fra"));
    QSignalSpy stepUp(&claim, &IPClaimScreen::stepUpRequired);
    QSignalSpy claimed(&claim, &IPClaimScreen::claimed);
    claim.claim();
    ASSERT_TRUE(waitFor(stepUp));
    EXPECT_TRUE(claim.steppingUp());
    EXPECT_EQ(claim.error(), std::nullopt);

    // Closed without confirming: nothing is sent again.
    claim.finishStepUp(false);
    EXPECT_FALSE(claim.steppingUp());
    // Gives a wrongly queued resend the chance to go out before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(leases(), 1);

    claim.claim();
    // The spy still holds the first step-up, so waitFor() would return without waiting for this
    // one.
    ASSERT_TRUE(stepUp.wait(kTimeoutMs));
    const qsizetype listings = count("GET", "/v1/dedicated-ips");
    claim.finishStepUp(true);
    ASSERT_TRUE(waitFor(claimed));
    // Two calls to claim() and one resend by finishStepUp(true) make three.
    EXPECT_EQ(leases(), 3);
    EXPECT_FALSE(claim.busy());
    EXPECT_EQ(claim.error(), std::nullopt);
    EXPECT_GT(count("GET", "/v1/dedicated-ips"), listings) << "the account was not refreshed";
}

TEST_F(IPClaimScreenTest, BuyingHandsTheChosenPlaceToTheCheckoutAndLeasesNothing) {
    IPClaimScreen& claim = open(ClaimKind::buyResidential);
    QList<CheckoutOrder> orders;
    QObject::connect(&claim, &IPClaimScreen::checkoutRequested,
                     [&orders](const CheckoutOrder& order) { orders.append(order); });
    // Without a choice the claim emits no order, so the list compared below holds just the one for
    // us-nyc.
    claim.claim();
    EXPECT_TRUE(orders.isEmpty()) << "nothing chosen yet";
    claim.choose(QStringLiteral("us-nyc"));
    claim.claim();
    EXPECT_EQ(orders, (QList<CheckoutOrder>{*claimOrder(ClaimKind::buyResidential, billing->currency(),
                                                        QStringLiteral("us-nyc"))}));
    EXPECT_FALSE(claim.busy());
    QCoreApplication::processEvents();
    EXPECT_EQ(leases(), 0);
}

// The request is the screen's: a second press while it runs sends nothing, and a screen that went
// hears nothing of its end, while the model still takes the new address in.
TEST_F(IPClaimScreenTest, ALeaseRunsOnceAndEndsWithoutTheScreen) {
    server.on("POST", kLease, data(201, facadetest::dedicatedIpBody(QStringLiteral("ip-9"))));
    // Keeps the answer back until release(), so the second press and the screen's end both fall
    // while the request is running.
    server.hold("POST", kLease);
    IPClaimScreen& claim = open(ClaimKind::included);
    claim.choose(QStringLiteral("de-fra"));
    claim.claim();
    QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
    // The request may have arrived before the spy was attached, so the count is checked first.
    ASSERT_TRUE(leases() == 1 || received.wait(kTimeoutMs));
    claim.claim();
    EXPECT_EQ(leases(), 1);

    const qsizetype listings = count("GET", "/v1/dedicated-ips");
    // Destroys the screen, and the claim reference with it, before the answer is let go.
    screen.reset();
    server.release("POST", kLease);
    // With no screen left to signal the end, the listing count is polled: at most 200 turns of 25
    // ms, about five seconds. The wait also runs the event loop, which lets the answer through.
    for (int turns = 0; turns < 200 && count("GET", "/v1/dedicated-ips") == listings; ++turns)
        received.wait(25);
    EXPECT_GT(count("GET", "/v1/dedicated-ips"), listings);
}

} // namespace
} // namespace corvane::test
