/*
 * Shows one step as a painted number badge beside a rich-text paragraph, both drawn from the
 * stored copy of the step. The constructor builds the parts, and setStep() later changes that copy
 * and pushes it to the badge and the label. showText() is the one place that writes the label, and
 * it also runs when the colour scheme changes.
 */
#include "Views/Onboarding/StepRow.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QLabel>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// Resolves its colours while painting, so a repaint is enough to pick up new ones. The number is
// fixed at construction and only the active state can change.
class Badge : public QWidget {
public:
    Badge(int number, bool active, QWidget* parent) : QWidget(parent), m_number(number), m_active(active) {
        setFixedSize(StepRow::kBadgeSize, StepRow::kBadgeSize);
    }

    void setActive(bool active) {
        if (m_active == active)
            return;
        m_active = active;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_active)
            Shapes::fillEllipse(painter, rect(), P::foreground.resolved());
        else
            Shapes::strokeEllipseInside(painter, rect(), 1, P::lineStrong.resolved());
        painter.setFont(CorvaneType::smallTitle().font);
        painter.setPen((m_active ? P::onPrimary : P::fgSoft).resolved());
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
    bool m_active;
};

} // namespace

StepRow::StepRow(AllowVPNDecisions::Step step, QWidget* parent)
    : QWidget(parent), m_step(std::move(step)), m_text(new QLabel(this)) {
    setObjectName(QStringLiteral("step%1").arg(m_step.number));
    auto* row = Stack::horizontal(this, kSpacing);
    // The badge's centre sits 5 points above the text's first baseline.
    const QFontMetrics metrics(CorvaneType::rowText().font);
    // Centre and baseline meet when top + 13 = ascent - 5, 13 being half the badge. An ascent of
    // 20 gives a top margin of 2; an ascent of 15 would give -3, which is held at 0.
    const int badgeTop = std::max(0, metrics.ascent() - 5 - kBadgeSize / 2);
    auto* badgeColumn = Stack::column(0, {0, badgeTop, 0, 0});
    m_badge = new Badge(m_step.number, m_step.active, this);
    badgeColumn->addWidget(m_badge);
    badgeColumn->addStretch(1);
    row->addLayout(badgeColumn);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::RichText);
    m_text->setFont(CorvaneType::rowText().font);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    row->addWidget(m_text, 1);
    showText();
    // The label's markup carries the colours as fixed values, so a new scheme shows only once the
    // text is built again.
    connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, this, &StepRow::showText);
}

void StepRow::setStep(const AllowVPNDecisions::Step& step) {
    if (step == m_step)
        return;
    // The number is left out on purpose of the copy: the badge was built with it and the object
    // name contains it, so both would disagree with a changed one.
    m_step.active = step.active;
    m_step.lead = step.lead;
    m_step.detail = step.detail;
    // The cast holds because the constructor puts a Badge in m_badge and nothing else here assigns
    // it. The header can't name the type, which is local to this file.
    static_cast<Badge*>(m_badge)->setActive(step.active);
    showText();
}

QString StepRow::text() const {
    return m_step.lead + QLatin1Char(' ') + m_step.detail;
}

void StepRow::showText() {
    // Lead and detail are escaped, so a "<" in them shows as a character and is not read as
    // markup. The four values go in with a single arg() call, so a "%1" inside a lead or detail is
    // not replaced in turn.
    m_text->setText(
        QStringLiteral("<div style=\"line-height:125%\"><span style=\"color:%1; font-weight:600\">%2</span> "
                       "<span style=\"color:%3\">%4</span></div>")
            .arg(P::foreground.resolved().name(), m_step.lead.toHtmlEscaped(),
                 P::mutedForeground.resolved().name(), m_step.detail.toHtmlEscaped()));
}

} // namespace corvane
