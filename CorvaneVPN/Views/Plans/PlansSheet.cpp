#include "Views/Plans/PlansSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/ModelValues.h"
#include "Views/Plans/PlansSheetTexts.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Billing/PurchaseErrorText.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = PlansSheetTexts;

namespace {

QWidget* featureLine(const QString& feature) {
    auto* line = new QWidget;
    QHBoxLayout* row = Stack::horizontal(line, 8);
    row->addWidget(new SymbolView(QStringLiteral("checkmark"), SymbolStyle{10, Font::Weight::bold}, P::green),
                   0, Qt::AlignTop);
    row->addWidget(new Text(feature, CorvaneType::listLine().wrapping()), 1);
    return line;
}

// The cards fill the room under the controls, in a picture as on screen; they scroll only where
// their lines need more than that.
SheetFrameStyle plansStyle() {
    SheetFrameStyle style;
    style.scrolls = false;
    return style;
}

QWidget* cardsArea(QWidget* row) {
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("plans"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(row);
    // The scroll view fills what it is given; the sheet's colour shows through.
    row->setAutoFillBackground(false);
    return area;
}

} // namespace

PlansSheet::PlansSheet(AppModel& model, BillingModel& billing, QWidget* parent)
    : SheetFrame(plansStyle(), T::title(std::nullopt), T::subtitle, 860, 600, parent), m_model(model),
      m_billing(billing) {
    setObjectName(QStringLiteral("plansSheet"));
    // A model's change rebuilds on the next turn: a click inside the old content is over by then.
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void PlansSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    launch(load(), this);
}

QCoro::Task<> PlansSheet::load() {
    QCoro::Task<> loading = m_billing.load();
    co_await guarded(this, std::move(loading));
    m_currency = m_billing.currency();
    const auto& subscription = m_model.subscription();
    m_interval =
        subscription && subscription->billing ? subscription->billing->interval : BillingInterval::month;
    rebuild();
    Q_EMIT loaded();
}

void PlansSheet::rebuild() {
    const std::optional<Subscription>& subscription = (*m_reads)(m_model, AppValues::subscription);
    const auto changeable = T::changeableSubscription(subscription);
    setTitle(T::title(changeable));
    // Rebuilt from a click inside the old content: it goes once that click is over.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(m_content, SheetFrame::kSpacing);
    stack->addWidget(controlsRow(changeable.has_value()));
    if (T::isStoreBilled(subscription))
        stack->addWidget(new NoticeCard(NoticeCard::Tone::blue, QStringLiteral("apple.logo"), std::nullopt,
                                        T::storeNotice));
    if (const auto& web = (*m_reads)(m_billing, BillingValues::webPayments); web && !web->enabled)
        stack->addWidget(new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("pause.circle.fill"),
                                        QStringLiteral("Payments are paused"), web->notice));
    const std::optional<QString>& loadError = (*m_reads)(m_billing, BillingValues::loadError);
    if (const auto line = m_error ? m_error : loadError) {
        auto* error = new Text(*line, CorvaneType::errorLine().wrapping());
        error->setObjectName(QStringLiteral("error"));
        stack->addWidget(error);
    }
    const QList<Plan>& plans = (*m_reads)(m_billing, BillingValues::plans);
    if (plans.isEmpty() && !loadError) {
        auto* loading = new LoadingIndicator;
        loading->setObjectName(QStringLiteral("loading"));
        loading->setMinimumHeight(200);
        stack->addWidget(loading, 0, Qt::AlignHCenter);
        stack->addStretch(1);
    } else {
        // Cards of one height, as tall as the room; with both notices up in a small window they scroll.
        auto* row = new QWidget;
        QHBoxLayout* cards = Stack::horizontal(row, 14);
        for (const Plan& plan : plans)
            cards->addWidget(planCard(plan), 1);
        stack->addWidget(cardsArea(row), 1);
    }
    body()->addWidget(m_content, 1);
}

QWidget* PlansSheet::controlsRow(bool changing) {
    auto* controls = new QWidget;
    QHBoxLayout* row = Stack::horizontal(controls, 8);
    for (const auto& [interval, label] : {std::pair{BillingInterval::month, QStringLiteral("Monthly")},
                                          std::pair{BillingInterval::year, QStringLiteral("Yearly")}}) {
        auto* chip =
            new FilterChip(QStringLiteral("interval:") + rawValue(interval), label, interval == m_interval);
        connect(chip, &QAbstractButton::clicked, this, [this, interval] {
            m_interval = interval;
            rebuild();
        });
        row->addWidget(chip);
    }
    row->addStretch(1);
    if (!changing) {
        auto* picker = new QComboBox;
        picker->setObjectName(QStringLiteral("currency"));
        picker->setAccessibleName(QStringLiteral("Currency"));
        picker->setFixedWidth(140);
        picker->addItem(QStringLiteral("US Dollar"), QStringLiteral("USD"));
        picker->addItem(QStringLiteral("Naira"), QStringLiteral("NGN"));
        picker->setCurrentIndex(std::max(0, picker->findData(m_currency)));
        connect(picker, &QComboBox::activated, this, [this, picker] {
            m_currency = picker->currentData().toString();
            rebuild();
        });
        row->addWidget(picker);
    }
    return controls;
}

