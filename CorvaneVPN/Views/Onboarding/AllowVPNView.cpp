#include "Views/Onboarding/AllowVPNView.h"

#include "Views/Common/ModelValues.h"
#include "Views/Onboarding/PermissionPanel.h"
#include "Views/Onboarding/SettingsMissingHint.h"
#include "Views/Onboarding/StepRow.h"

#include "Model/AppModel.h"

#include "Color/Palette.h"
#include "Kit/Animation/Curve.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/Reveal.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QGuiApplication>
#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = AllowVPNDecisions;

namespace {

constexpr int kLeftWidth = 470;

Text* caption(const QString& text, QWidget* parent) {
    return new Text(text, CorvaneType::sectionCaption(), parent);
}

Text* title(const QString& text, QWidget* parent) {
    auto* label = new Text(text, DisplayTitle{CorvaneType::title}.style(), parent);
    label->setObjectName(QStringLiteral("title"));
    return label;
}

Text* bodyText(const QString& text, QWidget* parent) {
    auto* label = new Text(text, CorvaneType::onboardingText().wrapping(), parent);
    label->setObjectName(QStringLiteral("body"));
    return label;
}

void addSteps(QVBoxLayout* column, const QList<D::Step>& steps, QWidget* parent) {
    auto* stack = Stack::column(16);
    for (const D::Step& step : steps)
        stack->addWidget(new StepRow(step, parent));
    column->addLayout(stack);
}

void addFailure(QVBoxLayout* column, const D::State& state, QWidget* parent) {
    if (const auto text = D::failureText(state)) {
        column->addSpacing(20);
        auto* label = new Text(*text, CorvaneType::formError().wrapping(), parent);
        label->setObjectName(QStringLiteral("failure"));
        column->addWidget(label);
    }
}

// The space above a part travels with it as it comes and goes.
QWidget* spacedBelow(int space, QWidget* part, QWidget* parent) {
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

} // namespace

AllowVPNView::AllowVPNView(AppModel& model, QWidget* parent, std::optional<TunnelDriverError> failure,
                           Mover mover, SettingsOpener openSettings)
    : QWidget(parent), m_model(model), m_mover(std::move(mover)), m_openSettings(std::move(openSettings)) {
    setObjectName(QStringLiteral("allowVPN"));
    m_state.failure = std::move(failure);
    m_state.installedCopy = m_mover.installedCopyExists();

    auto* outer = Stack::vertical(this, 0);
    auto* header = new QWidget(this);
    header->setFixedHeight(40);
    auto* headerLayout = Stack::vertical(header, 0);
    headerLayout->addWidget(caption(QStringLiteral("Setup · Step 2 of 2"), header), 0, Qt::AlignCenter);
    outer->addWidget(header);
    outer->addWidget(new RowDivider(this));

    auto* body = Stack::row(48, {56, 0, 56, 0});
    body->addStretch(1);
    auto* left = new QWidget(this);
    left->setMaximumWidth(kLeftWidth);
    left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_left = Stack::vertical(left, 0);
    // The column takes the width first, up to its limit; what is left centres the pair.
    body->addWidget(left, 100, Qt::AlignVCenter);
    body->addWidget(new PermissionPanel(this), 0, Qt::AlignVCenter);
    body->addStretch(1);
    outer->addLayout(body, 1);

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive || EnvironmentValues::isSnapshotRendering(this))
            return;
        m_state.installedCopy = m_mover.installedCopyExists();
        m_reads->refreshNow();
    });
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void AllowVPNView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_model.awaitingApproval() && !m_state.busy && !EnvironmentValues::isSnapshotRendering(this))
        allow();
}

void AllowVPNView::rebuild() {
    m_state.awaitingApproval = (*m_reads)(m_model, AppValues::awaitingApproval);
    QWidget* next = D::showsApproval(m_state) ? approvalContent() : permissionContent();
    if (m_content) {
        delete m_left->replaceWidget(m_content, next);
        // Later: a button of the old content may be the one whose click is being handled.
        m_content->hide();
        m_content->deleteLater();
    } else {
        m_left->addWidget(next);
    }
    m_content = next;
    // On screen first: what moves is seen moving.
    if (isVisible())
        next->show();
    for (const auto& [reveal, shown] : std::exchange(m_pendingReveals, {}))
        if (reveal)
            reveal->setShown(shown);
}

QWidget* AllowVPNView::refusalPart(const char* name, QWidget* part, bool showsWhenRefused, QWidget* parent) {
    const bool refused = D::permissionRefused(m_state);
    const bool shown = refused == showsWhenRefused;
    const bool wasShown = m_shownRefused.value_or(refused) == showsWhenRefused;
    if (wasShown == shown) {
        // Nothing comes or goes: the part stands (or is left out) as it is.
        if (shown)
            return part;
        delete part;
        return nullptr;
    }
    auto* reveal = new Reveal(part, nullptr, parent);
    reveal->setObjectName(QString::fromLatin1(name));
    reveal->setCurve(refusalSpring());
    reveal->setSlidesIn(showsWhenRefused);
    // Not on screen yet, so this takes effect at once; rebuild() sets it going.
    reveal->setShown(wasShown);
    m_pendingReveals.append({reveal, shown});
    return reveal;
}

