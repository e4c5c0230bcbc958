// The development service told to answer slowly: every request waits for its delay, an
// operation's own delay wins over the general one, and a slow answer holds up no other.

#include "DevServiceFixture.h"

#include "AwaitTask.h"
#include "StandInPaths/StandInPaths.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace corvane {
namespace {

using test::DevService;

class DevServiceSlow : public DevService {
protected:
    DevServiceSlow()
        : DevService({QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("--delay"),
                      QStringLiteral("listDevices=2000"), QStringLiteral("--delay"),
                      QStringLiteral("listLocations=0")}) {}
};

TEST_F(DevServiceSlow, AnswersEachRequestAfterItsOwnDelayWithoutHoldingUpOthers) {
    // Signing in goes through the general delay and still answers what it should.
    signIn();

    QCoro::Task<QList<Device>> devices = [](CorvaneVPNAPI* api) -> QCoro::Task<QList<Device>> {
        co_return (co_await api->listDevices()).devices;
    }(api.get());
    EXPECT_FALSE(test::await(api->listLocations()).isEmpty());
    EXPECT_FALSE(devices.isReady()) << "the devices came before the locations";
    EXPECT_FALSE(test::await(std::move(devices)).isEmpty());
}

TEST(DevServiceDelayFlag, RefusesWhatIsNotADelay) {
    for (const char* delay :
         {"soon", "-5", "listDevices=later", "noSuchOperation=5", "listDevices=5=5", ""}) {
        QProcess service;
        service.start(development::serviceProgram(), {QStringLiteral("--delay"), QString::fromLatin1(delay)});
        ASSERT_TRUE(service.waitForFinished(10000)) << delay << ": still running";
        EXPECT_EQ(service.exitCode(), 2) << delay;
        EXPECT_TRUE(service.readAllStandardError().contains("--delay takes")) << delay;
    }
}

} // namespace
} // namespace corvane
