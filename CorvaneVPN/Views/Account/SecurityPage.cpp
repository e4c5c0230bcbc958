/*
 * Shows how an account's sign-in is protected and passes what the person clicks to a
 * SecurityScreen, which holds the state. The constructor makes the screen and the three sheets,
 * builds the card and sections, then connects the screen's change signals to the show methods.
 * Most clicks call the screen directly, and its signals come back to redraw the part that changed.
 * Factor and session rows are keyed by id, and each fill also sets their buttons from the busy
 * flag, which is why showBusy runs both fills. The builders must run before the show methods,
 * which use widgets made there.
 */
#include "Views/Account/SecurityPage.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/Account/RecoveryCodesSheet.h"
#include "Views/Common/PictureMoment.h"
#include "Views/StepUp/StepUpView.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Model/AppModel.h"
#include "Support/Clock.h"
#include "Type/CorvaneType.h"

#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = SecurityPageText;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

constexpr int kRowSpacing = 12;
constexpr int kRowInset = 20;
constexpr int kRowVertical = 12;

QHBoxLayout* rowLayout(QWidget* row) {
    return Stack::horizontal(row, kRowSpacing, Stack::Insets::symmetric(kRowInset, kRowVertical));
}

SymbolView* icon(QWidget* parent) {
    auto* view = new SymbolView(QString(), SymbolStyle{15}, P::fgSoft, parent);
    view->setFrameWidth(20);
    return view;
}

PlainButton* linkButton(const char* name, const QString& text, Color color) {
    auto* button = new PlainButton(QString::fromLatin1(name), text);
    CorvaneType::link().colored(color).apply(button);
    return button;
}

// A row of a list on the page: an icon, a title over a detail line, and a button at the end.
class ListRow : public QWidget {
public:
    explicit ListRow(QWidget* parent = nullptr) : QWidget(parent), m_layout(rowLayout(this)) {
        m_icon = icon(this);
        m_layout->addWidget(m_icon);
        auto* labels = new QWidget(this);
        QVBoxLayout* column = Stack::vertical(labels, 2);
        m_title = new Text(QString(), CorvaneType::itemTitle(), labels);
        column->addWidget(m_title);
        m_detail = new Text(QString(), CorvaneType::caption(), labels);
        column->addWidget(m_detail);
        m_layout->addWidget(labels, 1);
    }

    // Can be called again to refill the row. The name hides QWidget's own show() for calls through
    // a ListRow, so the widget's version has to be written out as QWidget::show() there.
    void show(const QString& symbol, const QString& title, const QString& detail, Color detailColor) {
        m_icon->setName(symbol);
        m_title->setText(title);
        m_detail->setText(detail);
        m_detail->setStyle(CorvaneType::caption().colored(detailColor));
    }
    // The button goes after the labels, which take the spare width, so it sits at the row's end.
    // The row remembers one button: a second call would put another in the layout, but button()
    // would return the newer one alone.
    void addButton(CorvaneVPNButton* button) {
        button->setParent(this);
        m_layout->addWidget(button);
        m_button = button;
    }
    // The row's button; none until one is added.
    CorvaneVPNButton* button() const { return m_button; }

private:
    QHBoxLayout* m_layout;
    CorvaneVPNButton* m_button = nullptr;
    SymbolView* m_icon;
    Text* m_title;
    Text* m_detail;
};

} // namespace

// Runs on the system clock; the other constructor lets the caller decide which clock the page goes
// by.
SecurityPage::SecurityPage(AppModel& model, QWidget* parent) : SecurityPage(model, systemClock(), parent) {}