QWidget* AllowVPNView::permissionContent() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("permissionContent"));
    auto* column = Stack::vertical(content, 0);
    column->addWidget(caption(QStringLiteral("One-time permission"), content));
    column->addSpacing(20);
    column->addWidget(title(QStringLiteral("Allow CorvaneVPN to add a VPN configuration"), content));
    const bool refused = D::permissionRefused(m_state);
    // A refused permission hides the body; the one it hides is the text shown before the refusal.
    D::State unrefused = m_state;
    if (refused)
        unrefused.failure.reset();
    if (const auto text = D::body(unrefused))
        if (auto* body =
                refusalPart("bodyReveal", spacedBelow(24, bodyText(*text, content), content), false, content))
            column->addWidget(body);
    column->addSpacing(28);
    addSteps(column, D::permissionSteps(m_state), content);
    {
        auto* open =
            new PlainButton(QStringLiteral("openVPNSettings"), QStringLiteral("Open Settings"), content);
        connect(open, &PlainButton::clicked, this, [this] { openSettings(SettingsPane::vpn); });
        auto* notice =
            new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("exclamationmark.triangle.fill"),
                           QStringLiteral("The VPN wasn't allowed"),
                           QStringLiteral("CorvaneVPN can't connect without it. Try again and choose "
                                          "Allow, or turn CorvaneVPN on in the desktop's network "
                                          "settings."),
                           {open}, content);
        notice->setObjectName(QStringLiteral("refusedNotice"));
        if (auto* part = refusalPart("refusedNoticeReveal", spacedBelow(24, notice, content), true, content))
            column->addWidget(part);
    }
    if (!refused)
        addFailure(column, m_state, content);
    addSettingsMissing(column, refused ? SettingsPane::vpn : SettingsPane::extension, content);
    // The row's spacing: the refused one always, the rest of the usual one coming and going.
    D::State refusedState = unrefused;
    refusedState.failure = TunnelDriverError::vpnPermissionDenied();
    const int tight = D::buttonRowSpacing(refusedState);
    column->addSpacing(tight);
    auto* extra = new QWidget(content);
    extra->setFixedHeight(D::buttonRowSpacing(unrefused) - tight);
    if (auto* part = refusalPart("rowSpacingReveal", extra, false, content))
        column->addWidget(part);
    m_shownRefused = refused;

    auto* buttons = Stack::row(32);
    auto* primary = primaryButton(QStringLiteral("primary"), D::primaryLabel(m_state), content);
    primary->setEnabled(D::primaryEnabled(m_state));
    connect(primary, &CorvaneVPNButton::clicked, this, [this] {
        if (D::primaryAction(m_state) == D::PrimaryAction::move)
            move();
        else
            allow();
    });
    buttons->addWidget(primary);
    buttons->addWidget(notNowButton(content));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return content;
}

QWidget* AllowVPNView::approvalContent() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("approvalContent"));
    m_shownRefused.reset();
    auto* column = Stack::vertical(content, 0);
    column->addWidget(caption(QStringLiteral("Waiting for your approval"), content));
    column->addSpacing(20);
    column->addWidget(title(QStringLiteral("Turn on CorvaneVPN in the desktop's settings"), content));
    column->addSpacing(24);
    column->addWidget(bodyText(QStringLiteral("Your desktop keeps VPN extensions off until you turn them on. "
                                              "CorvaneVPN carries on as soon as you do."),
                               content));
    column->addSpacing(28);
    addSteps(column, D::approvalSteps(), content);
    addFailure(column, m_state, content);
    addSettingsMissing(column, SettingsPane::extension, content);
    column->addSpacing(32);
    auto* buttons = Stack::row(32);
    auto* open =
        primaryButton(QStringLiteral("openExtensionSettings"), QStringLiteral("Open Settings"), content);
    connect(open, &CorvaneVPNButton::clicked, this, [this] { openSettings(SettingsPane::extension); });
    buttons->addWidget(open);
    buttons->addWidget(notNowButton(content));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return content;
}

QWidget* AllowVPNView::notNowButton(QWidget* parent) {
    auto* notNow = new PlainButton(QStringLiteral("notNow"), QStringLiteral("Not Now"), parent);
    CorvaneType::rowText().apply(notNow);
    QFont font = notNow->font();
    font.setUnderline(true);
    notNow->setFont(font);
    notNow->setToolTip(QStringLiteral("Your desktop asks again the first time you connect."));
    connect(notNow, &PlainButton::clicked, this, [this] { m_model.skipPermission(); });
    return notNow;
}

void AllowVPNView::openSettings(SettingsPane pane) {
    if (m_openSettings(pane) || m_state.settingsMissing)
        return;
    m_state.settingsMissing = true;
    // The button goes with the content: rebuilt after this click is done.
    m_reads->refreshNow();
}

void AllowVPNView::addSettingsMissing(QVBoxLayout* column, SettingsPane pane, QWidget* parent) {
    if (!D::showsSettingsMissing(m_state))
        return;
    column->addSpacing(16);
    column->addWidget(settingsMissingHint(pane, parent));
}

void AllowVPNView::allow() {
    m_state.busy = true;
    m_state.failure.reset();
    m_reads->refreshNow();
    launch(runAllow(), this);
}

QCoro::Task<> AllowVPNView::runAllow() {
    std::optional<TunnelDriverError> failure;
    try {
        QCoro::Task<> allowing = m_model.allowVPN();
        co_await guarded(this, std::move(allowing));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        failure = D::failureOf(std::current_exception());
    }
    m_state.failure = failure;
    if (failure && D::opensExtensionSettings(*failure))
        openSettings(SettingsPane::extension);
    m_state.busy = false;
    m_reads->refreshNow();
}

void AllowVPNView::move() {
    m_state.busy = true;
    m_state.moveFailed = false;
    m_reads->refreshNow();
    // After the busy label is drawn; the copy itself runs on a worker.
    QMetaObject::invokeMethod(
        this, [this] { launch(runMove(), this); }, Qt::QueuedConnection);
}

QCoro::Task<> AllowVPNView::runMove() {
    QCoro::Task<bool> moving = moveOrReveal(m_mover);
    m_state.moveFailed = !co_await guarded(this, std::move(moving));
    m_state.busy = false;
    m_reads->refreshNow();
}

} // namespace corvane
