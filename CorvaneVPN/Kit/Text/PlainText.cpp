#include "Kit/Text/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace corvane {

namespace {

// Every label of the box, the informative one included, which Qt makes without a format of its
// own; the icon's label holds no text and is left as it is.
void plainLabels(QMessageBox* box) {
    box->setTextFormat(Qt::PlainText);
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

} // namespace

QMessageBox* plainMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons buttons, QWidget* parent) {
    auto* box = new QMessageBox(icon, title, QString(), buttons, parent);
    plainLabels(box);
    box->setText(text);
    return box;
}

void setInformativePlainText(QMessageBox* box, const QString& text) {
    box->setInformativeText(text);
    plainLabels(box);
}

QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace corvane
