#pragma once

#include "Coding/RawValue.h"

#include <QObject>
#include <QString>

class QWidget;

namespace corvane {

// The tabs of the account page, in the order of its chips.
enum class AccountTab { overview, profile, security, privacy };

template <>
inline constexpr auto enumCases<AccountTab> = std::to_array<EnumCase<AccountTab>>({
    {AccountTab::overview, "overview"},
    {AccountTab::profile, "profile"},
    {AccountTab::security, "security"},
    {AccountTab::privacy, "privacy"},
});
template <> inline constexpr std::string_view enumName<AccountTab> = "AccountTab";

QString title(AccountTab tab);

// The account page's selected tab, owned by the window that hosts the page so that it outlives
// the page: the host puts it on the widget tree and the page reads and writes it there.
class AccountTabBinding : public QObject {
    Q_OBJECT
public:
    explicit AccountTabBinding(AccountTab value = AccountTab::overview, QObject* parent = nullptr)
        : QObject(parent), m_value(value) {}

    AccountTab value() const { return m_value; }
    // Announces only a change.
    void set(AccountTab value);

    // Puts the binding on `host` for every widget below it.
    static void attach(QWidget* host, AccountTabBinding* binding);
    // The binding of the nearest host above (or at) the widget; none outside such a host.
    static AccountTabBinding* find(const QWidget* widget);

Q_SIGNALS:
    void changed();

private:
    AccountTab m_value;
};

} // namespace corvane
