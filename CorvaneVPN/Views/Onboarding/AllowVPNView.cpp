/*
 * Builds the second setup step as one widget tree and ties it to an AllowVPNScreen, which holds
 * the state and receives the actions. The left column has two contents in a scroll, one for the
 * permission and one for the approval, and showsApproval decides which is visible; the buttons sit
 * below the scroll. The builders read m_screen, so it exists before them, and showRefusal() and
 * keepNewsInView() use widgets the builders store, so they run after them. Later changes arrive as
 * the screen's signals; clicks, showing the view and application activation go back as calls.
 */
#include "Views/Onboarding/AllowVPNView.h"

#include "Views/Onboarding/ButtonRow.h"
#include "Views/Onboarding/ColumnScroll.h"
#include "Views/Onboarding/PermissionPanel.h"
#include "Views/Onboarding/SettingsMissingHint.h"
#include "Views/Onboarding/StepRow.h"

#include "Kit/Animation/Curve.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/Reveal.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QGuiApplication>

namespace corvane {

namespace D = AllowVPNDecisions;

namespace {

// The most the left column takes; width beyond it goes to the stretches on both sides of the pair.
constexpr int kLeftWidth = 470;
// Above and below the columns: a column that scrolls never runs into the header or the edge.
constexpr int kColumnInset = 16;

Text* caption(const QString& text, QWidget* parent) {
    return new Text(text, CorvaneType::sectionCaption(), parent);
}

Text* title(const QString& text, QWidget* parent) {
    auto* label = new Text(text, DisplayTitle{CorvaneType::title}.style(), parent);
    // Both contents have a label of this name, as they do for "body", so a lookup by name should
    // start from content() and not from the whole view.
    label->setObjectName(QStringLiteral("title"));
    return label;
}

Text* bodyText(const QString& text, QWidget* parent) {
    auto* label = new Text(text, CorvaneType::onboardingText().wrapping(), parent);
    label->setObjectName(QStringLiteral("body"));
    return label;
}

// The space above a part travels with it as it comes and goes.
QWidget* spacedBelow(int space, QWidget* part, QWidget* parent) {
    // The gap is the top margin of a holder around the part. Hiding the holder therefore removes
    // both, where spacing added to the column would stay behind as an empty strip. Callers must
    // show and hide the holder, not the part inside it.
    auto* holder = new QWidget(parent);
    auto* layout = Stack::vertical(holder, 0);
    layout->setContentsMargins(0, space, 0, 0);
    part->setParent(holder);
    layout->addWidget(part);
    return holder;
}

// What the body, the notice and the button row's spacing move with when the refusal changes.
Curve refusalSpring() {
    return Curve::spring(0.5, 0.85);
}

CorvaneVPNButton* primaryButton(const QString& name, const QString& text, QWidget* parent) {
    return new CorvaneVPNButton(name, text, {CorvaneVPNButtonStyle::Variant::primary, 44}, parent);
}

// Adds one row per step, 16 apart, and returns the rows in the order of the steps, so that a
// caller can update them by index later.
QList<StepRow*> addSteps(QVBoxLayout* column, const QList<D::Step>& steps, QWidget* parent) {
    QList<StepRow*> rows;
    auto* stack = Stack::column(16);
    for (const D::Step& step : steps) {
        rows.append(new StepRow(step, parent));
        stack->addWidget(rows.last());
    }
    column->addLayout(stack);
    return rows;
}

// The red line under the steps and where to go by hand, each shown while the screen says so.
AllowVPNView::Notes addNotes(QVBoxLayout* column, const AllowVPNScreen* screen, SettingsPane pane,
                             QWidget* parent) {
    auto* failure = new Text(QString(), CorvaneType::formError().wrapping(), parent);
    failure->setObjectName(QStringLiteral("failure"));
    QWidget* failurePart = spacedBelow(20, failure, parent);
    column->addWidget(failurePart);
    // The text and the visibility come from one optional: a value is written and shown, and no
    // value empties the label and hides the holder with its 20 pixels of space.
    shows(failurePart, screen, &AllowVPNScreen::failureChanged, &AllowVPNScreen::failure,
          [failure](QWidget* part, const std::optional<QString>& text) {
              failure->setText(text.value_or(QString()));
              part->setVisible(text.has_value());
          });
    // Each content has its own hint, made for the settings pane that its own button opens.
    QWidget* missing = spacedBelow(16, settingsMissingHint(pane, parent), parent);
    column->addWidget(missing);
    shows(missing, screen, &AllowVPNScreen::settingsMissingChanged, &AllowVPNScreen::settingsMissing,
          &QWidget::setVisible);
    // These are the holders, whose hidden state keepNewsInView() reads, and not the label or the
    // hint inside them.
    return {failurePart, missing};
}

// Narrows a Mover and the settings opener to what the screen may ask of the desktop. The identity
// check is not passed on separately, since moveOrReveal() makes it through safeMove().
AllowVPNDesktop desktopOf(const Mover& mover, SettingsOpener openSettings) {
    AllowVPNDesktop desktop;
    desktop.installedCopyExists = mover.installedCopyExists;
    // The move holds its own copy of the mover, so the screen may go meanwhile.
    desktop.moveToApplications = [mover] { return moveOrReveal(mover); };
    desktop.openSettings = std::move(openSettings);
    return desktop;
}

} // namespace

// The screen is made in the initializer list from the mover, the opener and the failure the caller
// already knows, so the first build can show that failure. It is a child of the view and goes with
// it.
AllowVPNView::AllowVPNView(AppModel& model, QWidget* parent, std::optional<TunnelDriverError> failure,
                           Mover mover, SettingsOpener openSettings)
    : QWidget(parent), m_screen(new AllowVPNScreen(model, desktopOf(mover, std::move(openSettings)),
                                                   std::move(failure), this)) {
    setObjectName(QStringLiteral("allowVPN"));

    auto* outer = Stack::vertical(this, 0);
    auto* header = new QWidget(this);
    header->setFixedHeight(40);
    auto* headerLayout = Stack::vertical(header, 0);
    headerLayout->addWidget(caption(QStringLiteral("Setup · Step 2 of 2"), header), 0, Qt::AlignCenter);
    outer->addWidget(header);
    outer->addWidget(new RowDivider(this));

    auto* body = Stack::row(48, {56, kColumnInset, 56, kColumnInset});
    body->addStretch(1);
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("allowVPNColumn"));
    left->setMaximumWidth(kLeftWidth);
    // Expanding lets the column grow past its size hint up to the maximum width set above; the
    // height stays at what the contents ask for.
    left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* leftStack = Stack::vertical(left, 0);
    // Has no parent yet: it is handed to the ColumnScroll, and the two contents become its
    // children when they are added to its layout.
    auto* contents = new QWidget;
    auto* contentStack = Stack::vertical(contents, 0);
    // First: the parts that come in are kept in its view.
    m_scroll = new ColumnScroll(contents, left);
    m_permission = buildPermission();
    m_approval = buildApproval();
    contentStack->addWidget(m_permission);
    contentStack->addWidget(m_approval);
    leftStack->addWidget(m_scroll);
    // Added beside the scroll and not inside it, so the buttons stay in place while the texts
    // move.
    leftStack->addWidget(buildFooter());
    // The column takes the width first, up to its limit; what is left centres the pair.
    body->addWidget(left, 100, Qt::AlignVCenter);
    // No stretch, so the panel doesn't compete with the column for spare width.
    body->addWidget(new PermissionPanel(this), 0, Qt::AlignVCenter);
    body->addStretch(1);
    outer->addLayout(body, 1);

