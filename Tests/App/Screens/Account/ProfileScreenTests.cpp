// What the profile editor can do with what the person typed, and its saves with their failures,
// without widgets.

#include "AccountScreenFixture.h"

#include "Screens/Account/ProfileScreen.h"

#include <QJsonDocument>

namespace corvane::test {
namespace {

using Field = ProfileScreen::Field;

class ProfileScreenTest : public AccountScreenTest {
protected:
    // The screen is a member and so already exists when this body runs. It is built over the base
    // class's user and must catch up with this one, which is why the body ends with settle().
    ProfileScreenTest() {
        User user = PreviewData::user();
        user.name = QStringLiteral("Ada Obi");
        user.email = QStringLiteral("ada@example.com");
        user.phoneE164 = QStringLiteral("+447700900123");
        model->setUser(user);
        settle();
    }
    // True at once when no field is being saved, so tests check saving() or a button first to know
    // that the work began.
    bool idle() {
        return eventually([&] { return !screen.saving().has_value(); });
    }
    // Needs at least one PATCH to have reached the server, since last() on an empty list is not
    // allowed.
    QJsonObject lastPatch() const {
        return server.requests("PATCH", QStringLiteral("/v1/me")).last().json().object();
    }

    ProfileScreen screen{*model};
};

TEST_F(ProfileScreenTest, WhatWasTypedDecidesWhatEachButtonCanDo) {
    EXPECT_EQ(screen.storedName(), "Ada Obi");
    EXPECT_EQ(screen.phoneOnFile(), (PhoneOnFile{"+447700900123", "Not confirmed", StatusTone::amber}));
    // Each row types into one field and reads that field's button. Spaces around a name and
    // capitals in an address make no difference from what is stored, so neither can be saved. An
    // address needs a dot in its domain, a number needs its + and country but may hold spaces, and
    // a code needs six digits.
    const struct {
        const char* name;
        void (ProfileScreen::*type)(const QString&);
        const char* typed;
        FormButtonShown (ProfileScreen::*button)() const;
        bool enabled;
    } cases[] = {
        {"the stored name again", &ProfileScreen::setNameDraft, " Ada Obi ", &ProfileScreen::saveNameButton,
         false},
        {"a new name", &ProfileScreen::setNameDraft, "Ada O.", &ProfileScreen::saveNameButton, true},
        {"the stored address in capitals", &ProfileScreen::setEmailDraft, "ADA@example.com",
         &ProfileScreen::changeEmailButton, false},
        {"an address without a domain", &ProfileScreen::setEmailDraft, "ada@example",
         &ProfileScreen::changeEmailButton, false},
        {"a new address", &ProfileScreen::setEmailDraft, "ada@example.org", &ProfileScreen::changeEmailButton,
         true},
        {"a number without its country", &ProfileScreen::setPhoneDraft, "07700 900123",
         &ProfileScreen::sendCodeButton, false},
        {"a number", &ProfileScreen::setPhoneDraft, "+44 7700 900124", &ProfileScreen::sendCodeButton, true},
        {"five digits", &ProfileScreen::setCodeDraft, "12345", &ProfileScreen::confirmCodeButton, false},
        {"six digits", &ProfileScreen::setCodeDraft, "123456", &ProfileScreen::confirmCodeButton, true},
    };
    // The rows share one screen, so earlier drafts stay in the other fields; a button has to
    // answer for its own field alone.
    for (const auto& c : cases) {
        (screen.*c.type)(QString::fromUtf8(c.typed));
        EXPECT_EQ((screen.*c.button)().enabled, c.enabled) << c.name;
    }
    // Typing leaves what is stored alone.
    EXPECT_EQ(screen.storedName(), "Ada Obi");
    EXPECT_EQ(screen.storedEmail(), "ada@example.com");

    // The user is copied, changed and set back whole. The time in phoneVerifiedAt is the one thing
    // that differs, and it alone turns the amber mark green.
    User confirmed = *model->user();
    confirmed.phoneVerifiedAt = clock.now();
    model->setUser(confirmed);
    settle();
    EXPECT_EQ(screen.phoneOnFile(), (PhoneOnFile{"+447700900123", "Confirmed", StatusTone::green}));
}

// The address change waits for the step-up and is then sent again with what was typed; meanwhile
// every button waits.
TEST_F(ProfileScreenTest, AnAddressChangeBehindAStepUpIsSentAgainOnResume) {
    QJsonObject changed = userJson();
    changed.insert(QStringLiteral("email"), QStringLiteral("ada@example.org"));
    // The two answers are given in order: the first PATCH is refused for the step-up, the repeated
    // one succeeds with the changed user.
    server.sequence("PATCH", QStringLiteral("/v1/me"),
                    {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you")),
                     data(200, changed)});
    QSignalSpy stepUp(&screen, &ProfileScreen::stepUpRequested);
    // A name that could be saved. Without it the name button would be disabled anyway, and the
    // check below would not show that the running change blocks it.
    screen.setNameDraft(QStringLiteral("Ada O."));
    screen.setEmailDraft(QStringLiteral(" Ada@Example.org "));
    screen.changeEmail();
    EXPECT_EQ(screen.saving(), Field::email);
    EXPECT_EQ(screen.changeEmailButton(), (FormButtonShown{"Saving…", false}));
    EXPECT_FALSE(screen.saveNameButton().enabled);
    // Pressed while the address is being saved, this is neither sent nor kept for later: one PATCH
    // is counted now, and the one sent on resume has no name in it.
    screen.saveName();
    ASSERT_TRUE(idle());
    EXPECT_EQ(stepUp.count(), 1);
    // A step-up is a question to the person and not a failure, so it leaves no sentence.
    EXPECT_FALSE(screen.message().has_value());
    EXPECT_EQ(count("PATCH", "/v1/me"), 1) << "the name waited for the running change";

    screen.resume();
    ASSERT_TRUE(idle());
    EXPECT_EQ(screen.message(), (ActionMessage{"Check Ada@Example.org to confirm the change.", false}));
    ASSERT_EQ(count("PATCH", "/v1/me"), 2);
    EXPECT_EQ(lastPatch().value("email").toString(), "Ada@Example.org");
    EXPECT_FALSE(lastPatch().contains("name"));
    // The stored address comes from the service's answer, in its lower case, while the message
    // repeats what was typed.
    EXPECT_EQ(screen.storedEmail(), "ada@example.org");
}

TEST_F(ProfileScreenTest, ARefusedSaveShowsTheServicesSentenceOrOurs) {
    // An error the service ties to a field is shown word for word, and its general title "Bad" is
    // not used. An answer without such an error gets the screen's own sentence.
    const struct {
        const char* name;
        ScriptedResponse answer;
        std::function<void(ProfileScreen&)> act;
        QString message;
    } cases[] = {
        {"a name the service refuses",
         ScriptedResponse::json(
             400, QJsonDocument(QJsonObject{{"type", "invalid"},
                                            {"title", "Bad"},
                                            {"status", 400},
                                            {"errors", QJsonObject{{"name", "That name is too long."}}}})),
         [](ProfileScreen& s) {
             // The draft must differ from the stored name, or there would be nothing to save.
             s.setNameDraft(QStringLiteral("Ada O."));
             s.saveName();
         },
         "That name is too long."},
        {"a country the service fails", ScriptedResponse::problem(500, "internal"),
         [](ProfileScreen& s) { s.setCountry(QStringLiteral("GB")); },
         "Couldn't save that. Check your connection and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("PATCH", QStringLiteral("/v1/me"), c.answer);
        c.act(screen);
        // The action must mark its field as saving before the loop turns. An action that did
        // nothing would otherwise slip past idle(), which is true at once when nothing runs.
        ASSERT_TRUE(screen.saving().has_value());
        ASSERT_TRUE(idle());
        EXPECT_EQ(screen.message(), (ActionMessage{c.message, true}));
        // A refusal gives the controls back and leaves the stored name as it was, although the
        // first case left another name in the draft.
        EXPECT_TRUE(screen.countryEnabled());
        EXPECT_EQ(screen.storedName(), "Ada Obi");
    }
}

// A code goes to the typed number on the chosen channel; a confirmation that fails keeps the code
// waiting, and another number brings the number's field back.
TEST_F(ProfileScreenTest, APhoneCodeIsSentAndAFailedConfirmationKeepsItWaiting) {
    // Only the sending of a code is scripted in this test; the confirmation further down has no
    // answer prepared and so ends in the failure that is wanted there.
    server.on("POST", QStringLiteral("/v1/me/phone/verify"),
              data(202, QJsonObject{{"channel", "whatsapp"},
                                    {"phoneE164", "+447700900124"},
                                    {"resendAfterSeconds", 30}}));
    screen.setChannel(PhoneChannel::whatsapp);
    screen.setPhoneDraft(QStringLiteral("+44 7700 900124"));
    screen.sendCode();
    EXPECT_EQ(screen.sendCodeButton().text, "Sending…");
    ASSERT_TRUE(idle());
    // The number is shown without the spaces that were typed, in the form the service's answer has
    // it.
    EXPECT_EQ(screen.codeSentTo(), "+447700900124");
    EXPECT_FALSE(screen.phoneOnFile().has_value()) << "the number on file hides while a code waits";
    // The body is read back because the scripted answer says "whatsapp" whatever was sent; only
    // the request shows that the chosen channel was used.
    const QJsonObject sent =
        server.requests("POST", QStringLiteral("/v1/me/phone/verify")).last().json().object();
    EXPECT_EQ(sent.value("channel").toString(), "whatsapp");

    QSignalSpy confirmed(&screen, &ProfileScreen::phoneConfirmed);
    screen.setCodeDraft(QStringLiteral("123456"));
    screen.confirmCode();
    EXPECT_EQ(screen.confirmCodeButton().text, "Confirming…");
    ASSERT_TRUE(idle());
    EXPECT_EQ(screen.message(),
              (ActionMessage{"Couldn't save that. Check your connection and try again.", true}));
    // The code still waits after the failure, so the person can try again without asking for a new
    // one.
    EXPECT_EQ(screen.codeSentTo(), "+447700900124");
    EXPECT_EQ(confirmed.count(), 0);

    // Giving up the new number brings back the one on file, still 900123 and unconfirmed, because
    // sending a code to 900124 stored nothing.
    screen.useAnotherNumber();
    EXPECT_FALSE(screen.codeSentTo().has_value());
    EXPECT_EQ(screen.phoneOnFile(), (PhoneOnFile{"+447700900123", "Not confirmed", StatusTone::amber}));
}

} // namespace
} // namespace corvane::test
