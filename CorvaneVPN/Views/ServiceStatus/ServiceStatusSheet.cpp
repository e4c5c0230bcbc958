/*
 * Shows a service status sheet with three alternative areas: the status itself, a failure text and
 * a loading indicator. Each is tied to its own property of a ServiceStatusScreen, which is asked
 * to load whenever the sheet is shown. Groups, their components and incidents go through
 * KeyedRows, which matches data to widgets by a key, so each list supplies a key, a way to make a
 * widget and a way to fill it.
 */
#include "Views/ServiceStatus/ServiceStatusSheet.h"

#include "Views/Common/PictureMoment.h"
#include "Views/Common/StatusTones.h"

#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Primitives/Scroll.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/KeyedRows.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// A component's row: its name and a pill of its level.
class StatusComponentRow : public InfoRow {
public:
    // The pill goes to InfoRow for display and is also kept here, because showComponent() has to
    // refill it later. The name starts empty for the same reason.
    explicit StatusComponentRow(StatusPill* pill) : InfoRow(QString(), P::foreground, pill), m_pill(pill) {}

    void showComponent(const StatusComponentShown& component) {
        setObjectName(QStringLiteral("component:") + component.id);
        key()->setText(component.name);
        m_pill->setContent(component.level, pillTone(component.tone));
    }

private:
    StatusPill* m_pill;
};

} // namespace

// An area's title over a card of its components, one row each by identity.
class StatusGroupSection : public QWidget {
public:
    // The title is fixed at construction and showGroup() never changes it, so a section serves one
    // title for life.
    explicit StatusGroupSection(const QString& title) {
        QVBoxLayout* section = Stack::vertical(this, 8);
        section->addWidget(new SectionHeader(title, std::nullopt));
        auto* rows = new QWidget;
        // The keyed rows need the layout they fill, so they are assigned once it exists.
        m_rows = KeyedRows<StatusComponentRow>(Stack::vertical(rows, 0), {0, 0, RowDividers::between});
        section->addWidget(new Card(0, 12, rows));
    }

    void showGroup(const StatusGroupShown& group) {
        m_rows.assign(
            group.components, [](const StatusComponentShown& c) { return c.id; },
            [](const StatusComponentShown&) {
                // A neutral pill without text is a placeholder; the function after this one gives
                // it the component's level and tone.
                return new StatusComponentRow(new StatusPill(QString(), StatusPill::Tone::neutral, true));
            },
            [](StatusComponentRow* row, const StatusComponentShown& c) { row->showComponent(c); });
    }

private:
    KeyedRows<StatusComponentRow> m_rows;
};

// An incident: its title and state, the latest update and when it started.
class IncidentCard : public Card {
public:
    // The content widget is created in the call to the base class, so content() can be given its
    // layout in the body.
    IncidentCard() : Card(16, 12, new QWidget) {
        QVBoxLayout* lines = Stack::vertical(content(), 4);
        QHBoxLayout* top = Stack::row(8);
        m_title = new Text(QString(), CorvaneType::compactTitle().wrapping());
        top->addWidget(m_title, 1);
        m_state = new StatusPill(QString(), StatusPill::Tone::neutral, true);
        // Aligned to the top, the pill stays level with the title's first line when a long title
        // wraps.
        top->addWidget(m_state, 0, Qt::AlignTop);
        lines->addLayout(top);
        m_update = new Text(QString(), CorvaneType::rowDetail().wrapping());
        lines->addWidget(m_update);
        m_started = new Text(QString(), CorvaneType::finePrint());
        lines->addWidget(m_started);
    }

    void showIncident(const StatusIncidentShown& incident) {
        m_title->setText(incident.title);
        // The name that carries the incident's id is on the pill, not on the card, so a lookup by
        // that name finds the pill.
        m_state->setObjectName(QStringLiteral("incident:") + incident.id);
        m_state->setContent(incident.state, pillTone(incident.tone));
        m_update->setText(incident.update);
        m_started->setText(incident.started);
    }

private:
    Text* m_title;
    StatusPill* m_state;
    Text* m_update;
    Text* m_started;
};

