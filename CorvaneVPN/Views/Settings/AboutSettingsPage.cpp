/*
 * Builds the whole About tab once, from top to bottom, in the constructor. Afterwards the update
 * row and the protection row follow the screen object through shows(), and the beta box follows
 * the preferences through bind(). Clicks leave the page in different ways: the legal links go to
 * openURL(), status and help go through present() to the main window, and the two protection
 * sheets open over this page in one shared Sheet. The licences button runs a callback that is
 * handed in after construction.
 */
#include "Views/Settings/AboutSettingsPage.h"

#include "Screens/Protection/ProtectionDecisions.h"
#include "Views/Common/OpenURL.h"
#include "Views/Common/SettingRows.h"
#include "Views/Protection/ReportSiteSheet.h"
#include "Views/Protection/WhyBlockedSheet.h"

#include "Links/Links.h"
#include "Links/VersionText.h"
#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"
#include "Screens/Settings/AboutSettingsScreen.h"
#include "Shell/BundleUpdateEntries.h"

#include "Bundle/Bundle.h"

#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/Binding.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// Sets only the look of a text link. The caller connects the click, since two links lead to the
// website and one to a sheet.
PlainButton* link(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new PlainButton(name, text, parent);
    button->setFont(CorvaneType::listLine().font);
    setForegroundColor(button, Look::blueText);
    return button;
}

// Gives the page's push buttons one variant and height, so a change here reaches the update, help,
// licences and protection buttons together.
CorvaneVPNButton* button(const QString& name, const QString& text, QWidget* parent) {
    return new CorvaneVPNButton(name, text, {Variant::outline, 32}, parent);
}

} // namespace

AboutSettingsPage::AboutSettingsPage(AppModel& model, OpenMainWindow openMainWindow, QWidget* parent)
    : AboutSettingsPage(model, std::move(openMainWindow), platform::Bundle::main(), parent) {}

