/*
 * Escapes a tooltip's text only when Qt might read it as markup.
 */
#include "Kit/Text/PlainText.h"

#include <QTextDocument>

namespace corvane {

QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace corvane