ServiceStatusSheet::ServiceStatusSheet(BillingModel& billing, QWidget* parent)
    : SheetFrame(QStringLiteral("Service status"), std::nullopt, 560, 620, parent),
      m_screen(new ServiceStatusScreen(billing, this)) {
    setObjectName(QStringLiteral("serviceStatusSheet"));
    followPictureMoment(this, m_screen, m_screen->clock());
    // buildStatus() has to come before the handlers below, since they write to the summary, group
    // and incident widgets it creates. The three areas share the same stretch, so whichever is
    // visible can fill the body.
    body()->addWidget(buildStatus(), 1);

    m_failure = new QWidget;
    QVBoxLayout* failure = Stack::vertical(m_failure, 0);
    m_failureText = new Text(QString(), CorvaneType::errorLine().wrapping());
    m_failureText->setObjectName(QStringLiteral("error"));
    failure->addWidget(m_failureText);
    failure->addStretch(1);
    body()->addWidget(m_failure, 1);

    m_loading = new QWidget;
    QVBoxLayout* loading = Stack::vertical(m_loading, 0);
    auto* indicator = new LoadingIndicator;
    indicator->setObjectName(QStringLiteral("loading"));
    loading->addWidget(indicator, 1, Qt::AlignCenter);
    body()->addWidget(m_loading, 1);

    using S = ServiceStatusScreen;
    shows(m_status, m_screen, &S::summaryChanged, &S::summary,
          [this](QWidget* status, const std::optional<StatusSummaryShown>& summary) {
              // Without a summary the notice keeps its last look and texts, and hiding m_status
              // takes the groups and incidents out of view along with it.
              if (summary) {
                  m_summary->setLook(pillTone(summary->tone), summary->symbol);
                  m_summary->title()->setText(summary->title);
                  m_summary->message()->setText(summary->updated);
              }
              status->setVisible(summary.has_value());
          });
    shows(this, m_screen, &S::groupsChanged, &S::groups, &ServiceStatusSheet::showGroups);
    shows(this, m_screen, &S::incidentsChanged, &S::incidents, &ServiceStatusSheet::showIncidents);
    shows(m_failure, m_screen, &S::failureChanged, &S::failure,
          [this](QWidget* shown, const std::optional<QString>& failure) {
              // A missing failure empties the text as well as hiding the area, so no old message
              // is left behind in the label.
              m_failureText->setText(failure.value_or(QString()));
              shown->setVisible(failure.has_value());
          });
    shows(m_loading, m_screen, &S::loadingChanged, &S::loading, &QWidget::setVisible);
    connect(m_screen, &S::loaded, this, &ServiceStatusSheet::loaded);
}

ServiceStatusSheet::~ServiceStatusSheet() = default;

QWidget* ServiceStatusSheet::buildStatus() {
    m_status = new QWidget;
    QVBoxLayout* stack = Stack::vertical(m_status, SheetFrame::kSpacing);
    // The green look is only a starting value. It is replaced as soon as a summary arrives, and
    // until then m_status is meant to be hidden.
    m_summary = new NoticeCard(StatusPill::Tone::green, QStringLiteral("checkmark.circle.fill"), QString(),
                               QString());
    m_summary->setObjectName(QStringLiteral("summary"));
    stack->addWidget(m_summary);

    auto* list = new QWidget;
    QVBoxLayout* sections = Stack::vertical(list, SheetFrame::kSpacing);
    m_groupList = new QWidget;
    m_groups =
        std::make_unique<KeyedRows<StatusGroupSection>>(Stack::vertical(m_groupList, SheetFrame::kSpacing));
    sections->addWidget(m_groupList);
    m_incidentsHeader = new SectionHeader(QStringLiteral("Incidents"), std::nullopt);
    sections->addWidget(m_incidentsHeader);
    m_incidentList = new QWidget;
    m_incidents =
        std::make_unique<KeyedRows<IncidentCard>>(Stack::vertical(m_incidentList, SheetFrame::kSpacing));
    sections->addWidget(m_incidentList);
    sections->addStretch(1);
    // Only the groups and incidents are inside the scroll area; the summary sits above it and
    // stays in view while they move.
    stack->addWidget(new CorvaneVPNScroll(list), 1);
    return m_status;
}

// Sections are matched by title, the one thing showGroup() cannot change. A renamed group
// therefore gets a new section, while a changed component only refills its row in the existing
// one.
void ServiceStatusSheet::showGroups(const QList<StatusGroupShown>& groups) {
    m_groups->assign(
        groups, [](const StatusGroupShown& g) { return g.title; },
        [](const StatusGroupShown& g) { return new StatusGroupSection(g.title); },
        [](StatusGroupSection* section, const StatusGroupShown& g) { section->showGroup(g); });
    // An empty list is hidden so that it does not leave its spacing in the column.
    m_groupList->setVisible(!groups.isEmpty());
}

void ServiceStatusSheet::showIncidents(const QList<StatusIncidentShown>& incidents) {
    // Incidents are matched by id and not by title, so a card stays with its incident when the
    // title, state or latest update changes.
    m_incidents->assign(
        incidents, [](const StatusIncidentShown& i) { return i.id; },
        [](const StatusIncidentShown&) { return new IncidentCard; },
        [](IncidentCard* card, const StatusIncidentShown& i) { card->showIncident(i); });
    // The header stands outside the keyed list and has to be hidden separately, or it would remain
    // above nothing.
    m_incidentsHeader->setVisible(!incidents.isEmpty());
    m_incidentList->setVisible(!incidents.isEmpty());
}

void ServiceStatusSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    // Asks for a load at every show event, so a sheet that is hidden and shown again calls the
    // screen again.
    m_screen->load();
}

} // namespace corvane
