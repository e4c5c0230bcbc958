#include "Views/Settings/ProtectionSettingsPage.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/SettingRows.h"
#include "Views/Protection/ProtectionDecisions.h"
#include "Views/Protection/ProtectionDialogs.h"
#include "Views/Protection/WhyBlockedSheet.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"

#include "Tasks/Launch.h"

#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

TextStyle noteStyle(Color colour = P::mutedForeground) {
    return CorvaneType::caption().colored(colour).wrapping();
}

} // namespace

ProtectionSettingsPage::ProtectionSettingsPage(AppModel& model, OpenMainWindow openMainWindow,
                                               QWidget* parent)
    : QWidget(parent), m_model(model), m_openMainWindow(std::move(openMainWindow)),
      m_protection(model.protection()), m_expiry(new QTimer(this)), m_countdown(new QTimer(this)) {
    setObjectName(QStringLiteral("protectionSettings"));
    auto* outer = Stack::vertical(this, 0);
    auto* column = new QWidget(this);
    auto* columnStack = Stack::vertical(column, 0);
    m_contentHolder = Stack::column(0);
    columnStack->addLayout(m_contentHolder);
    m_message = new Text(QString(), noteStyle(P::coral), column);
    m_message->setObjectName(QStringLiteral("protectionMessage"));
    auto* messageRow =
        Stack::row(0, {SettingsGrid::kHorizontalPadding, 0, SettingsGrid::kHorizontalPadding, 16});
    messageRow->addWidget(m_message, 1);
    columnStack->addLayout(messageRow);
    outer->addWidget(column, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);

    m_expiry->setSingleShot(true);
    m_expiry->setInterval(kMessageSeconds * 1000);
    connect(m_expiry, &QTimer::timeout, this, [this] {
        if (m_protection.message() == m_expiring)
            m_protection.setMessage(std::nullopt);
    });
    m_countdown->setInterval(30 * 1000);

    m_reads = new PageReads(this, [this] { rebuild(); });
    // The pause's time left is counted down while it shows.
    m_reads->watch(m_countdown, &QTimer::timeout);
    // A status comes every second while traffic flows; an open menu or a press must outlast it.
    m_statusFrom.changes(D::settledStatus(model.tunnelStatus()));
    connect(&model, &AppModel::tunnelStatusChanged, this, [this] {
        if (m_statusFrom.changes(D::settledStatus(m_model.tunnelStatus())))
            m_reads->request();
    });
    // A message is news: it shows at once and starts its six seconds.
    connect(&m_protection, &ProtectionModel::messageChanged, this, &ProtectionSettingsPage::refreshMessage);
    m_reads->refreshNow();
    refreshMessage();
}