    // The two contents follow the same value in opposite senses, so one of them is visible and the
    // other takes no room.
    shows(m_permission, m_screen, &AllowVPNScreen::showsApprovalChanged, &AllowVPNScreen::showsApproval,
          [](QWidget* content, bool approval) { content->setVisible(!approval); });
    shows(m_approval, m_screen, &AllowVPNScreen::showsApprovalChanged, &AllowVPNScreen::showsApproval,
          &QWidget::setVisible);
    // Connected before keepNewsInView() for the same signal. Qt calls slots in the order of
    // connection, so the reveals have their new targets by the time the view looks for what to
    // keep visible.
    connect(m_screen, &AllowVPNScreen::refusedChanged, this, &AllowVPNView::showRefusal);
    // The signal reports changes only, so a refusal present from the start has to be applied by
    // hand.
    showRefusal();
    // What comes in is scrolled into view where the window is short.
    for (auto changed : {&AllowVPNScreen::refusedChanged, &AllowVPNScreen::failureChanged,
                         &AllowVPNScreen::settingsMissingChanged, &AllowVPNScreen::showsApprovalChanged})
        connect(m_screen, changed, this, &AllowVPNView::keepNewsInView);
    // Also for the start: a failure passed to the constructor may already be on show.
    keepNewsInView();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The person may have put a copy into Applications while another window was in front. A
        // snapshot stays as it was drawn.
        if (state == Qt::ApplicationActive && !EnvironmentValues::isSnapshotRendering(this))
            m_screen->recheckInstalledCopy();
    });
}

QWidget* AllowVPNView::content() const {
    return m_screen->showsApproval() ? m_approval : m_permission;
}

