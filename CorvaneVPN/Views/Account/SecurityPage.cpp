#include "Views/Account/SecurityPage.h"

#include "Kit/Sheet/PageSheet.h"
#include "Views/Account/RecoveryCodesSheet.h"
#include "Views/Account/SecurityPageDecisions.h"
#include "Views/Common/ModelValues.h"
#include "Views/StepUp/StepUpView.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Symbols/Symbol.h"
#include "Locale/DateFormat.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QPointer>
#include <QPushButton>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = SecurityPageText;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

constexpr int kRowSpacing = 12;
constexpr int kRowInset = 20;
constexpr int kRowVertical = 12;

QWidget* labels(const QString& title, const QString& detail, Color detailColor) {
    auto* column = new QWidget;
    QVBoxLayout* layout = Stack::vertical(column, 2);
    layout->addWidget(new Text(title, CorvaneType::itemTitle()));
    layout->addWidget(new Text(detail, CorvaneType::caption().colored(detailColor)));
    return column;
}

QHBoxLayout* rowLayout(QWidget* row) {
    return Stack::horizontal(row, kRowSpacing, Stack::Insets::symmetric(kRowInset, kRowVertical));
}

SymbolView* icon(const QString& name) {
    auto* view = new SymbolView(name, SymbolStyle{15}, P::fgSoft);
    view->setFrameWidth(20);
    return view;
}

PlainButton* linkButton(const char* name, const QString& text, Color color) {
    auto* button = new PlainButton(QString::fromLatin1(name), text);
    CorvaneType::link().colored(color).apply(button);
    return button;
}

} // namespace

