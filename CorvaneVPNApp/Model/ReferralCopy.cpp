/*
 * Words the referral texts. amount() turns a byte count into short text; progress() and status()
 * call it themselves on the raw counts, while headline(), shareMessage(), steps() and capNotice()
 * take text that is already formatted and only place it in a sentence.
 */
#include "Model/ReferralCopy.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace corvane::ReferralCopy {

QString amount(qint64 bytes) {
    const double gib = double(bytes) / double(qint64(1) << 30);
    // Just below 1 GiB the shift drops any part of a mebibyte: 524288000 bytes give "500MB". Zero
    // skips this branch and comes out as "0GB".
    if (bytes > 0 && gib < 1)
        return QString::number(bytes >> 20) + QStringLiteral("MB");
    const double whole = std::round(gib);
    // Whole values get no decimal: 1073741824 bytes give "1GB", while 1610612736 go on to "1.5GB".
    if (gib == whole)
        return QString::number(qint64(whole)) + QStringLiteral("GB");
    // As printf writes "%.1f" in the C locale (a tie such as 1.25 goes to the even digit): a point
    // whatever the process's numeric locale.
    char text[32];
    // The result's error code needs no check: a qint64 divided by 2^30 has at most ten digits
    // before the point, which fits easily in 32 characters.
    const std::to_chars_result written =
        std::to_chars(std::begin(text), std::end(text), gib, std::chars_format::fixed, 1);
    return QString::fromLatin1(text, written.ptr - text) + QStringLiteral("GB");
}

QString headline(const QString& amount) {
    return QStringLiteral("Give ") + amount + QStringLiteral(", get ") + amount;
}

QString shareMessage(const QString& amount, const QUrl& link) {
    return QStringLiteral("Join CorvaneVPN with my link and we both get ") + amount +
           QStringLiteral(" extra data: ") + link.toString();
}

QStringList steps(const QString& amount) {
    return {QStringLiteral("Share your invite graphic or link."),
            QStringLiteral("Your friend signs up with your link and gets ") + amount +
                QStringLiteral(" extra."),
            QStringLiteral("You get ") + amount + QStringLiteral(" extra when they first connect.")};
}

QString progress(const Referral& referral) {
    QString text = amount(referral.earnedBytes) + QStringLiteral(" earned");
    // With nothing pending the text ends after the earned amount.
    if (referral.pending > 0)
        text += QStringLiteral(" \u00B7 ") + QString::number(referral.pending) + QStringLiteral(" pending");
    return text;
}

QString status(const ReferralInvite& invite) {
    switch (invite.status) {
    case ReferralInvite::Status::pending:
        return QStringLiteral("Pending");
    case ReferralInvite::Status::granted:
        return QStringLiteral("+") + amount(invite.bytes);
    case ReferralInvite::Status::capped:
        return QStringLiteral("Limit reached");
    }
    // Reached only when the status holds none of the enumerators; the text is then empty.
    return {};
}

QString capNotice(const Referral& referral, const QString& reward) {
    return QStringLiteral("You've earned the most you can for now: ") + QString::number(referral.cap) +
           QStringLiteral(" rewards in 30 days. Friends who join still get their ") + reward +
           QStringLiteral(".");
}

} // namespace corvane::ReferralCopy
