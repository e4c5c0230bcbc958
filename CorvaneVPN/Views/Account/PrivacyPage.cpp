/*
 * Lays out the privacy page as cards and connects them to a PrivacyScreen, which holds the state
 * and does the work. Clicks call the screen, and its change signals come back through bindings
 * that update widgets made once in the constructor. What needs a window, such as a save location,
 * an opened folder or the step-up sheet, the screen asks for by signal and the page provides.
 * Deletion can take two rounds: the alert starts it, and a completed step-up calls the same method
 * again.
 */
#include "Views/Account/PrivacyPage.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/Common/OpenURL.h"
#include "Views/Common/PictureMoment.h"
#include "Views/StepUp/StepUpView.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/SaveLocation.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Support/Clock.h"
#include "Type/CorvaneType.h"

#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = PrivacyPageText;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// The symbol and its colour are shared by every item of the card, so a card reads as one kind of
// list.
QWidget* listCard(const QString& title, const QStringList& items, const QString& symbol, Color symbolColor) {
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 10);
    column->addWidget(new Text(title, CorvaneType::sectionCaption()));
    for (const QString& item : items) {
        QHBoxLayout* row = Stack::row(8);
        // Aligned to the top so that the symbol stays beside the first line when the item's text
        // wraps.
        row->addWidget(new SymbolView(symbol, SymbolStyle{11, Font::Weight::semibold}, symbolColor), 0,
                       Qt::AlignTop);
        row->addWidget(new Text(item, CorvaneType::keyValue().wrapping()), 1);
        column->addLayout(row);
    }
    // Takes up spare height below the items. The two lists sit side by side with four and three
    // items, and without this the shorter one could be spread out to match the taller.
    column->addStretch(1);
    return new Card(16, PrivacyPage::kRadius, content);
}

PlainButton* link(const char* name, const QString& text) {
    auto* button = new PlainButton(QString::fromLatin1(name), text);
    CorvaneType::quietLink().colored(Look::blueText).apply(button);
    return button;
}

} // namespace

PrivacyPage::PrivacyPage(AppModel& model, QWidget* parent) : PrivacyPage(model, systemClock(), parent) {}

// The model is held by reference and handed on to the step-up view later, so it must outlive the
// page. The screen and the sheet are children of the page and go with it.
PrivacyPage::PrivacyPage(AppModel& model, Clock& clock, QWidget* parent)
    : QWidget(parent), m_model(model), m_screen(new PrivacyScreen(model, clock, this)),
      m_stepUpSheet(new Sheet(this)), m_messageText(new ActionMessageText) {
    setObjectName(QStringLiteral("privacy-page"));
    // Done before the cards are built, so that a fixed instant is already in the clock when they
    // first read the screen's texts.
    followPictureMoment(this, m_screen, m_screen->clock());
    QVBoxLayout* column = Stack::vertical(this, kSpacing);
    column->addWidget(listsRow());
    column->addWidget(exportCard());
    column->addWidget(deletionCard());
    column->addWidget(m_messageText);
    column->addStretch(1);
    shows(m_messageText, m_screen, &PrivacyScreen::messageChanged, &PrivacyScreen::message,
          &ActionMessageText::setMessage);
    // These three are requests rather than state: each one makes the page act once, so they are
    // plain connections and not bindings to a getter.
    connect(m_screen, &PrivacyScreen::locationRequested, this, &PrivacyPage::askForLocation);
    connect(m_screen, &PrivacyScreen::copySaved, this, [](const QUrl& folder) { openURL(folder); });
    connect(m_screen, &PrivacyScreen::stepUpRequested, this, &PrivacyPage::askToConfirm);
}

void PrivacyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loading waits for the page to be shown and happens again at each later show, so building the
    // page alone loads nothing.
    m_screen->load();
}

QWidget* PrivacyPage::listsRow() {
    auto* row = new QWidget;
    QHBoxLayout* layout = Stack::horizontal(row, kSpacing);
    // Both cards get a stretch of 1, so they share the row's width equally.
    layout->addWidget(
        listCard(QStringLiteral("What we keep"),
                 {QStringLiteral("Your account details: email, name, phone number and billing country"),
                  QStringLiteral("Your devices and the exit IP each one is assigned"),
                  QStringLiteral("When each device connects and disconnects"),
                  QStringLiteral("How much data each connection transfers")},
                 QStringLiteral("checkmark"), P::fgSoft),
        1);
    layout->addWidget(
        listCard(QStringLiteral("What we never log"),
                 {QStringLiteral("The sites and apps you visit"), QStringLiteral("Your DNS queries"),
                  QStringLiteral("The content of your traffic")},
                 QStringLiteral("xmark"), P::greenText),
        1);
    return row;
}

