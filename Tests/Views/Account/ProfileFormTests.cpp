// The profile form: its rules as tables, and a click-through against a signed-in model whose
// service is a local server.

#include "../Support/ServiceModel.h"
#include "../Support/Settle.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Kit/Sheet/Sheet.h"
#include "Screens/Account/ProfileFormRules.h"
#include "Views/Account/ProfileForm.h"
#include "Views/StepUp/StepUpView.h"

#include "Kit/Controls/Button.h"
#include "Model/PreviewData.h"
#include "Problems/APIProblem.h"
#include "Security/StepUpFlow.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

using namespace corvane;
using namespace corvane::test;
namespace R = ProfileFormRules;

namespace {

// Checks the profile rules first as plain function calls, then drives a real ProfileForm with
// typed keys and clicks. The form tests read results from three places: the widgets, the form's
// public state and the requests the local server recorded. Their order matters: script the
// server's answers, call open(), act, let the event loop run until the form is done, then assert.
// The form works on the model owned by the fixture, so a test can also change the account there
// and watch the form follow.
TEST(ProfileFormRules, NamesAndAddresses) {
    User user = PreviewData::user();
    user.name = "Ada Obi";
    user.email = "ada@example.com";
    // Names are compared after trimming. Blanks leave nothing to save and " Ada Obi " trims to the
    // stored name, while " Ada O. " is still different once trimmed.
    EXPECT_FALSE(R::canSaveName("   ", user));
    EXPECT_FALSE(R::canSaveName(" Ada Obi ", user));
    EXPECT_TRUE(R::canSaveName(" Ada O. ", user));
    EXPECT_FALSE(R::emailChanged("ADA@example.com", user));
    EXPECT_TRUE(R::emailChanged("ada@example.org", user));
    // "ada@example" fails because its domain has no dot. The last row passes with spaces around
    // it, so callers needn't trim before asking.
    const struct {
        const char* email;
        bool valid;
    } cases[] = {{"ada@example.org", true}, {"ada@example", false},     {"a@b@c.org", false},
                 {"@example.org", false},   {"ada@@example.org", true}, {" ada@example.org ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(R::emailLooksValid(c.email), c.valid) << c.email;
}

TEST(ProfileFormRules, PhoneNumbersKeepOnlyASCIIDigits) {
    // Spaces, brackets and hyphens are dropped, but the leading plus is required, so
    // "447700900123" is refused. Six digits are too few and sixteen too many (E.164 allows
    // fifteen), and the number can't start with 0 after the plus.
    const struct {
        const char* typed;
        std::optional<QString> e164;
    } cases[] = {
        {"+44 7700 900123", "+447700900123"},
        {"+1 (415) 555-0100", "+14155550100"},
        {"447700900123", std::nullopt},
        {"+123456", std::nullopt},
        {"+1234567890123456", std::nullopt},
        {"+0447700900123", std::nullopt},
        // Other numerals would be sent as something else than what was typed.
        {"+44 7700 9001\xC2\xBD", std::nullopt},
        {"+\xD9\xA4\xD9\xA4 7700 900123", std::nullopt},
    };
    // The last two rows are UTF-8 escapes, hence the explicit decoding. A character outside ASCII
    // must refuse the whole number; dropping it like a space could leave a shorter number that
    // still looks valid.
    for (const auto& c : cases)
        EXPECT_EQ(R::normalizedPhone(QString::fromUtf8(c.typed)), c.e164) << c.typed;
}

TEST(ProfileFormRules, FailuresShowTheServicesOwnTextOnlyForItsRefusals) {
    // Wraps the problem as an exception_ptr, the form in which failure() takes any error,
    // including the plain runtime_error at the end.
    const auto of = [](APIProblem problem) { return std::make_exception_ptr(problem); };
    const QString fallback = "Couldn't save that. Check your connection and try again.";
    // A step-up refusal sets the flag and carries no text, so the form opens the confirmation
    // sheet instead of showing an error.
    EXPECT_EQ(R::failure(of(APIProblem("step_up_required", "Confirm", 403))), (R::Failure{true, {}}));
    // This problem has a title, a detail and a field error, and the field's text wins. The next
    // two cases go down the order: detail before title, then the title when there is no detail.
    EXPECT_EQ(R::failure(of(APIProblem("invalid", "Bad", 400, QStringLiteral("Detail"), std::nullopt,
                                       QHash<QString, QString>{{"email", "That address is taken."}}))),
              (R::Failure{false, "That address is taken."}));
    EXPECT_EQ(R::failure(of(APIProblem("conflict", "Title", 409, QStringLiteral("Detail")))),
              (R::Failure{false, "Detail"}));
    EXPECT_EQ(R::failure(of(APIProblem("slow", "Slow down", 429))), (R::Failure{false, "Slow down"}));
    // The status decides whether the service's text is shown. This 422 has a detail just like the
    // 409 above, yet ends in the fallback.
    EXPECT_EQ(R::failure(of(APIProblem("invalid", "Bad", 422, QStringLiteral("Detail")))),
              (R::Failure{false, fallback}));
    EXPECT_EQ(R::failure(std::make_exception_ptr(std::runtime_error("x"))), (R::Failure{false, fallback}));
}

TEST(ProfileFormRules, CountriesAreTwoLetterRegionsSortedByName) {
    const QList<R::Country>& countries = R::countries();
    ASSERT_GT(countries.size(), 100);
    // Compares neighbours with the locale's own ordering, since a plain code point comparison
    // would misplace accented names. Equal names are allowed.
    for (qsizetype i = 1; i < countries.size(); ++i)
        EXPECT_LE(QString::localeAwareCompare(countries[i - 1].name, countries[i].name), 0);
    EXPECT_TRUE(
        std::any_of(countries.begin(), countries.end(), [](const R::Country& c) { return c.code == "NG"; }));
}

// A whole account as the service returns it, with just the address left to the caller. The name
// stays "Ada Obi" even in answers to a name change, so tests can't read a new name from it.
QJsonObject userJson(const QString& email) {
    QJsonObject notifications;
    for (const char* key : {"accountPush", "announcementsPush", "productNews", "renewalEmail", "renewalPush",
                            "renewalWhatsapp", "securityEmail", "securityPush"})
        notifications.insert(QLatin1String(key), false);
    return {{"country", "NG"},
            {"createdAt", "2024-05-01T09:30:00Z"},
            {"email", email},
            {"id", "u1"},
            {"isStaff", false},
            {"mfaEnabled", true},
            {"mfaRequired", false},
            {"name", "Ada Obi"},
            {"notifications", notifications},
            {"preferredCurrency", "NGN"},
            {"referralCode", "ADA1"},
            {"status", "active"},
            {"trialUsed", true}};
}

struct ProfileFormTest : ViewTest {
    // Declared before the form, so it is destroyed after it: the form is built on a reference to
    // this model.
    ServiceModel served{ServiceModel::Sample::user};
    std::unique_ptr<ProfileForm> form;

    // The form starts from the model's current account, so a test that needs another starting
    // state calls setUser() first.
    void open() {
        form = std::make_unique<ProfileForm>(*served.model);
        render(form.get(), QSize(600, 700));
    }
    QLineEdit* field(const char* name) const { return form->findChild<QLineEdit*>(name); }
    CorvaneVPNButton* button(const char* name) const { return form->findChild<CorvaneVPNButton*>(name); }
    // saving() holds a value while an action runs. The wait spins the event loop, which lets the
    // local server answer, and gives false after ten seconds. With nothing running it returns at
    // once, so call it after the click.
    bool idle() {
        return QTest::qWaitFor([this] { return !form->saving().has_value(); }, 10000);
    }
};

TEST_F(ProfileFormTest, AnAddressChangeBehindAStepUpIsSentAgain) {
    // The first PATCH is refused and the second accepted, so the change can succeed only if the
    // form sends it again after the step-up.
    served.server.sequence(
        "PATCH", ServiceModel::path("/me"),
        {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you")),
         ServiceModel::data(200, userJson("ada@example.org"))});
    // The grant ends five minutes from now by the clock; a fixed time would lapse and make the
    // test fail later.
    served.server.on(
        "POST", ServiceModel::path("/auth/mfa/verify"),
        ServiceModel::data(
            200, {{"status", "step_up_granted"},
                  {"validUntil", QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate)}}));
    open();
    field("profile-email")->clear();
    QTest::keyClicks(field("profile-email"), QStringLiteral(" Ada@Example.org "));
    ASSERT_TRUE(button("change-email")->isEnabled());
    button("change-email")->click();
    // Read before any events run, so the reply can't have arrived and the label must still show
    // the action in progress.
    EXPECT_EQ(button("change-email")->text(), "Saving…");
    ASSERT_TRUE(idle());
    ASSERT_TRUE(form->stepUpSheet()->isOpen());
    EXPECT_FALSE(form->message().has_value());

    auto* stepUp = qobject_cast<StepUpView*>(form->stepUpSheet()->content());
    stepUp->flow().choose(SecondFactorMethod::recoveryCode);
    QTest::keyClicks(stepUp->findChild<QLineEdit*>("recovery-code"), QStringLiteral("old1-code"));
    stepUp->findChild<CorvaneVPNButton*>("continue")->click();
    // Waits for the message, not idle(): the form was already idle while the sheet stood open, so
    // idle() could return before the second PATCH had even begun.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->message().has_value(); }, 10000));
    EXPECT_EQ(form->message(), (ActionMessage{"Check Ada@Example.org to confirm the change.", false}));
    const auto sent = served.server.requests("PATCH", ServiceModel::path("/me"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().json().object().value("email").toString(), "Ada@Example.org");
    // The request carries the address without the name, so saving one field can't save a
    // half-typed other.
    EXPECT_FALSE(sent.last().json().object().contains("name"));
}

TEST_F(ProfileFormTest, ReturnWaitsForTheRunningActionLikeTheButton) {
    served.server.on("PATCH", ServiceModel::path("/me"),
                     ServiceModel::data(200, userJson("ada@example.com")));
    // Keeps the answer back so the form is still saving when Return is pressed a second time.
    // Without it the first save could finish early and the second press would be a legitimate new
    // one.
    served.server.hold("PATCH", ServiceModel::path("/me"));
    open();
    field("profile-name")->clear();
    QTest::keyClicks(field("profile-name"), QStringLiteral("Ada O."));
    QTest::keyClick(field("profile-name"), Qt::Key_Return);
    ASSERT_TRUE(served.awaitRequest("PATCH", "/me"));
    EXPECT_FALSE(button("save-name")->isEnabled());
    // Return reaches the form through the field, not through the button, so the disabled button
    // alone doesn't stop it.
    QTest::keyClick(field("profile-name"), Qt::Key_Return);
    // Must come before idle(), which would otherwise wait its ten seconds and fail.
    served.server.release("PATCH", ServiceModel::path("/me"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(served.server.requests("PATCH", ServiceModel::path("/me")).size(), 1);
    EXPECT_EQ(form->message(), (ActionMessage{"Name saved.", false}));
}

TEST_F(ProfileFormTest, APhoneNumberIsConfirmedWithItsCode) {
    served.server.on(
        "POST", ServiceModel::path("/me/phone/verify"),
        ServiceModel::data(
            202, {{"channel", "whatsapp"}, {"phoneE164", "+447700900123"}, {"resendAfterSeconds", 30}}));
    open();
    QTest::keyClicks(field("phone-number"), QStringLiteral("+44 7700 900123"));
    button("channel-whatsapp")->click();
    button("send-code")->click();
    ASSERT_TRUE(idle());
    // On failure this prints the form's own message, which tells why no code was sent.
    ASSERT_EQ(form->codeSentTo(), "+447700900123")
        << (form->message() ? form->message()->text.toStdString() : "");
    const QJsonObject sent = served.lastBody("POST", "/me/phone/verify");
    EXPECT_EQ(sent.value("channel").toString(), "whatsapp");
    // The code field keeps digits alone: "12 34a56" loses its space and letter and becomes 123456.
    QTest::keyClicks(field("phone-code"), QStringLiteral("12 34a56"));
    EXPECT_EQ(field("phone-code")->text(), "123456");
    galleryShot(QStringLiteral("profile-form-code"), form.get(), QSize(600, 700));
    // Going back forgets the number the code went to but keeps the typed text, spaces included, so
    // it can be corrected rather than retyped.
    button("another-number")->click();
    EXPECT_FALSE(form->codeSentTo().has_value());
    EXPECT_EQ(field("phone-number")->text(), "+44 7700 900123");
}

// The account changing underneath (a refresh, another device) keeps what the person typed; a field
// they left alone shows the stored value as it changes.
TEST_F(ProfileFormTest, TypingSurvivesAnAccountUpdate) {
    open();
    field("profile-name")->clear();
    QTest::keyClicks(field("profile-name"), QStringLiteral("Ada Typed"));
    // A copy of the whole account, since setUser() replaces all of it; the fields not set here
    // keep their values.
    User user = *served.model->user();
    user.phoneE164 = QStringLiteral("+447700900123");
    user.name = QStringLiteral("Ada Elsewhere");
    user.email = QStringLiteral("ada@elsewhere.example");
    served.model->setUser(user);
    settle();
    // The name was edited, so it stays and can still be saved because it differs from the new
    // stored one. The untouched address follows the model, and the phone row appears without
    // reopening the form.
    EXPECT_EQ(field("profile-name")->text(), "Ada Typed");
    EXPECT_TRUE(button("save-name")->isEnabled());
    EXPECT_EQ(field("profile-email")->text(), "ada@elsewhere.example");
    ASSERT_NE(form->findChild<QWidget*>("phone-on-file"), nullptr);
}

TEST_F(ProfileFormTest, Pictures) {
    User user = PreviewData::user();
    user.phoneE164 = "+447700900123";
    // Set before open(), so the picture shows the form with a phone number on file.
    served.model->setUser(user);
    open();
    galleryShot(QStringLiteral("profile-form"), form.get(), QSize(600, 700));
    // Drawn at its cap, whatever the longest country's name.
    EXPECT_EQ(find<QWidget>(form.get(), QStringLiteral("billing-country"))->width(), 240);
}

} // namespace
