/*
 * Keeps one flag in memory and, when given, in a settings suite.
 */
#include "Facade/Session/SignOutMarker.h"

#include "Defaults/Defaults.h"

namespace corvane {

SignOutMarker::SignOutMarker(platform::Defaults* defaults, QString key)
    : m_defaults(defaults), m_key(std::move(key)) {}

QString SignOutMarker::key(const QString& serverScopeSuffix) {
    return QStringLiteral("sessionSignedOut") + serverScopeSuffix;
}

bool SignOutMarker::isSet() const {
    // Either place is enough: the suite carries a mark over from an earlier run, and memory still
    // answers without a suite.
    return m_set || (m_defaults && m_defaults->boolean(m_key));
}

void SignOutMarker::set() {
    m_set = true;
    if (m_defaults)
        m_defaults->set(true, m_key);
}

void SignOutMarker::clear() {
    m_set = false;
    if (m_defaults)
        m_defaults->removeObject(m_key);
}

} // namespace corvane