QWidget* PrivacyPage::exportCard() {
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 12);
    QHBoxLayout* header = Stack::row(12);
    auto* title = new CardTitle(QStringLiteral("Get a copy of your data"), QString(), content);
    title->setObjectName(QStringLiteral("export-title"));
    shows(title, m_screen, &PrivacyScreen::exportDetailChanged, &PrivacyScreen::exportDetail,
          &CardTitle::setDetail);
    header->addWidget(title, 1, Qt::AlignTop);
    Stack::addFlexibleSpace(header, 12);
    m_preparing = new StatusPill(QStringLiteral("Preparing"), StatusPill::Tone::amber, true, content);
    header->addWidget(m_preparing, 0, Qt::AlignTop);
    // Made without a label: showExport gives it its text, style, name and enabled state.
    m_exportButton =
        new CorvaneVPNButton(QStringLiteral("prepare-copy"), QString(), {Variant::outline, 40}, content);
    // One button serves two actions, so the state is read at the click and not when connecting.
    // With saveButton as the trailing control the click saves the finished copy; with any other it
    // requests one.
    connect(m_exportButton, &CorvaneVPNButton::clicked, m_screen, [this] {
        if (m_screen->exportControls().trailing == T::ExportControls::Trailing::saveButton)
            m_screen->saveCopy();
        else
            m_screen->requestCopy();
    });
    header->addWidget(m_exportButton, 0, Qt::AlignTop);
    column->addLayout(header);
    QHBoxLayout* links = Stack::row(16);
    m_newCopy = link("prepare-new-copy", QStringLiteral("Prepare a New Copy"));
    connect(m_newCopy, &PlainButton::clicked, m_screen, &PrivacyScreen::requestCopy);
    links->addWidget(m_newCopy);
    auto* policy = link("privacy-policy", QStringLiteral("Privacy Policy"));
    connect(policy, &PlainButton::clicked, this, [] { openURL(Links::website(QStringLiteral("/privacy"))); });
    links->addWidget(policy);
    links->addStretch(1);
    column->addLayout(links);
    // Bound last in this method because showExport dereferences the pill, the button and the link,
    // which are null until the lines above have made them.
    shows(this, m_screen, &PrivacyScreen::exportControlsChanged, &PrivacyScreen::exportControls,
          &PrivacyPage::showExport);
    return new Card(16, kRadius, content);
}

// The button is named for what it does now, as the trailing control of each state was.
void PrivacyPage::showExport(const T::ExportControls& controls) {
    using Trailing = T::ExportControls::Trailing;
    // Three widgets follow from one state. For preparingPill the pill shows and the button hides;
    // for saveButton the button shows as primary and is named save-copy; for any other value it
    // shows outlined and is named prepare-copy.
    const bool save = controls.trailing == Trailing::saveButton;
    m_preparing->setVisible(controls.trailing == Trailing::preparingPill);
    m_exportButton->setVisible(controls.trailing != Trailing::preparingPill);
    m_exportButton->setObjectName(save ? QStringLiteral("save-copy") : QStringLiteral("prepare-copy"));
    m_exportButton->setButtonStyle({save ? Variant::primary : Variant::outline, 40});
    m_exportButton->setText(controls.buttonLabel);
    m_exportButton->setEnabled(controls.buttonEnabled);
    // Set apart from the trailing control, so the link for a fresh copy can stand next to the save
    // button.
    m_newCopy->setVisible(controls.newCopyLink);
    m_newCopy->setEnabled(controls.newCopyEnabled);
}

QWidget* PrivacyPage::deletionCard() {
    auto* content = new QWidget;
    QHBoxLayout* row = Stack::horizontal(content, 12);
    row->addWidget(
        new CardTitle(QStringLiteral("Delete your profile"),
                      QStringLiteral("Signs you out everywhere. Your profile is deleted after 14 days unless "
                                     "you sign in again.")),
        1, Qt::AlignVCenter);
    Stack::addFlexibleSpace(row, 12);
    auto* button = new CorvaneVPNButton(QStringLiteral("delete-profile"), m_screen->deleteLabel(),
                                        {Variant::destructive, 40});
    // The label and the enabled state come from separate signals, so each has its own binding on
    // the button.
    shows(button, m_screen, &PrivacyScreen::deleteLabelChanged, &PrivacyScreen::deleteLabel,
          &CorvaneVPNButton::setText);
    shows(button, m_screen, &PrivacyScreen::deletingChanged, &PrivacyScreen::isDeleting,
          [](CorvaneVPNButton* b, bool deleting) { b->setEnabled(!deleting); });
    // Leads to the alert and not straight to deleteProfile, so a single click cannot start the
    // deletion.
    connect(button, &CorvaneVPNButton::clicked, this, &PrivacyPage::askToDelete);
    row->addWidget(button);
    return new Card(16, kRadius, content);
}

void PrivacyPage::askForLocation(const QString& suggestedName) {
    // The path comes back through the callback, and only then is the screen told where to place
    // the copy. The suggested name is merely passed on to the dialog.
    askForSaveLocation(this, suggestedName, QStringLiteral("JSON (*.json)"),
                       [screen = m_screen](const QString& destination) { screen->placeCopy(destination); });
}

void PrivacyPage::askToDelete() {
    ConfirmSheet* alert =
        confirm(this, {.title = QStringLiteral("Delete your profile?"),
                       .message = m_screen->deleteQuestion(),
                       .choices = {{QStringLiteral("confirm-delete"), QStringLiteral("Delete Profile"), true,
                                    [screen = m_screen] { screen->deleteProfile(); }}},
                       .defaultChoice = -1});
    alert->setObjectName(QStringLiteral("delete-alert"));
}

void PrivacyPage::askToConfirm() {
    // A new view is made for each request. The callback holds a guarded pointer that turns null
    // when the screen is destroyed, so finishing the step-up after that does nothing. Otherwise it
    // calls deleteProfile again, without a second alert.
    m_stepUpSheet->openWith(new StepUpView(m_model, [screen = QPointer<PrivacyScreen>(m_screen)] {
        if (screen)
            screen->deleteProfile();
    }));
}

} // namespace corvane
