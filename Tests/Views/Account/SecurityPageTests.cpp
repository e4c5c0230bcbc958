// The security page: its texts as tables, and a click-through against a signed-in model whose
// service is a local server (new codes behind a step-up, a refused removal, a session sign-out).

#include "../Support/ServiceModel.h"
#include "AgedSessions.h"
#include "WaitUntil.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/Sheet.h"
#include "Screens/Account/SecurityPageDecisions.h"
#include "Views/Account/RecoveryCodesSheet.h"
#include "Views/Account/SecurityPage.h"
#include "Views/SignIn/MethodCard.h"
#include "Views/StepUp/StepUpView.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Model/PreviewData.h"
#include "Problems/APIProblem.h"
#include "Security/StepUpFlow.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace corvane;
using namespace corvane::test;
namespace T = SecurityPageText;
using Kind = MfaFactor::Kind;

namespace {

// Checks the page's wording and decisions as plain calls, then clicks through a real SecurityPage
// over a signed-in model. Sessions are put straight into the model, while actions go to the local
// server and their outcome is read from the page's message, its sheets and the recorded requests.
// The longest path is the one for new codes: a refusal opens the step-up sheet, a confirmed code
// repeats the request, and the codes sheet shows the result. Replies arrive through the event
// loop, so a test must wait before it reads an outcome.
TEST(SecurityPageText, NamesFactorsAndCountsCodes) {
    EXPECT_EQ(T::factorName({"f", Kind::passkey, "", {}}), "Passkey");
    EXPECT_EQ(T::factorName({"f", Kind::totp, "", {}}), "Authenticator app");
    // Only an empty label falls back to the kind's name; a label of two spaces is shown as it is.
    EXPECT_EQ(T::factorName({"f", Kind::totp, "  ", {}}), "  ");
    EXPECT_EQ(T::removalTitle({"f", Kind::passkey, "Desk key", {}}), "Remove Desk key?");

    // The count names the set it belongs to, never a fixed ten beneath what remains.
    const struct {
        // With no known set size the total is ten, or the remaining count when that is larger: 3
        // gives "3 of 10" and 12 gives "12 of 12". A known size is used as it stands, so 8 of 8
        // isn't shown against ten.
        qint64 remaining;
        std::optional<qint64> issued;
        const char* text;
        bool low;
    } cases[] = {
        {3, std::nullopt, "3 of 10", false},
        {2, std::nullopt, "2 of 10", true},
        {0, std::nullopt, "0 of 10", true},
        {12, std::nullopt, "12 of 12", false},
        {8, 8, "8 of 8", false},
        {16, 16, "16 of 16", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(T::recoveryCount(c.remaining, T::recoveryCodeTotal(c.remaining, c.issued)), c.text);
        // The warning depends on the remaining count alone and starts at two: 3 is fine, 2 and 0
        // are low.
        EXPECT_EQ(T::recoveryCountIsLow(c.remaining), c.low) << c.remaining;
    }
}

TEST(SecurityPageText, TheTwoFactorCardFollowsTheOverview) {
    // Before the overview is known the card offers no control, so it can't invite someone to set
    // up what they may already have. Its detail text, checked below, reads the same as when
    // two-factor is off.
    EXPECT_EQ(T::twoFactorControl(std::nullopt), T::TwoFactorControl::none);
    EXPECT_EQ(T::twoFactorControl(MfaOverview{false, {}, 0}), T::TwoFactorControl::setUpButton);
    EXPECT_EQ(T::twoFactorControl(MfaOverview{true, {}, 0}), T::TwoFactorControl::onPill);
    EXPECT_EQ(T::twoFactorDetail(std::nullopt), T::twoFactorDetail(MfaOverview{false, {}, 0}));
    // The same factor is used twice below, because the message turns on how many factors there are
    // and not on which one goes.
    const MfaFactor one{"f", Kind::totp, "", {}};
    EXPECT_EQ(T::removalMessage(MfaOverview{true, {one}, 3}),
              "It's your only one, so two-factor sign-in turns off and your recovery codes stop working.");
    EXPECT_EQ(T::removalMessage(MfaOverview{true, {one, one}, 3}),
              "You can still confirm it's you with your other ways.");
}

TEST(SecurityPageText, FailuresEndInTheStepUpOrOneSentence) {
    // Generic so that each error keeps its own type inside the exception_ptr; taking a common base
    // by value would slice off the problem's code and status.
    const auto of = [](auto error) { return std::make_exception_ptr(error); };
    const QString fallback = "That didn't work. Check your connection and try again.";
    const QString team = "Team owners and admins need two-factor sign-in, so they keep at least one way.";
    // The second argument says whether a step-up may be the outcome. With false, the same 403
    // becomes the fallback sentence.
    EXPECT_EQ(T::failure(of(APIProblem("step_up_required", "Confirm", 403)), true), (T::Failure{true, {}}));
    EXPECT_EQ(T::failure(of(APIProblem("step_up_required", "Confirm", 403)), false),
              (T::Failure{false, fallback}));
    // A conflict without a detail gets the team sentence; with one, the service's own words win.
    // The detail of a 500 is never shown.
    EXPECT_EQ(T::failure(of(APIProblem("conflict", "No", 409)), true), (T::Failure{false, team}));
    EXPECT_EQ(T::failure(of(APIProblem("conflict", "No", 409, QStringLiteral("Keep one"))), true),
              (T::Failure{false, "Keep one"}));
    EXPECT_EQ(T::failure(of(APIProblem("server", "No", 500, QStringLiteral("Boom"))), true),
              (T::Failure{false, fallback}));
    EXPECT_EQ(T::failure(of(std::runtime_error("x")), true), (T::Failure{false, fallback}));
}

struct SecurityPageTest : ViewTest {
    // Declared before the page and so destroyed after it, as the page is built on a reference to
    // this model.
    ServiceModel served{ServiceModel::Sample::user};
    std::unique_ptr<SecurityPage> page;

    SecurityPageTest() {
        served.model->setSessions(agedSessions());
        // What a refresh of the overview returns: one factor, f2, and twelve codes left. The
        // twelve matches the set issued in the first page test, which waits for this count to
        // reach the model.
        served.server.on(
            "GET", ServiceModel::path("/me/mfa"),
            ServiceModel::data(200, {{"enabled", true},
                                     {"factors", QJsonArray{QJsonObject{{"createdAt", "2027-05-01T09:30:00Z"},
                                                                        {"id", "f2"},
                                                                        {"kind", "totp"},
                                                                        {"label", "Authenticator"}}}},
                                     {"recoveryCodesRemaining", 12},
                                     {"required", false}}));
    }
    // A second call puts a new page over the same model, which shows what belongs to the account
    // and what was merely held by the old page.
    void open() {
        page = std::make_unique<SecurityPage>(*served.model);
        render(page.get(), QSize(640, 900));
    }
    // Gives null when the page has no such child, which the tests also use to prove that something
    // is absent.
    template <typename W> W* find(const QString& name) const { return page->findChild<W*>(name); }
    // The result is taken before the extra round of events, which lets queued updates reach the
    // widgets so that their text can be read right after.
    bool waitIdle() {
        const bool idle = QTest::qWaitFor([this] { return !page->isBusy(); }, 10000);
        QCoreApplication::processEvents();
        return idle;
    }
};

TEST_F(SecurityPageTest, NewCodesBehindAStepUpAreAskedForAgainAndShownOnce) {
    // Twelve codes, so a total of ten built into the page would show up as a wrong count below.
    const QStringList codes{"k3x9-77qa", "a1b2-c3d4", "q7w8-e9r0", "z5x6-c7v8", "m1n2-b3v4", "p0o9-i8u7",
                            "y6t5-r4e3", "w2q1-a0s9", "d8f7-g6h5", "j4k3-l2m1", "x1x1-x1x1", "y2y2-y2y2"};
    // Refused once, then granted: the codes can appear only if the page repeats its request after
    // the step-up.
    served.server.sequence(
        "POST", ServiceModel::path("/me/mfa/recovery-codes"),
        {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you")),
         ServiceModel::data(
             201, {{"codes", QJsonArray::fromStringList(codes)}, {"generatedAt", "2027-05-01T09:30:00Z"}})});
    served.server.on(
        "POST", ServiceModel::path("/auth/mfa/verify"),
        ServiceModel::data(
            200, {{"status", "step_up_granted"},
                  {"validUntil", QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate)}}));
    open();
    find<CorvaneVPNButton>("new-codes")->click();
    // Read before events run, while the request can't yet have been answered.
    EXPECT_EQ(find<CorvaneVPNButton>("new-codes")->text(), "Getting Codes…");
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(page->stepUpSheet()->isOpen());
    EXPECT_FALSE(page->message().has_value());

    auto* stepUp = qobject_cast<StepUpView*>(page->stepUpSheet()->content());
    ASSERT_NE(stepUp, nullptr);
    stepUp->flow().choose(SecondFactorMethod::recoveryCode);
    QTest::keyClicks(stepUp->findChild<QLineEdit*>("recovery-code"), QStringLiteral("old1-code"));
    stepUp->findChild<CorvaneVPNButton*>("continue")->click();
    // The page is idle while it waits for the step-up, so waitIdle() alone could return too early.
    // The open codes sheet is the sign that the repeated request came back.
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->codesSheet()->isOpen(); }, 10000));
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(page->stepUpSheet()->isOpen());
    EXPECT_EQ(served.server.requests("POST", ServiceModel::path("/me/mfa/recovery-codes")).size(), 2);
    EXPECT_FALSE(page->message().has_value()) << "the codes sheet is the result";
    ASSERT_NE(qobject_cast<RecoveryCodesSheet*>(page->codesSheet()->content()), nullptr);
    // The new count reaches the model through a separate refresh after the codes are shown, so it
    // needs its own wait. The events that follow let the label redraw.
    ASSERT_TRUE(waitUntil(&*served.model, &AppModel::mfaChanged,
                          [this] { return served.model->mfa()->recoveryCodesRemaining == 12; }));
    QCoreApplication::processEvents();
    ASSERT_NE(find<Text>("recovery-count"), nullptr);
    EXPECT_EQ(find<Text>("recovery-count")->fullText(), "12 of 12");

    // The size belongs to the account, not the page that issued the set.
    open();
    ASSERT_NE(find<Text>("recovery-count"), nullptr);
    EXPECT_EQ(find<Text>("recovery-count")->fullText(), "12 of 12");
}

