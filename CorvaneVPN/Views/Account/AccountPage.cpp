/*
 * Builds the account page from a header, a row of chips and a host for the chosen tab's content.
 * The tab binding is the single source for the selection: a chip only writes to it, and its change
 * signal leads to syncTab, which marks the chips and replaces the content. The overview's screen
 * belongs to the page and feeds the header too, so it outlasts each overview built on it.
 */
#include "Views/Account/AccountPage.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/Account/AccountOverview.h"
#include "Views/Account/AccountPageTab.h"
#include "Views/Account/PrivacyPage.h"
#include "Views/Account/ProfileForm.h"
#include "Views/Account/SecurityPage.h"
#include "Views/Common/SignOutConfirmation.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Kit/Layout/Stack.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Page/StagedPageHost.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Screens/Account/AccountOverviewScreen.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

namespace corvane {

namespace {

constexpr qreal kAvatarSize = 76;

// The tabs after the overview, each built afresh with its own state.
QWidget* makeAccountTab(AccountTab tab, AppModel& model, QWidget* parent) {
    // Without a default case, the compiler can warn when a tab is added and not handled here.
    switch (tab) {
    case AccountTab::profile:
        return new ProfileForm(model, parent);
    case AccountTab::security:
        return new SecurityPage(model, parent);
    case AccountTab::privacy:
        return new PrivacyPage(model, parent);
    // The overview needs the screen, the billing model and the binding, so syncTab builds it
    // itself and does not come here for it.
    case AccountTab::overview:
        break;
    }
    return nullptr;
}

} // namespace

UserView::UserView(AppModel& model, BillingModel& billing, QWidget* parent)
    : QWidget(parent), m_model(model), m_billing(billing), m_screen(new AccountOverviewScreen(model, this)) {
    setObjectName(QStringLiteral("userView"));
    // Settled before the chips and syncTab use it. A binding made here is the page's child and
    // goes with the page.
    m_tab = AccountTabBinding::find(parent);
    if (!m_tab)
        m_tab = new AccountTabBinding(AccountTab::overview, this);

    // This installs the layout that layout() returns two lines below.
    Stack::vertical(this, 0);
    auto* page = new PageColumn(16, false, this);
    layout()->addWidget(page);

    auto* header = new QWidget;
    auto* headerColumn = Stack::vertical(header, 10);
    m_avatar = new Avatar(QString(), kAvatarSize, header);
    headerColumn->addWidget(m_avatar, 0, Qt::AlignHCenter);
    auto* texts = Stack::column(2);
    m_name = new Text(QString(), CorvaneType::headline().aligned(Qt::AlignCenter), header);
    m_name->setObjectName(QStringLiteral("account.name"));
    m_line = new Text(QString(), CorvaneType::lead().wrapping().aligned(Qt::AlignCenter), header);
    m_line->setObjectName(QStringLiteral("account.headerLine"));
    texts->addWidget(m_name);
    texts->addWidget(m_line);
    headerColumn->addLayout(texts);
    page->addWidget(header);
    shows(this, m_screen, &AccountOverviewScreen::headerChanged, &AccountOverviewScreen::header,
          [](UserView* view, const AccountHeaderShown& shown) {
              view->m_avatar->setInitials(shown.initials);
              view->m_name->setText(shown.name);
              view->m_line->setText(shown.line);
          });

    auto* chips = new QWidget;
    auto* chipRow = Stack::horizontal(chips, 8);
    // Chips are appended in the order of allCases, and syncTab matches them to tabs by that index.
    for (const AccountTab tab : allCases<AccountTab>()) {
        auto* chip = new FilterChip(QStringLiteral("account.tab.") + rawValue(tab), title(tab), false, chips);
        connect(chip, &QAbstractButton::clicked, this, [this, tab] { m_tab->set(tab); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    page->addWidget(chips);

    m_content = new StagedPageHost;
    page->addWidget(m_content);
    m_sheet = new Sheet(this);

    // The binding announces only changes, so the first content needs the direct call. It comes
    // last because syncTab uses the chips and the content host.
    connect(m_tab, &AccountTabBinding::changed, this, &UserView::syncTab);
    syncTab();
}

QWidget* UserView::tabContent() const {
    return m_content->page();
}

void UserView::syncTab() {
    // The builder below captures this copy, so it makes the tab its page is named after, whatever
    // the binding holds when it runs.
    const AccountTab tab = m_tab->value();
    const QList<AccountTab> tabs = allCases<AccountTab>();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(tabs[i] == tab);
    // On screen a tab comes in over a few turns, as a page does.
    m_content->setPage(
        QStringLiteral("account.content.") + rawValue(tab), [this, tab](QWidget* parent) -> QWidget* {
            if (tab == AccountTab::overview)
                return new AccountOverview(*m_screen, m_billing, *m_tab,
                                           {[this] { confirmSignOut(); }, [this] { setUpTwoFactor(); }},
                                           parent);
            return makeAccountTab(tab, m_model, parent);
        });
}

void UserView::confirmSignOut() {
    // The qualified name reaches the free function, as the plain one would find this method. The
    // callback holds the screen and not the page.
    corvane::confirmSignOut(this, [screen = m_screen] { screen->signOut(); });
}

void UserView::setUpTwoFactor() {
    // Each opening gets a new view that starts at the choosing step.
    m_sheet->openWith(new TwoFactorSetupView(m_model, TwoFactorSetupStep::choose()));
}

} // namespace corvane