// The model and the bundle are kept as references and must outlive the page. The row and button
// pointers have no value until the body sets them, so the shows() calls that use them stand at its
// end.
AboutSettingsPage::AboutSettingsPage(AppModel& model, OpenMainWindow openMainWindow,
                                     const platform::Bundle& bundle, QWidget* parent)
    : QWidget(parent), m_model(model), m_openMainWindow(std::move(openMainWindow)), m_bundle(bundle),
      m_screen(new AboutSettingsScreen(model, this)), m_protectionSheet(new Sheet(this)) {
    setObjectName(QStringLiteral("aboutSettings"));
    m_protectionSheet->setApplicationWide(true);
    auto* stack = Stack::vertical(this, 20, {24, 28, 24, 28});

    auto* header = Stack::row(28);
    auto* icon = new QLabel(this);
    icon->setFixedSize(128, 128);
    // QIcon may return a pixmap smaller than the one asked for; scaling lets it fill the fixed 128
    // by 128 square.
    icon->setScaledContents(true);
    const QIcon appIcon = QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(128, 128));
    // Without an application icon the label is hidden rather than left blank. A hidden widget
    // takes no room in a Qt layout, so the header then holds just the text column.
    icon->setVisible(!appIcon.isNull());
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* identity = Stack::column(6, {0, 8, 0, 0});
    identity->addWidget(new Text(tr("CorvaneVPN for Linux"), CorvaneType::productName(), this));
    auto* version =
        new Text(D::versionLine(versionText(bundle), serverLabel(bundle)), CorvaneType::rowDetail(), this);
    version->setObjectName(QStringLiteral("versionLine"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    identity->addWidget(version);
    auto* links = Stack::column(8, {0, 10, 0, 0});
    auto* privacy = link(QStringLiteral("privacyPolicy"), tr("Privacy Policy"), this);
    connect(privacy, &QAbstractButton::clicked, this,
            [] { openURL(Links::website(QStringLiteral("/privacy"))); });
    links->addWidget(privacy, 0, Qt::AlignLeft);
    auto* terms = link(QStringLiteral("termsOfService"), tr("Terms of Service"), this);
    connect(terms, &QAbstractButton::clicked, this,
            [] { openURL(Links::website(QStringLiteral("/terms"))); });
    links->addWidget(terms, 0, Qt::AlignLeft);
    auto* status = link(QStringLiteral("serviceStatus"), tr("Status"), this);
    connect(status, &QAbstractButton::clicked, this, [this] { present(MacSheet::status()); });
    links->addWidget(status, 0, Qt::AlignLeft);
    identity->addLayout(links);
    header->addLayout(identity);
    // Equal stretches on both sides keep the header centred at its natural width.
    auto* headerHolder = Stack::row(0);
    headerHolder->addStretch(1);
    headerHolder->addLayout(header);
    headerHolder->addStretch(1);
    stack->addLayout(headerHolder);

    m_updateRow = new QWidget(this);
    auto* update = Stack::horizontal(m_updateRow, 16);
    update->addStretch(1);
    // Made without a title: the text depends on whether a version is ready, and arrives through
    // the updateCheck connection below.
    m_update = button(QStringLiteral("checkForUpdates"), QString(), m_updateRow);
    connect(m_update, &QAbstractButton::clicked, m_screen, &AboutSettingsScreen::checkForUpdates);
    update->addWidget(m_update);
    m_beta = new SettingCheckbox(QStringLiteral("betaUpdates"), QStringLiteral("Get beta updates"),
                                 std::nullopt, false, m_updateRow);
    bind(m_beta->box(), &model.preferences(), &Preferences::betaUpdatesChanged, &Preferences::betaUpdates,
         &Preferences::setBetaUpdates);
    update->addWidget(m_beta);
    update->addStretch(1);
    stack->addWidget(m_updateRow);

    auto* buttons = Stack::column(10);
    auto* first = Stack::row(12);
    first->addStretch(1);
    auto* help = button(QStringLiteral("helpAndSupport"), tr("Help and Support"), this);
    connect(help, &QAbstractButton::clicked, this, [this] { present(MacSheet::help()); });
    first->addWidget(help);
    auto* licences = button(QStringLiteral("openSourceLicences"), tr("Open-Source Licences"), this);
    connect(licences, &QAbstractButton::clicked, this, [this] {
        // An empty std::function throws when called, so until setShowLicences() has been used a
        // click does nothing.
        if (m_showLicences)
            m_showLicences();
    });
    first->addWidget(licences);
    first->addStretch(1);
    buttons->addLayout(first);
    // Both protection buttons are children of this one widget, so hiding it takes them away
    // together and leaves the help and licences row alone.
    m_protectionRow = new QWidget(this);
    auto* second = Stack::horizontal(m_protectionRow, 12);
    second->addStretch(1);
    auto* why = button(QStringLiteral("whyDidntASiteLoad"), tr("Why Didn't a Site Load?"), m_protectionRow);
    connect(why, &QAbstractButton::clicked, this, [this] {
        // The view is made anew on each click, so nothing typed or chosen in an earlier one
        // carries over.
        m_protectionSheet->openWith(new WhyBlockedSheet(m_model.protection(), m_model.preferences()));
    });
    second->addWidget(why);
    auto* phishing = button(QStringLiteral("reportPhishing"), tr("Report a Phishing Site"), m_protectionRow);
    connect(phishing, &QAbstractButton::clicked, this, [this] {
        m_protectionSheet->openWith(new ReportSiteSheet(m_model.protection(), ThreatReportKind::phishing,
                                                        std::nullopt, QString(), {}));
    });
    second->addWidget(phishing);
    second->addStretch(1);
    buttons->addWidget(m_protectionRow);
    stack->addLayout(buttons);

    const auto footerStyle = CorvaneType::caption().wrapping().aligned(Qt::AlignHCenter | Qt::AlignTop);
    auto* footer = Stack::column(14);
    footer->addWidget(new Text(tr("WireGuard is a registered trademark of its owner."), footerStyle, this));
    auto* legal = Stack::column(2);
    const std::optional<QString> copyright = bundle.string(QStringLiteral("NSHumanReadableCopyright"));
    legal->addWidget(new Text(D::copyrightLine(copyright), footerStyle, this));
    legal->addWidget(new Text(tr("CorvaneVPN is a trademark of its owner."), footerStyle, this));
    footer->addLayout(legal);
    stack->addLayout(footer);
    stack->addStretch(1);

    // Decided once, as the bundle is read just here. The box also sits inside m_updateRow, so it
    // needs both a beta feed in the bundle and a row that is shown: with a feed but canCheck
    // false, it stays out of sight.
    m_beta->setVisible(betaFeedURL(m_bundle).has_value());
    // canCheck governs the whole row, beta box included, while readyVersion changes nothing but
    // the button's title.
    shows(this, m_screen, &AboutSettingsScreen::updateCheckChanged, &AboutSettingsScreen::updateCheck,
          [](AboutSettingsPage* page, const AboutUpdateShown& shown) {
              page->m_updateRow->setVisible(shown.canCheck);
              page->m_update->setText(D::updateButtonTitle(shown.readyVersion));
          });
    shows(m_protectionRow, m_screen, &AboutSettingsScreen::protectionShownChanged,
          &AboutSettingsScreen::protectionShown, &QWidget::setVisible);
}

// May be called at any time after construction, and again to replace the callback, because the
// button reads m_showLicences at the click.
void AboutSettingsPage::setShowLicences(std::function<void()> show) {
    m_showLicences = std::move(show);
}

// Hands the sheet to the main window instead of showing it here. Without a callback the request is
// dropped.
void AboutSettingsPage::present(const MacSheet& sheet) {
    if (m_openMainWindow)
        m_openMainWindow(sheet);
}

} // namespace corvane
