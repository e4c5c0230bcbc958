/*
 * Builds the locations page and turns what happens on its painted list into calls on the screen
 * model. A click reaches act() through the delegate, a key through the list's chosen signal and
 * choose(), or through eventFilter() for the star. act() finds the line by its key and queues the
 * work. The screen then changes its rows, and the view follows them. Opening a country also runs
 * an animation kept in m_turns, which the delegate reads back through citiesShown() whenever it
 * needs a row's height. Offers of dedicated IPs sit around the list and follow the screen's
 * offersChanged signal.
 */
#include "Views/Locations/LocationsPage.h"

#include "Screens/IPClaim/IPOffers.h"
#include "Views/Common/ClockWhileShown.h"
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/IPClaim/ClaimIPNotice.h"
#include "Views/IPClaim/ResidentialOfferSection.h"
#include "Views/Locations/LocationsDelegate.h"
#include "Views/Locations/PlaceListView.h"
#include "Views/Locations/PlacePieces.h"
#include "Views/Locations/PlaceStamps.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"

#include "Kit/Animation/Animation.h"
#include "Kit/Animation/Curve.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"

#include <QAccessible>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

// Without billing the page makes no claim notices, and openClaim() does nothing.
LocationsPage::LocationsPage(AppModel& model, QWidget* parent) : LocationsPage(model, nullptr, parent) {}

LocationsPage::LocationsPage(AppModel& model, BillingModel& billing, QWidget* parent)
    : LocationsPage(model, &billing, parent) {}

LocationsPage::LocationsPage(AppModel& model, BillingModel* billing, QWidget* parent)
    : QWidget(parent), m_model(model), m_billing(billing), m_screen(model), m_claimSheet(new Sheet(this)) {
    setObjectName(QStringLiteral("locationsPage"));
    runClockWhileShown(this, &m_screen.clock());
    m_claimSheet->setApplicationWide(true);
    m_claimSheet->setFitsContent(true);
    auto* stack = Stack::vertical(this, 0);
    auto* column = new PageColumn(20, false);
    stack->addWidget(column);
    m_header = new PageHeader(QStringLiteral("Locations"), QString());
    column->addWidget(m_header);
    shows(m_header->subtitle(), &m_screen, &LocationsScreen::subtitleChanged, &LocationsScreen::subtitle,
          &Text::setText);
    m_searchField = new SearchField(QString(), false, QString(),
                                    [this](const QString& text) { m_screen.setSearch(text); });
    column->addWidget(m_searchField);
    shows(m_searchField, &m_screen, &LocationsScreen::showsSearchChanged, &LocationsScreen::showsSearch,
          &QWidget::setVisible);
    shows(m_searchField->lineEdit(), &m_screen, &LocationsScreen::searchPromptChanged,
          &LocationsScreen::searchPrompt, &QLineEdit::setPlaceholderText);

    auto* body = new QWidget;
    auto* blocks = Stack::vertical(body, 20);
    if (m_billing)
        for (ClaimKind kind : {ClaimKind::included, ClaimKind::extra, ClaimKind::residential}) {
            // The kind is captured by value, since the loop's variable is gone by the time the
            // notice is clicked.
            auto* notice = new ClaimIPNotice(kind, [this, kind] { openClaim(kind); });
            notice->hide();
            m_notices.append(notice);
            blocks->addWidget(notice);
        }
    m_list = new PlaceListView(QStringLiteral("locationsList"));
    // The delegate already reports clicks, down to the button hit. If the list chose on click as
    // well, one click on a star would also pick the place. The chosen signal connected below
    // therefore comes from the keyboard.
    m_list->setChoosesOnClick(false);
    // The painted rows take the page's font, as the rows of a card would, not an item view's own.
    QFont rowsFont = font();
    // Marks each property of the font as set on purpose. Otherwise setFont() would fill those the
    // page merely inherited from the application's font for item views.
    rowsFont.setResolveMask(QFont::AllPropertiesResolved);
    m_list->setFont(rowsFont);
    // The delegate and its opening function go in before the model, because setModel() measures
    // the rows at once through the delegate's size hints.
    m_delegate = new LocationsDelegate(*m_screen.rows(), m_list);
    m_delegate->setOpening([this](const QString& code) { return citiesShown(code); });
    m_list->setItemDelegate(m_delegate);
    m_list->setModel(m_screen.rows());
    // The viewport gets the pointer's Leave event and the list itself gets the keys, so both are
    // watched.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    blocks->addWidget(m_list);
    connect(m_delegate, &LocationsDelegate::clicked, this, &LocationsPage::act);
    connect(m_list, &PlaceListView::chosen, this, &LocationsPage::choose);
    QAbstractItemModel* rows = m_screen.rows();
    // Connected after setModel(), so on a layout change or a reset the list has already taken its
    // new length when announceStar() moves the current row and scrolls to it.
    connect(rows, &QAbstractItemModel::dataChanged, this, &LocationsPage::announceStar);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &LocationsPage::announceStar);
    connect(rows, &QAbstractItemModel::modelReset, this, &LocationsPage::announceStar);
    m_residential = new ResidentialOfferSection;
    // The account may have changed since the offer showed.
    connect(m_residential, &ResidentialOfferSection::actionClicked, this, [this] {
        windowSheets(this).setCurrent(m_model.canBuyDedicatedIP() ? MacSheet::buyIP(true)
                                                                  : MacSheet::plans());
    });
    blocks->addWidget(m_residential);
    blocks->addStretch(1);
    column->addWidget(body);
    connect(&m_screen, &LocationsScreen::offersChanged, this, &LocationsPage::showOffers);
    // The signal tells only of later changes, so the first state is applied here.
    showOffers();
}

