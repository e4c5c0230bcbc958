/*
 * Words the export and deletion parts of the privacy page and puts a downloaded export at its
 * chosen place. The text functions decide from their arguments alone, so the caller passes in the
 * current time and whether work is under way. deleteFailure() sorts a caught exception into a
 * step-up or a sentence, and saveExportCopy() reports each failure as false.
 */
#include "Screens/Account/PrivacyPageDecisions.h"

#include "Model/ServiceProblem.h"

#include "Locale/DateFormat.h"
#include "Locale/RelativeTime.h"
#include "Problems/APIProblem.h"

#include <QFile>
#include <QSaveFile>

namespace corvane {

namespace PrivacyPageText {

QString exportDetail(const std::optional<DataExport>& dataExport, const QDateTime& now) {
    if (!dataExport)
        return QStringLiteral(
            "A machine-readable file of what we keep. It takes a few minutes; we email you when "
            "it's ready.");
    // An export marked ready but without a ready time is dated by its request instead.
    if (dataExport->status == DataExport::Status::ready)
        return QStringLiteral("Your copy from ") +
               locale::formatDate(dataExport->readyAt.value_or(dataExport->requestedAt), u"yMMMd") +
               QStringLiteral(" is ready to save.");
    return QStringLiteral("Preparing your copy, asked for ") +
           locale::formatRelativeTime(dataExport->requestedAt, now, locale::RelativePresentation::named) +
           QStringLiteral(". We'll email you when it's ready.");
}

ExportControls exportControls(const std::optional<DataExport>& dataExport, bool exporting) {
    using T = ExportControls::Trailing;
    if (!dataExport)
        return {T::prepareButton, exporting ? QStringLiteral("Asking…") : QStringLiteral("Prepare a Copy"),
                !exporting, false, true};
    // The exporting flag makes no difference here, as the pill has no button to disable.
    if (dataExport->status == DataExport::Status::preparing)
        return {T::preparingPill, {}, false, false, true};
    // One flag covers both saving and asking for a new copy, so the save button and the new copy
    // link are disabled together.
    return {T::saveButton, exporting ? QStringLiteral("Saving…") : QStringLiteral("Save Copy"), !exporting,
            true, !exporting};
}

QString deleteLabel(bool deleting) {
    return deleting ? QStringLiteral("Deleting…") : QStringLiteral("Delete Profile");
}

QString deleteAlertMessage(const std::optional<Subscription>& subscription) {
    QString text =
        QStringLiteral("You're signed out everywhere and your profile is deleted after 14 days. Signing in "
                       "again before then cancels it. Connection records the law requires are kept until "
                       "their retention date.");
    if (subscription && subscription->isAppStore)
        text += QStringLiteral(
            " Deleting your profile doesn't cancel your App Store subscription: cancel it first in "
            "the App Store.");
    return text;
}

DeleteFailure deleteFailure(const std::exception_ptr& error) {
    // Only an error that serviceProblem() recognises can get a specific answer; anything else
    // falls through to the general sentence.
    if (const std::optional<APIProblem> problem = serviceProblem(error)) {
        // Checked before the status, so a step-up answer opens the sheet whatever status it came
        // with.
        if (problem->isStepUpRequired())
            return {true, {}};
        if (problem->status == 409)
            return {false,
                    QStringLiteral("You pay for a team with other people in it. Remove everyone, or delete "
                                   "the team, before deleting your profile.")};
    }
    return {false, QStringLiteral("Couldn't delete your profile. Check your connection and try again.")};
}

} // namespace PrivacyPageText

bool saveExportCopy(const QString& downloaded, const QString& destination) {
    QFile source(downloaded);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Read completely before the target is opened, so a failed read doesn't touch the destination.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    QSaveFile target(destination);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure too; cancelling keeps the partial data from replacing the
    // existing file.
    if (target.write(bytes) != bytes.size()) {
        target.cancelWriting();
        return false;
    }
    // The destination changes only here, and a failed commit returns false.
    return target.commit();
}

} // namespace corvane
