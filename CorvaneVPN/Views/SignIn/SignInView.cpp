#include "Views/SignIn/SignInView.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/OpenURL.h"
#include "Views/Common/PasskeyAssertion.h"
#include "Views/SignIn/SignInCodeStep.h"
#include "Views/SignIn/SignInEmailStep.h"
#include "Views/SignIn/SignInNameStep.h"
#include "Views/SignIn/SignInSecondFactorStep.h"

#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Model/ProviderSignIn.h"
#include "SignIn/AppleSignIn.h"
#include "SignIn/GoogleSignIn.h"

#include "Problems/FailureReason.h"

#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// The panel's wordmark: the name in the display face, where the product logo stands.
QWidget* wordmark(QWidget* parent) {
    auto* mark = new Text(QStringLiteral("CorvaneVPN"), CorvaneType::panelWordmark(), parent);
    mark->setAccessibleName(QStringLiteral("CorvaneVPN"));
    mark->setFixedHeight(32);
    return mark;
}

class BrandPanel : public QWidget {
public:
    explicit BrandPanel(QWidget* parent) : QWidget(parent) {
        setFixedWidth(SignInView::kBrandWidth);
        auto* stack = Stack::vertical(this, 0, Stack::Insets::all(SignInView::kBrandPadding));
        stack->addWidget(wordmark(this), 0, Qt::AlignLeft);
        stack->addStretch(1);
        auto* bottom = Stack::column(24);
        auto* tagline = new QLabel(tr("Private, secure internet for you and your team"), this);
        tagline->setTextFormat(Qt::PlainText);
        tagline->setWordWrap(true);
        tagline->setFont(CorvaneType::panelTagline().font);
        setForegroundColor(tagline, P::foreground);
        bottom->addWidget(tagline);
        auto* plans = new PlainButton(QStringLiteral("seePlans"), tr("See Plans"), this);
        plans->setFont(CorvaneType::fieldAction().font);
        setForegroundColor(plans, Look::blueText);
        connect(plans, &QAbstractButton::clicked, this,
                [] { openURL(Links::website(QStringLiteral("/pricing"))); });
        bottom->addWidget(plans, 0, Qt::AlignLeft);
        stack->addLayout(bottom);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Shapes::resolved(P::panel));
        painter.fillRect(QRectF(width() - 1, 0, 1, height()), Shapes::resolved(P::border));
    }
};

} // namespace

SignInView::Providers SignInView::availableProviders() {
    return {AppleSignIn::isAvailable(), GoogleSignIn::isAvailable()};
}

SignInView::SignInView(AppModel& model, QWidget* parent)
    : SignInView(
          model,
          // The prompts belong to this screen, made by the time the flow asks.
          [this](PasskeyRequest request) { return passkeyAssertionFor(m_model, this)(std::move(request)); },
          parent) {}

SignInView::SignInView(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion,
                       QWidget* parent)
    : QWidget(parent), m_model(model),
      m_flow(new SignInFlow(model, SignInFlow::SecondFactorStart::list, std::move(passkeyAssertion), this)),
      m_providers(availableProviders()) {
    setObjectName(QStringLiteral("signInView"));
    setFont(CorvaneType::rowText().font);
    auto* frame = Stack::horizontal(this, 0);
    frame->addWidget(new BrandPanel(this));

    auto* stepPanel = new QWidget(this);
    // Above and below, the padding gives way in a short window (the smallest, with the signed-out
    // notice up) before anything of the steps does.
    auto* centring = Stack::vertical(stepPanel, 0, Stack::Insets::symmetric(kStepPadding, 0));
    const auto padding = [] {
        return new QSpacerItem(0, kStepPadding, QSizePolicy::Minimum, QSizePolicy::Preferred);
    };
    centring->addSpacerItem(padding());
    m_stepHolder = new QWidget(stepPanel);
    m_stepHolder->setMaximumWidth(kStepMaxWidth);
    m_stepHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_stepStack = Stack::vertical(m_stepHolder, 0);
    auto* across = Stack::row(0);
    across->addStretch(0);
    across->addWidget(m_stepHolder, 1);
    across->addStretch(0);
    centring->addStretch(1);
    // Signed out by the service: why, above the steps and as wide as they are, until signed in again.
    m_notice = new QWidget(stepPanel);
    m_notice->setMaximumWidth(kStepMaxWidth);
    m_notice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Stack::vertical(m_notice, 0, {0, 0, 0, 16});
    m_notice->hide();
    auto* noticeAcross = Stack::row(0);
    noticeAcross->addStretch(0);
    noticeAcross->addWidget(m_notice, 1);
    noticeAcross->addStretch(0);
    centring->addLayout(noticeAcross);
    centring->addLayout(across);
    centring->addStretch(1);
    centring->addSpacerItem(padding());
    frame->addWidget(stepPanel, 1);

    m_reads = new PageReads(this, [this] { refresh(); });
    m_reads->refreshNow();
}