SecurityPage::SecurityPage(AppModel& model, Clock& clock, QWidget* parent)
    : QWidget(parent), m_model(model), m_screen(new SecurityScreen(model, clock, this)),
      m_setupSheet(new Sheet(this)), m_stepUpSheet(new Sheet(this)), m_codesSheet(new Sheet(this)),
      m_messageText(new ActionMessageText) {
    setObjectName(QStringLiteral("security-page"));
    followPictureMoment(this, m_screen, m_screen->clock());
    QVBoxLayout* column = Stack::vertical(this, kSpacing);
    column->addWidget(twoFactorCard());
    column->addWidget(factorsSection());
    column->addWidget(sessionsSection());
    column->addWidget(m_messageText);
    column->addStretch(1);

    connect(m_screen, &SecurityScreen::factorsChanged, this, &SecurityPage::showFactors);
    connect(m_screen, &SecurityScreen::sessionsChanged, this, &SecurityPage::showSessions);
    connect(m_screen, &SecurityScreen::busyChanged, this, &SecurityPage::showBusy);
    // The signals report later changes, so the first state is drawn by direct calls. They have to
    // follow the builders above, as the fills write to the sections, rows and buttons made there.
    showFactors();
    showSessions();
    showBusy();
    shows(m_messageText, m_screen, &SecurityScreen::messageChanged, &SecurityScreen::message,
          &ActionMessageText::setMessage);
    connect(m_screen, &SecurityScreen::stepUpRequested, this, &SecurityPage::askToConfirm);
    connect(m_screen, &SecurityScreen::setupRequested, this, &SecurityPage::openSetup);
    connect(m_screen, &SecurityScreen::codesIssued, this, &SecurityPage::showCodes);
}

SecurityPage::~SecurityPage() = default;

QWidget* SecurityPage::twoFactorCard() {
    auto* content = new QWidget;
    QHBoxLayout* row = Stack::horizontal(content, kRowSpacing);
    m_twoFactorTitle = new CardTitle(QStringLiteral("Two-factor sign-in"), QString(), content);
    row->addWidget(m_twoFactorTitle, 1, Qt::AlignTop);
    Stack::addFlexibleSpace(row, kRowSpacing);
    m_onPill = new StatusPill(QStringLiteral("On"), StatusPill::Tone::green, true, content);
    row->addWidget(m_onPill, 0, Qt::AlignTop);
    m_setUp = new CorvaneVPNButton(QStringLiteral("set-up-two-factor"), QStringLiteral("Set Up Two-Factor"),
                                   {Variant::primary, 40}, content);
    connect(m_setUp, &CorvaneVPNButton::clicked, this, &SecurityPage::openSetup);
    row->addWidget(m_setUp, 0, Qt::AlignTop);
    // The pill and the button are tested against the same control value, so at most one of them is
    // visible. With a value that is neither, both are hidden and the card has just its title and
    // detail.
    shows(this, m_screen, &SecurityScreen::twoFactorChanged, &SecurityScreen::twoFactor,
          [](SecurityPage* page, const TwoFactorCardShown& shown) {
              page->m_twoFactorTitle->setDetail(shown.detail);
              page->m_onPill->setVisible(shown.control == T::TwoFactorControl::onPill);
              page->m_setUp->setVisible(shown.control == T::TwoFactorControl::setUpButton);
          });
    return new Card(16, kRadius, content);
}

