#pragma once

#include "Models/Account/User.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace corvane {

// The profile form's rules, apart from its widgets.
namespace ProfileFormRules {

bool canSaveName(const QString& name, const std::optional<User>& user);
bool emailChanged(const QString& email, const std::optional<User>& user);
bool emailLooksValid(const QString& email);

// The E.164 form of a typed number: "+" and 7 to 15 ASCII digits, the first not "0"; spaces,
// dashes, brackets and dots between them are dropped. Any other numeral (another script's digits,
// a fraction) makes no number, so nothing but what was typed is ever sent.
std::optional<QString> normalizedPhone(const QString& typed);

struct Country {
    QString code;
    QString name;
    friend bool operator==(const Country&, const Country&) = default;
};
// The two-letter ISO regions named in the current locale, sorted by name; made once.
const QList<Country>& countries();

// How a failed action ends: the step-up sheet (no text) or a sentence.
struct Failure {
    bool stepUp = false;
    QString text;
    friend bool operator==(const Failure&, const Failure&) = default;
};
Failure failure(const std::exception_ptr& error);

} // namespace ProfileFormRules

} // namespace corvane