void SignInView::refresh() {
    const std::optional<FailureReason>& reason = (*m_reads)(m_model, AppValues::sessionEndReason);
    if (m_noticeFrom.changes(reason))
        showNotice(reason);
    const StepShown shown{(*m_reads)(*m_flow, SignInValues::step), (*m_reads)(*m_flow, SignInValues::method),
                          (*m_reads)(*m_flow, SignInValues::methods)};
    if (m_stepFrom.changes(shown))
        rebuildStep();
    m_notice->setVisible(reason.has_value() && shown.step != SignInFlow::Step::done);
}

void SignInView::showNotice(const std::optional<FailureReason>& reason) {
    qDeleteAll(m_notice->findChildren<NoticeCard*>(QString(), Qt::FindDirectChildrenOnly));
    if (!reason)
        return;
    auto* notice = new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("exclamationmark.triangle.fill"),
                                  title(*reason), message(*reason), {}, m_notice);
    notice->setObjectName(QStringLiteral("signedOutNotice"));
    m_notice->layout()->addWidget(notice);
}

void SignInView::setProviders(Providers providers) {
    m_providers = providers;
    rebuildStep();
}

AppleSignIn& SignInView::apple() {
    if (!m_apple)
        m_apple = new AppleSignIn(this);
    return *m_apple;
}

GoogleSignIn& SignInView::google() {
    if (!m_google)
        m_google = new GoogleSignIn(this);
    return *m_google;
}

void SignInView::signInWithApple() {
    if (m_flow->busy())
        return;
    m_flow->signIn(SignInFlow::Provider::apple, appleSignIn(m_model, apple()));
}

void SignInView::signInWithGoogle() {
    if (m_flow->busy())
        return;
    m_flow->signIn(SignInFlow::Provider::google, googleSignIn(m_model, google()));
}

void SignInView::cancelProviderSignIn() {
    if (!m_flow->waitingFor())
        return;
    // The flow first, so that the browser's end reaches a job that is no longer its own.
    m_flow->cancel();
    for (WebAuthenticator* web : browsers())
        web->cancel();
}

QList<WebAuthenticator*> SignInView::browsers() const {
    QList<WebAuthenticator*> running;
    if (m_apple)
        running.append(&m_apple->web());
    if (m_google)
        running.append(&m_google->web());
    return running;
}

void SignInView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    const bool back = isActiveWindow();
    for (WebAuthenticator* web : browsers()) {
        if (back)
            web->personReturned();
        else
            web->personLeft();
    }
}

void SignInView::rebuildStep() {
    SignInStepView* next = nullptr;
    switch (m_flow->step()) {
    case SignInFlow::Step::email:
        next = new SignInEmailStep(*m_flow,
                                   {m_providers.apple, m_providers.google, [this] { signInWithApple(); },
                                    [this] { signInWithGoogle(); }, [this] { cancelProviderSignIn(); }},
                                   m_stepHolder);
        break;
    case SignInFlow::Step::code:
        next = new SignInCodeStep(*m_flow, m_stepHolder);
        break;
    case SignInFlow::Step::twoFactor:
        next = new SignInSecondFactorStep(*m_flow, m_stepHolder);
        break;
    case SignInFlow::Step::name:
        next = new SignInNameStep(*m_flow, m_stepHolder);
        break;
    case SignInFlow::Step::done:
        next = new SignInDoneStep(*m_flow, m_model, m_stepHolder);
        break;
    }
    if (m_step) {
        // Out of the tree at once (its click handler may still be running), deleted later.
        m_stepStack->removeWidget(m_step);
        m_step->leave();
        m_step->hide();
        m_step->setParent(nullptr);
        m_step->deleteLater();
    }
    m_step = next;
    m_stepStack->addWidget(m_step);
}

void SignInView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(P::page));
}

} // namespace corvane
