#include "Views/Protection/ReportSiteSheet.h"

#include "Views/Protection/ProtectionDecisions.h"

#include "Protection/ProtectionModel.h"

#include "Tasks/Launch.h"

#include "Color/Palette.h"
#include "Kit/Compose/ActionField.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Text/Text.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ProtectionDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

ReportSiteSheet::ReportSiteSheet(ProtectionModel& protection, ThreatReportKind kind,
                                 std::optional<BlockZone> zone, QString site, std::function<void()> onClose,
                                 std::function<void()> dismiss, QWidget* parent)
    : SheetContent(parent), m_protection(protection), m_kind(kind), m_zone(zone),
      m_onClose(std::move(onClose)), m_dismiss(std::move(dismiss)) {
    setObjectName(QStringLiteral("reportSiteSheet"));
    setSheetContentSize(this, {kWidth, 0});
    auto* stack = Stack::vertical(this, 14, Stack::Insets::all(24));
    stack->addWidget(new Text(D::reportTitle(kind), TextStyle::corvane(17, Font::Weight::semibold), this));
    m_thanks = new Text(tr("Thanks for reporting. We'll review it soon."),
                        TextStyle::corvane(13, Font::Weight::regular), this);
    stack->addWidget(m_thanks);

    m_form = new QWidget(this);
    auto* form = Stack::vertical(m_form, 14);
    m_site = new ActionField(std::move(site), m_form);
    m_site->setObjectName(QStringLiteral("reportSite"));
    m_site->setPlaceholderText(tr("example.com or a link"));
    m_site->setFont(Font::corvane(13, Font::Weight::regular));
    connect(m_site, &QLineEdit::textChanged, this, &ReportSiteSheet::refresh);
    connect(m_site, &QLineEdit::returnPressed, this, [this] {
        if (D::canSend(m_site->text(), m_sending))
            launch(send(), this);
    });
    form->addWidget(m_site);
    m_note = new QPlainTextEdit(m_form);
    m_note->setObjectName(QStringLiteral("reportNote"));
    m_note->setPlaceholderText(tr("What happened (optional)"));
    m_note->setFont(Font::corvane(13, Font::Weight::regular));
    const int line = m_note->fontMetrics().lineSpacing();
    m_note->setMinimumHeight(2 * line + 12);
    m_note->setMaximumHeight(5 * line + 12);
    form->addWidget(m_note);
    form->addWidget(new Text(D::reportExplanation(kind),
                             TextStyle::corvane(12, Font::Weight::regular, P::mutedForeground).wrapping(),
                             m_form));
    m_errorLine =
        new Text(QString(), TextStyle::corvane(12, Font::Weight::regular, P::coral).wrapping(), m_form);
    m_errorLine->setObjectName(QStringLiteral("reportError"));
    form->addWidget(m_errorLine);
    stack->addWidget(m_form);

    auto* buttons = Stack::row(8);
    buttons->addStretch(1);
    m_cancel =
        new CorvaneVPNButton(QStringLiteral("reportCancel"), tr("Cancel"), {Variant::outline, 32}, this);
    connect(m_cancel, &QAbstractButton::clicked, this, &ReportSiteSheet::close);
    buttons->addWidget(m_cancel);
    m_send = new CorvaneVPNButton(QStringLiteral("sendReport"), QString(), {Variant::primary, 32}, this);
    connect(m_send, &QAbstractButton::clicked, this, [this] { launch(send(), this); });
    buttons->addWidget(m_send);
    m_done = new CorvaneVPNButton(QStringLiteral("reportDone"), tr("Done"), {Variant::primary, 32}, this);
    connect(m_done, &QAbstractButton::clicked, this, &ReportSiteSheet::close);
    buttons->addWidget(m_done);
    stack->addLayout(buttons);
    refresh();
}

QCoro::Task<> ReportSiteSheet::send() {
    if (!D::canSend(m_site->text(), m_sending))
        co_return;
    m_sending = true;
    refresh();
    const QString note = m_note->toPlainText();
    QCoro::Task<std::optional<QString>> reporting = m_protection.report(
        m_site->text(), m_kind, m_zone, note.isEmpty() ? std::nullopt : std::optional(note));
    const std::optional<QString> error = co_await guarded(this, std::move(reporting));
    m_error = error;
    m_sent = !error;
    m_sending = false;
    refresh();
    Q_EMIT answered();
}

void ReportSiteSheet::refresh() {
    m_thanks->setVisible(m_sent);
    m_form->setVisible(!m_sent);
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
    m_cancel->setVisible(!m_sent);
    m_send->setVisible(!m_sent);
    m_send->setText(D::sendLabel(m_sending));
    m_send->setEnabled(D::canSend(m_site->text(), m_sending));
    m_done->setVisible(m_sent);
}

void ReportSiteSheet::close() {
    // Closing may take the sheet away already (the link prompt dismisses it when its link clears).
    const QPointer<ReportSiteSheet> self(this);
    const std::function<void()> dismiss = m_dismiss;
    if (m_onClose)
        m_onClose();
    if (self && dismiss)
        dismiss();
}

void ReportSiteSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !m_sent) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_sent) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvane
