/*
 * Turns subscriptions, cards, add-ons, seats and invoices into the texts, choices and yes-or-no
 * answers the billing sheet shows, and writes a receipt to disk. The functions keep no state
 * between calls, so nothing has to be called first. The renewal functions work as a chain: one
 * builds the tagged choices, one turns the stored method into a tag, and one matches that tag to a
 * choice, so the "card:" prefix must be spelled alike in all three. The receipt functions go from
 * the row's words to a file name, the write and the sentence that confirms it.
 */
#include "Screens/Billing/BillingDecisions.h"

#include "Locale/DateFormat.h"
#include "Locale/TextCase.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace corvane {

QList<Addon> shownAddons(const std::optional<Subscription>& subscription, const QList<Addon>& addons) {
    if (!subscription || !subscription->isActive() || !subscription->billing ||
        isStoreBilled(subscription->billing->renewMethod))
        return {};
    QList<Addon> shown;
    for (const Addon& addon : addons) {
        // Matching is by the subscription's plan code, and what passes keeps the order of the list
        // given.
        if (addon.availableOn.contains(subscription->planCode))
            shown.append(addon);
    }
    return shown;
}

// A Teams record without a subscription counts as no plan. teamsShown dereferences the
// subscription on the strength of this answer.
bool showsTeamsPlan(const std::optional<TeamsBilling>& teams) {
    return teams && teams->subscription;
}

QString priceText(const BillingDetails& billing) {
    return billing.amount.formatted() +
           (billing.interval == BillingInterval::year ? QStringLiteral("/yr") : QStringLiteral("/mo"));
}

// The zone decides the calendar day: 23:30 UTC on 31 May is already 1 June at UTC+2. Four M's ask
// for the full month name, the three in abbreviatedDate for the short one.
QString longDate(const QDateTime& date, const QTimeZone& zone) {
    return locale::formatDate(date, u"yMMMMd", zone);
}

QString abbreviatedDate(const QDateTime& date, const QTimeZone& zone) {
    return locale::formatDate(date, u"yMMMd", zone);
}

// The match is exact, so an empty or unknown method counts as not store-billed.
bool isStoreBilled(const QString& renewMethod) {
    return renewMethod == QStringLiteral("app_store") || renewMethod == QStringLiteral("google_play");
}

PlanCard planCard(const Subscription& subscription, const QTimeZone& zone) {
    PlanCard card;
    const BillingDetails billing = subscription.billing.value_or(BillingDetails{});
    card.plan = locale::capitalizedWords(subscription.planCode);
    card.price = priceText(billing);
    // "Renews" needs both conditions: an inactive subscription reads "Ends" even when it was not
    // set to end with the period.
    card.dateKey = !subscription.endsAtPeriodEnd && subscription.isActive() ? QStringLiteral("Renews")
                                                                            : QStringLiteral("Ends");
    card.date = longDate(subscription.currentPeriodEnd, zone);
    // Stays empty without a scheduled change; a move to plan code "pro" billed by the year reads
    // "Pro, yearly".
    if (const auto& change = billing.scheduledChange)
        card.then = locale::capitalizedWords(change->planCode) + QStringLiteral(", ") +
                    (change->interval == BillingInterval::year ? QStringLiteral("yearly")
                                                               : QStringLiteral("monthly"));
    card.paysWith = !isStoreBilled(billing.renewMethod) && subscription.isActive();
    return card;
}

// Resume and cancel exclude each other, since one needs the period-end flag set and the other
// needs it clear. The values fill PlanActions by position: payEarly, resume, cancel.
PlanActions planActions(const Subscription& subscription) {
    const QString method = subscription.billing ? subscription.billing->renewMethod : QString();
    return {subscription.isActive() && method != QStringLiteral("card"), subscription.endsAtPeriodEnd,
            !subscription.endsAtPeriodEnd && subscription.isActive()};
}

QString noPlanText(bool isFree) {
    return isFree ? QStringLiteral("You're on Free.") : QStringLiteral("You have no plan.");
}

