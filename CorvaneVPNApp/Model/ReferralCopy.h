#pragma once

#include "Models/Account/Referral.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace corvane::ReferralCopy {

// Names an invite whose friend gave no first name.
inline const QString unnamedFriend = QStringLiteral("A friend");

// "500MB", "1GB", "1.5GB": whole mebibytes below 1 GiB, else gibibytes with at most one decimal.
QString amount(qint64 bytes);
QString headline(const QString& amount);
QString shareMessage(const QString& amount, const QUrl& link);
QStringList steps(const QString& amount);
QString progress(const Referral& referral);
QString status(const ReferralInvite& invite);
QString capNotice(const Referral& referral, const QString& reward);

} // namespace corvane::ReferralCopy