// Fresh codes are shown once: a click beside the sheet or Escape would lose them for good.
TEST_F(SecurityPageTest, NewCodesLeaveOnlyThroughTheirOwnButton) {
    served.server.on("POST", ServiceModel::path("/me/mfa/recovery-codes"),
                     ServiceModel::data(201, {{"codes", QJsonArray{"k3x9-77qa", "a1b2-c3d4"}},
                                              {"generatedAt", "2027-05-01T09:30:00Z"}}));
    open();
    find<CorvaneVPNButton>("new-codes")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->codesSheet()->isOpen(); }, 10000));
    ASSERT_TRUE(waitIdle());
    BottomSheet* sheet = page->codesSheet()->bottomSheet();
    ASSERT_NE(sheet, nullptr);
    // A point near the sheet widget's corner, outside the card with the codes, where a click would
    // normally dismiss it.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(page->codesSheet()->isOpen()) << "a click beside the sheet lost the codes";
    auto* content = qobject_cast<RecoveryCodesSheet*>(page->codesSheet()->content());
    ASSERT_NE(content, nullptr);
    // Sent to the content, because a key press that a widget doesn't handle travels up to its
    // parents and so reaches the sheet around it.
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_TRUE(page->codesSheet()->isOpen()) << "Escape lost the codes";
    content->findChild<CorvaneVPNButton*>("saved")->click();
    EXPECT_FALSE(page->codesSheet()->isOpen());
}

