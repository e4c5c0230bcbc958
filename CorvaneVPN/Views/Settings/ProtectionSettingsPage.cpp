/*
 * Builds the protection settings and keeps them in step with the screen object, which holds the
 * state and makes the decisions. Each change the person makes goes to the screen, and the show
 * methods write the answer back to the widgets. Turning protection off and pausing it pass through
 * a confirming dialog first. A placeholder text from the screen replaces the sections, while the
 * ad blocker section has a condition of its own on top of that. The build methods must run before
 * the screen is attached, since the show methods use the widgets they make.
 */
#include "Views/Settings/ProtectionSettingsPage.h"

#include "Views/Common/SettingRows.h"
#include "Views/Protection/ProtectionDialogs.h"
#include "Views/Protection/WhyBlockedSheet.h"

#include "Model/AppModel.h"
#include "Protection/ProtectionModel.h"

#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

TextStyle noteStyle(Color colour = P::mutedForeground) {
    return CorvaneType::caption().colored(colour).wrapping();
}

// A row of its own in a section, with room around it, that can come and go.
QWidget* rowHolder(int spacing, Stack::Insets insets, QWidget* parent, QHBoxLayout*& row) {
    // With the row inside a widget, one setVisible call takes away the content together with the
    // insets around it. The layout is handed back through row for the caller to fill.
    auto* holder = new QWidget(parent);
    row = Stack::horizontal(holder, spacing, insets);
    return holder;
}

} // namespace

ProtectionSettingsPage::ProtectionSettingsPage(AppModel& model, OpenMainWindow openMainWindow,
                                               QWidget* parent)
    : QWidget(parent), m_model(model), m_openMainWindow(std::move(openMainWindow)),
      m_screen(new ProtectionSettingsScreen(model, this)), m_whyBlocked(new Sheet(this)) {
    setObjectName(QStringLiteral("protectionSettings"));
    m_whyBlocked->setApplicationWide(true);
    auto* outer = Stack::vertical(this, 0);
    auto* column = new QWidget(this);
    auto* columnStack = Stack::vertical(column, 0);
    auto* grid = new SettingsGrid(column);
    columnStack->addWidget(grid);
    m_message = new Text(QString(), noteStyle(P::coral), column);
    m_message->setObjectName(QStringLiteral("protectionMessage"));
    // The message stands outside the grid, so it repeats the grid's horizontal padding to line up
    // with the rows.
    auto* messageRow =
        Stack::row(0, {SettingsGrid::kHorizontalPadding, 0, SettingsGrid::kHorizontalPadding, 16});
    messageRow->addWidget(m_message, 1);
    columnStack->addLayout(messageRow);
    outer->addWidget(column, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);

    m_placeholderSection = grid->addSection(QStringLiteral("Protection"));
    m_placeholder = new Text(QString(), noteStyle(), this);
    m_placeholderSection->addRow(m_placeholder);
    m_adBlockerSection = grid->addSection(QStringLiteral("Ad blocker"));
    buildAdBlocker(m_adBlockerSection);
    ListSection* phishing = grid->addSection(QStringLiteral("Phishing protection"));
    buildPhishing(phishing);
    ListSection* recent = grid->addSection(QStringLiteral("Recent blocks"));
    buildRecent(recent);
    ListSection* good = grid->addSection(QStringLiteral("Good to know"));
    good->addRow(new Text(ProtectionModel::encryptedDNSNote, noteStyle(), this));
    good->addRow(new Text(ProtectionModel::phishingLimitsNote, noteStyle(), this));
    // The ad blocker section is left out on purpose: showSections switches these as a group, but
    // that one also depends on what showAdBlocker is given.
    m_protectionSections = {phishing, recent, good};

    using S = ProtectionSettingsScreen;
    // These follow the build calls, because the functions attached here write to widgets made
    // there.
    shows(this, m_screen, &S::placeholderChanged, &S::placeholder, &ProtectionSettingsPage::showSections);
    shows(this, m_screen, &S::adBlockerChanged, &S::adBlocker, &ProtectionSettingsPage::showAdBlocker);
    shows(this, m_screen, &S::levelChanged, &S::level, &ProtectionSettingsPage::showLevel);
    shows(this, m_screen, &S::pauseChanged, &S::pause, &ProtectionSettingsPage::showPause);
    shows(m_showRecent, m_screen, &S::showRecentBlocksChanged, &S::showRecentBlocks, &SettingCheckbox::setOn);
    shows(m_message, m_screen, &S::messageChanged, &S::message,
          [](Text* line, const std::optional<QString>& message) {
              line->setText(message.value_or(QString()));
              line->setVisible(message.has_value());
          });
    // The screen asks and the page answers: only a confirmed dialog leads to turnOff. The dialog's
    // callback holds a QPointer because it may run after the page and its screen are gone, and
    // then does nothing.
    connect(m_screen, &S::turnOffAsked, this, [this] {
        ProtectionDialogs::confirmTurnOff(this, [screen = QPointer(m_screen)] {
            if (screen)
                screen->turnOff();
        });
    });
}

