/*
 * Turns a stored exception into one sentence for the person. It is rethrown to learn its type, and
 * only an APIProblem is read for words of its own.
 */
#include "Billing/PurchaseErrorText.h"

#include "Problems/APIProblem.h"

#include <optional>

namespace corvane {

namespace {

// The text when it has something to read, else nothing.
std::optional<QString> readable(const std::optional<QString>& text) {
    // Trimming only decides; the text is returned with its spaces.
    if (text && !text->trimmed().isEmpty())
        return text;
    return std::nullopt;
}

QString problemText(const APIProblem& problem, const QString& fallback) {
    // Checked before the general steps, so a blank detail here gives the fixed sentence and not
    // the title.
    if (problem.type == QLatin1String("web_payments_paused"))
        return readable(problem.detail)
            .value_or(QStringLiteral("Payments are paused for a moment. Try again soon."));
    if (problem.type == QLatin1String("phone_unverified"))
        return QStringLiteral("A free trial needs a verified phone number. Add one on your profile first.");
    if (problem.type == QLatin1String("seats_needed"))
        return QStringLiteral("Your Teams plan has no free seats. Add seats first.");
    if (const auto detail = readable(problem.detail))
        return *detail;
    return readable(problem.title).value_or(fallback);
}

} // namespace

QString purchaseErrorText(const std::exception_ptr& error, const QString& fallback) {
    // Rethrowing a null pointer is undefined, so that case ends here.
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        return problemText(problem, fallback);
    } catch (...) {
        return fallback;
    }
}

} // namespace corvane