TEST_F(SecurityPageTest, ARefusedRemovalShowsTheTeamSentence) {
    // No detail is given, so the page has to supply the team sentence itself.
    served.server.on("DELETE", ServiceModel::path("/me/mfa/f2"), ScriptedResponse::problem(409, "conflict"));
    open();
    find<CorvaneVPNButton>("remove-f2")->click();
    auto* alert = find<ConfirmSheet>("remove-alert");
    ASSERT_NE(alert, nullptr);
    // This is the wording for several factors, so the overview behind it holds more than the
    // single factor in the fixture's scripted answer.
    EXPECT_EQ(alert->confirmation().message, "You can still confirm it's you with your other ways.");
    alert->findChild<QAbstractButton*>("confirm-remove")->click();
    // Makes sure the request has reached the server before waiting for the page to finish, so the
    // message below is the refusal's.
    ASSERT_TRUE(served.awaitRequest("DELETE", "/me/mfa/f2"));
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(page->message().has_value());
    EXPECT_EQ(page->message()->text,
              "Team owners and admins need two-factor sign-in, so they keep at least one way.");
    EXPECT_TRUE(page->message()->failed);
}

TEST_F(SecurityPageTest, ASessionIsSignedOutWithoutAsking) {
    served.server.on("DELETE", ServiceModel::path("/me/sessions/s2"), ScriptedResponse{204, {}, {}});
    open();
    EXPECT_EQ(find<CorvaneVPNButton>("sign-out-s0"), nullptr) << "the current session has no sign-out";
    find<CorvaneVPNButton>("sign-out-s2")->click();
    // One running action blocks the others: signing out a session disables the codes button until
    // the answer is in.
    EXPECT_FALSE(find<CorvaneVPNButton>("new-codes")->isEnabled());
    ASSERT_TRUE(served.awaitRequest("DELETE", "/me/sessions/s2"));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(page->message(), (ActionMessage{"Signed out.", false}));
    EXPECT_TRUE(find<CorvaneVPNButton>("new-codes")->isEnabled());
}

TEST_F(SecurityPageTest, Pictures) {
    open();
    galleryShot(QStringLiteral("security-page"), page.get(), QSize(640, 900));
    // Changes the model under the open page, so the second picture shows it updating to two-factor
    // off and a single session.
    served.model->setMfa(MfaOverview{false, {}, 0});
    served.model->setSessions({agedSessions().first()});
    QCoreApplication::processEvents();
    galleryShot(QStringLiteral("security-page-off"), page.get(), QSize(640, 400));
    // Built on its own from five codes, as the sheet needs neither a page nor a server to be
    // drawn.
    RecoveryCodesSheet sheet({"k3x9-77qa", "a1b2-c3d4", "q7w8-e9r0", "z5x6-c7v8", "m1n2-b3v4"});
    galleryShot(QStringLiteral("recovery-codes-sheet"), &sheet, RecoveryCodesSheet::kSize);
}

} // namespace
