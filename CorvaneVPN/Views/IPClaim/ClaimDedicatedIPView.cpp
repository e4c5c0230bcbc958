/*
 * Shows a list of places with an error line and two buttons, and leaves the decisions to the
 * screen object. Clicks go to the screen as choose and claim; its signals come back to refresh the
 * rows, the error, the main button's label and its enabled state. A claim can end in three ways
 * handled here: the sheet closes, a checkout order goes to the window's sheets, or a step-up sheet
 * opens and its outcome is reported through finishStepUp.
 */
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Compose/SelectableRow.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"
#include "Views/StepUp/StepUpView.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QShortcut>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

ClaimDedicatedIPView::ClaimDedicatedIPView(AppModel& model, BillingModel& billing, ClaimKind kind,
                                           QWidget* parent)
    : SheetContent(parent), m_model(model), m_screen(new IPClaimScreen(model, billing, kind, this)),
      m_stepUpSheet(new Sheet(this)) {
    setObjectName(QStringLiteral("claimIPSheet"));
    setSheetContentSize(this, kSize);
    Stack::vertical(this, 0);
    auto* content = new QWidget(this);
    auto* column = Stack::vertical(content, 18, Stack::Insets::all(28));
    const ClaimTexts texts = m_screen->texts();

    auto* heading = Stack::column(6);
    auto* title = new QLabel(texts.title, content);
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, CorvaneType::sheetHeading);
    heading->addWidget(title);
    heading->addWidget(new Text(texts.subtitle, CorvaneType::lead().wrapping(), content));
    column->addLayout(heading);

    auto* list = new QWidget;
    m_rows = Stack::vertical(list, 2);
    m_none =
        new Text(QStringLiteral("None are free right now. Check back soon."), CorvaneType::rowDetail(), list);
    // Holds position 0 of the layout for good, even while hidden; showPlaces counts its rows from
    // there.
    m_rows->addWidget(m_none);
    // Takes the spare height so that a short list stays at the top. Rows are inserted before it,
    // which keeps it last.
    m_rows->addStretch(1);
    column->addWidget(new CorvaneVPNScroll(list, content), 1);

    auto* error = new Text(QString(), CorvaneType::errorLine().wrapping(), content);
    error->setObjectName(QStringLiteral("claim.error"));
    // An absent error both clears the text and hides the line, so it takes no room in the column.
    shows(error, m_screen, &IPClaimScreen::errorChanged, &IPClaimScreen::error,
          [](Text* text, const std::optional<QString>& line) {
              text->setText(line.value_or(QString()));
              text->setVisible(line.has_value());
          });
    column->addWidget(error);

    auto* buttons = Stack::row(8);
    auto* notNow = new CorvaneVPNButton(QStringLiteral("claim.notNow"), QStringLiteral("Not Now"),
                                        {Variant::outline, 40}, content);
    connect(notNow, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    auto* main = new CorvaneVPNButton(QStringLiteral("claim.main"), m_screen->mainLabel(),
                                      {Variant::primary, 40}, content);
    shows(main, m_screen, &IPClaimScreen::mainLabelChanged, &IPClaimScreen::mainLabel,
          &QAbstractButton::setText);
    shows(main, m_screen, &IPClaimScreen::canClaimChanged, &IPClaimScreen::canClaim, &QWidget::setEnabled);
    connect(main, &QAbstractButton::clicked, m_screen, &IPClaimScreen::claim);
    buttons->addWidget(notNow);
    buttons->addStretch(1);
    buttons->addWidget(main);
    column->addLayout(buttons);

    // Both shortcuts work only while the focus is on the content or a widget inside it, so they
    // stay quiet when the focus is elsewhere, such as in another window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), content, nullptr, nullptr,
                                 Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, notNow, &QAbstractButton::click);
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), content, nullptr, nullptr,
                                Qt::WidgetWithChildrenShortcut);
    // Going through click() keeps the button's own rules: a disabled button ignores it, so Return
    // cannot claim while canClaim is false.
    connect(enter, &QShortcut::activated, main, &QAbstractButton::click);
    layout()->addWidget(content);

    // The first fill is done by hand; the connection below only covers changes from here on.
    showPlaces();
    connect(m_screen, &IPClaimScreen::placesChanged, this, &ClaimDedicatedIPView::showPlaces);
    connect(m_screen, &IPClaimScreen::checkoutRequested, this,
            [this](const CheckoutOrder& order) { windowSheets(this).setCurrent(MacSheet::checkout(order)); });
    connect(m_screen, &IPClaimScreen::claimed, this, [this] { closeSheet(this); });
    connect(m_screen, &IPClaimScreen::stepUpRequired, this, &ClaimDedicatedIPView::presentStepUp);
    // Any closing of the step-up sheet is reported as not confirmed. finishStepUp therefore has to
    // cope with a false that arrives after a confirmation has already sent true.
    connect(m_stepUpSheet, &Sheet::closed, m_screen, [this] { m_screen->finishStepUp(false); });
}