// A missing, zero or negative amount gives no button, so the caller can offer the text whenever
// there is one.
std::optional<QString> refundButton(const BillingDetails& billing) {
    if (!billing.refundable || billing.refundable->minor <= 0)
        return std::nullopt;
    return QStringLiteral("Cancel and Refund ") + billing.refundable->formattedFull();
}

QString cancelMessage(const std::optional<Subscription>& subscription, const QTimeZone& zone) {
    const QString end = subscription ? longDate(subscription->currentPeriodEnd, zone)
                                     : QStringLiteral("the end of the period");
    if (subscription && subscription->billing && subscription->billing->refundableUntil &&
        subscription->billing->refundable)
        return QStringLiteral("Your plan stays active until ") + end + QStringLiteral(". Cancel by ") +
               abbreviatedDate(*subscription->billing->refundableUntil, zone) +
               QStringLiteral(" to get a full refund instead, which ends it now.");
    return QStringLiteral("Your plan stays active until ") + end + QStringLiteral(", then stops renewing.");
}

// Cards go first and keep their order, because shownRenewalChoice takes the first choice as the
// default card. A card with id 42 gets the tag "card:42", which renewWith takes apart again.
// Without cards the list starts with the bank transfer.
QList<RenewalChoice> renewalChoices(const QList<SavedCard>& cards, const QString& currency) {
    QList<RenewalChoice> choices;
    for (const SavedCard& card : cards)
        choices.append({QStringLiteral("card:") + card.id, card.label() + QStringLiteral(", automatically")});
    choices.append({QStringLiteral("transfer"), QStringLiteral("Bank transfer, when reminded")});
    if (currency == QStringLiteral("NGN"))
        choices.append({QStringLiteral("ussd"), QStringLiteral("USSD, when reminded")});
    return choices;
}

// Methods other than card are their own tags. A card renewal that names no card gives the bare
// "card:", which shownRenewalChoice resolves.
QString renewalSelection(const BillingDetails& billing) {
    if (billing.renewMethod == QStringLiteral("card"))
        return QStringLiteral("card:") + billing.paymentMethodID.value_or(QString());
    return billing.renewMethod;
}

QString shownRenewalChoice(const QList<RenewalChoice>& choices, const QString& selection) {
    const auto has = [&choices](const QString& tag) {
        return std::any_of(choices.begin(), choices.end(),
                           [&tag](const RenewalChoice& choice) { return choice.tag == tag; });
    };
    const QString card = QStringLiteral("card:");
    // A card renewal that names no card is charged to the default card, which comes first.
    if (selection == card && !has(selection) && !choices.isEmpty() && choices.first().tag.startsWith(card))
        return choices.first().tag;
    return selection;
}

// The code alone is not enough: the same add-on held from another source is passed over, so the
// title and the remove button reflect dashboard holdings. The first match wins.
std::optional<SubscriptionAddon> ownedAddon(const Addon& addon, const Subscription& subscription) {
    for (const SubscriptionAddon& held : subscription.addons) {
        if (held.code == addon.code && held.source == SubscriptionAddon::Source::dashboard)
            return held;
    }
    return std::nullopt;
}

QString addonTitle(const Addon& addon, const std::optional<SubscriptionAddon>& owned) {
    return owned ? addon.name + QStringLiteral(" × ") + QString::number(owned->quantity) : addon.name;
}

AddonButtons addonButtons(AddonCode code, const std::optional<SubscriptionAddon>& owned) {
    if (code == AddonCode::residentialData)
        return {};
    return {owned ? QStringLiteral("Add More") : QStringLiteral("Add"), owned.has_value()};
}

// Unknown web payment state leaves the buttons on; just a state that says disabled, or a running
// action, turns them off.
bool addonButtonsEnabled(bool busy, const std::optional<WebPayments>& webPayments) {
    return !busy && !(webPayments && !webPayments->enabled);
}

