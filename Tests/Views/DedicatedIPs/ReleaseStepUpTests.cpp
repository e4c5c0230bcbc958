/*
 * Checks how releasing a dedicated IP behaves when the service answers the DELETE with a demand
 * for step-up confirmation. The page's release call gets a 403, ends its releasing state and opens
 * a sheet holding a StepUpView. Confirming there posts the verification and leads to a second
 * DELETE, while closing the sheet must send nothing more. Both tests wait for the request first
 * and for the releasing flag second, then look at the sheet.
 */
#include "../Support/ServiceModel.h"
#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/DedicatedIPs/DedicatedIPsPage.h"
#include "Views/StepUp/StepUpView.h"

#include "Model/PreviewData.h"
#include "Security/StepUpFlow.h"

#include "Kit/Controls/Button.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

using namespace corvane;
using corvane::test::ScriptedResponse;
using corvane::test::ServiceModel;
using corvane::test::ViewTest;

namespace {

// Kept without the version prefix: awaitRequest takes it like this, while calls made on the server
// itself go through ServiceModel::path.
const QString kRelease = QStringLiteral("/dedicated-ips/d1");

struct ReleaseStepUpTest : ViewTest {
    ServiceModel served{ServiceModel::Sample::user};
    std::unique_ptr<DedicatedIPsPage> page;

    void SetUp() override {
        ViewTest::SetUp();
        // The addresses go in before the page is built for d1, and d1() relies on that one being
        // first in the list.
        served.model->setDedicatedIPs(PreviewData::dedicatedIPs());
        page = std::make_unique<DedicatedIPsPage>(*served.model, QStringLiteral("d1"));
        test::render(page.get(), QSize(760, 1400));
    }
    void TearDown() override {
        // The page was built on a reference to the model, so it goes while the model is still
        // alive.
        page.reset();
        ViewTest::TearDown();
    }
    void answerStepUp() {
        served.server.on(
            "POST", ServiceModel::path("/auth/mfa/verify"),
            ServiceModel::data(
                200, {{"status", "step_up_granted"},
                      {"validUntil", QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate)}}));
    }
    // True means the attempt has ended, not that it succeeded: a 403 clears the flag as well.
    bool released() {
        return QTest::qWaitFor([this] { return !page->state("d1").releasing; }, 10000);
    }
    const DedicatedIP& d1() const { return served.model->dedicatedIPs().first(); }
};

} // namespace

TEST_F(ReleaseStepUpTest, AReleaseBehindAStepUpIsSentAgainOnceConfirmed) {
    // The answers are used in order: the first DELETE is refused with 403, the repeated one gets
    // 204.
    served.server.sequence(
        "DELETE", ServiceModel::path(kRelease),
        {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you")),
         ScriptedResponse{204, {}, {}, {}}});
    answerStepUp();
    page->release(d1());
    ASSERT_TRUE(served.awaitRequest("DELETE", kRelease));
    ASSERT_TRUE(released());
    ASSERT_TRUE(page->stepUpSheet()->isOpen());
    // A demand for confirmation is not a failed release, so no error may show beside the sheet.
    EXPECT_EQ(page->state("d1").releaseError, std::nullopt);
    test::galleryShot(QStringLiteral("dedicated-ips-release-step-up"), page.get(), QSize(760, 1000));

    auto* stepUp = qobject_cast<StepUpView*>(page->stepUpSheet()->content());
    ASSERT_NE(stepUp, nullptr);
    // The row must be there now, or its absence at the end would prove nothing.
    ASSERT_NE(page->findChild<QWidget*>(QStringLiteral("ipRow-d1")), nullptr);
    // Once released the service lists it no more.
    served.answer("GET", QStringLiteral("/dedicated-ips"), QJsonArray{});
    // The method is chosen first, since the recovery-code field is looked up right after.
    stepUp->flow().choose(SecondFactorMethod::recoveryCode);
    QTest::keyClicks(stepUp->findChild<QLineEdit*>("recovery-code"), QStringLiteral("old1-code"));
    stepUp->findChild<CorvaneVPNButton*>("continue")->click();
    // The 2 counts both DELETEs, the refused one and the repeated one.
    ASSERT_TRUE(served.awaitRequest("DELETE", kRelease, 2));
    ASSERT_TRUE(released());
    EXPECT_EQ(served.server.requests("POST", ServiceModel::path("/auth/mfa/verify")).size(), 1);
    // The released address leaves the model and its row leaves the page.
    EXPECT_TRUE(ServiceModel::eventually([&] {
        // A widget passed to deleteLater stays a child until its DeferredDelete event is handled,
        // so those events are sent here before the row is looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return served.model->dedicatedIPs().isEmpty() &&
               !page->findChild<QWidget*>(QStringLiteral("ipRow-d1"));
    }));
}

TEST_F(ReleaseStepUpTest, ClosingTheStepUpReleasesNothing) {
    served.server.on("DELETE", ServiceModel::path(kRelease),
                     ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you")));
    page->release(d1());
    ASSERT_TRUE(served.awaitRequest("DELETE", kRelease));
    ASSERT_TRUE(released());
    ASSERT_TRUE(page->stepUpSheet()->isOpen());
    page->stepUpSheet()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(served.server.requests("DELETE", ServiceModel::path(kRelease)).size(), 1);
    EXPECT_FALSE(page->state("d1").releasing);
}
