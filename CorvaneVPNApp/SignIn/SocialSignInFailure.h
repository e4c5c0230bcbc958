#pragma once

#include <QString>

#include <exception>
#include <variant>

namespace corvane {

// An Apple or Google sign-in that did not end in a usable answer from the provider.
class SocialSignInFailure : public std::exception {
public:
    // A refusal whose title is shown as it is, unless it was the service's own fault.
    struct Refused {
        QString title;
        bool serverError = false;

        bool operator==(const Refused&) const = default;
    };
    struct Apple {
        bool operator==(const Apple&) const = default;
    };
    struct Google {
        bool operator==(const Google&) const = default;
    };

    static SocialSignInFailure refused(QString title, bool serverError) {
        return SocialSignInFailure(Refused{std::move(title), serverError});
    }
    static SocialSignInFailure apple() { return SocialSignInFailure(Apple{}); }
    static SocialSignInFailure google() { return SocialSignInFailure(Google{}); }

    const std::variant<Refused, Apple, Google>& value() const { return m_value; }
    // The sentence shown under the sign-in fields.
    QString message() const;

    bool operator==(const SocialSignInFailure& other) const { return m_value == other.m_value; }
    const char* what() const noexcept override { return "social sign-in failed"; }

private:
    explicit SocialSignInFailure(std::variant<Refused, Apple, Google> value) : m_value(std::move(value)) {}

    std::variant<Refused, Apple, Google> m_value;
};

} // namespace corvane
