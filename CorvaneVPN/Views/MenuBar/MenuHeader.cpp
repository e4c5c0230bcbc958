#include "Views/MenuBar/MenuHeader.h"

#include "Views/Common/ModelValues.h"
#include "Views/MenuBar/MenuEntries.h"

#include "Color/Palette.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

MenuHeader::MenuHeader(AppModel& model, const WindowActions& windows, QWidget* parent)
    : QWidget(parent), m_model(model), m_windows(windows) {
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
    // Any flip runs the action; the switch then shows what the model says.
    connect(m_switch, &QAbstractButton::clicked, this, [this] {
        menuHeaderToggle(m_model, m_windows);
        sync();
    });
    auto* reads = new PageReads(this, [this] { sync(); });
    reads->declare(model, AppValues::user, AppValues::connectionState, AppValues::exitCheck,
                   AppValues::tunnelStatus, AppValues::connectBlocker);
    reads->refreshNow();
}

void MenuHeader::sync() {
    m_line->setText(menuHeaderLine(m_model));
    m_switch->setChecked(menuHeaderOn(m_model));
    m_switch->setEnabled(m_model.user().has_value());
}

} // namespace corvane
