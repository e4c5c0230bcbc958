#pragma once

#include "../../Model/AccountService.h"

#include "Model/PreviewData.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>

namespace corvane::test {

// The signed-in model over the local server, holding the sample user, for the account screens.
class AccountScreenTest : public AccountTest {
protected:
    AccountScreenTest() { model->setUser(PreviewData::user()); }

    // The turn in which a screen that follows on the next turn catches up.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Turns the loop until the condition holds, waking on each request the server hears; false
    // when it never does.
    bool eventually(const std::function<bool()>& condition) {
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        for (int turns = 0; turns < 400 && !condition(); ++turns) {
            settle();
            if (!condition())
                received.wait(25);
        }
        return condition();
    }
};

} // namespace corvane::test