QWidget* PlansSheet::planCard(const Plan& plan) {
    const T::PlanCard look =
        T::card(plan, {(*m_reads)(m_model, AppValues::subscription), (*m_reads)(m_model, AppValues::user),
                       (*m_reads)(m_billing, BillingValues::webPayments), m_interval, m_currency, m_busy});
    auto* content = new QWidget;
    QVBoxLayout* stack = Stack::vertical(content, 12);

    QHBoxLayout* name = Stack::row(8);
    name->addWidget(new Text(plan.name, CorvaneType::planName()));
    name->addStretch(1);
    if (look.current)
        name->addWidget(new StatusPill(QStringLiteral("Current"), StatusPill::Tone::green, true));
    stack->addLayout(name);
    stack->addWidget(new Text(plan.tagline, CorvaneType::rowDetail().wrapping()));
    if (look.amount) {
        QHBoxLayout* price = Stack::row(2);
        auto* amount = new Text(*look.amount, CorvaneType::price());
        amount->setObjectName(QStringLiteral("amount:") + plan.code);
        price->addWidget(amount, 0, Qt::AlignBaseline);
        price->addWidget(new Text(look.period, CorvaneType::rowDetail()), 0, Qt::AlignBaseline);
        price->addStretch(1);
        stack->addLayout(price);
    } else {
        stack->addWidget(new Text(T::notSold, CorvaneType::rowDetail()));
    }
    QVBoxLayout* features = Stack::column(6);
    for (const QString& feature : plan.features)
        features->addWidget(featureLine(feature));
    stack->addLayout(features);
    stack->addSpacing(8);
    stack->addStretch(1);

    auto* main = new CorvaneVPNButton(QStringLiteral("plan:") + plan.code, look.button.text,
                                      {look.button.variant, 40});
    main->setEnabled(look.button.enabled);
    connect(main, &QAbstractButton::clicked, this, [this, plan, action = look.button.action] {
        if (action == T::MainButton::Action::choose)
            choose(plan);
        else if (action == T::MainButton::Action::switchPlan)
            switchTo(plan);
    });
    stack->addWidget(main, 0, Qt::AlignHCenter);
    if (look.trialLink) {
        auto* link = new PlainButton(QStringLiteral("trial:") + plan.code, *look.trialLink);
        CorvaneType::link().colored(Look::blueText).apply(link);
        link->setEnabled(look.trialEnabled);
        connect(link, &QAbstractButton::clicked, this, [this, plan] { trial(plan); });
        stack->addWidget(link, 0, Qt::AlignHCenter);
    }
    return new Card(18, 12, content);
}

void PlansSheet::choose(const Plan& plan) {
    windowSheets(this).setCurrent(MacSheet::checkout(T::chooseOrder(plan, m_interval, m_currency)));
}

void PlansSheet::trial(const Plan& plan) {
    windowSheets(this).setCurrent(MacSheet::checkout(T::trialOrder(plan, m_currency)));
}

void PlansSheet::switchTo(const Plan& plan) {
    if (m_busy)
        return;
    m_busy = true;
    m_error.reset();
    rebuild();
    launch(previewSwitch(plan, m_interval), this);
}

QCoro::Task<> PlansSheet::previewSwitch(Plan plan, BillingInterval interval) {
    // A failure can arrive after the sheet has gone: guarded() checks only a success.
    const QPointer<PlansSheet> self(this);
    QCoro::Task<PlanChangePreview> asking = m_billing.previewPlanChange(plan.code, interval);
    std::optional<PlanChangePreview> preview;
    try {
        preview = co_await guarded(this, std::move(asking));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        if (!self)
            co_return;
        m_error = purchaseErrorText(std::current_exception(), T::previewFailed);
    }
    m_busy = false;
    rebuild();
    if (!preview)
        co_return;
    if (T::switchStep(*preview) == T::SwitchStep::checkout) {
        windowSheets(this).setCurrent(MacSheet::checkout(
            T::changeOrder(plan, interval, T::changeableSubscription(m_model.subscription()), m_currency)));
        co_return;
    }
    confirm(plan, *preview);
}

void PlansSheet::confirm(const Plan& plan, const PlanChangePreview& preview) {
    const T::Confirmation texts =
        T::confirmation(plan, preview, T::changeableSubscription(m_model.subscription()));
    auto apply = [this, code = plan.code, interval = preview.interval] {
        launch(applyChange(code, interval), this);
    };
    m_confirmation = corvane::confirm(
        this, {.title = texts.title,
               .message = texts.message,
               .choices = {{QStringLiteral("confirmSwitch"), texts.button, false, std::move(apply)}}});
}

QCoro::Task<> PlansSheet::applyChange(QString planCode, BillingInterval interval) {
    const QPointer<PlansSheet> self(this);
    QCoro::Task<> changing = m_billing.changePlan(std::move(planCode), interval);
    try {
        co_await guarded(this, std::move(changing));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        if (!self)
            co_return;
        m_error = purchaseErrorText(std::current_exception(), T::scheduleFailed);
        rebuild();
        co_return;
    }
    dismiss();
}

} // namespace corvane
