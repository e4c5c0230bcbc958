#pragma once

#include "Models/Account/Referral.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace corvane::ReferralCopy {

// "500MB" under one gibibyte (whole mebibytes, rounded down), else "1GB" or "1.5GB"; 0 is "0GB".
QString amount(qint64 bytes);
QString headline(const QString& amount);
QString shareMessage(const QString& amount, const QUrl& link);
QString earnedSummary(const Referral& referral);
QString status(const ReferralInvite& invite);
QStringList steps(const QString& amount);
QString cappedNotice(const Referral& referral, const QString& reward);
inline const QString unnamedFriend = QStringLiteral("A friend");

} // namespace corvane::ReferralCopy
