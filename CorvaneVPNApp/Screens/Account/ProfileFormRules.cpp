/*
 * Checks and normalises what a person types about their profile, lists the countries on offer and
 * turns a failed save into words. The name and email checks ignore spaces and tabs at the ends but
 * return only a verdict, so the caller trims again before sending. The country list is the only
 * state kept between calls.
 */
#include "Screens/Account/ProfileFormRules.h"

#include "Model/ServiceProblem.h"

#include "Locale/RegionNames.h"
#include "Locale/TextComparison.h"
#include "Problems/APIProblem.h"
#include "Security/TypedText.h"

#include <unicode/uloc.h>

#include <algorithm>

namespace corvane::ProfileFormRules {

bool canSaveName(const QString& name, const std::optional<User>& user) {
    const QString trimmed = trimmedSpacesAndTabs(name);
    return !trimmed.isEmpty() && (!user || trimmed != user->name);
}

// Both sides are lowered, so a difference in case alone is no change. Without a user, any address
// that isn't blank counts as changed.
bool emailChanged(const QString& email, const std::optional<User>& user) {
    const QString lowered = trimmedSpacesAndTabs(email).toLower();
    return !lowered.isEmpty() && (!user || lowered != user->email.toLower());
}

bool emailLooksValid(const QString& email) {
    const QStringList pieces = trimmedSpacesAndTabs(email).split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.size() == 2 && pieces[1].contains(QLatin1Char('.'));
}

std::optional<QString> normalizedPhone(const QString& typed) {
    QString digits;
    // "+1 (555) 010-0199" leaves "15550100199", 11 digits, and so gives "+15550100199". A numeral
    // such as "½" ends it with no number, as skipping it would quietly change what was typed.
    for (const QChar character : typed) {
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            digits.append(character);
        else if (character.isNumber())
            return std::nullopt;
    }
    if (!typed.trimmed().startsWith(QLatin1Char('+')))
        return std::nullopt;
    // The size test comes first, so `front()` isn't reached with no digits.
    if (digits.size() < 7 || digits.size() > 15 || digits.front() == QLatin1Char('0'))
        return std::nullopt;
    return QStringLiteral("+") + digits;
}

const QList<Country>& countries() {
    // Built at the first call and kept, so names and order stay in the locale of that moment.
    static const QList<Country> list = [] {
        QList<Country> found;
        for (const char* const* code = uloc_getISOCountries(); *code; ++code) {
            const QString region = QString::fromLatin1(*code);
            if (region.size() != 2 || !region[0].isLetter() || !region[1].isLetter())
                continue;
            if (const std::optional<QString> name = locale::regionName(region))
                found.append({region, *name});
        }
        std::sort(found.begin(), found.end(), [](const Country& a, const Country& b) {
            return locale::localizedCompare(a.name, b.name) < 0;
        });
        return found;
    }();
    return list;
}

Failure failure(const std::exception_ptr& error) {
    if (const std::optional<APIProblem> problem = serviceProblem(error)) {
        // Asked before the status, so a demand for the step-up isn't shown as a sentence.
        if (problem->isStepUpRequired())
            return {true, {}};
        if (problem->status == 400 || problem->status == 409 || problem->status == 429) {
            // The most specific words win: the first entry of `errors`, then the detail, then the
            // title.
            if (problem->errors && !problem->errors->isEmpty())
                return {false, problem->errors->begin().value()};
            return {false, problem->detail.value_or(problem->title)};
        }
    }
    return {false, QStringLiteral("Couldn't save that. Check your connection and try again.")};
}

} // namespace corvane::ProfileFormRules
