#pragma once

#include <QString>

namespace corvane {

// The result line of an account page's last action: a confirmation or a failure sentence.
struct ActionMessage {
    QString text;
    bool failed = false;
    friend bool operator==(const ActionMessage&, const ActionMessage&) = default;
};

} // namespace corvane