// With 0 seats used the range is 1 to 1000; with 1200 used both ends are 1200, so the maximum
// can't fall below the minimum.
SeatsRange seatsRange(const TeamsBilling& teams) {
    const qint64 minimum = std::max<qint64>(teams.seatsUsed, 1);
    return {minimum, std::max<qint64>(1000, minimum)};
}

bool showsSeatsSave(bool loaded, qint64 edited, const TeamsBilling& teams) {
    const SeatsRange range = seatsRange(teams);
    // With 5 seats used and 8 at renewal, 10 can be saved, 8 is unchanged and 4 is below the
    // minimum.
    return loaded && edited != teams.seatsAtRenewal && edited >= range.minimum && edited <= range.maximum;
}

QString seatsText(const TeamsBilling& teams) {
    return QString::number(teams.seatsUsed) + QStringLiteral(" of ") + QString::number(teams.paidSeats) +
           QStringLiteral(" in use");
}

QString cardDetail(const SavedCard& card) {
    return card.currency + QStringLiteral(" · expires ") + card.expiry();
}

QString receiptTitle(const Invoice& invoice) {
    return invoice.lines.isEmpty() ? invoice.number : invoice.lines.first().description;
}

QString receiptDetail(const Invoice& invoice, const QTimeZone& zone) {
    return abbreviatedDate(invoice.issuedAt, zone) + QStringLiteral(" · ") + invoice.number;
}

std::optional<QString> refundMark(Invoice::Status status) {
    switch (status) {
    case Invoice::Status::paid:
        return std::nullopt;
    case Invoice::Status::refunded:
        return QStringLiteral("Refunded");
    case Invoice::Status::partiallyRefunded:
        return QStringLiteral("Part refunded");
    }
    // Reached just for a value outside the enumerators; the switch has no default label, so a
    // compiler can point out a status added later.
    return std::nullopt;
}

// A number such as "A/12:7" gives "CorvaneVPN A-12-7.pdf".
QString receiptFileName(const Invoice& invoice) {
    QString number = invoice.number;
    for (QChar& c : number) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    }
    // No hidden file and no walking up: leading dots go.
    while (number.startsWith(QLatin1Char('.')))
        number.remove(0, 1);
    return QStringLiteral("CorvaneVPN ") + number.trimmed() + QStringLiteral(".pdf");
}

bool writeReceipt(const QString& path, const QByteArray& document) {
    const QFileInfo target(path);
    // A path ending in a slash has no file name. isDir looks through links, so a link to a folder
    // is refused here and not removed below.
    if (target.fileName().isEmpty() || target.isDir())
        return false;
    // A link at the path is replaced, never followed: the save file would write through it to
    // wherever it points. The file is written beside the target and renamed over it.
    if (target.isSymLink() && !QFile::remove(target.absoluteFilePath()))
        return false;
    QSaveFile file(QDir(target.absolutePath()).filePath(target.fileName()));
    // With the fallback on, QSaveFile would write straight into the target where it can't create
    // its temporary file, and a failed write could leave half a receipt.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write drops the temporary file, so a partial document is never renamed into place.
    if (file.write(document) != document.size()) {
        file.cancelWriting();
        return false;
    }
    // The document appears under its name only here; a failed flush or rename comes back as false.
    return file.commit();
}

QString receiptSavedText(const QString& path, const QString& home) {
    QString shown = QDir::cleanPath(path);
    const QString homeFolder = QDir::cleanPath(home);
    // The added slash keeps a sibling folder from matching: with home "/home/ana",
    // "/home/ana/a.pdf" becomes "~/a.pdf" while "/home/anabel/a.pdf" stays whole.
    if (homeFolder != QStringLiteral("/") && shown.startsWith(homeFolder + QLatin1Char('/')))
        shown = QStringLiteral("~") + shown.mid(homeFolder.size());
    return QStringLiteral("Saved to %1.").arg(QDir::toNativeSeparators(shown));
}

} // namespace corvane