void ProtectionSettingsPage::buildAdBlocker(ListSection* section) {
    m_adFilter = new SettingCheckbox(QStringLiteral("adFilter"), QStringLiteral("Block ads and trackers"),
                                     QString(), false, this);
    connect(m_adFilter, &SettingCheckbox::toggled, m_screen, &ProtectionSettingsScreen::setAdFilter);
    section->addRow(m_adFilter);
    QHBoxLayout* indented = nullptr;
    // The left inset of 20 sets the button in from the switch above it. The holder is what
    // showAdBlocker shows and hides.
    m_plans = rowHolder(0, {20, 0, 0, 0}, this, indented);
    auto* plans =
        new CorvaneVPNButton(QStringLiteral("seePlans"), tr("See Plans"), {Variant::outline, 30}, m_plans);
    connect(plans, &QAbstractButton::clicked, this, [this] {
        // The callback may be empty, in which case the click has no effect.
        if (m_openMainWindow)
            m_openMainWindow(MacSheet::plans());
    });
    indented->addWidget(plans);
    indented->addStretch(1);
    section->addRow(m_plans);
    section->addRow(new Text(ProtectionModel::adBlockerNote, noteStyle(), this));
}

void ProtectionSettingsPage::buildPhishing(ListSection* section) {
    m_level = settingMenu(QStringLiteral("phishingLevel"), tr("Phishing protection"), this);
    m_level->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only the person's choice: a level shown from the screen is no choice.
    connect(m_level, &QComboBox::activated, this, &ProtectionSettingsPage::chooseLevel);
    section->addRow(m_level, Qt::AlignLeft);
    m_levelCaption = new Text(QString(), noteStyle(), this);
    section->addRow(m_levelCaption);
    m_requiredBy = new Text(QString(), noteStyle(), this);
    section->addRow(m_requiredBy);
    m_downgraded = new Text(ProtectionModel::strictUnavailableNotice, noteStyle(P::amberText), this);
    section->addRow(m_downgraded);

    QHBoxLayout* row = nullptr;
    // This row and the pause button further down stand for two states of the same thing; showPause
    // shows one of them at most.
    m_paused = rowHolder(10, {0, 4, 0, 0}, this, row);
    m_pausedLine = new Text(QString(), CorvaneType::caption().colored(P::amberText), m_paused);
    m_pausedLine->setObjectName(QStringLiteral("pausedLine"));
    row->addWidget(m_pausedLine);
    auto* resume =
        new CorvaneVPNButton(QStringLiteral("resumeNow"), tr("Resume Now"), {Variant::outline, 30}, m_paused);
    connect(resume, &QAbstractButton::clicked, m_screen, &ProtectionSettingsScreen::resume);
    row->addWidget(resume);
    row->addStretch(1);
    section->addRow(m_paused);

    // The button sits 4 points further down than the rows above it are apart.
    QHBoxLayout* pauseRow = nullptr;
    m_pauseButton = rowHolder(0, {0, 4, 0, 0}, this, pauseRow);
    auto* pause = new CorvaneVPNButton(QStringLiteral("pauseProtection"), tr("Pause for 15 Minutes"),
                                       {Variant::outline, 30}, m_pauseButton);
    connect(pause, &QAbstractButton::clicked, this, [this] {
        // The 15 minutes stand in three places, the button's text, the dialog and the call to
        // pauseFor, and have to be changed together.
        ProtectionDialogs::confirmPause(this, 15, [screen = QPointer(m_screen)] {
            if (screen)
                screen->pauseFor(15);
        });
    });
    pauseRow->addWidget(pause);
    pauseRow->addStretch(1);
    section->addRow(m_pauseButton);
}

