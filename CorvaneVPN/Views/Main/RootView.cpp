/*
 * Keeps one screen widget in the window and swaps it when the facts behind it change. Signals and
 * setEnvironment() lead to sync(), which gathers the facts, asks chooseRootScreen() and calls
 * build() only when the answer differs from the screen held. The constructor ends in
 * setEnvironment(), and that is how the first screen gets made.
 */
#include "Views/Main/RootView.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Main/MainView.h"
#include "Views/Main/Screens.h"

#include "Billing/MacSheets.h"
#include "Model/AppModel.h"

#include "Color/Palette.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Shell/AppMover.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QLabel>
#include <QPainter>

namespace corvane {

namespace {

// The holder takes over the child and fills the window, while the child keeps its own size in the
// middle.
QWidget* centred(QWidget* child, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* stack = Stack::vertical(holder, 0);
    child->setParent(holder);
    stack->addWidget(child, 0, Qt::AlignCenter);
    return holder;
}

} // namespace

RootView::RootView(AppModel& model, BillingModel& billing, QWidget* parent)
    : RootView(model, billing, RootEnvironment{}, parent) {}

RootView::RootView(AppModel& model, BillingModel& billing, RootEnvironment environment, QWidget* parent)
    : QWidget(parent), m_model(model), m_billing(billing) {
    setObjectName(QStringLiteral("rootView"));
    // It paints the page over all of itself: the window's background beneath it is never seen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // sync() adds screens through layout(), so this column must exist before setEnvironment() runs
    // below.
    Stack::vertical(this, 0);
    // The text every screen starts from.
    CorvaneType::rowText().apply(this);
    connect(&model, &AppModel::phaseChanged, this, &RootView::sync);
    m_screenWidget = nullptr;
    setEnvironment(std::move(environment));
}

void RootView::setEnvironment(RootEnvironment environment) {
    // Lets go of the former check first, so its signal no longer calls sync() once another check
    // is in place.
    disconnect(m_needConnection);
    m_environment = std::move(environment);
    if (m_environment.updateCheck)
        m_needConnection =
            connect(m_environment.updateCheck, &AppUpdateCheck::needChanged, this, &RootView::sync);
    // A different environment makes every screen afresh.
    if (m_screenWidget) {
        // Clearing the pointer makes sync() build again even when the same RootScreen is chosen;
        // without it the old widget would keep the former environment.
        m_screenWidget->hide();
        m_screenWidget->deleteLater();
        m_screenWidget = nullptr;
    }
    sync();
}

void RootView::sync() {
    // Asked only when no one said: the answer is kept for the process from its first reading.
    const bool outside = m_environment.outsideApplications ? *m_environment.outsideApplications
                                                           : AppMover::isOutsideApplications();
    const AppUpdateNeed need =
        m_environment.updateCheck ? m_environment.updateCheck->need() : AppUpdateNeed::none;
    const RootScreen next = chooseRootScreen(outside, need, m_model.phase());
    // Sheets asked for in a session end with it: none waits for the next sign-in.
    if (m_model.phase() == AppModel::Phase::signedOut)
        windowSheets(this).setCurrent(std::nullopt);
    // The same answer keeps the widget and whatever state it holds, for example when the check's
    // need changes but does not become required.
    if (m_screenWidget && next == m_screen)
        return;
    m_screen = next;
    if (m_screenWidget) {
        // Hidden at once, deleted only from the event loop: the signal that led here may have
        // started inside this very widget.
        m_screenWidget->hide();
        m_screenWidget->deleteLater();
    }
    m_screenWidget = build(next);
    layout()->addWidget(m_screenWidget);
}

QWidget* RootView::build(RootScreen screen) {
    switch (screen) {
    case RootScreen::moveToApplications:
        return makeMoveToApplicationsScreen(this);
    case RootScreen::updateRequired:
        // The dereference holds because sync() reads a missing check as AppUpdateNeed::none, which
        // cannot choose this screen.
        return makeUpdateRequiredScreen(m_model, *m_environment.updateCheck, this);
    case RootScreen::launching:
        return centred(new LoadingIndicator(), this);
    case RootScreen::signIn:
        return makeSignInScreen(m_model, this);
    case RootScreen::onboarding:
        return makeOnboardingScreen(m_model, this);
    case RootScreen::main:
        return new MainView(m_model, m_billing, m_environment.openSettings, this,
                            m_environment.timers ? *m_environment.timers : TimerSource::system());
    }
    return nullptr;
}

void RootView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(Corvane::Palette::page));
}

} // namespace corvane
