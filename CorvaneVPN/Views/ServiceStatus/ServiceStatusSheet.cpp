#include "Views/ServiceStatus/ServiceStatusSheet.h"

#include "Views/Common/ModelValues.h"
#include "Views/ServiceStatus/ServiceStatusTexts.h"

#include "Billing/BillingModel.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Locale/DateFormat.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = ServiceStatusTexts;

ServiceStatusSheet::ServiceStatusSheet(BillingModel& billing, QWidget* parent)
    : SheetFrame(QStringLiteral("Service status"), std::nullopt, 560, 620, parent), m_billing(billing) {
    setObjectName(QStringLiteral("serviceStatusSheet"));
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void ServiceStatusSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    launch(load(), this);
}

// This opening's failure shows only while no status is held.
QCoro::Task<> ServiceStatusSheet::load() {
    QCoro::Task<> loading = m_billing.loadStatus();
    co_await guarded(this, std::move(loading));
    if (m_billing.statusError()) {
        m_error = m_billing.statusError();
        rebuild();
    }
    Q_EMIT loaded();
}

void ServiceStatusSheet::rebuild() {
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    if (const std::optional<ServiceStatus>& status = (*m_reads)(m_billing, BillingValues::status)) {
        m_content = statusContent(*status);
    } else if (m_error) {
        m_content = new QWidget;
        QVBoxLayout* stack = Stack::vertical(m_content, 0);
        auto* error = new Text(*m_error, CorvaneType::errorLine().wrapping());
        error->setObjectName(QStringLiteral("error"));
        stack->addWidget(error);
        stack->addStretch(1);
    } else {
        m_content = new QWidget;
        QVBoxLayout* stack = Stack::vertical(m_content, 0);
        auto* loading = new LoadingIndicator;
        loading->setObjectName(QStringLiteral("loading"));
        stack->addWidget(loading, 1, Qt::AlignCenter);
    }
    body()->addWidget(m_content, 1);
}

QWidget* ServiceStatusSheet::statusContent(const ServiceStatus& status) {
    auto* content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(content, SheetFrame::kSpacing);
    const T::LevelLook overall = T::look(status.overall);
    auto* summary = new NoticeCard(overall.tone, overall.symbol, overall.title,
                                   T::updatedLine(status.updatedAt, m_reads->now()));
    summary->setObjectName(QStringLiteral("summary"));
    stack->addWidget(summary);

    auto* list = new QWidget;
    QVBoxLayout* sections = Stack::vertical(list, SheetFrame::kSpacing);
    for (const T::Group& group : T::componentGroups(status.components)) {
        QVBoxLayout* section = Stack::column(8);
        section->addWidget(new SectionHeader(group.title, std::nullopt));
        auto* rows = new QWidget;
        QVBoxLayout* column = Stack::vertical(rows, 0);
        for (const ServiceStatus::Component& component : group.components) {
            auto* row =
                new InfoRow(component.name, P::foreground,
                            new StatusPill(T::word(component.level), T::look(component.level).tone, true));
            row->setObjectName(QStringLiteral("component:") + component.id);
            column->addWidget(row);
            if (component.id != group.components.constLast().id)
                column->addWidget(new RowDivider);
        }
        section->addWidget(new Card(0, 12, rows));
        sections->addLayout(section);
    }
    if (!status.incidents.isEmpty()) {
        sections->addWidget(new SectionHeader(QStringLiteral("Incidents"), std::nullopt));
        for (const ServiceStatus::Incident& incident : status.incidents) {
            auto* body = new QWidget;
            QVBoxLayout* lines = Stack::vertical(body, 4);
            QHBoxLayout* top = Stack::row(8);
            top->addWidget(new Text(incident.title, CorvaneType::compactTitle().wrapping()), 1);
            const T::IncidentPill pill = T::incidentPill(incident);
            auto* state = new StatusPill(pill.text, pill.tone, true);
            state->setObjectName(QStringLiteral("incident:") + incident.id);
            top->addWidget(state, 0, Qt::AlignTop);
            lines->addLayout(top);
            lines->addWidget(new Text(incident.update, CorvaneType::rowDetail().wrapping()));
            lines->addWidget(
                new Text(locale::formatDate(incident.startedAt, u"yMMMdjmm"), CorvaneType::finePrint()));
            sections->addWidget(new Card(16, 12, body));
        }
    }
    sections->addStretch(1);
    stack->addWidget(new CorvaneVPNScroll(list), 1);
    return content;
}

} // namespace corvane