// Wraps a part in a Reveal with the shared spring, so the body, the notice and the row spacing
// move together when showRefusal() switches them. The object name lets the part be found;
// `slidesIn` is set for the notice alone.
Reveal* AllowVPNView::refusalPart(const char* name, QWidget* part, bool slidesIn, QWidget* parent) {
    auto* reveal = new Reveal(part, nullptr, parent);
    reveal->setObjectName(QString::fromLatin1(name));
    reveal->setCurve(refusalSpring());
    reveal->setSlidesIn(slidesIn);
    return reveal;
}

void AllowVPNView::showRefusal() {
    // On screen the parts spring; otherwise they switch at once.
    const bool refused = m_screen->refused();
    // An empty body stays hidden even without a refusal, and so does the 24 pixels of space in its
    // holder.
    m_bodyReveal->setShown(!refused && !m_screen->body().isEmpty());
    // The notice takes the place of the body: when refused is true the body and the extra row
    // spacing go and the notice comes, and the reverse when it is false.
    m_noticeReveal->setShown(refused);
    m_rowSpacingReveal->setShown(!refused);
}

void AllowVPNView::keepNewsInView() {
    // The lowest of what the screen says of the attempt, and so all of it where there is room.
    const bool approval = m_screen->showsApproval();
    // The notes of the hidden content are left out, since both sets follow the same screen and the
    // other one would point at something out of sight.
    const Notes& notes = approval ? m_approvalNotes : m_permissionNotes;
    QWidget* kept = nullptr;
    // The list runs from top to bottom and the last match wins. With a refusal, a failure line and
    // no hint, `kept` is first the notice, then the failure, and stays there because the hint is
    // hidden. During the approval the first entry is null and is skipped. With no match, null is
    // passed on.
    for (QWidget* part :
         {approval ? nullptr : static_cast<QWidget*>(m_noticeReveal), notes.failure, notes.missing})
        if (part && !part->isHidden() && (part != m_noticeReveal || m_screen->refused()))
            kept = part;
    m_scroll->keepInView(kept);
}

// The content has no parent until the constructor adds it to the layout. On the way it fills
// m_bodyReveal, m_noticeReveal, m_steps and m_permissionNotes, which the refusal and scrolling
// code rely on.
QWidget* AllowVPNView::buildPermission() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("permissionContent"));
    auto* column = Stack::vertical(content, 0);
    column->addWidget(caption(QStringLiteral("One-time permission"), content));
    column->addSpacing(20);
    column->addWidget(title(QStringLiteral("Allow CorvaneVPN to add a VPN configuration"), content));

    Text* body = bodyText(QString(), content);
    // The 24 pixels above the body belong to its holder, so they collapse with it; fixed spacing
    // in the column would leave a gap under the title.
    m_bodyReveal = refusalPart("bodyReveal", spacedBelow(24, body, content), false, content);
    column->addWidget(m_bodyReveal);
    shows(body, m_screen, &AllowVPNScreen::bodyChanged, &AllowVPNScreen::body, &Text::setText);

    column->addSpacing(28);
    // The rows are kept because the permission steps change while the view is open.
    m_steps = addSteps(column, m_screen->steps(), content);
    connect(m_screen, &AllowVPNScreen::stepsChanged, this, [this] {
        const QList<D::Step> steps = m_screen->steps();
        // Rows are updated in place and never added or removed here. The loop stops at the shorter
        // list: with three rows and four steps, the first three steps are shown.
        for (int i = 0; i < steps.size() && i < m_steps.size(); ++i)
            m_steps[i]->setStep(steps[i]);
    });

    // Made before the notice because the card takes its buttons as a constructor argument.
    auto* open = new PlainButton(QStringLiteral("openVPNSettings"), QStringLiteral("Open Settings"), content);
    connect(open, &PlainButton::clicked, m_screen, [this] { m_screen->openSettings(SettingsPane::vpn); });
    auto* notice = new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("exclamationmark.triangle.fill"),
                                  QStringLiteral("The VPN wasn't allowed"),
                                  QStringLiteral("CorvaneVPN can't connect without it. Try again and choose "
                                                 "Allow, or turn CorvaneVPN on in the desktop's network "
                                                 "settings."),
                                  {open}, content);
    notice->setObjectName(QStringLiteral("refusedNotice"));
    m_noticeReveal = refusalPart("refusedNoticeReveal", spacedBelow(24, notice, content), true, content);
    column->addWidget(m_noticeReveal);

    // Comes after the notice in the column, which is the order keepNewsInView() counts on to find
    // the lowest part.
    m_permissionNotes = addNotes(column, m_screen, SettingsPane::vpn, content);
    return content;
}

