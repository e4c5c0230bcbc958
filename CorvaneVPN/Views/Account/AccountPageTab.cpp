/*
 * Gives the account tabs their titles and lets widgets share the selected one: attach stores the
 * binding as a property on a host widget, and find climbs the parents until it meets one.
 */
#include "Views/Account/AccountPageTab.h"

#include <QVariant>
#include <QWidget>

namespace corvane {

namespace {
constexpr const char* kBindingKey = "corvane.accountTab";
}

QString title(AccountTab tab) {
    switch (tab) {
    case AccountTab::overview:
        return QStringLiteral("Overview");
    case AccountTab::profile:
        return QStringLiteral("Profile");
    case AccountTab::security:
        return QStringLiteral("Security");
    case AccountTab::privacy:
        return QStringLiteral("Privacy and data");
    }
    return {};
}

void AccountTabBinding::set(AccountTab value) {
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT changed();
}

void AccountTabBinding::attach(QWidget* host, AccountTabBinding* binding) {
    // Stored as a plain QObject pointer, the type find reads back, so the binding must live as
    // long as lookups can reach the host.
    host->setProperty(kBindingKey, QVariant::fromValue<QObject*>(binding));
}

AccountTabBinding* AccountTabBinding::find(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* binding = qobject_cast<AccountTabBinding*>(w->property(kBindingKey).value<QObject*>()))
            return binding;
    return nullptr;
}

} // namespace corvane
