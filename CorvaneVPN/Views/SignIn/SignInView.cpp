/*
 * Builds the signed-out window and binds it to a SignInScreen, which holds the state shown here.
 * The constructor lays out a fixed brand column and a step panel, makes one widget per flow step
 * over that same screen, and binds the screen's step and notice to showStep() and showNotice().
 * From then on the screen drives the view through those two bindings, and changeEvent() tells the
 * screen when the window gains or loses activation.
 */
#include "Views/SignIn/SignInView.h"

#include "Views/Common/OpenURL.h"
#include "Views/Common/PasskeyAssertion.h"
#include "Views/Common/PictureMoment.h"
#include "Views/SignIn/SignInCodeStep.h"
#include "Views/SignIn/SignInEmailStep.h"
#include "Views/SignIn/SignInNameStep.h"
#include "Views/SignIn/SignInSecondFactorStep.h"

#include "Links/Links.h"
#include "Model/AppModel.h"

#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Support/Shows.h"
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
        // Drawn after the fill, which would otherwise cover it: a line one unit wide in the last
        // column, so at a width of 400 it runs down x = 399.
        painter.fillRect(QRectF(width() - 1, 0, 1, height()), Shapes::resolved(P::border));
    }
};

} // namespace

// The lambda only captures this while the members are still unset; m_model is read when a passkey
// is asked for, so the function must not be called before the delegated constructor has set it.
SignInView::SignInView(AppModel& model, QWidget* parent)
    : SignInView(
          model,
          // The prompts belong to this screen, made by the time the flow asks.
          [this](PasskeyRequest request) { return passkeyAssertionFor(m_model, this)(std::move(request)); },
          parent) {}

SignInView::SignInView(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion,
                       QWidget* parent)
    : QWidget(parent), m_model(model), m_screen(new SignInScreen(model, std::move(passkeyAssertion), this)) {
    setObjectName(QStringLiteral("signInView"));
    // A picture's fixed instant reaches the resend wait.
    followPictureMoment(
        this, [screen = m_screen](std::optional<QDateTime> fixed) { screen->setFixedNow(std::move(fixed)); });
    setFont(CorvaneType::rowText().font);
    auto* frame = Stack::horizontal(this, 0);
    frame->addWidget(new BrandPanel(this));

    auto* stepPanel = new QWidget(this);
    // Above and below, the padding gives way in a short window (the smallest, with the signed-out
    // notice up) before anything of the steps does.
    auto* centring = Stack::vertical(stepPanel, 0, Stack::Insets::symmetric(kStepPadding, 0));
    // A Preferred height lets the spacer shrink below its 40, down to nothing, whereas a layout
    // margin would hold its size.
    const auto padding = [] {
        return new QSpacerItem(0, kStepPadding, QSizePolicy::Minimum, QSizePolicy::Preferred);
    };
    centring->addSpacerItem(padding());
    auto* stepHolder = new QWidget(stepPanel);
    stepHolder->setMaximumWidth(kStepMaxWidth);
    stepHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* steps = Stack::vertical(stepHolder, 0);
    // Only the flow's step shows; a hidden one takes no room.
    m_steps = {
        {SignInFlowStep::email, new SignInEmailStep(*m_screen, stepHolder)},
        {SignInFlowStep::code, new SignInCodeStep(*m_screen, stepHolder)},
        {SignInFlowStep::twoFactor, new SignInSecondFactorStep(*m_screen, stepHolder)},
        {SignInFlowStep::name, new SignInNameStep(*m_screen, stepHolder)},
        {SignInFlowStep::done, new SignInDoneStep(*m_screen, stepHolder)},
    };
    // Each step in allSignInFlowSteps() needs an entry in the table above, as a missing key would
    // yield a null widget here. Hiding comes first, so the column starts with no step visible.
    for (SignInFlowStep step : allSignInFlowSteps()) {
        m_steps[step]->hide();
        steps->addWidget(m_steps[step]);
    }
    // The holder has the only stretch factor, so it grows first, up to its maximum of 420, and the
    // two stretches split the rest. In 920 of free width the holder gets 420 and each side 250,
    // which centres it.
    auto* across = Stack::row(0);
    across->addStretch(0);
    across->addWidget(stepHolder, 1);
    across->addStretch(0);
    // This stretch and its equal below the steps centre the notice and the step as one block.
    centring->addStretch(1);
    // Signed out by the service: why, above the steps and as wide as they are, until signed in again.
    m_notice = new QWidget(stepPanel);
    m_notice->setMaximumWidth(kStepMaxWidth);
    m_notice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The gap of 16 belongs to the notice's own layout, so it goes when the notice is hidden and
    // the steps do not stay shifted.
    Stack::vertical(m_notice, 0, {0, 0, 0, 16});
    m_noticeCard = new NoticeCard(NoticeCard::Tone::amber, QStringLiteral("exclamationmark.triangle.fill"),
                                  QString(), QString(), {}, m_notice);
    m_noticeCard->setObjectName(QStringLiteral("signedOutNotice"));
    m_notice->layout()->addWidget(m_noticeCard);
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

    // Bound last, because both methods use widgets made above: showStep() the step table,
    // showNotice() the card and its holder.
    shows(this, m_screen, &SignInScreen::stepChanged, &SignInScreen::step, &SignInView::showStep);
    shows(this, m_screen, &SignInScreen::noticeChanged, &SignInScreen::notice, &SignInView::showNotice);
}

// Hides the other steps before showing the new one, so two steps never claim room in the column
// together. Going from email to code hides four widgets, then shows the code step.
void SignInView::showStep(SignInFlowStep step) {
    for (auto [shown, widget] : m_steps.asKeyValueRange())
        if (shown != step)
            widget->hide();
    m_steps[step]->show();
}

void SignInView::showNotice(const std::optional<SignInNotice>& notice) {
    if (notice) {
        m_noticeCard->title()->setText(notice->title);
        m_noticeCard->message()->setText(notice->message);
    }
    m_notice->setVisible(notice.has_value());
}

// ActivationChange comes when the window gains or loses activation, and isActiveWindow() by then
// gives the new state, so one event type serves both directions. Other events go only to the base
// class.
void SignInView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        m_screen->personReturned();
    else
        m_screen->personLeft();
}

void SignInView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(P::page));
}

} // namespace corvane
