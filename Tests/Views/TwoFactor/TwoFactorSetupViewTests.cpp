// The two-factor setup sheet clicked through against a signed-in model whose service is a local
// server: an authenticator enrolled with its recovery codes, a passkey's name, and a sheet that
// cannot lose the codes the service issued.

#include "../Support/CensusMoments.h"
#include "../Support/ServiceModel.h"
#include "Views/WidgetCensus.h"
#include "WaitUntil.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/SignIn/CodeField.h"
#include "Views/TwoFactor/ConcealedClipboard.h"
#include "Views/TwoFactor/QRCode.h"
#include "Views/TwoFactor/SecretBoxes.h"
#include "Views/TwoFactor/SetupOption.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Text/Text.h"
#include "Security/TwoFactorSetupFlow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

using namespace corvane;
using namespace corvane::test;
using Kind = TwoFactorSetupStep::Kind;

namespace {

// These are bare service paths. Scripting the server and reading its requests wraps them in
// ServiceModel::path, whereas awaitRequest and lastBody take them as they are.
const QString kTotp = QStringLiteral("/me/mfa/totp");
const QString kConfirm = QStringLiteral("/me/mfa/totp/confirm");
const QString kSecret = QStringLiteral("JBMRJ6EKCWZR0FQOGWITP2VPTILP1DCI");
const QStringList kCodes{"k3x9-77qa", "a1b2-c3d4", "q7w8-e9r0", "z5x6-c7v8", "m1n2-b3v4",
                         "p0o9-i8u7", "y6t5-r4e3", "w2q1-a0s9", "d8f7-g6h5", "j4k3-l2m1"};

// With nullopt the body has no recoveryCodes member at all, rather than one with an empty list.
// This is the answer a confirmation gives when no new codes were issued.
QJsonObject enrolment(const std::optional<QStringList>& codes) {
    QJsonObject body{{"factor", QJsonObject{{"createdAt", "2027-05-01T09:30:00Z"},
                                            {"id", "f-9"},
                                            {"kind", "totp"},
                                            {"label", "Authenticator app"}}}};
    if (codes)
        body.insert("recoveryCodes", QJsonObject{{"codes", QJsonArray::fromStringList(*codes)},
                                                 {"generatedAt", "2027-05-01T09:30:00Z"}});
    return body;
}

// Runs the real setup view in a sheet on a shown page, with its model talking to the scripted
// server. The constructor scripts the answers the tests share, and a test adds its own before it
// calls open(). The usual course is a click or typed keys, then settle() until the flow is idle,
// then a look at the step.
struct TwoFactorSheet : ViewTest {
    // Declared before the page so that it is destroyed after it: the sheet and the view inside are
    // built on this model.
    ServiceModel served{ServiceModel::Sample::user};
    QWidget page;
    // The page owns the sheet as its Qt parent, so nothing here deletes it.
    Sheet* sheet = new Sheet(&page);
    TwoFactorSetupView* view = nullptr;

    TwoFactorSheet() {
        served.server.on(
            "POST", ServiceModel::path(kTotp),
            ServiceModel::data(201, {{"enrolmentId", "en-1"},
                                     {"otpauthUrl", "otpauth://totp/CorvaneVPN:ada?secret=" + kSecret},
                                     {"secret", kSecret}}));
        served.server.on("GET", ServiceModel::path("/me/mfa"),
                         ServiceModel::data(200, {{"enabled", true},
                                                  {"factors", QJsonArray()},
                                                  {"recoveryCodesRemaining", 10},
                                                  {"required", false}}));
        page.resize(640, 720);
        page.show();
    }
    // The clipboard keeps a pointer to this fixture's timers, so TearDown has to take it back
    // before the fixture is gone.
    void SetUp() override {
        ViewTest::SetUp();
        ConcealedClipboard::setTimerSource(&timers);
    }
    void TearDown() override {
        ConcealedClipboard::setTimerSource(nullptr);
        ViewTest::TearDown();
    }