LocationsPage::~LocationsPage() = default;

bool LocationsPage::eventFilter(QObject* watched, QEvent* event) {
    // The key is swallowed only when a place was really starred or unstarred; otherwise the list
    // still gets it. The modifiers must be Ctrl alone, so Ctrl+Shift+D passes through.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier && starCurrent())
            return true;
    }
    // The pointer left the list: no button of a line looks hovered any more.
    if (watched == m_list->viewport() && event->type() == QEvent::Leave) {
        m_delegate->clearHover();
        m_list->viewport()->update();
    }
    return QWidget::eventFilter(watched, event);
}

// Setting a line edit's text drops its selection and undo history and sends the cursor to the end,
// so a text equal to the one showing is left alone. The screen is given the search in either case.
void LocationsPage::setSearch(const QString& search) {
    // Typing already shows in the field; only a search set from outside is written into it.
    if (m_searchField->lineEdit()->text() != search)
        m_searchField->lineEdit()->setText(search);
    m_screen.setSearch(search);
}

void LocationsPage::setFilter(const OwnerFilter& filter) {
    m_screen.setOwnerFilter(filter);
}

void LocationsPage::setPlanFilter(LocationFilter filter) {
    m_screen.setPlanFilter(filter);
}

void LocationsPage::showOffers() {
    const LocationsOffers offers = m_screen.offers();
    // An empty kind equals no notice's kind, so all of them hide. Otherwise just the notice of
    // that kind can show, and only while offers are shown at all.
    const std::optional<ClaimKind> kind = ipClaimKind(offers.plusIPUnclaimed, offers.addonAwaitingLocation);
    for (ClaimIPNotice* notice : m_notices)
        notice->setVisible(offers.shown && kind == notice->kind());
    m_residential->setTexts(residentialOfferTexts(offers.holdsDedicatedIP, offers.canBuyDedicatedIP));
    m_residential->setVisible(offers.shown && offersResidentialIP(m_model));
}

void LocationsPage::openClaim(ClaimKind kind) {
    if (m_billing)
        m_claimSheet->openWith(new ClaimDedicatedIPView(m_model, *m_billing, kind));
}

QRect LocationsPage::rowRect(const QString& key) const {
    const auto row = m_screen.rows()->rowOf(key);
    return row ? m_list->rowRect(*row) : QRect();
}

QRect LocationsPage::buttonRect(const QString& key, const QString& button) const {
    const auto row = m_screen.rows()->rowOf(key);
    if (!row)
        return {};
    const QModelIndex index = m_screen.rows()->index(*row);
    return m_delegate->buttonRect(index, m_list->visualRect(index), button);
}

// A running animation wins over the set of open countries, because a closing country stays in that
// set until its rows have shrunk away. Halfway through closing this gives about 0.5, where the set
// alone would still say 1.
qreal LocationsPage::citiesShown(const QString& countryCode) const {
    if (Animation* turn = m_turns.value(countryCode))
        return turn->value();
    return m_screen.choices().openCountries.contains(countryCode) ? 1 : 0;
}

