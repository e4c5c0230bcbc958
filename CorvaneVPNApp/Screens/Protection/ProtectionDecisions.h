#pragma once

#include "Protection/ProtectionLink.h"
#include "Protection/ProtectionModel.h"

#include "Models/Protection.h"
#include "Tunnel/TunnelStatus.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// What the protection pages, sheets and prompts show, decided from the model's values.
namespace ProtectionDecisions {

// ---- levels ----
QString levelName(PhishingProtection level);
QString levelCaption(PhishingProtection level);
// The levels the menu offers: none below a team's required minimum.
QList<PhishingProtection> offeredLevels(const std::optional<ProtectionEnforcement>& applied);
// "Required by Acme: at least Standard."
QString requiredByText(const ProtectionEnforcement& applied);
// What choosing a level in the menu does.
enum class LevelChoice { nothing, confirmOff, save };
LevelChoice levelChoice(PhishingProtection chosen, PhishingProtection current);

// ---- the settings page ----
// The tunnel's status as the page reads it, without what moves with every poll (the traffic
// counters, the last handshake): the page is laid out again only when this changes.
std::optional<TunnelStatus> settledStatus(std::optional<TunnelStatus> status);
// The one line of a device without protection settings.
QString placeholderText(bool signedIn);
QString adBlockerDetail(bool locked);
// "Protection paused. Resumes in 3 min."
QString pausedText(const QDateTime& until, const QDateTime& now);
enum class PauseArea { paused, nothing, pauseButton };
PauseArea pauseArea(const std::optional<QDateTime>& pausedUntil,
                    const std::optional<QString>& pauseBlockedReason);

// ---- the blocked-site row ----
QString blockedCaption(const std::optional<BlockZone>& zone, const std::optional<QDateTime>& at,
                       const QDateTime& now);
struct RowIcon {
    QString symbol;
    bool amber = false; // else coral
    bool operator==(const RowIcon&) const = default;
};
RowIcon blockedIcon(const std::optional<BlockZone>& zone);
struct RowMenu {
    bool pause = false;
    bool switchToStandard = false;
    bool turnOff = false;
    bool operator==(const RowMenu&) const = default;
};
RowMenu blockedRowMenu(const std::optional<BlockZone>& zone, PhishingProtection level,
                       const std::optional<ProtectionEnforcement>& applied,
                       const std::optional<QString>& pauseBlockedReason);

// ---- the why-blocked sheet ----
enum class RecentContent { optIn, spinner, error, list, nothing };
RecentContent recentContent(bool showRecentBlocks, bool loading, bool hasBlocks, bool hasError);
QString checkLabel(bool checking);
bool canCheck(const QString& site, bool checking);
QString notBlockedText(const QString& domain);
QString reportedNote(const QString& domain);

// ---- the report-site sheet ----
QString reportTitle(ThreatReportKind kind);
QString reportExplanation(ThreatReportKind kind);
QString sendLabel(bool sending);
// Spaces and tabs around the site don't count; a site of nothing else can't be sent.
bool canSend(const QString& site, bool sending);

// ---- protection link prompts ----
struct PausePrompt {
    QString title;
    QString message;
    bool blocked = false; // only "OK"; else "Pause" and "Cancel"
    qint64 minutes = 15;
    bool operator==(const PausePrompt&) const = default;
};
// The alert for a pending pause link; none for any other link.
std::optional<PausePrompt> pausePrompt(const std::optional<ProtectionLink>& pending,
                                       const std::optional<QString>& pauseBlockedReason);

// ---- the About page ----
QString versionLine(const QString& version, const std::optional<QString>& serverLabel);
QString updateButtonTitle(const std::optional<QString>& readyVersion);
QString copyrightLine(const std::optional<QString>& bundleCopyright);

} // namespace ProtectionDecisions

} // namespace corvane
