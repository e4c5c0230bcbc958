#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Components/FlagBadge.h"
#include "Kit/Compose/SelectableRow.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/PageSheet.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"
#include "Views/Common/ModelValues.h"
#include "Views/StepUp/StepUpView.h"

#include <QLabel>
#include <QPainter>
#include <QShortcut>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

ClaimDedicatedIPView::ClaimDedicatedIPView(AppModel& model, BillingModel& billing, ClaimKind kind,
                                           QWidget* parent)
    : SheetContent(parent), m_model(model), m_billing(billing), m_kind(kind) {
    setObjectName(QStringLiteral("claimIPSheet"));
    setSheetContentSize(this, kSize);
    Stack::vertical(this, 0);
    m_stepUpSheet = new PageSheet(this);
    connect(m_stepUpSheet, &PageSheet::closed, this, [this] {
        if (m_steppingUp)
            finishStepUp(false);
    });
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

ClaimDedicatedIPView::ClaimDedicatedIPView(AppModel& model, BillingModel& billing, bool residential,
                                           QWidget* parent)
    : ClaimDedicatedIPView(model, billing, residential ? ClaimKind::buyResidential : ClaimKind::buyExtra,
                           parent) {}

void ClaimDedicatedIPView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Shapes::resolved(P::popover));
}

void ClaimDedicatedIPView::claim() {
    if (!m_chosen)
        return;
    if (const std::optional<CheckoutOrder> order = claimOrder(m_kind, m_billing.currency(), *m_chosen)) {
        windowSheets(this).setCurrent(MacSheet::checkout(*order));
        return;
    }
    m_busy = true;
    m_error.reset();
    m_reads->refreshNow();
    launch(lease(QPointer<ClaimDedicatedIPView>(this), m_model, m_kind, *m_chosen));
}

void ClaimDedicatedIPView::presentStepUp() {
    m_steppingUp = true;
    m_stepUpSheet->present(new StepUpView(m_model, [self = QPointer<ClaimDedicatedIPView>(this)] {
        if (self)
            self->finishStepUp(true);
    }));
}

void ClaimDedicatedIPView::finishStepUp(bool confirmed) {
    m_steppingUp = false;
    if (confirmed)
        claim();
}

QCoro::Task<> ClaimDedicatedIPView::lease(QPointer<ClaimDedicatedIPView> self, AppModel& model,
                                          ClaimKind kind, QString code) {
    std::exception_ptr failure;
    try {
        // The model's lease refreshes the account once the address is ours.
        if (kind == ClaimKind::included)
            co_await model.leaseDedicatedIP(code);
        else
            co_await model.leaseDedicatedIP(code, kind == ClaimKind::residential);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (!self)
            co_return;
        closeSheet(self);
        self->m_busy = false;
        self->m_reads->refreshNow();
        co_return;
    }
    if (!self)
        co_return;
    const auto outcome = leaseFailure(failure, kind);
    if (std::holds_alternative<ClaimStepUp>(outcome)) {
        self->presentStepUp();
    } else {
        self->m_error = std::get<QString>(outcome);
    }
    self->m_busy = false;
    self->m_reads->refreshNow();
}

void ClaimDedicatedIPView::rebuild() {
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = Stack::vertical(m_content, 18, Stack::Insets::all(28));
    const ClaimTexts texts = claimTexts(m_kind);

    auto* heading = Stack::column(6);
    auto* title = new QLabel(texts.title, m_content);
    title->setTextFormat(Qt::PlainText);
    displayTitle(title, CorvaneType::sheetHeading);
    heading->addWidget(title);
    heading->addWidget(new Text(texts.subtitle, CorvaneType::lead().wrapping(), m_content));
    column->addLayout(heading);

    auto* list = new QWidget;
    auto* rows = Stack::vertical(list, 2);
    const QList<Location> offered = offeredLocations((*m_reads)(m_model, AppValues::locations), m_kind);
    if (offered.isEmpty())
        rows->addWidget(new Text(QStringLiteral("None are free right now. Check back soon."),
                                 CorvaneType::rowDetail(), list));
    for (const Location& location : offered) {
        auto* row =
            new SelectableRow(QStringLiteral("claim.location.") + location.code, location.displayName(),
                              claimRowDetail(location, m_kind), m_chosen == location.code,
                              new FlagBadge(location.countryCode, 20), list);
        const QString code = location.code;
        connect(row, &QAbstractButton::clicked, this, [this, code] {
            m_chosen = code;
            m_reads->refreshNow();
        });
        rows->addWidget(row);
    }
    rows->addStretch(1);
    column->addWidget(new CorvaneVPNScroll(list, m_content), 1);

    if (m_error) {
        auto* error = new Text(*m_error, CorvaneType::errorLine().wrapping(), m_content);
        error->setObjectName(QStringLiteral("claim.error"));
        column->addWidget(error);
    }

    auto* buttons = Stack::row(8);
    auto* notNow = new CorvaneVPNButton(QStringLiteral("claim.notNow"), QStringLiteral("Not Now"),
                                        {Variant::outline, 40}, m_content);
    connect(notNow, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    auto* main = new CorvaneVPNButton(QStringLiteral("claim.main"), claimButtonLabel(m_kind, m_busy),
                                      {Variant::primary, 40}, m_content);
    main->setEnabled(!m_busy && m_chosen.has_value());
    connect(main, &QAbstractButton::clicked, this, &ClaimDedicatedIPView::claim);
    buttons->addWidget(notNow);
    buttons->addStretch(1);
    buttons->addWidget(main);
    column->addLayout(buttons);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_content, nullptr, nullptr,
                                 Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, notNow, &QAbstractButton::click);
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), m_content, nullptr, nullptr,
                                Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, main, &QAbstractButton::click);
    layout()->addWidget(m_content);
    // The step-up sheet stays over whatever the sheet shows.
    if (BottomSheet* stepUp = m_stepUpSheet->sheet())
        stepUp->raise();
}

} // namespace corvane
