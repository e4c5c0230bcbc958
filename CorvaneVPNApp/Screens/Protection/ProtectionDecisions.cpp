/*
 * Maps protection values to the texts, icons, menus and choices of the protection pages, sheets
 * and prompts. The functions read no model and keep no state: callers pass in the current level,
 * the team's enforcement, the pause state and the time, and ask again when one of them changes.
 * Empty optionals carry meaning throughout, such as no team minimum, no pause running or no reason
 * against pausing. Where several conditions hold at once, the order of the checks decides which
 * one is shown.
 */
#include "Screens/Protection/ProtectionDecisions.h"

#include "Locale/RelativeTime.h"

#include <QCoreApplication>

namespace corvane::ProtectionDecisions {

namespace {

// Translations are looked up by this context together with the English text, so changing either
// one loses the existing translation and shows the English text.
QString tr(const char* text) {
    return QCoreApplication::translate("ProtectionViews", text);
}

// Spaces and tabs only; a line break is text.
QString trimmedOfSpaces(const QString& text) {
    // The range from start to end shrinks from both sides. For two spaces, "a.com" and a tab,
    // start stops at 2 and end at 7, which leaves the five characters of "a.com". In a text of
    // blanks alone start reaches end, the second loop doesn't run and the result is empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString levelName(PhishingProtection level) {
    switch (level) {
    case PhishingProtection::off:
        return tr("Off");
    case PhishingProtection::standard:
        return tr("Standard");
    // Strict leaves the switch for the final return, so every path returns a value. Without a
    // default label, compilers can still warn when a new level isn't handled.
    case PhishingProtection::strict:
        break;
    }
    return tr("Strict");
}

QString levelCaption(PhishingProtection level) {
    switch (level) {
    case PhishingProtection::off:
        return tr("No phishing or scam sites are blocked.");
    case PhishingProtection::standard:
        return tr("Blocks known phishing, scam and malware sites.");
    case PhishingProtection::strict:
        break;
    }
    return tr("Also blocks sites registered in the last 2 weeks. Some new, legitimate sites may not load.");
}

// Compares the enum values themselves, so PhishingProtection must stay declared from weakest to
// strongest. With a required minimum of standard, the result is standard and strict; without
// enforcement it is all three, in menu order.
QList<PhishingProtection> offeredLevels(const std::optional<ProtectionEnforcement>& applied) {
    QList<PhishingProtection> levels;
    for (PhishingProtection level :
         {PhishingProtection::off, PhishingProtection::standard, PhishingProtection::strict})
        if (!applied || level >= applied->level)
            levels.append(level);
    return levels;
}

QString requiredByText(const ProtectionEnforcement& applied) {
    // Both values go into one arg() call, which fills them in a single pass: a team name that
    // contains "%2" is left as it is.
    return tr("Required by %1: at least %2.").arg(applied.teamName, levelName(applied.level));
}

// Choosing the current level does nothing, even when that level is off, so the confirmation
// appears only when protection would really be lowered to off.
LevelChoice levelChoice(PhishingProtection chosen, PhishingProtection current) {
    if (chosen == current)
        return LevelChoice::nothing;
    return chosen == PhishingProtection::off ? LevelChoice::confirmOff : LevelChoice::save;
}

// The status is taken by value, so the caller's copy keeps its counters. Two statuses that differ
// only in traffic or handshake come out the same.
std::optional<TunnelStatus> settledStatus(std::optional<TunnelStatus> status) {
    if (status) {
        status->bytesReceived = 0;
        status->bytesSent = 0;
        status->lastHandshake.reset();
    }
    return status;
}

QString placeholderText(bool signedIn) {
    return signedIn ? tr("Loading this computer's settings…")
                    : tr("Sign in to choose how this computer is protected.");
}

QString adBlockerDetail(bool locked) {
    return locked ? tr("Included with paid plans.") : tr("On this computer, in every app and browser.");
}

QString pausedText(const QDateTime& until, const QDateTime& now) {
    return tr("Protection paused. %1.").arg(ProtectionModel::resumeText(until, now));
}

PauseArea pauseArea(const std::optional<QDateTime>& pausedUntil,
                    const std::optional<QString>& pauseBlockedReason) {
    // A running pause is checked first: it stays shown even when a new pause would be blocked.
    if (pausedUntil)
        return PauseArea::paused;
    return pauseBlockedReason ? PauseArea::nothing : PauseArea::pauseButton;
}

// Each part is optional and the separator appears only between two parts. With neither a zone nor
// a time, the caption is empty.
QString blockedCaption(const std::optional<BlockZone>& zone, const std::optional<QDateTime>& at,
                       const QDateTime& now) {
    QStringList parts;
    if (zone)
        parts << (*zone == BlockZone::nrd ? tr("Newly registered site (Strict)")
                                          : tr("Known phishing, scam or malware site"));
    if (at)
        parts << locale::formatRelativeTime(*at, now, locale::RelativePresentation::named);
    return parts.join(QStringLiteral(" · "));
}

RowIcon blockedIcon(const std::optional<BlockZone>& zone) {
    // An empty optional never equals a value, so a block without a known zone gets the shield.
    if (zone == BlockZone::nrd)
        return {QStringLiteral("sparkles"), true};
    return {QStringLiteral("exclamationmark.shield.fill"), false};
}

// Offers only the step down that would have let this site through, and only if the team's minimum
// allows it. For an nrd block at strict, a minimum of standard still permits switchToStandard,
// while a minimum of strict doesn't. For a threat block at standard, a minimum of standard rules
// out turnOff. Without a zone neither is offered, and the two are never offered together.
RowMenu blockedRowMenu(const std::optional<BlockZone>& zone, PhishingProtection level,
                       const std::optional<ProtectionEnforcement>& applied,
                       const std::optional<QString>& pauseBlockedReason) {
    RowMenu menu;
    menu.pause = !pauseBlockedReason;
    menu.switchToStandard = zone == BlockZone::nrd && level == PhishingProtection::strict &&
                            (!applied || applied->level < PhishingProtection::strict);
    menu.turnOff = !menu.switchToStandard && zone == BlockZone::threat && level != PhishingProtection::off &&
                   (!applied || applied->level <= PhishingProtection::off);
    return menu;
}

RecentContent recentContent(bool showRecentBlocks, bool loading, bool hasBlocks, bool hasError) {
    if (!showRecentBlocks)
        return RecentContent::optIn;
    // The spinner is only for a first load: blocks already there stay visible while more are
    // loading. An error is checked next and replaces the list, even when there are blocks.
    if (loading && !hasBlocks)
        return RecentContent::spinner;
    if (hasError)
        return RecentContent::error;
    return hasBlocks ? RecentContent::list : RecentContent::nothing;
}

QString checkLabel(bool checking) {
    return checking ? tr("Checking…") : tr("Check");
}

// The site is trimmed only for this test; the caller's text keeps its blanks.
bool canCheck(const QString& site, bool checking) {
    return !checking && !trimmedOfSpaces(site).isEmpty();
}

QString notBlockedText(const QString& domain) {
    return tr("Phishing protection doesn't block %1. If it still won't load, the ad blocker or the site "
              "itself may be "
              "the cause.")
        .arg(domain);
}

QString reportedNote(const QString& domain) {
    return tr("Thanks. We'll review %1.").arg(domain);
}

QString reportTitle(ThreatReportKind kind) {
    return kind == ThreatReportKind::phishing ? tr("Report a phishing site") : tr("Report as safe");
}

QString reportExplanation(ThreatReportKind kind) {
    return kind == ThreatReportKind::phishing ? tr("Our team checks every report before blocking a site. The "
                                                   "site is kept with your profile so we "
                                                   "can follow up.")
                                              : tr("Our team checks every report before unblocking a site "
                                                   "for everyone. Pausing protection gets "
                                                   "you in now.");
}

QString sendLabel(bool sending) {
    return sending ? tr("Sending…") : tr("Send Report");
}

bool canSend(const QString& site, bool sending) {
    return !sending && !trimmedOfSpaces(site).isEmpty();
}

// A blocked prompt shows the reason as its message and still carries the link's minutes, so
// callers must look at blocked before they act on minutes.
std::optional<PausePrompt> pausePrompt(const std::optional<ProtectionLink>& pending,
                                       const std::optional<QString>& pauseBlockedReason) {
    // This points into pending, so it is used only within this call; the prompt gets its own copy
    // of the minutes.
    const ProtectionLink::Pause* pause = pending ? pending->asPause() : nullptr;
    if (!pause)
        return std::nullopt;
    if (pauseBlockedReason)
        return PausePrompt{tr("Can't pause protection"), *pauseBlockedReason, true, pause->minutes};
    return PausePrompt{tr("Pause phishing protection?"), ProtectionModel::pauseQuestion(pause->minutes),
                       false, pause->minutes};
}

QString versionLine(const QString& version, const std::optional<QString>& serverLabel) {
    if (serverLabel)
        return tr("Version %1 · %2").arg(version, *serverLabel);
    return tr("Version %1").arg(version);
}

QString updateButtonTitle(const std::optional<QString>& readyVersion) {
    return readyVersion ? tr("Install Version %1").arg(*readyVersion) : tr("Check for Updates");
}

QString copyrightLine(const std::optional<QString>& bundleCopyright) {
    // The fallback is for an absent value only; a present but empty one is returned as it is.
    return bundleCopyright.value_or(tr("© CorvaneVPN. All rights reserved."));
}

} // namespace corvane::ProtectionDecisions
