/*
 * Shows the prompt as one column and drives a single move at a time through m_mover. A click,
 * Enter or a plan that opens on its own leads to move(), which marks the view busy and queues
 * runMove(); that awaits moveOrReveal() and records whether it failed. The flags m_busy and
 * m_moveFailed, together with m_plan, are the whole state, and showState() copies them into the
 * widgets, so it has to follow a change to one of them.
 */
#include "Views/MoveToApplications/MoveToApplicationsView.h"

#include "Views/Common/Logo.h"
#include "Views/MoveToApplications/MoveToApplicationsDecisions.h"

#include "Color/Palette.h"
#include "Kit/Components/UsageBar.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Text/Text.h"
#include "Type/TextStyles.h"

#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = MoveToApplicationsDecisions;

namespace {
constexpr int kTextWidth = 420;
constexpr int kProgressWidth = 200;

// A centred column does not ask its items for their height at a width; the texts say it themselves.
void fitHeight(Text* text) {
    // The height is measured for the text held now, so call this again after setText.
    text->setMinimumHeight(text->heightForWidth(kTextWidth));
}
} // namespace

// The empty quit function makes the other constructor fall back to ending the application.
MoveToApplicationsView::MoveToApplicationsView(QWidget* parent)
    : MoveToApplicationsView(AppMover::plan(), Mover::live(), {}, parent) {}

MoveToApplicationsView::MoveToApplicationsView(AppMover::Plan plan, Mover mover, std::function<void()> quit,
                                               QWidget* parent)
    : QWidget(parent), m_plan(plan), m_mover(std::move(mover)),
      m_quit(quit ? std::move(quit) : [] { QCoreApplication::quit(); }) {
    setObjectName(QStringLiteral("moveToApplications"));
    auto* column = Stack::vertical(this, 20, Stack::Insets::all(40));
    column->addStretch(1);
    column->addWidget(new Logo(this), 0, Qt::AlignHCenter);

    auto* texts = new QWidget(this);
    texts->setFixedWidth(kTextWidth); // the main window is always wider
    auto* textColumn = Stack::vertical(texts, 8);
    auto* title = new Text(QStringLiteral("Move CorvaneVPN to Applications"),
                           DisplayTitle{CorvaneType::title}.style().aligned(Qt::AlignHCenter), texts);
    fitHeight(title);
    textColumn->addWidget(title);
    // Starts empty: showState() fills it from the plan and then measures it, as the wording
    // depends on the plan.
    m_explanation = new Text(QString(), CorvaneType::lead().wrapping().aligned(Qt::AlignHCenter), texts);
    m_explanation->setObjectName(QStringLiteral("explanation"));
    textColumn->addWidget(m_explanation);
    column->addWidget(texts, 0, Qt::AlignHCenter);

    auto* buttons = Stack::column(10);
    m_main = new CorvaneVPNButton(QStringLiteral("move"), QString(),
                                  {CorvaneVPNButtonStyle::Variant::primary, 40}, this);
    auto* quitButton = new CorvaneVPNButton(QStringLiteral("quit"), QStringLiteral("Quit CorvaneVPN"),
                                            {CorvaneVPNButtonStyle::Variant::ghost, 40}, this);
    buttons->addWidget(m_main, 0, Qt::AlignHCenter);
    // The copy's progress under the main button while it runs.
    m_progress = new UsageBar(0, P::foreground, this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setFixedWidth(kProgressWidth);
    buttons->addWidget(m_progress, 0, Qt::AlignHCenter);
    buttons->addWidget(quitButton, 0, Qt::AlignHCenter);
    column->addLayout(buttons);

    m_failure = new Text(D::failureText, CorvaneType::errorLine().wrapping().aligned(Qt::AlignHCenter), this);
    m_failure->setObjectName(QStringLiteral("failure"));
    m_failure->setFixedWidth(kTextWidth);
    fitHeight(m_failure);
    column->addWidget(m_failure, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(m_main, &CorvaneVPNButton::clicked, this, &MoveToApplicationsView::move);
    connect(quitButton, &CorvaneVPNButton::clicked, this, [this] { m_quit(); });
    // The person may have changed the Applications folder in the file manager meanwhile, so the
    // plan is read again on return.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshPlan();
    });
    // Comes last because it writes to the explanation, the main button, the progress bar and the
    // failure text.
    showState();
}

void MoveToApplicationsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the view again does not reread the plan; after the first time that is left to the
    // application becoming active.
    if (!m_shownOnce) {
        m_shownOnce = true;
        refreshPlan();
    }
}

void MoveToApplicationsView::keyPressEvent(QKeyEvent* event) {
    // The main button is the default action.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // While a move runs the key does nothing, yet it is still consumed and does not reach the
        // parent.
        if (m_main->isEnabled())
            move();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MoveToApplicationsView::refreshPlan() {
    // A snapshot keeps the plan given to the constructor and starts no move.
    if (EnvironmentValues::isSnapshotRendering(this))
        return;
    m_plan = m_mover.plan();
    showState();
    // Snapshots have already returned above, hence the fixed false. During a move m_busy makes the
    // answer false, so becoming active again refreshes the texts but starts nothing.
    if (D::opensOnItsOwn(m_plan, m_busy, false, m_mover.installedCopyIsOurs()))
        move();
}

void MoveToApplicationsView::move() {
    if (m_busy)
        return;
    // Set here and not in runMove(), because the launch is only queued: a second click or Enter
    // before it runs must already find the view busy.
    m_busy = true;
    // A new attempt takes away the failure text of the previous one.
    m_moveFailed = false;
    m_progress->setFraction(0);
    showState();
    // After the busy label is drawn; the copy itself runs on a worker.
    QMetaObject::invokeMethod(
        this, [this] { launch(runMove(), this); }, Qt::QueuedConnection);
}

QCoro::Task<> MoveToApplicationsView::runMove() {
    // The callback goes along with the copy and may outlive this view. The QPointer turns null
    // when the bar is destroyed, and later reports are then dropped.
    const QPointer<UsageBar> bar(m_progress);
    AppMover::Progress progress = [bar](double fraction) {
        if (bar)
            bar->setFraction(fraction);
    };
    // The mover is passed as a copy, so the move does not depend on m_mover staying alive.
    QCoro::Task<bool> moving = moveOrReveal(m_mover, std::move(progress));
    // moveOrReveal() gives true for success, so the result is inverted: false, a failed move, sets
    // m_moveFailed to true.
    m_moveFailed = !co_await guarded(this, std::move(moving));
    // Cleared before showState(), which then enables the main button for another try and hides the
    // bar.
    m_busy = false;
    showState();
}

double MoveToApplicationsView::progress() const {
    return m_progress->fraction();
}

void MoveToApplicationsView::showState() {
    m_explanation->setText(D::explanation(m_plan));
    // The two explanations differ in length, so the minimum height is taken again after each
    // change of text.
    fitHeight(m_explanation);
    m_main->setText(D::mainLabel(m_plan, m_busy));
    m_main->setEnabled(!m_busy);
    // Kept in the layout while hidden, so that the buttons don't jump when a move starts.
    m_progress->setVisible(m_busy);
    m_failure->setVisible(m_moveFailed);
}

} // namespace corvane
