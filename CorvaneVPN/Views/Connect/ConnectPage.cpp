/*
 * Binds a ConnectScreen, which holds the page's state, to the widgets that show it. When the
 * screen signals a change, a binding or slot reads the new value and updates the widget; clicks go
 * back as calls on the screen or open one of the page's two sheets, the location picker and the
 * connection details. Notices appear in a slot below the column, where their key decides whether
 * the snackbar is updated or replaced and when its countdown restarts. Widgets are bound as they
 * are built, so each one exists before its first update.
 */
#include "Views/Connect/ConnectPage.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/OpenURL.h"
#include "Views/Common/PictureMoment.h"
#include "Views/Common/StatusTones.h"
#include "Views/Connect/AllowanceTile.h"
#include "Views/Connect/ConnectButton.h"
#include "Views/Connect/ConnectionDetails.h"
#include "Views/Connect/LocationPicker.h"
#include "Views/Connect/SuspectWiFiCard.h"

#include "Billing/MacSheets.h"
#include "Support/Clock.h"

#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Notices/SnackbarSlot.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/SmartLocation/SmartLocationViews.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// How long a notice stays before it is dismissed by itself; counted from the moment its key
// appears, not from later changes to its text.
constexpr std::chrono::seconds kSnackbarLife{5};

// A plain button whose content is laid out by the caller and takes clicks over its whole rectangle.
class PlaceCardButton : public AbstractButton {
public:
    using AbstractButton::AbstractButton;

protected:
    // Left empty so that the button draws nothing of its own and only the child widgets inside it
    // are seen.
    void paintEvent(QPaintEvent*) override {}
};

// A widget holding a stack, to show and hide as one.
QWidget* holding(QLayout* layout) {
    // The new widget has no parent yet; it gets one when the caller adds it to a layout. Setting
    // the layout gives the widget ownership of it and makes it the parent of the widgets inside.
    auto* widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

} // namespace