QWidget* SecurityPage::factorsSection() {
    m_addAnother = linkButton("add-another-way", QStringLiteral("Add Another Way"), Look::blueText);
    connect(m_addAnother, &PlainButton::clicked, m_screen, &SecurityScreen::addAnotherWay);
    m_factorsSection =
        new ListSection(QStringLiteral("Ways to confirm it's you"), std::nullopt, m_addAnother);
    m_factorsSection->setSpacing(kSectionSpacing);

    // The factor rows get a widget and layout of their own, so rows can come and go while the
    // recovery codes row, a separate row of the section, keeps its place below them.
    auto* factors = new QWidget;
    m_factorRows = KeyedRows<QWidget>(Stack::vertical(factors, 0), {.dividers = RowDividers::between});
    m_factorsSection->addRow(factors);

    auto* codes = new QWidget;
    QHBoxLayout* codesRow = rowLayout(codes);
    codesRow->addWidget(new Text(QStringLiteral("Recovery codes left"), CorvaneType::lead(), codes));
    Stack::addFlexibleSpace(codesRow, 0);
    m_recoveryCount = new Text(QString(), CorvaneType::itemTitle(), codes);
    m_recoveryCount->setObjectName(QStringLiteral("recovery-count"));
    codesRow->addWidget(m_recoveryCount);
    m_newCodes = new CorvaneVPNButton(QStringLiteral("new-codes"), T::newCodesLabel(false),
                                      {Variant::outline, 30}, codes);
    connect(m_newCodes, &CorvaneVPNButton::clicked, m_screen, &SecurityScreen::getNewCodes);
    codesRow->addWidget(m_newCodes);
    m_factorsSection->addRow(codes);
    m_factorsSection->setFooter(QStringLiteral("New recovery codes replace the ones you have now."));
    // The style is set together with the text on each change, so the count goes back to the normal
    // colour once it is no longer low.
    shows(m_recoveryCount, m_screen, &SecurityScreen::recoveryChanged, &SecurityScreen::recovery,
          [](Text* count, const RecoveryCodesShown& shown) {
              count->setText(shown.count);
              count->setStyle(CorvaneType::itemTitle().colored(shown.low ? P::amberText : P::foreground));
          });
    return m_factorsSection;
}

QWidget* SecurityPage::sessionsSection() {
    m_signOutOthers = linkButton("sign-out-others", QStringLiteral("Sign Out Everywhere Else"), P::coralText);
    connect(m_signOutOthers, &PlainButton::clicked, m_screen, &SecurityScreen::signOutOthers);
    // Whether the link is visible follows the screen here; whether it can be clicked is set in
    // showBusy, which disables the link but doesn't hide it.
    shows(m_signOutOthers, m_screen, &SecurityScreen::offersSignOutOthersChanged,
          &SecurityScreen::offersSignOutOthers, &QWidget::setVisible);
    m_sessionsSection =
        new ListSection(QStringLiteral("Where you're signed in"), std::nullopt, m_signOutOthers);
    m_sessionsSection->setSpacing(kSectionSpacing);
    auto* sessions = new QWidget;
    m_sessionRows = KeyedRows<QWidget>(Stack::vertical(sessions, 0), {.dividers = RowDividers::between});
    m_sessionsSection->addRow(sessions);
    return m_sessionsSection;
}

void SecurityPage::showFactors() {
    const QList<FactorShown> factors = m_screen->factors();
    // Rows are matched by factor id: the first function gives the key, the second makes the row
    // for a new id, and the third writes the current values into it. Anything that can change
    // belongs in the third, as the second isn't repeated for a row that is kept.
    m_factorRows.assign(
        factors, [](const FactorShown& shown) { return shown.factor.id; },
        [this](const FactorShown& shown) -> QWidget* {
            auto* row = new ListRow;
            auto* remove = new CorvaneVPNButton(QStringLiteral("remove-") + shown.factor.id,
                                                QStringLiteral("Remove"), {Variant::destructive, 30});
            // Keeps just the id and looks the factor up when clicked, so the question is about the
            // factor as it is listed then. If the id has left the list, the click does nothing.
            connect(remove, &CorvaneVPNButton::clicked, this, [this, id = shown.factor.id] {
                for (const FactorShown& listed : m_screen->factors())
                    if (listed.factor.id == id)
                        askToRemove(listed.factor);
            });
            row->addButton(remove);
            return row;
        },
        [this](QWidget* widget, const FactorShown& shown) {
            // The cast holds because the maker above creates nothing but ListRow; a different row
            // type there would need a change here.
            auto* row = static_cast<ListRow*>(widget);
            row->show(shown.factor.kind == MfaFactor::Kind::passkey ? QStringLiteral("person.badge.key")
                                                                    : QStringLiteral("lock.rotation"),
                      shown.name, shown.added, P::mutedForeground);
            row->button()->setEnabled(!m_screen->isBusy());
        });
    // The recovery codes row and the Add Another Way link belong to this section too, so with no
    // factors they are hidden along with the rows.
    m_factorsSection->setVisible(!factors.isEmpty());
}

