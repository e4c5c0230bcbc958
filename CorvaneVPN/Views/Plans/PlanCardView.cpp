/*
 * Builds the widgets of one plan's card in the constructor, without texts for the plan, and fills
 * them in showItem() as often as the plan's state changes. The card decides nothing itself:
 * labels, visibility and the main button's action come in with the shown item. Clicks go back to
 * the PlansScreen under the plan code the card was made for. The screen is held by reference and
 * so has to outlive the card.
 */
#include "Views/Plans/PlanCardView.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = PlansSheetTexts;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

// Variants other than cta fall back to the outline look.
Variant buttonVariant(T::MainButton::Variant variant) {
    return variant == T::MainButton::Variant::cta ? Variant::cta : Variant::outline;
}

} // namespace

PlanCardView::PlanCardView(PlansScreen& screen, const QString& planCode, QWidget* parent)
    : Card(18, 12, nullptr, parent), m_screen(screen), m_code(planCode) {
    setObjectName(QStringLiteral("planCard:") + planCode);
    auto* content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(content, 12);

    QHBoxLayout* name = Stack::row(8);
    m_name = new Text(QString(), CorvaneType::planName());
    name->addWidget(m_name);
    name->addStretch(1);
    m_current = new StatusPill(QStringLiteral("Current"), StatusPill::Tone::green, true);
    name->addWidget(m_current);
    stack->addLayout(name);
    m_tagline = new Text(QString(), CorvaneType::rowDetail().wrapping());
    stack->addWidget(m_tagline);

    // Amount and period sit in a widget of their own, so showItem() can hide the pair with one
    // call.
    m_price = new QWidget;
    QHBoxLayout* price = Stack::horizontal(m_price, 2);
    m_amount = new Text(QString(), CorvaneType::price());
    m_amount->setObjectName(QStringLiteral("amount:") + planCode);
    // Both texts are aligned on the baseline, so the different type styles of amount and period
    // stand on one line.
    price->addWidget(m_amount, 0, Qt::AlignBaseline);
    m_period = new Text(QString(), CorvaneType::rowDetail());
    price->addWidget(m_period, 0, Qt::AlignBaseline);
    price->addStretch(1);
    stack->addWidget(m_price);
    m_notSold = new Text(T::notSold, CorvaneType::rowDetail());
    stack->addWidget(m_notSold);

    m_features = Stack::column(6);
    stack->addLayout(m_features);
    stack->addSpacing(8);
    // The stretch takes the card's spare height, which keeps the buttons at the foot however few
    // features the plan has.
    stack->addStretch(1);

    m_main = new CorvaneVPNButton(QStringLiteral("plan:") + planCode, QString(), {Variant::outline, 40});
    // The action is read at the click, not when connecting, so this one connection serves whatever
    // showItem() set last. With the action none, a click does nothing.
    connect(m_main, &QAbstractButton::clicked, this, [this] {
        if (m_action == T::MainButton::Action::choose)
            m_screen.choose(m_code);
        else if (m_action == T::MainButton::Action::switchPlan)
            m_screen.switchTo(m_code);
    });
    stack->addWidget(m_main, 0, Qt::AlignHCenter);
    m_trial = new PlainButton(QStringLiteral("trial:") + planCode, QString());
    CorvaneType::link().colored(Look::blueText).apply(m_trial);
    connect(m_trial, &QAbstractButton::clicked, this, [this] { m_screen.trial(m_code); });
    stack->addWidget(m_trial, 0, Qt::AlignHCenter);
    setContent(content);
}

// The card is reused, so each visibility and enabled state is set both ways here; setting only the
// "on" case would leave traces of the item shown before.
void PlanCardView::showItem(const PlanShown& shown) {
    const T::PlanCard& look = shown.card;
    m_name->setText(shown.plan.name);
    m_current->setVisible(look.current);
    m_tagline->setText(shown.plan.tagline);
    // Exactly one of the price row and the "not sold" line shows. Without an amount the old price
    // texts stay in their labels, but hidden along with the row.
    m_price->setVisible(look.amount.has_value());
    m_notSold->setVisible(!look.amount);
    if (look.amount) {
        m_amount->setText(*look.amount);
        m_period->setText(look.period);
    }
    showFeatures(shown.plan.features);
    // Action, text, style and enabled state come from the same button value and have to change
    // together, or the label would promise something other than what the click does.
    m_action = look.button.action;
    m_main->setText(look.button.text);
    m_main->setButtonStyle({buttonVariant(look.button.variant), 40});
    m_main->setEnabled(look.button.enabled);
    m_trial->setVisible(look.trialLink.has_value());
    if (look.trialLink)
        m_trial->setText(*look.trialLink);
    m_trial->setEnabled(look.trialEnabled);
}

// A line per feature, each kept for the next showing; lines beyond the features hide.
void PlanCardView::showFeatures(const QStringList& features) {
    // Lines are added only when there are too few. With 3 lines and 5 features two are made; with
    // 2 features afterwards none is removed, and the loop below hides the last three.
    while (m_featureTexts.size() < features.size()) {
        auto* line = new QWidget;
        QHBoxLayout* row = Stack::horizontal(line, 8);
        row->addWidget(
            new SymbolView(QStringLiteral("checkmark"), SymbolStyle{10, Font::Weight::bold}, P::green), 0,
            Qt::AlignTop);
        auto* text = new Text(QString(), CorvaneType::listLine().wrapping());
        row->addWidget(text, 1);
        m_features->addWidget(line);
        // The list holds only the text. Its line is reached through parentWidget(), which works
        // because the row layout made the line the text's parent.
        m_featureTexts.append(text);
    }
    for (qsizetype index = 0; index < m_featureTexts.size(); ++index) {
        Text* text = m_featureTexts.at(index);
        // Hiding the whole line takes the check mark with it, and the layout closes the gap.
        text->parentWidget()->setVisible(index < features.size());
        if (index < features.size())
            text->setText(features.at(index));
    }
}

} // namespace corvane
