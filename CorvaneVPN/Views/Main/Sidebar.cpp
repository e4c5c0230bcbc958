/*
 * Lays out the left column once and afterwards only changes what its widgets show. SidebarScreen
 * turns the model into row and card specs, and its change signals bring new specs to the existing
 * widgets. Clicks go the other way: a row calls `select` with its page, the settings row calls
 * `openSettings`, and the plan button sets the window's sheet router. A click marks no row by
 * itself; the highlight follows from the page given to setPage().
 */
#include "Views/Main/Sidebar.h"
#include "Views/Sheets/WindowSheets.h"

#include "Screens/Main/SidebarScreen.h"
#include "Views/Main/SidebarRow.h"

#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QPainter>

namespace corvane {

namespace {

constexpr int kCardPadding = 12;
constexpr qreal kCardRadius = 12;
constexpr int kCardLineSpacing = 2;

// The soft card under the rows.
class AccountCardFrame : public QWidget {
public:
    explicit AccountCardFrame(QWidget* parent) : QWidget(parent) {
        // The border is a separate overlay with the same radius as the fill, so the two curves
        // meet; change kCardRadius and both follow.
        new BorderOverlay(this, kCardRadius, 1, Corvane::Palette::border);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Shapes::fillRounded(painter, QRectF(rect()), kCardRadius, Shapes::resolved(Look::softFill));
    }
};

QWidget* logo(QWidget* parent) {
    auto* holder = new QWidget(parent);
    // The side insets of 12 add to the column's own kSideInset of 12, so the wordmark starts 24
    // pixels from the window's edge.
    Stack::horizontal(holder, 0, {12, 18, 12, 14});
    auto* mark = new Text(QStringLiteral("CorvaneVPN"), CorvaneType::wordmark(), holder);
    mark->setAccessibleName(QStringLiteral("CorvaneVPN"));
    mark->setFixedHeight(Sidebar::kLogoHeight);
    holder->layout()->addWidget(mark);
    return holder;
}

} // namespace

Sidebar::Sidebar(AppModel& model, std::function<void(MainPage)> select, std::function<void()> openSettings,
                 QWidget* parent)
    : QWidget(parent), m_screen(new SidebarScreen(model, this)) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kSidebarWidth);
    auto* column = Stack::vertical(this, kSpacing, {kSideInset, 0, kSideInset, kBottomInset});
    column->addWidget(logo(this));

    for (const SidebarRowSpec& spec : m_screen->rows()) {
        // The page is copied into the click handler, since the spec belongs to a list that is gone
        // after the loop. Each spec in rows() must have a page, as it is dereferenced unchecked.
        auto* row = new SidebarRow(
            spec, [select, page = *spec.page] { select(page); }, this);
        m_screenRows.append(row);
        column->addWidget(row);
    }
    // Takes up the spare height, which keeps the invite row, the card and the settings row at the
    // bottom.
    column->addStretch(1);
    m_inviteRow = new SidebarRow(
        m_screen->inviteRow(), [select] { select(MainPage::invite()); }, this);
    column->addWidget(m_inviteRow);

    auto* card = new AccountCardFrame(this);
    auto* lines = Stack::vertical(card, kCardLineSpacing, Stack::Insets::all(kCardPadding));
    auto* caption = new Text(QStringLiteral("This computer"), CorvaneType::sectionCaption(), card);
    m_deviceName = new Text(QString(), CorvaneType::cardText().eliding(Qt::ElideRight), card);
    m_deviceName->setObjectName(QStringLiteral("sidebar.deviceName"));
    auto* planRow = Stack::row(0);
    m_accountLine = new Text(QString(), CorvaneType::caption(), card);
    m_accountLine->setObjectName(QStringLiteral("sidebar.accountLine"));
    m_planButton = new PlainButton(QStringLiteral("sidebar.plans"), QString(), card);
    CorvaneType::smallAction().colored(Look::blueText).apply(m_planButton);
    // The router is looked up at the click and not here, because the sidebar may not yet be inside
    // its window while it is being built.
    connect(m_planButton, &QAbstractButton::clicked, this,
            [this] { windowSheets(this).setCurrent(MacSheet::plans()); });
    planRow->addWidget(m_accountLine);
    planRow->addWidget(m_planButton);
    planRow->addStretch(1);
    lines->addWidget(caption);
    lines->addWidget(m_deviceName);
    lines->addLayout(planRow);
    column->addWidget(card);
    // With kSpacing at 4 this comes to 0 extra pixels; the value shifts with kSpacing, so at 3 it
    // would add 1.
    column->addSpacing(4 - kSpacing);

    m_settingsRow = new SidebarRow(sidebarSettingsRow(), std::move(openSettings), this);
    column->addWidget(m_settingsRow);

    // The rows are the same ones in the same order: each takes its own spec.
    connect(m_screen, &SidebarScreen::rowsChanged, this, [this] {
        // Specs are matched to rows by position, not by id. The second bound keeps a longer list
        // from reaching past the rows that were built; a shorter one leaves the last rows as they
        // were.
        const QList<SidebarRowSpec> specs = m_screen->rows();
        for (int i = 0; i < specs.size() && i < m_screenRows.size(); ++i)
            m_screenRows[i]->update(specs[i]);
    });
    connect(m_screen, &SidebarScreen::inviteRowChanged, this,
            [this] { m_inviteRow->update(m_screen->inviteRow()); });
    // Comes after the card is built, because showCard() writes to its labels and button.
    shows(this, m_screen, &SidebarScreen::cardChanged, &SidebarScreen::card, &Sidebar::showCard);
}

void Sidebar::setPage(const MainPage& page) {
    m_screen->setPage(page);
}

MainPage Sidebar::page() const {
    return m_screen->page();
}

void Sidebar::showCard(const AccountCardSpec& card) {
    m_deviceName->setText(card.deviceName);
    // The devices line wins over the plan text when both are given; with neither the line is
    // empty.
    m_accountLine->setText(card.devicesLine ? *card.devicesLine : card.planText.value_or(QString()));
    // Without a planButton value the button is hidden and its text cleared, so no old wording
    // stays behind.
    m_planButton->setVisible(card.planButton.has_value());
    m_planButton->setText(card.planButton.value_or(QString()));
    m_planButton->updateGeometry();
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(Corvane::Palette::panel));
}

} // namespace corvane
