/*
 * Lays out one centred column of logo, explanation, two buttons and version line, and leaves the
 * decisions to UpdateRequiredScreen. State flows from the screen's change signals into the
 * buttons, and clicks or the Return key flow back as startUpdate and checkAgain. When the screen
 * asks for an address to be opened, the view passes it to openURL.
 */
#include "Views/UpdateRequired/UpdateRequiredView.h"

#include "Views/Common/Logo.h"
#include "Views/Common/OpenURL.h"

#include "Screens/UpdateRequired/UpdateRequiredScreen.h"

#include "Bundle/Bundle.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QKeyEvent>

namespace corvane {

namespace P = Corvane::Palette;

// The screen is made in the initialiser list because the body already reads its label and version.
UpdateRequiredView::UpdateRequiredView(AppModel& model, AppUpdateCheck& updateCheck, QWidget* parent,
                                       const platform::Bundle* bundle)
    : QWidget(parent), m_screen(new UpdateRequiredScreen(model, updateCheck,
                                                         bundle ? *bundle : platform::Bundle::main(), this)) {
    setObjectName(QStringLiteral("updateRequired"));
    auto* column = Stack::vertical(this, 20, Stack::Insets::all(40));
    // This stretch and the equal one after the version line share the spare height, which keeps
    // the column vertically centred.
    column->addStretch(1);
    column->addWidget(new Logo(this), 0, Qt::AlignHCenter);

    auto* texts = new QWidget(this);
    texts->setFixedWidth(400); // every window that shows it is wider
    auto* textColumn = Stack::vertical(texts, 8);
    auto* title = new Text(QStringLiteral("Update required"),
                           DisplayTitle{CorvaneType::title}.style().aligned(Qt::AlignHCenter), texts);
    textColumn->addWidget(title);
    textColumn->addWidget(
        new Text(QStringLiteral("This version of CorvaneVPN no longer works with our servers. Update "
                                "to the latest version to keep connecting."),
                 CorvaneType::lead().wrapping().aligned(Qt::AlignHCenter), texts));
    column->addWidget(texts, 0, Qt::AlignHCenter);

    // This layout is made without a widget, so it has to be added to the column below; the buttons
    // are parented to the view directly.
    auto* buttons = Stack::column(10);
    m_update = new CorvaneVPNButton(QStringLiteral("update"), QStringLiteral("Update CorvaneVPN"),
                                    {CorvaneVPNButtonStyle::Variant::primary, 40}, this);
    auto* check = new CorvaneVPNButton(QStringLiteral("checkAgain"), m_screen->checkLabel(),
                                       {CorvaneVPNButtonStyle::Variant::ghost, 40}, this);
    buttons->addWidget(m_update, 0, Qt::AlignHCenter);
    buttons->addWidget(check, 0, Qt::AlignHCenter);
    column->addLayout(buttons);

    auto* version = new Text(m_screen->version(), CorvaneType::finePrint(), this);
    version->setObjectName(QStringLiteral("version"));
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addStretch(1);

    const UpdateRequiredScreen* screen = m_screen;
    shows(m_update, screen, &UpdateRequiredScreen::canUpdateChanged, &UpdateRequiredScreen::canUpdate,
          &QWidget::setEnabled);
    shows(check, screen, &UpdateRequiredScreen::checkLabelChanged, &UpdateRequiredScreen::checkLabel,
          &QAbstractButton::setText);
    // The value is inverted: while a check runs the button is disabled, so a click can't ask for a
    // second one.
    shows(check, screen, &UpdateRequiredScreen::checkingChanged, &UpdateRequiredScreen::checking,
          [](QWidget* button, bool checking) { button->setEnabled(!checking); });
    connect(m_update, &CorvaneVPNButton::clicked, m_screen, &UpdateRequiredScreen::startUpdate);
    connect(check, &CorvaneVPNButton::clicked, m_screen, &UpdateRequiredScreen::checkAgain);
    connect(screen, &UpdateRequiredScreen::openRequested, this, [](const QUrl& url) { openURL(url); });
}

void UpdateRequiredView::keyPressEvent(QKeyEvent* event) {
    // The update is the default action.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key goes straight to the screen and not through the button, so the enabled state has
        // to be tested here. Return is consumed even when the update is unavailable.
        if (m_update->isEnabled())
            m_screen->startUpdate();
        return;
    }
    // The base class ignores keys it doesn't use, which lets them travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

} // namespace corvane