// The screen is a child of the page, so it is destroyed with it. Callbacks that may run later hold
// it, or the page, through a QPointer.
ConnectPage::ConnectPage(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_screen(new ConnectScreen(model, systemClock(), this)),
      m_pickerSheet(new Sheet(this, nullptr, Sheet::Over::owner)),
      m_detailsSheet(new Sheet(this, nullptr, Sheet::Over::owner)) {
    setObjectName(QStringLiteral("connectPage"));
    // A still picture's instant holds the elapsed time.
    followPictureMoment(
        this, [screen = m_screen](std::optional<QDateTime> fixed) { screen->setFixedNow(std::move(fixed)); });
    auto* stack = Stack::vertical(this, 0);
    m_column = new PageColumn(20, true);
    stack->addWidget(m_column, 1);
    m_snackbarArea = new SnackbarSlot({24, 0, 24, 20});
    stack->addWidget(m_snackbarArea);

    auto* content = new QWidget;
    auto* column = Stack::vertical(content, 20);
    // The card is built once and then shown or hidden, so it needs some content even when nothing
    // is suspected; an empty value serves until the binding below supplies a real one.
    m_suspectWiFi = new SuspectWiFiCard(model, m_screen->suspectWiFi().value_or(SuspectWiFiContent{}));
    column->addWidget(m_suspectWiFi);
    QPointer<ConnectScreen> screen(m_screen);
    m_faster = new FasterLocationCard(
        m_screen->fasterLocation().value_or(QString()), [screen] { screen->switchToFasterLocation(); },
        [screen] { screen->dismissFasterLocation(); });
    column->addWidget(m_faster);
    column->addWidget(buildStatus());
    column->addWidget(buildPlace());
    m_column->addWidget(content);

    // Content is set before the card is shown, so old text does not flash up. With no value the
    // card is hidden and simply keeps its last content. The faster-location card and the allowance
    // tile follow the same pattern.
    shows(m_suspectWiFi, m_screen, &ConnectScreen::suspectWiFiChanged, &ConnectScreen::suspectWiFi,
          [](SuspectWiFiCard* card, const std::optional<SuspectWiFiContent>& shown) {
              if (shown)
                  card->setContent(*shown);
              card->setVisible(shown.has_value());
          });
    shows(m_faster, m_screen, &ConnectScreen::fasterLocationChanged, &ConnectScreen::fasterLocation,
          [](FasterLocationCard* card, const std::optional<QString>& name) {
              if (name)
                  card->setDisplayName(*name);
              card->setVisible(name.has_value());
          });

    // The picker fills the page; the details are as tall as they ask.
    m_pickerSheet->setFitsContent(false);

    // Qt maps CTRL to the Command key on macOS, so this is Command-I there.
    auto* details = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
    connect(details, &QShortcut::activated, this, [this] {
        // The shortcut works under the same condition that shows the Details link: an elapsed time
        // is present. Without it the keys do nothing.
        if (m_screen->elapsed())
            setShowingDetails(true);
    });

    connect(m_screen, &ConnectScreen::kindChanged, this, &ConnectPage::onKind);
    connect(m_screen, &ConnectScreen::noticeChanged, this, &ConnectPage::showNotice);
    // The screen can ask for the picker too, and takes the same route as a click on the place
    // card.
    connect(m_screen, &ConnectScreen::choosePlaceRequested, this, [this] { setChoosing(true); });
    connect(m_screen, &ConnectScreen::plansRequested, this,
            [this] { windowSheets(this).setCurrent(MacSheet::plans()); });
    connect(m_screen, &ConnectScreen::linkRequested, this, [](const QUrl& url) { openURL(url); });
    // The signal reports later changes only, so a notice that already exists when the page is
    // built has to be fetched here.
    showNotice();
}

ConnectPage::~ConnectPage() = default;

// Builds the upper block: the power button, then the pill, title, connected block and subtitle.
// Each is bound to its own signal, so a change in one leaves the others alone.
QWidget* ConnectPage::buildStatus() {
    auto* statusBlock = Stack::column(24, {0, 8, 0, 0});
    m_button = new ConnectButton(m_screen->kind(), [this] { m_screen->connectAction(); });
    statusBlock->addWidget(m_button, 0, Qt::AlignHCenter);
    // The button got its kind in the constructor; this binding carries the later changes into
    // setKind, which also controls the spinner.
    shows(m_button, m_screen, &ConnectScreen::kindChanged, &ConnectScreen::kind, &ConnectButton::setKind);

    auto* texts = Stack::column(8);
    m_pill = new StatusPill(QString(), StatusPill::Tone::neutral, true);
    texts->addWidget(m_pill, 0, Qt::AlignHCenter);
    shows(m_pill, m_screen, &ConnectScreen::pillChanged, &ConnectScreen::pill,
          [](StatusPill* pill, const PillContent& content) {
              pill->setContent(content.text, pillTone(content.tone));
          });

    m_title = new Text(QString(), CorvaneType::headline().wrapping().aligned(Qt::AlignHCenter));
    m_title->setObjectName(QStringLiteral("connectTitle"));
    texts->addWidget(m_title);
    shows(m_title, m_screen, &ConnectScreen::titleChanged, &ConnectScreen::title, &Text::setText);

    // While connected: how long, and the way to the details.
    auto* block = Stack::column(4);
    m_elapsed = new Text(QString(), CorvaneType::control().aligned(Qt::AlignHCenter));
    m_elapsed->setObjectName(QStringLiteral("connectElapsed"));
    block->addWidget(m_elapsed);
    auto* link = new PlaceCardButton(QStringLiteral("connectDetails"));
    link->setAccessibleName(QStringLiteral("Connection details"));
    auto* linkRow = Stack::horizontal(link, 3);
    auto* label = new Text(QStringLiteral("Details"), CorvaneType::headerAction().colored(Look::blueText));
    auto* chevron = new SymbolView(QStringLiteral("chevron.right"), {10, Font::Weight::bold}, Look::blueText);
    // The label and chevron lie on top of the button and would take the mouse themselves;
    // transparent to it, they let the click reach the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    linkRow->addWidget(label);
    linkRow->addWidget(chevron);
    connect(link, &QAbstractButton::clicked, this, [this] { setShowingDetails(true); });
    block->addWidget(link, 0, Qt::AlignHCenter);
    // Wrapped in one widget so that the elapsed time and the Details link appear and vanish
    // together.
    m_connectedBlock = holding(block);
    texts->addWidget(m_connectedBlock);
    shows(m_connectedBlock, m_screen, &ConnectScreen::elapsedChanged, &ConnectScreen::elapsed,
          [this](QWidget* shown, const std::optional<QString>& elapsed) {
              m_elapsed->setText(elapsed.value_or(QString()));
              shown->setVisible(elapsed.has_value());
          });

    m_subtitle = new Text(QString(), CorvaneType::lead().wrapping().aligned(Qt::AlignHCenter));
    m_subtitle->setObjectName(QStringLiteral("connectSubtitle"));
    texts->addWidget(m_subtitle);
    shows(m_subtitle, m_screen, &ConnectScreen::subtitleChanged, &ConnectScreen::subtitle,
          [](Text* text, const QString& subtitle) {
              // An empty subtitle is hidden, not just blank, so it takes no row and no spacing in
              // the column.
              text->setText(subtitle);
              text->setVisible(!subtitle.isEmpty());
          });
    statusBlock->addLayout(texts);
    return holding(statusBlock);
}

// Builds the lower block: the card that names the chosen place and opens the picker, and the
// allowance tile under it.
QWidget* ConnectPage::buildPlace() {
    auto* placeBlock = Stack::column(12);
    auto* card = new PlaceCardButton(QStringLiteral("connectPlaceCard"));
    card->setAccessibleDescription(QStringLiteral("Choose where your IP appears"));
    auto* cardRow = Stack::row(14);
    m_flag = new FlagBadge(QString(), 32);
    cardRow->addWidget(m_flag);
    auto* lines = Stack::column(3);
    m_placeCaption = new Text(QString(), CorvaneType::sectionCaption());
    m_placeTitle = new Text(QString(), CorvaneType::featuredTitle());
    m_placeIPLabel = new Text(QString(), CorvaneType::lead());
    lines->addWidget(m_placeCaption);
    lines->addWidget(m_placeTitle);
    lines->addWidget(m_placeIPLabel);
    cardRow->addLayout(lines, 1);
    Stack::addFlexibleSpace(cardRow, 8);
    cardRow->addWidget(
        new SymbolView(QStringLiteral("chevron.up.chevron.down"), {13, Font::Weight::semibold}, P::fgFaint));
    auto* cardContent = new QWidget;
    cardContent->setLayout(cardRow);
    auto* cardFrame = new Card(16, 16, cardContent);
    // The attribute covers the card's children as well, so a click on the flag, the texts or the
    // chevron reaches the surrounding button.
    cardFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    Stack::vertical(card, 0)->addWidget(cardFrame);
    connect(card, &QAbstractButton::clicked, this, [this] { setChoosing(true); });
    m_placeCard = card;
    placeBlock->addWidget(card);
    connect(m_screen, &ConnectScreen::placeChanged, this, &ConnectPage::showPlace);
    // Fills the card for the first time. It has to follow the assignment of m_placeCard and the
    // creation of the flag and texts, because showPlace uses them unchecked.
    showPlace();

    m_allowance = new AllowanceTile(m_screen->allowance().value_or(DataAllowance{}));
    placeBlock->addWidget(m_allowance);
    shows(m_allowance, m_screen, &ConnectScreen::allowanceChanged, &ConnectScreen::allowance,
          [](AllowanceTile* tile, const std::optional<DataAllowance>& allowance) {
              if (allowance)
                  tile->setAllowance(*allowance);
              tile->setVisible(allowance.has_value());
          });
    return holding(placeBlock);
}

// The place arrives as one value and is written out whole, so flag, texts and accessible name
// cannot describe different places. The IP line gives up its row when empty.
void ConnectPage::showPlace() {
    const PlaceCardContent place = m_screen->place();
    m_placeCard->setAccessibleName(place.accessibleName);
    m_flag->setCountryCode(place.countryCode);
    m_placeCaption->setText(place.caption);
    m_placeTitle->setText(place.title);
    m_placeIPLabel->setText(place.ipLabel);
    m_placeIPLabel->setVisible(!place.ipLabel.isEmpty());
}

// Brings the snackbar in line with the screen's current notice. Going from no notice to key "a"
// builds a snackbar and starts the countdown; "a" again with busy set updates it in place and
// leaves the countdown running; "b" replaces it and starts a new countdown.
void ConnectPage::showNotice() {
    const std::optional<ConnectNotice> notice = m_screen->notice();
    const QString key = notice ? notice->key : QString();
    // Compared before the stored key is overwritten on the next line; the other way round no key
    // would ever count as new.
    const bool newKey = key != m_snackbarKey;
    m_snackbarKey = key;
    if (newKey)
        restartAutoClose();
    if (!notice) {
        m_snackbar = nullptr;
        m_snackbarArea->present(nullptr, newKey);
        return;
    }
    // Updating in place keeps the snackbar on screen while its action turns busy. If the key is
    // the same but no snackbar exists, the code goes on and builds one.
    if (!newKey && m_snackbar) {
        m_snackbar->setContent(notice->text, notice->action, notice->busy);
        return;
    }
    const bool failure = notice->kind == ConnectNotice::Kind::failure;
    QPointer<ConnectScreen> screen(m_screen);
    // Another notice is another snackbar: it comes in as the old one goes.
    m_snackbar = new Snackbar(
        failure ? QStringLiteral("exclamationmark.octagon.fill")
                : QStringLiteral("exclamationmark.triangle.fill"),
        failure ? StatusPill::Tone::coral : StatusPill::Tone::amber, notice->text, notice->action,
        notice->busy,
        [screen] {
            if (screen)
                screen->performNotice();
        },
        [screen] {
            if (screen)
                screen->dismissNotice();
        });
    m_snackbar->setObjectName(QStringLiteral("connectSnackbar"));
    m_snackbarArea->present(m_snackbar, true);
}

// Null selects the system timers. A notice already showing gets a full new countdown from the new
// source.
void ConnectPage::setTimerSource(TimerSource* source) {
    m_timers = source ? source : &TimerSource::system();
    restartAutoClose();
}

// Lets go of the previous countdown first, so with an empty key, meaning no notice, none is left
// behind.
void ConnectPage::restartAutoClose() {
    m_autoClose.reset();
    if (m_snackbarKey.isEmpty())
        return;
    QPointer<ConnectPage> self(this);
    // The key is copied into the callback, so a countdown begun for one notice cannot dismiss
    // another that has replaced it.
    const QString key = m_snackbarKey;
    m_autoClose = m_timers->start(kSnackbarLife, [self, key] {
        if (self && self->m_snackbarKey == key)
            self->m_screen->dismissNotice();
    });
}

// Reconnecting closes the details as well, and they stay closed when the connection returns until
// the user opens them again.
void ConnectPage::onKind() {
    // The details only make sense while the connection is up.
    if (m_screen->kind() != ConnectionState::Kind::protected_)
        setShowingDetails(false);
}

// The sheet itself is the record of being open, here and for the details, so no separate flag can
// disagree with it when the sheet closes in another way.
bool ConnectPage::isChoosing() const {
    return m_pickerSheet->isOpen();
}

bool ConnectPage::isShowingDetails() const {
    return m_detailsSheet->isOpen();
}

// A fresh picker each time: its search starts empty and every country closed.
void ConnectPage::setChoosing(bool choosing) {
    if (!choosing) {
        m_pickerSheet->close();
        return;
    }
    // A second request leaves the open picker alone, with its search and expanded countries as
    // they are.
    if (m_pickerSheet->isOpen())
        return;
    // The picker reports back through a callback that may outlive the page, hence the guarded
    // pointer.
    QPointer<ConnectPage> self(this);
    m_pickerSheet->openWith(new LocationPicker(m_model, [self] {
        if (self)
            self->setChoosing(false);
    }));
}

// Works like setChoosing: closing is requested without checking first, and opening builds a new
// view unless one is already open. The settings action is passed on at that moment, so it has to
// be set before the details open.
void ConnectPage::setShowingDetails(bool showing) {
    if (!showing) {
        m_detailsSheet->close();
        return;
    }
    if (m_detailsSheet->isOpen())
        return;
    QPointer<ConnectPage> self(this);
    m_detailsSheet->openWith(new ConnectionDetails(
        m_model,
        [self] {
            if (self)
                self->setShowingDetails(false);
        },
        m_openSettings));
}

} // namespace corvane