// Unlike the permission content, this one has fixed texts and steps; only its notes follow the
// screen.
QWidget* AllowVPNView::buildApproval() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("approvalContent"));
    auto* column = Stack::vertical(content, 0);
    column->addWidget(caption(QStringLiteral("Waiting for your approval"), content));
    column->addSpacing(20);
    column->addWidget(title(QStringLiteral("Turn on CorvaneVPN in the desktop's settings"), content));
    column->addSpacing(24);
    column->addWidget(bodyText(QStringLiteral("Your desktop keeps VPN extensions off until you turn them on. "
                                              "CorvaneVPN carries on as soon as you do."),
                               content));
    column->addSpacing(28);
    // The returned rows are dropped, as the approval steps are not updated later.
    addSteps(column, D::approvalSteps(), content);
    m_approvalNotes = addNotes(column, m_screen, SettingsPane::extension, content);
    return content;
}

QWidget* AllowVPNView::buildFooter() {
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("allowVPNButtons"));
    auto* column = Stack::vertical(footer, 0);
    // The space above the buttons: the refused one always, the rest of the usual one coming and going.
    D::State refused;
    refused.failure = TunnelDriverError::vpnPermissionDenied();
    // Asks the decisions with a made-up state that carries a denied permission, so the spacing has
    // one source and no number is repeated here.
    const int tight = D::buttonRowSpacing(refused);
    column->addSpacing(tight);
    auto* extra = new QWidget(footer);
    // Holds the difference between the usual and the refused spacing. The fixed part plus this one
    // gives the usual space, and hiding this one leaves exactly the refused space.
    extra->setFixedHeight(D::buttonRowSpacing({}) - tight);
    m_rowSpacingReveal = refusalPart("rowSpacingReveal", extra, false, footer);
    column->addWidget(m_rowSpacingReveal);

    // Gaps are 32 side by side and 12 when stacked. For example, shown buttons 150 and 80 wide
    // need 150 + 80 + 32 = 262, so a row of 261 stacks them. Hidden buttons don't count.
    auto* buttons = new ButtonRow(32, 12, footer);
    buttons->setObjectName(QStringLiteral("allowVPNButtonRow"));
    m_primary = primaryButton(QStringLiteral("primary"), m_screen->primaryLabel(), footer);
    connect(m_primary, &CorvaneVPNButton::clicked, m_screen, &AllowVPNScreen::primary);
    shows(m_primary, m_screen, &AllowVPNScreen::primaryLabelChanged, &AllowVPNScreen::primaryLabel,
          &CorvaneVPNButton::setText);
    shows(m_primary, m_screen, &AllowVPNScreen::primaryEnabledChanged, &AllowVPNScreen::primaryEnabled,
          &QWidget::setEnabled);
    // Must exist before the binding to showsApproval below, whose callback uses the member.
    m_openExtensionSettings =
        primaryButton(QStringLiteral("openExtensionSettings"), QStringLiteral("Open Settings"), footer);
    connect(m_openExtensionSettings, &CorvaneVPNButton::clicked, m_screen,
            [this] { m_screen->openSettings(SettingsPane::extension); });
    // One main button: the request's, or the way to the settings while the approval is waited for.
    shows(m_primary, m_screen, &AllowVPNScreen::showsApprovalChanged, &AllowVPNScreen::showsApproval,
          [this](CorvaneVPNButton* primary, bool approval) {
              primary->setVisible(!approval);
              m_openExtensionSettings->setVisible(approval);
          });

    auto* notNow = new PlainButton(QStringLiteral("notNow"), QStringLiteral("Not Now"), footer);
    CorvaneType::rowText().apply(notNow);
    // The underline goes on a copy of the font the row style has just been applied to, so the
    // order matters: styling afterwards could replace it.
    QFont font = notNow->font();
    font.setUnderline(true);
    notNow->setFont(font);
    notNow->setToolTip(QStringLiteral("Your desktop asks again the first time you connect."));
    connect(notNow, &PlainButton::clicked, m_screen, &AllowVPNScreen::skip);

    // The order of these calls is the order on screen. The first two are never shown together, so
    // what is visible is one main button followed by "Not Now".
    buttons->addButton(m_primary);
    buttons->addButton(m_openExtensionSettings);
    buttons->addButton(notNow);
    column->addWidget(buttons);
    return footer;
}

void AllowVPNView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs each time the view is shown, so an approval still pending is taken up again after the
    // view was hidden. Snapshots skip it and start nothing.
    if (!EnvironmentValues::isSnapshotRendering(this))
        m_screen->resumeApproval();
}

} // namespace corvane