ClaimDedicatedIPView::ClaimDedicatedIPView(AppModel& model, BillingModel& billing, bool residential,
                                           QWidget* parent)
    : ClaimDedicatedIPView(model, billing, residential ? ClaimKind::buyResidential : ClaimKind::buyExtra,
                           parent) {}

void ClaimDedicatedIPView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Shapes::resolved(P::popover));
}

// Each place keeps its row: one that stays is updated, one that came is made, one that went goes.
void ClaimDedicatedIPView::showPlaces() {
    const QList<ClaimPlace> places = m_screen->places();
    // Collects the rows in use after this pass. If the rows are A and B and the new places are B
    // and C, B is taken over and C is made, while A stays behind in m_rowOf and is deleted at the
    // end.
    QHash<QString, SelectableRow*> kept;
    QWidget* list = m_none->parentWidget();
    for (qsizetype i = 0; i < places.size(); ++i) {
        const ClaimPlace& place = places.at(i);
        // Taking removes the row from m_rowOf, so what remains after the loop is exactly what no
        // place asked for. This needs codes that are unique within the list, since a second place
        // with the same code would find nothing to take.
        SelectableRow* row = m_rowOf.take(place.code);
        if (!row) {
            row = new SelectableRow(QStringLiteral("claim.location.") + place.code, place.name, place.detail,
                                    place.chosen, new FlagBadge(place.countryCode, 20), list);
            // The handler needs its own copy of the code, because place refers into a list that
            // ends with this function.
            const QString code = place.code;
            connect(row, &QAbstractButton::clicked, m_screen, [this, code] { m_screen->choose(code); });
        }
        row->title()->setText(place.name);
        // The detail label can be null, so a row without one keeps only its title up to date.
        if (row->detail())
            row->detail()->setText(place.detail);
        row->setSelected(place.chosen);
        if (auto* flag = row->findChild<FlagBadge*>())
            flag->setCountryCode(place.countryCode);
        // After the empty line, in the places' order.
        m_rows->removeWidget(row);
        // Place 0 goes to position 1, place 1 to position 2, and so on, with the stretch pushed
        // along behind them. The row is removed first so that its old position does not shift the
        // count.
        m_rows->insertWidget(int(i) + 1, row);
        kept.insert(place.code, row);
    }
    // Deleting a widget also takes it out of its layout, so the departed rows need no separate
    // removal.
    qDeleteAll(m_rowOf);
    m_rowOf = std::move(kept);
    m_none->setVisible(places.isEmpty());
}

void ClaimDedicatedIPView::presentStepUp() {
    // The guarded pointer turns null when the screen is destroyed, so a confirmation that arrives
    // later does nothing. The step-up view may hold this callback longer than the screen lives.
    m_stepUpSheet->openWith(new StepUpView(m_model, [screen = QPointer<IPClaimScreen>(m_screen)] {
        if (screen)
            screen->finishStepUp(true);
    }));
}

} // namespace corvane