void LocationsPage::act(const QString& key, const QString& button) {
    const auto row = m_screen.rows()->rowOf(key);
    if (!row)
        return;
    // A copy, taken while the key still finds its line. By the time the queued call runs, the line
    // may have moved or gone.
    const LocationsItem item = m_screen.rows()->at(*row);
    // What a click does may remake lines or open a sheet: it runs after the click has returned.
    QMetaObject::invokeMethod(
        this,
        [this, item, button] {
            if (button == QLatin1String("country"))
                toggleCountry(item.country.countryCode);
            else if (button == QLatin1String("list.toggle"))
                m_screen.toggleList(item.key);
            else if (button == QLatin1String(PlaceRowStamp::kStar))
                m_screen.toggleFavourite(item.place.target.locationCode());
            else if (button == QLatin1String(PlaceRowStamp::kAction) ||
                     button == QLatin1String("smart.connect"))
                pick(item.key);
            else if (button.startsWith(QLatin1String("ownerChip-"))) {
                // The prefix "ownerChip-" is 10 characters long, so "ownerChip-1" gives 1, the
                // second chip. The number is looked up in the copied line, whose chips are those
                // that were there at the click.
                const int at = button.mid(10).toInt();
                if (at < item.ownerChips.size())
                    m_screen.setOwnerFilter(item.ownerChips.at(at).filter);
            } else if (button.startsWith(QLatin1String("planChip-"))) {
                // The prefix is 9 characters here, so "planChip-free" gives "free". A name that
                // matches no filter is ignored.
                if (const auto filter = fromRawValue<LocationFilter>(button.mid(9)))
                    m_screen.setPlanFilter(*filter);
            }
        },
        Qt::QueuedConnection);
}

// Return on a country opens or closes it. Other enabled lines send the place's action, which act()
// handles just as it does "smart.connect", by picking the line's key.
void LocationsPage::choose(const QModelIndex& index) {
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return;
    const LocationsItem& item = m_screen.rows()->at(index.row());
    if (item.kind == LocationsItem::Kind::country)
        act(item.key, QStringLiteral("country"));
    else
        act(item.key, QString::fromLatin1(PlaceRowStamp::kAction));
}

// The star of the current place, as a click on it would do.
bool LocationsPage::starCurrent() {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return false;
    const LocationsItem& item = m_screen.rows()->at(current.row());
    if (item.kind != LocationsItem::Kind::place || !item.place.favourite)
        return false;
    // Set before the toggle is queued, so it is in place when the rows change. A star clicked with
    // the pointer leaves it empty, and the current row then stays where it is.
    m_starred = item.key;
    act(item.key, QString::fromLatin1(PlaceRowStamp::kStar));
    return true;
}

// A favourite may move its line: the keyboard stays on it, and assistive technology hears its new name.
void LocationsPage::announceStar() {
    // This runs on every change of the rows, and most have nothing to do with a star made by key.
    if (m_starred.isEmpty())
        return;
    const auto row = m_screen.rows()->rowOf(m_starred);
    // Cleared even when the line is gone, so a later, unrelated change can't move the current row.
    m_starred.clear();
    if (!row)
        return;
    const QModelIndex index = m_screen.rows()->index(*row);
    if (m_list->currentIndex() != index)
        m_list->setCurrentIndex(index);
    QAccessibleEvent named(m_list, QAccessible::NameChanged);
    named.setChild(*row);
    QAccessible::updateAccessibility(&named);
}

// The screen decides what the choice leads to; only the answer "plans" needs something from the
// page.
void LocationsPage::pick(const QString& key) {
    if (m_screen.pick(key) == PlacePick::plans)
        windowSheets(this).setCurrent(MacSheet::plans());
}

// The cities open and close in place with the page's ease-out: opening shows their rows at once and
// grows them; closing shrinks them, and they go when they are gone.
void LocationsPage::toggleCountry(const QString& code) {
    const bool open = m_screen.choices().openCountries.contains(code);
    Animation* turn = m_turns.value(code);
    // Tells whether the country is open or on its way there, in which case this click closes it.
    // While it moves, the animation's target decides, so a second click turns it round from where
    // it stands.
    const bool opening = turn ? turn->target() == 1 : open;
    if (!turn) {
        // Starts from what is on show, 1 for an open country and 0 for a closed one, so the first
        // step doesn't jump.
        turn = new Animation(m_list->viewport(), open ? 1 : 0);
        m_turns.insert(code, turn);
        // Row heights depend on the animation's value, so each step lays the list out and measures
        // it again.
        connect(turn, &Animation::valueChanged, m_list, &PlaceListView::refit);
        connect(turn, &Animation::finished, this, [this, code, turn] {
            if (m_turns.value(code) != turn)
                return;
            // Once removed, citiesShown() answers from the set of open countries again. The
            // animation is still sending its signal, so its deletion has to wait for the event
            // loop.
            m_turns.remove(code);
            turn->deleteLater();
            // Only a finished closing takes the rows away. The country may have left the set
            // meanwhile, and toggling it then would open it again.
            if (turn->target() == 0 && m_screen.choices().openCountries.contains(code))
                m_screen.toggleCountry(code);
            m_list->refit();
        });
    }
    if (opening) {
        turn->animateTo(0, Curves::pageEaseOut());
        return;
    }
    // The rows must exist before they can grow. A country caught while closing is still in the
    // set, and toggling it here would remove its rows instead.
    if (!open)
        m_screen.toggleCountry(code);
    turn->animateTo(1, Curves::pageEaseOut());
}

} // namespace corvane
