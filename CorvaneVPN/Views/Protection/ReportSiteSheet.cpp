/*
 * Shows a report form and, once the report is sent, a thank-you in its place. Typing and the
 * screen's signals all lead to refresh, which reads the whole state again and sets every changing
 * widget from it, so no handler needs to know what changed. Sending goes the other way: the button
 * and Return call send, which gives the typed text to the screen, and the result comes back
 * through those same signals. Closing goes through dismissRequested, so the presenter's callback
 * runs on that one path.
 */
#include "Views/Protection/ReportSiteSheet.h"
#include "Type/CorvaneType.h"

#include "Screens/Protection/ProtectionDecisions.h"

#include "Color/Palette.h"
#include "Kit/Compose/ActionField.h"
#include "Kit/Compose/NoteField.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// A form: a plain title, the fields, the refusal over the buttons.
SheetFrameStyle reportStyle() {
    SheetFrameStyle style;
    style.padding = 24;
    style.spacing = 14;
    style.bodySpacing = 14;
    style.title = CorvaneType::sheetTitle();
    style.done = SheetFrameStyle::DonePlace::footer;
    style.doneButton = {Variant::primary, 32};
    style.message = SheetFrameStyle::Message::line;
    style.messageLine = CorvaneType::caption().colored(P::coral).wrapping();
    return style;
}

} // namespace

ReportSiteSheet::ReportSiteSheet(ProtectionModel& protection, ThreatReportKind kind,
                                 std::optional<BlockZone> zone, QString site, std::function<void()> onClose,
                                 QWidget* parent)
    : SheetFrame(reportStyle(), D::reportTitle(kind), std::nullopt, kWidth, std::nullopt, parent),
      m_screen(new ReportSiteScreen(protection, kind, zone, this)), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("reportSiteSheet"));
    setSheetContentSize(this, {kWidth, 0});
    // The thanks and the form both sit in the body from the start; refresh shows one and hides the
    // other.
    m_thanks = new Text(tr("Thanks for reporting. We'll review it soon."), CorvaneType::listLine(), this);
    body()->addWidget(m_thanks);

    m_form = new QWidget(this);
    auto* form = Stack::vertical(m_form, 14);
    // The starting text goes in before textChanged is connected, so it doesn't trigger refresh
    // while m_send and the other widgets are still unset.
    m_site = new ActionField(std::move(site), m_form);
    m_site->setObjectName(QStringLiteral("reportSite"));
    m_site->setPlaceholderText(tr("example.com or a link"));
    m_site->setFont(CorvaneType::listLine().font);
    connect(m_site, &QLineEdit::textChanged, this, &ReportSiteSheet::refresh);
    // Return sends from every field of the form, once sending is allowed.
    const auto sendOnReturn = [this] { send(); };
    connect(m_site, &QLineEdit::returnPressed, this, sendOnReturn);
    form->addWidget(m_site);
    auto* note = new NoteField(m_form);
    connect(note, &NoteField::returnPressed, this, sendOnReturn);
    m_note = note;
    m_note->setObjectName(QStringLiteral("reportNote"));
    m_note->setPlaceholderText(tr("What happened (optional)"));
    m_note->setFont(CorvaneType::listLine().font);
    // The note's height runs from two to five lines of its font plus 12 pixels, so the font has to
    // be set first. With a line spacing of 16 that is 44 to 92 pixels.
    const int line = m_note->fontMetrics().lineSpacing();
    m_note->setMinimumHeight(2 * line + 12);
    m_note->setMaximumHeight(5 * line + 12);
    form->addWidget(m_note);
    form->addWidget(new Text(D::reportExplanation(kind), CorvaneType::caption().wrapping(), m_form));
    body()->addWidget(m_form);
    messageLine()->setObjectName(QStringLiteral("reportError"));

    // Every way out (Cancel, Done, Escape) tells the presenter first.
    // A copy: the presenter may take the sheet away while it runs.
    connect(this, &SheetContent::dismissRequested, this, [this] {
        // The local copy lives until the call returns, even if m_onClose goes with the sheet. An
        // empty callback is skipped, which is how a presenter with nothing to clear can open the
        // form.
        if (const std::function<void()> onClose = m_onClose)
            onClose();
    });
    m_cancel =
        new CorvaneVPNButton(QStringLiteral("reportCancel"), tr("Cancel"), {Variant::outline, 32}, this);
    // Cancel goes through dismiss rather than closing directly, so the presenter hears of it like
    // any other way out.
    connect(m_cancel, &QAbstractButton::clicked, this, &SheetContent::dismiss);
    addFooterTrailing(m_cancel);
    m_send = new CorvaneVPNButton(QStringLiteral("sendReport"), QString(), {Variant::primary, 32}, this);
    connect(m_send, &QAbstractButton::clicked, this, &ReportSiteSheet::send);
    addFooterTrailing(m_send);
    doneButton()->setObjectName(QStringLiteral("reportDone"));
    // The three signals share one signature, so a single loop can join them all to refresh.
    for (auto changed :
         {&ReportSiteScreen::sendingChanged, &ReportSiteScreen::sentChanged, &ReportSiteScreen::errorChanged})
        connect(m_screen, changed, this, &ReportSiteSheet::refresh);
    connect(m_screen, &ReportSiteScreen::answered, this, &ReportSiteSheet::answered);
    // Comes last because refresh touches the form, both footer buttons and the message line; it
    // also gives m_send its first label, as the button is made without one.
    refresh();
}

// Passes both texts exactly as typed, with no trimming or parsing here.
void ReportSiteSheet::send() {
    m_screen->send(m_site->text(), m_note->toPlainText());
}

// Can be called at any time and any number of times, since it derives everything from the screen
// and the site field. Once sent is true, Done replaces Cancel and the send button.
void ReportSiteSheet::refresh() {
    const bool sent = m_screen->sent();
    const bool sending = m_screen->sending();
    m_thanks->setVisible(sent);
    m_form->setVisible(!sent);
    setMessage(m_screen->error());
    m_cancel->setVisible(!sent);
    m_send->setVisible(!sent);
    m_send->setText(D::sendLabel(sending));
    m_send->setEnabled(D::canSend(m_site->text(), sending));
    doneButton()->setVisible(sent);
}

} // namespace corvane