void ProtectionSettingsPage::buildRecent(ListSection* section) {
    m_showRecent = new SettingCheckbox(
        QStringLiteral("showRecentBlocks"), QStringLiteral("Show recently blocked sites"),
        QStringLiteral(
            "Lists sites blocked on this computer in the last 10 minutes. The list stays on your CorvaneVPN "
            "server and is never saved."),
        false, this);
    connect(m_showRecent, &SettingCheckbox::toggled, m_screen,
            &ProtectionSettingsScreen::setShowRecentBlocks);
    section->addRow(m_showRecent);
    auto* why = new CorvaneVPNButton(QStringLiteral("whyDidntASiteLoad"), tr("Why Didn't a Site Load?"),
                                     {Variant::outline, 30}, this);
    connect(why, &QAbstractButton::clicked, this, [this] {
        // The sheet frame lives as long as the page, but its content is made anew for each click.
        m_whyBlocked->openWith(new WhyBlockedSheet(m_model.protection(), m_model.preferences()));
    });
    section->addRow(why, Qt::AlignLeft);
}

QWidget* ProtectionSettingsPage::whyBlockedSheet() const {
    // A closed sheet gives null, even if some content was shown in it earlier.
    return m_whyBlocked->isOpen() ? m_whyBlocked->content() : nullptr;
}

// A placeholder means that there is nothing to set now: its section is shown and the others are
// hidden. Without one it is the other way round.
void ProtectionSettingsPage::showSections(const std::optional<QString>& placeholder) {
    const bool protects = !placeholder.has_value();
    m_placeholder->setText(placeholder.value_or(QString()));
    m_placeholderSection->setVisible(!protects);
    // The caption is switched along with its section, so that no heading is left standing over
    // hidden rows.
    m_placeholderSection->caption()->setVisible(!protects);
    for (ListSection* section : std::as_const(m_protectionSections)) {
        section->setVisible(protects);
        section->caption()->setVisible(protects);
    }
    // The ad blocker's visibility depends on the placeholder too, so it is worked out again with
    // the screen's current value.
    showAdBlocker(m_screen->adBlocker());
}

void ProtectionSettingsPage::showAdBlocker(const AdBlockerShown& shown) {
    // Both conditions are read afresh, so the result is the same whichever of the two changes is
    // reported first. With a placeholder set the section stays hidden even if shown.shown is true.
    const bool visible = shown.shown && !m_screen->placeholder();
    m_adBlockerSection->setVisible(visible);
    m_adBlockerSection->caption()->setVisible(visible);
    m_adFilter->setOn(shown.on);
    m_adFilter->setDetail(shown.detail);
    m_adFilter->setEnabled(shown.enabled);
    m_plans->setVisible(shown.locked);
}

void ProtectionSettingsPage::showLevel(const PhishingLevelShown& shown) {
    // The items are rebuilt only when the offered levels differ; a mere change of level just moves
    // the current index.
    if (shown.offered != m_offered) {
        // Clearing and refilling moves the current index by itself, and listeners would hear of
        // levels that nobody chose. The block ends with this scope, before the real level is set.
        const QSignalBlocker quiet(m_level);
        m_offered = shown.offered;
        m_level->clear();
        for (PhishingProtection offered : shown.offered)
            m_level->addItem(D::levelName(offered), int(offered));
    }
    // The level is looked up by its number in the item data, not by position, as the offered
    // levels vary. A level that is not offered gives -1, which leaves the menu without a current
    // item.
    m_level->setCurrentIndex(m_level->findData(int(shown.level)));
    m_level->setEnabled(shown.enabled);
    m_levelCaption->setText(shown.caption);
    m_requiredBy->setText(shown.requiredBy.value_or(QString()));
    m_requiredBy->setVisible(shown.requiredBy.has_value());
    m_downgraded->setVisible(shown.downgraded);
}

void ProtectionSettingsPage::showPause(const ProtectionPauseShown& shown) {
    // For an area other than these two, both rows are hidden.
    m_paused->setVisible(shown.area == D::PauseArea::paused);
    m_pausedLine->setText(shown.pausedText);
    m_pauseButton->setVisible(shown.area == D::PauseArea::pauseButton);
}

void ProtectionSettingsPage::chooseLevel(int index) {
    // The number stored by showLevel is turned back into the level here. QComboBox also reports a
    // repeated choice of the current item, so the screen can be given the level already in force.
    m_screen->chooseLevel(PhishingProtection(m_level->itemData(index).toInt()));
    // The menu keeps showing the level in force until the screen says otherwise ("Turn Off" asks first).
    showLevel(m_screen->level());
}

void ProtectionSettingsPage::hideEvent(QHideEvent* event) {
    // Qt sends hide events for a minimised window as well, so the screen can be told to leave more
    // than once in the life of the page.
    m_screen->leave();
    QWidget::hideEvent(event);
}

} // namespace corvane