    // The view is null until this has run, and find(), title() and settle() all go through it.
    void open() {
        view = new TwoFactorSetupView(*served.model, TwoFactorSetupStep::choose());
        sheet->openWith(view);
        QCoreApplication::processEvents();
    }
    // Gives null when no child has both that type and that object name. The tests use the result
    // unchecked, so a renamed button shows up as a crash and not as a failed expectation.
    template <typename W> W* find(const char* name) const {
        return view->findChild<W*>(QString::fromLatin1(name));
    }
    QString title() const { return view->title()->text(); }
    // Waits for the flow to stop being busy, whether the request succeeded or failed, so the
    // caller still has to check the step. A timeout fails the test but only returns from this
    // helper, and the caller's next lines still run.
    void settle() {
        ASSERT_TRUE(waitUntil(&view->flow(), &TwoFactorSetupFlow::busyChanged,
                              [this] { return !view->flow().busy(); }));
        QCoreApplication::processEvents();
    }
    void clickScrim() {
        QTest::mouseClick(sheet->bottomSheet(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    // Works only from the choose step. The scan step and its Next button come with the answer to
    // the enrolment request, hence the settle() between the two clicks.
    void toCodeStep() {
        find<SetupOption>("option-authenticator")->click();
        settle();
        find<CorvaneVPNButton>("next")->click();
    }

    ManualTimerSource timers;
};

TEST_F(TwoFactorSheet, AnAuthenticatorIsEnrolledAndItsCodesShownOnce) {
    served.server.on("POST", ServiceModel::path(kConfirm), ServiceModel::data(201, enrolment(kCodes)));
    open();
    find<SetupOption>("option-authenticator")->click();
    // This has to be checked before settle(), while the enrolment request is still running.
    EXPECT_FALSE(view->controls()->isEnabled())
        << "the options take no second click while the enrolment starts";
    EXPECT_TRUE(find<CorvaneVPNButton>("cancel")->isEnabled());
    settle();
    ASSERT_EQ(view->step().kind, Kind::scan);
    EXPECT_TRUE(view->findChild<QRCode*>()->hasCode());
    // The 32 characters are shown as eight groups of four for reading, but the copy below must be
    // the key without the spaces.
    EXPECT_EQ(view->findChild<KeyBox*>()->key()->fullText(), "JBSW Y3DP EHPK 3PXP JBSW Y3DP EHPK 3PXP");
    find<PlainButton>("copy-key")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kSecret);
    EXPECT_EQ(find<PlainButton>("copy-key")->text(), "Copied");

    find<CorvaneVPNButton>("next")->click();
    ASSERT_EQ(view->step().kind, Kind::code);
    EXPECT_FALSE(find<CorvaneVPNButton>("turn-on")->isEnabled());
    // The sixth digit sends the code by itself; Turn On is never clicked here.
    QTest::keyClicks(view->findChild<CodeField*>()->input(), QStringLiteral("482913"));
    ASSERT_TRUE(served.awaitRequest("POST", kConfirm));
    const QJsonObject body = served.lastBody("POST", kConfirm);
    EXPECT_EQ(body.value("code").toString(), "482913");
    // The id comes from the answer that started the enrolment and has to go back with the code.
    EXPECT_EQ(body.value("enrolmentId").toString(), "en-1");
    settle();
    ASSERT_EQ(view->step().kind, Kind::recovery);
    EXPECT_EQ(view->step().codes, kCodes);
    find<CorvaneVPNButton>("copy-all")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), joinedCodes(kCodes));
    EXPECT_EQ(find<CorvaneVPNButton>("copy-all")->text(), "Copied");
    find<CorvaneVPNButton>("saved")->click();
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(TwoFactorSheet, TheCodesOfARunningConfirmationCannotBeClosedAway) {
    served.server.on("POST", ServiceModel::path(kConfirm), ServiceModel::data(201, enrolment(kCodes)));
    // Holding the answer keeps the flow busy for as long as the checks need. Without it the
    // confirmation could finish before the click on the scrim.
    served.server.hold("POST", ServiceModel::path(kConfirm));
    open();
    toCodeStep();
    QTest::keyClicks(view->findChild<CodeField*>()->input(), QStringLiteral("482913"));
    ASSERT_TRUE(served.awaitRequest("POST", kConfirm));
    clickScrim();
    ASSERT_TRUE(sheet->isOpen()) << "closed while the codes were on their way";
    EXPECT_FALSE(find<CorvaneVPNButton>("back")->isEnabled());
    served.server.release("POST", ServiceModel::path(kConfirm));
    settle();
    ASSERT_EQ(view->step().kind, Kind::recovery);
    // The flow is idle now, so it is the recovery step itself that refuses to close, not the
    // running request.
    clickScrim();
    EXPECT_TRUE(sheet->isOpen()) << "the codes can only be closed with \"I've Saved Them\"";
}

TEST_F(TwoFactorSheet, AConfirmationWithoutNewCodesClosesAtOnce) {
    served.server.on("POST", ServiceModel::path(kConfirm), ServiceModel::data(201, enrolment(std::nullopt)));
    open();
    toCodeStep();
    QTest::keyClicks(view->findChild<CodeField*>()->input(), QStringLiteral("482913"));
    // Waits for the sheet to close instead of calling settle(), since closing is the result under
    // test.
    ASSERT_TRUE(waitUntil(sheet, &Sheet::closed, [this] { return !sheet->isOpen(); }));
}

TEST_F(TwoFactorSheet, ARefusedCodeStaysWithTheFlowsSentenceAndBackShowsTheSameKey) {
    served.server.on("POST", ServiceModel::path(kConfirm),
                     ScriptedResponse::problem(400, "invalid_code", QStringLiteral("Wrong code")));
    open();
    toCodeStep();
    QTest::keyClicks(view->findChild<CodeField*>()->input(), QStringLiteral("000000"));
    settle();
    EXPECT_EQ(view->step().kind, Kind::code);
    EXPECT_TRUE(view->messageLine()->isVisible());
    EXPECT_TRUE(view->findChild<CodeField*>()->isInvalid());
    // The refused digits are cleared, so the next attempt starts from an empty field.
    EXPECT_TRUE(view->findChild<CodeField*>()->code().isEmpty());
    find<CorvaneVPNButton>("back")->click();
    EXPECT_EQ(view->step().kind, Kind::scan);
    EXPECT_EQ(view->step().enrolment->id, "en-1");
    EXPECT_FALSE(view->messageLine()->isVisible()) << "a new step starts without the old error";
    // One request in all: going back shows the enrolment already held instead of starting another,
    // which would bring a new key.
    EXPECT_EQ(served.server.requests("POST", ServiceModel::path(kTotp)).size(), 1);
}

TEST_F(TwoFactorSheet, APasskeyNameSurvivesBackAndMustBeMoreThanSpaces) {
    open();
    find<SetupOption>("option-passkey")->click();
    ASSERT_EQ(view->step().kind, Kind::passkeyName);
    auto* name = find<QLineEdit>("passkey-name");
    EXPECT_FALSE(name->text().isEmpty());
    // The field opens with a default name, which has to go first or the spaces would merely be
    // added to a valid name.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("   "));
    EXPECT_FALSE(find<CorvaneVPNButton>("create-passkey")->isEnabled());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Desk key"));
    EXPECT_TRUE(find<CorvaneVPNButton>("create-passkey")->isEnabled());
    find<CorvaneVPNButton>("back")->click();
    find<SetupOption>("option-passkey")->click();
    EXPECT_EQ(find<QLineEdit>("passkey-name")->text(), "Desk key");
}

TEST_F(TwoFactorSheet, AFailedStartStaysOnTheChoice) {
    // Scripts the route again in place of the successful answer from the constructor.
    served.server.on("POST", ServiceModel::path(kTotp), ScriptedResponse::problem(503, "unavailable"));
    open();
    find<SetupOption>("option-authenticator")->click();
    settle();
    EXPECT_EQ(view->step().kind, Kind::choose);
    EXPECT_TRUE(view->messageLine()->isVisible());
    EXPECT_TRUE(view->controls()->isEnabled());
}

// Each step is made once and shown while the setup is on it: going through the steps and back, a
// minute of status polls, a switch of place and a sign-out and in make no widget.
TEST_F(TwoFactorSheet, MakesNoWidgetAfterItsFirstBuild) {
    open();
    // Counting starts after open(), so the widgets built with the view are not counted, and
    // whatever is made later is.
    WidgetCensus census;
    toCodeStep();
    // Two digits only: a full code would be sent and leave this step.
    QTest::keyClicks(view->findChild<CodeField*>()->input(), QStringLiteral("48"));
    find<CorvaneVPNButton>("back")->click();
    find<CorvaneVPNButton>("back")->click();
    find<SetupOption>("option-passkey")->click();
    find<CorvaneVPNButton>("back")->click();
    find<SetupOption>("option-authenticator")->click();
    settle();
    ASSERT_EQ(view->step().kind, Kind::scan);
    liveThroughAMinute(*served.model, {.elsewhere = QStringLiteral("de-fsn")});
    // The failure message lists the widgets that were made, which points to the step that built
    // them.
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

TEST_F(TwoFactorSheet, Pictures) {
    const auto shot = [this](const char* name) {
        galleryShot(QString::fromLatin1(name), view, TwoFactorSetupView::kSize);
    };
    open();
    shot("two-factor-choose");
    find<SetupOption>("option-authenticator")->click();
    settle();
    shot("two-factor-scan");
    find<CorvaneVPNButton>("next")->click();
    // Three digits show a partly filled field without sending a confirmation.
    QTest::keyClicks(view->findChild<CodeField*>()->input(), QStringLiteral("482"));
    shot("two-factor-code");
    // The last two steps are set directly with go(), so the pictures need neither a confirmed code
    // nor a scripted answer for one.
    view->go(TwoFactorSetupStep::passkeyName());
    shot("two-factor-passkey-name");
    view->go(TwoFactorSetupStep::recovery(kCodes));
    shot("two-factor-recovery");
}

} // namespace
