#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace corvane {

class AccountOverviewScreen;
class AccountTabBinding;
class AppModel;
class Avatar;
class BillingModel;
class FilterChip;
class Sheet;
class StagedPageHost;
class Text;

// The account page: the person's avatar, name, address and the month they joined, a chip per tab,
// and the chosen tab below them. The tab is the hosting window's (found on the widget tree), so it
// outlives the page; a page without a host keeps its own, starting on the overview. The header and
// the overview show what the overview's screen says.
class UserView : public QWidget {
    Q_OBJECT
public:
    UserView(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);

    AccountOverviewScreen* screen() const { return m_screen; }
    AccountTabBinding& tab() const { return *m_tab; }
    QList<FilterChip*> chips() const { return m_chips; }
    QWidget* tabContent() const;
    Text* nameText() const { return m_name; }
    Text* headerLine() const { return m_line; }
    Sheet* sheet() const { return m_sheet; }

private:
    void syncTab();
    void confirmSignOut();
    void setUpTwoFactor();

    AppModel& m_model;
    BillingModel& m_billing;
    AccountOverviewScreen* m_screen;
    AccountTabBinding* m_tab;
    Avatar* m_avatar;
    Text* m_name;
    Text* m_line;
    QList<FilterChip*> m_chips;
    StagedPageHost* m_content;
    Sheet* m_sheet;
};

} // namespace corvane
