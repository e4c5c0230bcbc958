#pragma once

#include "Models/Account/DataExport.h"
#include "Models/Account/Subscription.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace corvane {

// What the privacy page shows and says, apart from its widgets.
namespace PrivacyPageText {

QString exportDetail(const std::optional<DataExport>& dataExport, const QDateTime& now);

// The export card's trailing control and links.
struct ExportControls {
    enum class Trailing { prepareButton, preparingPill, saveButton };
    Trailing trailing = Trailing::prepareButton;
    QString buttonLabel; // empty for the pill
    bool buttonEnabled = true;
    bool newCopyLink = false;
    bool newCopyEnabled = true;
    friend bool operator==(const ExportControls&, const ExportControls&) = default;
};
ExportControls exportControls(const std::optional<DataExport>& dataExport, bool exporting);

QString deleteLabel(bool deleting);
QString deleteAlertMessage(const std::optional<Subscription>& subscription);

// How a failed deletion ends: the step-up sheet (no text) or a sentence.
struct DeleteFailure {
    bool stepUp = false;
    QString text;
    friend bool operator==(const DeleteFailure&, const DeleteFailure&) = default;
};
DeleteFailure deleteFailure(const std::exception_ptr& error);

} // namespace PrivacyPageText

// Puts the downloaded copy at the chosen place in one step: written beside it and renamed over it,
// so a failure leaves whatever was there untouched. True when the copy is in place.
bool saveExportCopy(const QString& downloaded, const QString& destination);

} // namespace corvane