void SecurityPage::showSessions() {
    const QList<SessionShown> sessions = m_screen->sessions();
    m_sessionRows.assign(
        sessions, [](const SessionShown& shown) { return shown.session.id; },
        [](const SessionShown&) -> QWidget* { return new ListRow; },
        [this](QWidget* widget, const SessionShown& shown) {
            auto* row = static_cast<ListRow*>(widget);
            const SignedInSession& session = shown.session;
            row->show(session.isApp ? QStringLiteral("laptopcomputer.and.iphone") : QStringLiteral("globe"),
                      session.label, shown.detail, session.isCurrent ? P::greenText : P::mutedForeground);
            // The current session has no sign-out; another one gets its button when it shows.
            CorvaneVPNButton* signOut = row->button();
            // Made here, not in the maker, because an id can be current in one list and not in the
            // next. A row first filled as current has no button; if a later list says otherwise,
            // it gets one now. Should the session become current again, the button is hidden
            // below, not deleted.
            if (!signOut && !session.isCurrent) {
                signOut = new CorvaneVPNButton(QStringLiteral("sign-out-") + session.id,
                                               QStringLiteral("Sign Out"), {Variant::destructive, 30});
                connect(signOut, &CorvaneVPNButton::clicked, this, [this, id = session.id] {
                    for (const SessionShown& listed : m_screen->sessions())
                        if (listed.session.id == id)
                            m_screen->signOut(listed.session);
                });
                row->addButton(signOut);
            }
            if (signOut) {
                signOut->setVisible(!session.isCurrent);
                signOut->setEnabled(!m_screen->isBusy());
            }
        });
    m_sessionsSection->setVisible(!sessions.isEmpty());
}

// Every control waits while an action runs.
void SecurityPage::showBusy() {
    const bool busy = m_screen->isBusy();
    m_addAnother->setEnabled(!busy);
    // The label follows the busy flag whichever action is running, as the flag is a plain yes or
    // no and doesn't tell one action from another.
    m_newCodes->setText(T::newCodesLabel(busy));
    m_newCodes->setEnabled(!busy);
    m_signOutOthers->setEnabled(!busy);
    // The rows stay; shown again, their buttons follow.
    showFactors();
    showSessions();
}

void SecurityPage::askToRemove(const MfaFactor& factor) {
    // Captures a copy of the factor: the reference passed in comes from a loop over the screen's
    // list and may be gone by the time the person answers.
    auto remove = [screen = m_screen, factor] { screen->removeFactor(factor); };
    // The message is read from the screen once, as the question opens. The default choice of -1
    // matches no entry in the list, so Remove isn't made the default.
    ConfirmSheet* alert = confirm(this, {.title = T::removalTitle(factor),
                                         .message = m_screen->removalMessage(),
                                         .choices = {{QStringLiteral("confirm-remove"),
                                                      QStringLiteral("Remove"), true, std::move(remove)}},
                                         .defaultChoice = -1});
    alert->setObjectName(QStringLiteral("remove-alert"));
}

void SecurityPage::askToConfirm() {
    // The callback may be called after the page and its screen are destroyed. It therefore holds a
    // QPointer, which turns null with the screen, and then resumes nothing.
    m_stepUpSheet->openWith(new StepUpView(m_model, [screen = QPointer<SecurityScreen>(m_screen)] {
        if (screen)
            screen->resume();
    }));
}

// Reached in two ways, from the Set Up Two-Factor button and from the screen's setupRequested
// signal; both start at the choosing step.
void SecurityPage::openSetup() {
    m_setupSheet->openWith(new TwoFactorSetupView(m_model, TwoFactorSetupStep::choose()));
}

// The codes go straight from the signal into the sheet and the page keeps no copy, so it can't
// open the sheet again with the same set by itself.
void SecurityPage::showCodes(const QStringList& codes) {
    m_codesSheet->openWith(new RecoveryCodesSheet(codes));
}

} // namespace corvane
