/*
 * Each function makes a plain widget that carries just an object name; the Qt parent owns it, and
 * with a null parent the caller does.
 */
#include "Views/Settings/SettingsPages.h"

#include <QWidget>

namespace corvane {

QWidget* makeProtectionSettingsPage(AppModel&, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("protectionSettings"));
    return page;
}

QWidget* makeAboutSettingsPage(AppModel&, BillingModel&, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("aboutSettings"));
    return page;
}

} // namespace corvane
