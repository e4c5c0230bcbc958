/*
 * Lays out the menu's header row, with the app name above a status line on the left and a switch
 * on the right. The screen object drives the line, the switch's position and whether it can be
 * used, each through its own change signal, and a click goes back to the screen's toggle.
 */
#include "Views/MenuBar/MenuHeader.h"

#include "Screens/MenuBar/MenuBarScreen.h"

#include "Kit/Controls/Toggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPointer>

namespace corvane {

MenuHeader::MenuHeader(MenuBarScreen& screen, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("menuHeader"));
    setFixedWidth(kWidth);
    auto* row = Stack::horizontal(this, 12, Stack::Insets::symmetric(14, 6));
    auto* column = Stack::column(1);
    column->addWidget(new Text(QStringLiteral("CorvaneVPN"), CorvaneType::smallTitle()));
    m_line = new Text(QString(), CorvaneType::smallCaption());
    m_line->setObjectName(QStringLiteral("menuHeaderLine"));
    column->addWidget(m_line);
    row->addLayout(column);
    row->addStretch(1);
    m_switch = new ToggleSwitch(QStringLiteral("menuHeaderSwitch"));
    m_switch->setAccessibleName(QStringLiteral("Connected"));
    row->addWidget(m_switch);
    shows(m_line, &screen, &MenuBarScreen::headerLineChanged, &MenuBarScreen::headerLine, &Text::setText);
    shows(m_switch, &screen, &MenuBarScreen::headerOnChanged, &MenuBarScreen::isHeaderOn,
          &ToggleSwitch::setChecked);
    shows(m_switch, &screen, &MenuBarScreen::signedInChanged, &MenuBarScreen::isSignedIn,
          &ToggleSwitch::setEnabled);
    // Any flip runs the action; the switch then shows what the model says, also when nothing changed.
    QPointer<MenuBarScreen> guard(&screen);
    // Listens to clicked, which Qt doesn't emit for setChecked, so writing the state back here or
    // from the screen's signal can't trigger another toggle. The guard covers a screen destroyed
    // before this widget.
    connect(m_switch, &QAbstractButton::clicked, this, [this, guard] {
        if (!guard)
            return;
        guard->toggle();
        m_switch->setChecked(guard->isHeaderOn());
    });
}

} // namespace corvane