SecurityPage::SecurityPage(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_column(Stack::vertical(this, kSpacing)),
      m_messageText(new ActionMessageText), m_setupSheet(new PageSheet(this)),
      m_stepUpSheet(new PageSheet(this)), m_codesSheet(new PageSheet(this)) {
    setObjectName(QStringLiteral("security-page"));
    m_column->addWidget(m_messageText);
    m_column->addStretch(1);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

// Later, not now: the clicked button that asked for the rebuild is inside the old content.
void SecurityPage::rebuild() {
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget;
    QVBoxLayout* column = Stack::vertical(m_content, kSpacing);
    column->addWidget(twoFactorCard());
    const std::optional<MfaOverview>& mfa = (*m_reads)(m_model, AppValues::mfa);
    if (mfa && !mfa->factors.isEmpty())
        column->addWidget(factorsSection());
    if (!(*m_reads)(m_model, AppValues::sessions).isEmpty())
        column->addWidget(sessionsSection());
    m_column->insertWidget(0, m_content);
    m_messageText->setMessage(m_message);
}

QWidget* SecurityPage::twoFactorCard() {
    auto* content = new QWidget;
    QHBoxLayout* row = Stack::horizontal(content, kRowSpacing);
    const std::optional<MfaOverview>& mfa = (*m_reads)(m_model, AppValues::mfa);
    row->addWidget(new CardTitle(QStringLiteral("Two-factor sign-in"), T::twoFactorDetail(mfa)), 1,
                   Qt::AlignTop);
    Stack::addFlexibleSpace(row, kRowSpacing);
    switch (T::twoFactorControl(mfa)) {
    case T::TwoFactorControl::onPill:
        row->addWidget(new StatusPill(QStringLiteral("On"), StatusPill::Tone::green, true), 0, Qt::AlignTop);
        break;
    case T::TwoFactorControl::setUpButton: {
        auto* setUp = new CorvaneVPNButton(QStringLiteral("set-up-two-factor"),
                                           QStringLiteral("Set Up Two-Factor"), {Variant::primary, 40});
        connect(setUp, &CorvaneVPNButton::clicked, this, &SecurityPage::openSetup);
        row->addWidget(setUp, 0, Qt::AlignTop);
        break;
    }
    case T::TwoFactorControl::none:
        break;
    }
    return new Card(16, kRadius, content);
}

QWidget* SecurityPage::factorsSection() {
    const MfaOverview mfa = *(*m_reads)(m_model, AppValues::mfa);
    auto* add = linkButton("add-another-way", QStringLiteral("Add Another Way"), Look::blueText);
    add->setEnabled(!m_busy);
    connect(add, &PlainButton::clicked, this, [this] {
        m_stepUpSheet->present(new StepUpView(m_model, [self = QPointer<SecurityPage>(this)] {
            if (self)
                self->retry(Add{});
        }));
    });
    auto* section = new ListSection(QStringLiteral("Ways to confirm it's you"), std::nullopt, add);
    section->setSpacing(kSectionSpacing);
    for (const MfaFactor& factor : mfa.factors) {
        auto* row = new QWidget;
        QHBoxLayout* layout = rowLayout(row);
        layout->addWidget(icon(factor.kind == MfaFactor::Kind::passkey ? QStringLiteral("person.badge.key")
                                                                       : QStringLiteral("lock.rotation")));
        layout->addWidget(labels(T::factorName(factor),
                                 QStringLiteral("Added ") + locale::formatDate(factor.createdAt, u"yMMMd"),
                                 P::mutedForeground),
                          1);
        auto* remove = new CorvaneVPNButton(QStringLiteral("remove-") + factor.id, QStringLiteral("Remove"),
                                            {Variant::destructive, 30});
        remove->setEnabled(!m_busy);
        connect(remove, &CorvaneVPNButton::clicked, this, [this, factor] { askToRemove(factor); });
        layout->addWidget(remove);
        section->addRow(row);
    }
    auto* codes = new QWidget;
    QHBoxLayout* codesRow = rowLayout(codes);
    codesRow->addWidget(new Text(QStringLiteral("Recovery codes left"), CorvaneType::lead()));
    Stack::addFlexibleSpace(codesRow, 0);
    auto* count =
        new Text(T::recoveryCount(mfa.recoveryCodesRemaining,
                                  T::recoveryCodeTotal(mfa.recoveryCodesRemaining,
                                                       (*m_reads)(m_model, AppValues::recoveryCodeSetSize))),
                 CorvaneType::itemTitle().colored(
                     T::recoveryCountIsLow(mfa.recoveryCodesRemaining) ? P::amberText : P::foreground));
    count->setObjectName(QStringLiteral("recovery-count"));
    codesRow->addWidget(count);
    auto* fresh =
        new CorvaneVPNButton(QStringLiteral("new-codes"), T::newCodesLabel(m_busy), {Variant::outline, 30});
    fresh->setEnabled(!m_busy);
    connect(fresh, &CorvaneVPNButton::clicked, this,
            [this] { run(NewCodes{}, std::nullopt, [this] { return newCodes(); }); });
    codesRow->addWidget(fresh);
    section->addRow(codes);
    section->setFooter(QStringLiteral("New recovery codes replace the ones you have now."));
    return section;
}

QWidget* SecurityPage::sessionsSection() {
    const QList<SignedInSession> sessions = (*m_reads)(m_model, AppValues::sessions);
    PlainButton* others = nullptr;
    if (T::offersSignOutOthers(sessions)) {
        others = linkButton("sign-out-others", QStringLiteral("Sign Out Everywhere Else"), P::coralText);
        others->setEnabled(!m_busy);
        connect(others, &PlainButton::clicked, this, [this] {
            run(std::nullopt, QStringLiteral("Signed out everywhere else."),
                [this] { return m_model.revokeOtherSessions(); });
        });
    }
    auto* section = new ListSection(QStringLiteral("Where you're signed in"), std::nullopt, others);
    section->setSpacing(kSectionSpacing);
    const QDateTime now = m_reads->now();
    for (const SignedInSession& session : sessions) {
        auto* row = new QWidget;
        QHBoxLayout* layout = rowLayout(row);
        layout->addWidget(
            icon(session.isApp ? QStringLiteral("laptopcomputer.and.iphone") : QStringLiteral("globe")));
        layout->addWidget(labels(session.label, T::sessionDetail(session, now),
                                 session.isCurrent ? P::greenText : P::mutedForeground),
                          1);
        if (!session.isCurrent) {
            auto* signOut = new CorvaneVPNButton(QStringLiteral("sign-out-") + session.id,
                                                 QStringLiteral("Sign Out"), {Variant::destructive, 30});
            signOut->setEnabled(!m_busy);
            connect(signOut, &CorvaneVPNButton::clicked, this, [this, session] {
                run(std::nullopt, QStringLiteral("Signed out."),
                    [this, session] { return m_model.revokeSession(session); });
            });
            layout->addWidget(signOut);
        }
        section->addRow(row);
    }
    return section;
}

void SecurityPage::askToRemove(const MfaFactor& factor) {
    auto remove = [this, factor] { retry(Remove{factor}); };
    ConfirmSheet* alert = confirm(this, {.title = T::removalTitle(factor),
                                         .message = T::removalMessage(m_model.mfa()),
                                         .choices = {{QStringLiteral("confirm-remove"),
                                                      QStringLiteral("Remove"), true, std::move(remove)}},
                                         .defaultChoice = -1});
    alert->setObjectName(QStringLiteral("remove-alert"));
}

void SecurityPage::retry(const Action& action) {
    if (const auto* remove = std::get_if<Remove>(&action)) {
        const MfaFactor factor = remove->factor;
        run(*remove, QStringLiteral("Removed."), [this, factor] { return m_model.removeFactor(factor); });
    } else if (std::holds_alternative<Add>(action)) {
        openSetup();
    } else {
        run(NewCodes{}, std::nullopt, [this] { return newCodes(); });
    }
}

void SecurityPage::openSetup() {
    m_setupSheet->present(new TwoFactorSetupView(m_model, TwoFactorSetupStep::choose()));
}

void SecurityPage::showCodes(QStringList codes) {
    m_codesSheet->present(new RecoveryCodesSheet(std::move(codes)));
    rebuild();
}

QCoro::Task<> SecurityPage::newCodes() {
    QCoro::Task<QStringList> issuing = m_model.regenerateRecoveryCodes();
    const QStringList codes = co_await guarded(this, std::move(issuing));
    showCodes(codes);
}

void SecurityPage::run(std::optional<Action> repeat, std::optional<QString> success,
                       std::function<QCoro::Task<>()> action) {
    m_busy = true;
    m_message.reset();
    rebuild();
    launch(runAction(std::move(repeat), std::move(success), std::move(action)), this);
}

// The model's work runs to its end; only what touches the page is skipped when it has gone.
QCoro::Task<> SecurityPage::runAction(std::optional<Action> repeat, std::optional<QString> success,
                                      std::function<QCoro::Task<>()> action) {
    const QPointer<SecurityPage> self(this);
    QCoro::Task<std::optional<std::exception_ptr>> working = outcomeOf(std::move(action));
    const std::optional<std::exception_ptr> outcome = co_await guarded(this, std::move(working));
    if (!outcome)
        co_return;
    const std::exception_ptr error = *outcome;
    if (!error) {
        if (success)
            m_message = ActionMessage{*success, false};
    } else {
        const T::Failure failed = T::failure(error, repeat.has_value());
        if (failed.stepUp) {
            const Action pending = *repeat;
            m_stepUpSheet->present(new StepUpView(m_model, [self, pending] {
                if (self)
                    self->retry(pending);
            }));
        } else {
            m_message = ActionMessage{failed.text, true};
        }
    }
    m_busy = false;
    rebuild();
}

} // namespace corvane
