/*
 * Opens a window-modal save dialog and returns at once; the answer comes later through the
 * `finished` signal, which covers both accepting and cancelling.
 */
#include "Kit/Support/SaveLocation.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace corvane {

QString saveFolder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The platform can name a downloads folder that doesn't exist, hence the check on disk.
    if (!downloads.isEmpty() && QDir(downloads).exists())
        return downloads;
    return QDir::homePath();
}

void askForSaveLocation(QWidget* owner, const QString& suggestedName, const QString& filter,
                        std::function<void(const QString& path)> chosen) {
    auto* dialog = new QFileDialog(owner, QString(), saveFolder(), filter);
    dialog->setObjectName(QStringLiteral("save-location"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->selectFile(QDir(saveFolder()).filePath(suggestedName));
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        // The deletion waits for the event loop, so the dialog and this lambda, with the `chosen`
        // it holds, outlive the call below.
        dialog->deleteLater();
        chosen(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    dialog->open();
}

} // namespace corvane