void ProtectionSettingsPage::rebuild() {
    if (m_content) {
        m_contentHolder->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_level = nullptr;
    m_content = new QWidget(this);
    auto* holder = Stack::vertical(m_content, 0);
    buildContent(holder);
    m_contentHolder->addWidget(m_content);
}

void ProtectionSettingsPage::buildContent(QVBoxLayout* holder) {
    auto* grid = new SettingsGrid(m_content);
    holder->addWidget(grid);
    m_countdown->stop();
    const ProtectionModel& protection = (*m_reads)(m_model, AppValues::protection);
    if (!protection.hasDeviceProtection()) {
        ListSection* section = grid->addSection(QStringLiteral("Protection"));
        section->addRow(new Text(D::placeholderText((*m_reads)(m_model, AppValues::user).has_value()),
                                 noteStyle(), m_content));
        return;
    }
    const ProtectionModel::AdBlocker adBlocker = protection.adBlocker();
    if (adBlocker != ProtectionModel::AdBlocker::hidden) {
        const bool locked = adBlocker == ProtectionModel::AdBlocker::locked;
        ListSection* section = grid->addSection(QStringLiteral("Ad blocker"));
        auto* box = new SettingCheckbox(QStringLiteral("adFilter"), QStringLiteral("Block ads and trackers"),
                                        D::adBlockerDetail(locked), protection.adFilter(), m_content);
        box->setEnabled(!locked && !m_savingAdFilter);
        connect(box, &SettingCheckbox::toggled, this, [this](bool on) { launch(saveAdFilter(on), this); });
        section->addRow(box);
        if (locked) {
            auto* plans = new CorvaneVPNButton(QStringLiteral("seePlans"), tr("See Plans"),
                                               {Variant::outline, 30}, m_content);
            connect(plans, &QAbstractButton::clicked, this, [this] {
                if (m_openMainWindow)
                    m_openMainWindow(MacSheet::plans());
            });
            auto* indented = Stack::row(0, {20, 0, 0, 0});
            indented->addWidget(plans);
            indented->addStretch(1);
            section->addRow(indented);
        }
        section->addRow(new Text(ProtectionModel::adBlockerNote, noteStyle(), m_content));
    }

    ListSection* phishing = grid->addSection(QStringLiteral("Phishing protection"));
    const std::optional<ProtectionEnforcement> applied = protection.enforcement();
    const PhishingProtection level = protection.level();
    m_level = settingMenu(QStringLiteral("phishingLevel"), tr("Phishing protection"), m_content);
    for (PhishingProtection offered : D::offeredLevels(applied))
        m_level->addItem(D::levelName(offered), int(offered));
    m_level->setCurrentIndex(m_level->findData(int(level)));
    m_level->setEnabled(!m_savingLevel);
    m_level->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_level, &QComboBox::currentIndexChanged, this, &ProtectionSettingsPage::chooseLevel);
    phishing->addRow(m_level, Qt::AlignLeft);
    phishing->addRow(new Text(D::levelCaption(level), noteStyle(), m_content));
    if (applied)
        phishing->addRow(new Text(D::requiredByText(*applied), noteStyle(), m_content));
    if (protection.downgraded())
        phishing->addRow(
            new Text(ProtectionModel::strictUnavailableNotice, noteStyle(P::amberText), m_content));
    const std::optional<QDateTime> pausedUntil = protection.pausedUntil();
    switch (D::pauseArea(pausedUntil, protection.pauseBlockedReason())) {
    case D::PauseArea::paused: {
        auto* row = Stack::row(10, {0, 4, 0, 0});
        auto* paused = new Text(D::pausedText(*pausedUntil, EnvironmentValues::now(this)),
                                CorvaneType::caption().colored(P::amberText), m_content);
        paused->setObjectName(QStringLiteral("pausedLine"));
        row->addWidget(paused);
        auto* resume = new CorvaneVPNButton(QStringLiteral("resumeNow"), tr("Resume Now"),
                                            {Variant::outline, 30}, m_content);
        connect(resume, &QAbstractButton::clicked, this, [this] { launch(m_protection.resume(), this); });
        row->addWidget(resume);
        row->addStretch(1);
        phishing->addRow(row);
        if (!EnvironmentValues::isSnapshotRendering(this))
            m_countdown->start();
        break;
    }
    case D::PauseArea::nothing:
        break;
    case D::PauseArea::pauseButton: {
        auto* pause = new CorvaneVPNButton(QStringLiteral("pauseProtection"), tr("Pause for 15 Minutes"),
                                           {Variant::outline, 30}, m_content);
        connect(pause, &QAbstractButton::clicked, this,
                [this] { ProtectionDialogs::confirmPause(this, m_protection); });
        phishing->addSpacing(4);
        phishing->addRow(pause, Qt::AlignLeft);
        break;
    }
    }

    ListSection* recent = grid->addSection(QStringLiteral("Recent blocks"));
    auto* show = new SettingCheckbox(
        QStringLiteral("showRecentBlocks"), QStringLiteral("Show recently blocked sites"),
        QStringLiteral(
            "Lists sites blocked on this computer in the last 10 minutes. The list stays on your CorvaneVPN "
            "server and is never saved."),
        (*m_reads)(m_model.preferences(), PreferenceValues::showRecentBlocks), m_content);
    connect(show, &SettingCheckbox::toggled, this,
            [this](bool on) { launch(m_protection.setShowRecentBlocks(on), this); });
    recent->addRow(show);
    auto* why = new CorvaneVPNButton(QStringLiteral("whyDidntASiteLoad"), tr("Why Didn't a Site Load?"),
                                     {Variant::outline, 30}, m_content);
    connect(why, &QAbstractButton::clicked, this, [this] {
        SheetHost* host = SheetHost::of(this);
        host->present(new WhyBlockedSheet(m_model.protection(), m_model.preferences()), true);
    });
    recent->addRow(why, Qt::AlignLeft);

    ListSection* good = grid->addSection(QStringLiteral("Good to know"));
    good->addRow(new Text(ProtectionModel::encryptedDNSNote, noteStyle(), m_content));
    good->addRow(new Text(ProtectionModel::phishingLimitsNote, noteStyle(), m_content));
}

void ProtectionSettingsPage::chooseLevel(int index) {
    const auto chosen = PhishingProtection(m_level->itemData(index).toInt());
    switch (D::levelChoice(chosen, m_protection.level())) {
    case D::LevelChoice::nothing:
        return;
    case D::LevelChoice::confirmOff:
        // The menu keeps showing the level in force until "Turn Off" is pressed.
        m_level->setCurrentIndex(m_level->findData(int(m_protection.level())));
        ProtectionDialogs::confirmTurnOff(this, m_protection, [page = QPointer(this)] {
            if (page)
                launch(page->saveLevel(PhishingProtection::off), page);
        });
        return;
    case D::LevelChoice::save:
        launch(saveLevel(chosen), this);
        return;
    }
}

QCoro::Task<> ProtectionSettingsPage::saveAdFilter(bool on) {
    m_savingAdFilter = true;
    rebuild();
    QCoro::Task<> setting = m_protection.setAdFilter(on);
    co_await guarded(this, std::move(setting));
    m_savingAdFilter = false;
    rebuild();
}

QCoro::Task<> ProtectionSettingsPage::saveLevel(PhishingProtection level) {
    m_savingLevel = true;
    rebuild();
    QCoro::Task<> setting = m_protection.setLevel(level);
    co_await guarded(this, std::move(setting));
    m_savingLevel = false;
    rebuild();
}

void ProtectionSettingsPage::refreshMessage() {
    const std::optional<QString>& message = m_protection.message();
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    if (message && *message != m_expiring) {
        m_expiring = *message;
        m_expiry->start();
    } else if (!message) {
        m_expiring.clear();
        m_expiry->stop();
    }
}

void ProtectionSettingsPage::hideEvent(QHideEvent* event) {
    // Leaving the page clears a shown message at once.
    if (m_protection.message() && *m_protection.message() == m_expiring)
        m_protection.setMessage(std::nullopt);
    QWidget::hideEvent(event);
}

} // namespace corvane
