#include "Views/Shell/MainWindow.h"

#include "Views/Common/MainWindowPresence.h"
#include "Views/Common/WindowActions.h"
#include "Views/Sheets/WindowSheets.h"
#include "Views/Shell/AppCommands.h"
#include "Views/Shell/AppDelegate.h"
#include "Views/Shell/WindowPresentation.h"

#include "Kit/Support/AccessibleElement.h"

#include "Model/AppModel.h"

#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

MainWindow::MainWindow(AppDelegate& delegate, AppModel& model, WindowActions& windows,
                       std::function<void()> openSettings, QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Window), m_delegate(delegate), m_model(model), m_windows(windows),
      m_openSettings(std::move(openSettings)), m_content(content) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("CorvaneVPN"));
    setAccessibleRole(this, QAccessible::Window);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
    resize(kDefaultSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    // Polished while it has no menu: its own kind's font arrives now, not with a relayout at show.
    m_menuBar->ensurePolished();
    m_menuBar->addMenu(makeApplicationMenu(model, m_openSettings, m_menuBar));
    layout->setMenuBar(m_menuBar);
    m_content->setParent(this);
    layout->addWidget(m_content);
    // Sheets asked for from outside (settings, the status-bar menu) open here.
    m_windows.mainSheets = &windowSheets(this);
}

MainWindow::~MainWindow() {
    // A window closed by its deletion sends no hide event of its own. Hidden first, it is out of
    // sight when the policy follows, which would otherwise re-flag it and show it again as it goes.
    hide();
}

void MainWindow::present() {
    bringToFront(*this);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    m_windows.openWindow = [this](const QString& id) {
        if (id == QLatin1String("main"))
            present();
    };
    m_windows.openSettingsAction = m_openSettings;
    MainWindowPresence::appeared(m_delegate.takeLaunchedAtLogin(), m_model.preferences(), [this] {
        // Not while the show is still being delivered.
        QTimer::singleShot(0, this, &QWidget::hide);
    });
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && MainWindowPresence::isShowing())
        MainWindowPresence::disappeared(m_model.preferences());
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The window has no full-screen mode, whatever asks for one.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowFullScreen))
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}

} // namespace corvane
