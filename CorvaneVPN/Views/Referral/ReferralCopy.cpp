/*
 * Turns referral data into the words people read, with no state of its own. Byte counts go through
 * amount(), while the functions that take a reward expect it already formatted and paste it in as
 * it is.
 */
#include "Views/Referral/ReferralCopy.h"

#include <cmath>
#include <cstdio>

namespace corvane::ReferralCopy {

namespace {
constexpr qint64 kMebibyte = 1'048'576;
constexpr qint64 kGibibyte = 1'073'741'824;
} // namespace

// 524288000 bytes give "500MB" and 1610612736 give "1.5GB". Zero is kept out of the first branch
// so that it reads as gigabytes. Dividing by a power of two is exact in a double for counts below
// 2^53, so comparing with the rounded value finds whole gibibytes reliably.
QString amount(qint64 bytes) {
    if (bytes > 0 && bytes < kGibibyte)
        return QString::number(bytes / kMebibyte) + QStringLiteral("MB");
    const double gibibytes = double(bytes) / double(kGibibyte);
    if (std::round(gibibytes) == gibibytes)
        return QString::number(qint64(gibibytes)) + QStringLiteral("GB");
    // As printf writes it, whatever the locale: a tie such as 1.25 goes to the even digit.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", gibibytes);
    return QString::fromLatin1(text) + QStringLiteral("GB");
}

QString headline(const QString& amount) {
    return QStringLiteral("Give ") + amount + QStringLiteral(", get ") + amount;
}

QString shareMessage(const QString& amount, const QUrl& link) {
    return QStringLiteral("Join CorvaneVPN with my link and we both get ") + amount +
           QStringLiteral(" extra data: ") + link.toString();
}

QString earnedSummary(const Referral& referral) {
    QStringList parts{amount(referral.earnedBytes) + QStringLiteral(" earned")};
    // Nothing pending leaves the part out: "1GB earned" alone, against "1GB earned · 2 pending".
    if (referral.pending > 0)
        parts.append(QString::number(referral.pending) + QStringLiteral(" pending"));
    return parts.join(QStringLiteral(" · "));
}

QString status(const ReferralInvite& invite) {
    switch (invite.status) {
    case ReferralInvite::Status::pending:
        return QStringLiteral("Pending");
    case ReferralInvite::Status::granted:
        return QStringLiteral("+") + amount(invite.bytes);
    case ReferralInvite::Status::capped:
        break;
    }
    return QStringLiteral("Limit reached");
}

// The number of steps must not depend on `amount`, because InviteView counts them with an empty
// one.
QStringList steps(const QString& amount) {
    return {QStringLiteral("Share your invite graphic or link."),
            QStringLiteral("Your friend signs up with your link and gets ") + amount +
                QStringLiteral(" extra."),
            QStringLiteral("You get ") + amount + QStringLiteral(" extra when they first connect.")};
}

QString cappedNotice(const Referral& referral, const QString& reward) {
    return QStringLiteral("You've earned the most you can for now: ") + QString::number(referral.cap) +
           QStringLiteral(" rewards in 30 days. Friends who join still get their ") + reward +
           QStringLiteral(".");
}

} // namespace corvane::ReferralCopy
