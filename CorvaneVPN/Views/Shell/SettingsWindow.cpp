#include "Views/Shell/SettingsWindow.h"

#include "Views/Main/Screens.h"
#include "Views/Shell/WindowPresentation.h"

#include "Kit/Layout/CurrentPageStack.h"
#include "Kit/Support/AccessibleElement.h"

#include "Shell/AppUpdateCheck.h"

namespace corvane {

SettingsWindow::SettingsWindow(AppModel& model, AppUpdateCheck& updateCheck,
                               std::function<QWidget*(QWidget*)> makeSettings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_model(model), m_updateCheck(updateCheck),
      m_makeSettings(std::move(makeSettings)), m_stack(new CurrentPageStack(this)) {
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(QStringLiteral("CorvaneVPN Settings"));
    setAccessibleRole(this, QAccessible::Window);
    connect(&m_updateCheck, &AppUpdateCheck::needChanged, this, &SettingsWindow::follow);
    follow();
}

void SettingsWindow::present() {
    bringToFront(*this);
}

QWidget* SettingsWindow::currentContent() const {
    return m_stack->currentWidget();
}

bool SettingsWindow::showsUpdateRequired() const {
    return m_updateRequired != nullptr && m_stack->currentWidget() == m_updateRequired;
}

void SettingsWindow::follow() {
    if (m_updateCheck.need() == AppUpdateNeed::required) {
        if (!m_updateRequired) {
            m_updateRequired = makeUpdateRequiredScreen(m_model, m_updateCheck, this);
            m_stack->addWidget(m_updateRequired);
        }
        m_stack->setCurrentWidget(m_updateRequired);
        m_stack->setSizeConstraint(QLayout::SetDefaultConstraint);
        setFixedSize(kUpdateRequiredSize);
        return;
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Each tab sizes the window to its page, as a desktop's settings window does.
    m_stack->setSizeConstraint(QLayout::SetFixedSize);
    // Hidden and never opened, it builds the settings on its first showing, unless the screen of a
    // required update is to be replaced now.
    if (m_settings || m_updateRequired || isVisible())
        showSettings();
}

void SettingsWindow::showSettings() {
    if (!m_settings) {
        m_settings = m_makeSettings(this);
        m_stack->addWidget(m_settings);
    }
    m_stack->setCurrentWidget(m_settings);
}

void SettingsWindow::setVisible(bool visible) {
    // Built before the window sizes itself to its content.
    if (visible && m_updateCheck.need() != AppUpdateNeed::required)
        showSettings();
    QWidget::setVisible(visible);
}

} // namespace corvane
