#pragma once

#include "Models/Account/Referral.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace corvane::ReferralDecisions {

enum class Copied { code, link };

QList<ReferralInvite> visibleInvites(const QList<ReferralInvite>& invites, bool showingAll);
bool hasToggle(const QList<ReferralInvite>& invites);
QString toggleLabel(qsizetype count, bool showingAll);
// The link without "https://" and "www.".
QString displayLink(const QUrl& link);
// The code read character by character.
QString codeAccessibleName(const QString& code);
QString inviteName(const ReferralInvite& invite);
QString inviteInitial(const ReferralInvite& invite);
QString inviteDetail(const ReferralInvite& invite);
bool showsFigures(const Referral& referral);
// Trimmed of spaces and tabs (not newlines), upper-cased.
QString normalizedClaimCode(const QString& typed);
QString claimButtonLabel(bool busy);
bool claimEnabled(bool busy, const QString& typed);
QString claimSuccessText(qint64 bytes);
// The line for a failed claim; none for a claim that was cancelled.
std::optional<QString> claimFailureText(std::exception_ptr error);

} // namespace corvane::ReferralDecisions
