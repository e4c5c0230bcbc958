/*
 * Checks how the error of a failed purchase, held as an exception_ptr, becomes text for the user.
 * Some problem types have a sentence of their own, other service problems show their detail or
 * else their title, and whatever is left gets the fallback that the caller passes in.
 */
#include "Billing/PurchaseErrorText.h"

#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvane;

namespace {

const QString kFallback = QStringLiteral("Couldn't start the payment. Check your connection and try again.");

// Wraps the problem without throwing it. The status is 409 in each row, so only type, title and
// detail can change the text.
std::exception_ptr problem(const char* type, const char* title, std::optional<QString> detail) {
    return std::make_exception_ptr(
        APIProblem(QString::fromLatin1(type), QString::fromLatin1(title), 409, std::move(detail)));
}

} // namespace

TEST(PurchaseErrorText, TheServiceWordsItsRefusalsAndEverythingElseGetsTheFallback) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString text;
    };
    const QString paused = QStringLiteral("Payments are paused for a moment. Try again soon.");
    // A paused notice shows its detail and uses the fixed sentence only when that is missing or
    // blank, with a single space counting as blank. The phone and seats types ignore their detail.
    // For other types an empty detail gives way to the title, and an empty title to the fallback.
    // The null pointer needs its own row, because rethrowing one is undefined.
    const Case cases[] = {
        {"paused with a notice", problem("web_payments_paused", "Paused", QStringLiteral("Back at noon.")),
         QStringLiteral("Back at noon.")},
        {"paused without one", problem("web_payments_paused", "Paused", std::nullopt), paused},
        {"paused with a blank one", problem("web_payments_paused", "Paused", QStringLiteral(" ")), paused},
        {"phone", problem("phone_unverified", "Verify", QStringLiteral("Verify your phone.")),
         QStringLiteral("A free trial needs a verified phone number. Add one on your profile first.")},
        {"seats", problem("seats_needed", "Seats", QStringLiteral("Buy 2 seats.")),
         QStringLiteral("Your Teams plan has no free seats. Add seats first.")},
        {"other with a detail", problem("card_declined", "Declined", QStringLiteral("Your bank said no.")),
         QStringLiteral("Your bank said no.")},
        {"other without one", problem("card_declined", "Declined", std::nullopt), QStringLiteral("Declined")},
        {"other with an empty one", problem("card_declined", "Declined", QString()),
         QStringLiteral("Declined")},
        {"nothing to read", problem("card_declined", "", QString()), kFallback},
        {"types compare exactly", problem("Seats_Needed", "Seats", std::nullopt), QStringLiteral("Seats")},
        {"transport", std::make_exception_ptr(std::runtime_error("connection refused")), kFallback},
        {"no error", std::exception_ptr(), kFallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(purchaseErrorText(c.error, kFallback), c.text) << c.name;
}
