/*
 * Pins down the small value types of the tunnel driver: the exact text of its errors, and when two
 * errors or two sets of options are equal. The texts are compared with the messages of the
 * matching failure reasons too, so a change of wording has to be made on both sides.
 */
#include "Tunnel/TunnelDriverError.h"
#include "Tunnel/TunnelOptions.h"

#include "Problems/FailureReason.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// One row of the text table: an error and the full sentence the user reads for it.
struct ErrorText {
    TunnelDriverError error;
    QString text;
};

TEST(TunnelDriverError, UserTexts) {
    // The code appears in the text as it is, sign included, so -12 reads "error -12". The last row
    // shares its sentence with extensionNotApproved.
    const QList<ErrorText> table = {
        {TunnelDriverError::extensionFailed(4), "Your desktop couldn't install the CorvaneVPN tunnel "
                                                "extension (error 4). Download CorvaneVPN again and "
                                                "reinstall it."},
        {TunnelDriverError::extensionFailed(-12), "Your desktop couldn't install the CorvaneVPN tunnel "
                                                  "extension (error -12). Download CorvaneVPN again and "
                                                  "reinstall it."},
        {TunnelDriverError::extensionNotApproved(),
         "Your desktop needs your permission to run the CorvaneVPN tunnel extension."},
        {TunnelDriverError::extensionOutsideApplications(),
         "Move CorvaneVPN to your ~/Applications folder, open it from there and try again. Your desktop only "
         "runs tunnel extensions from ~/Applications."},
        {TunnelDriverError::vpnPermissionDenied(),
         "Your desktop needs your permission to add CorvaneVPN's VPN configuration."},
        {TunnelDriverError::unavailableInLocalBuild(),
         "Your desktop needs your permission to run the CorvaneVPN tunnel extension."},
    };
    for (const ErrorText& row : table) {
        // Both ways to the text have to agree: description() gives a QString, what() the same
        // sentence as UTF-8 bytes.
        EXPECT_EQ(row.error.description(), row.text);
        EXPECT_EQ(QString::fromUtf8(row.error.what()), row.text);
    }
    // The failure screens and the permission screens never drift apart.
    EXPECT_EQ(TunnelDriverError::vpnPermissionDenied().description(),
              message(FailureReason::vpnPermissionDenied));
    EXPECT_EQ(TunnelDriverError::extensionNotApproved().description(),
              message(FailureReason::extensionNotApproved));
}

TEST(TunnelDriverError, EqualityByCaseAndCode) {
    EXPECT_EQ(TunnelDriverError::extensionFailed(4), TunnelDriverError::extensionFailed(4));
    EXPECT_NE(TunnelDriverError::extensionFailed(4), TunnelDriverError::extensionFailed(5));
    // These two show the same sentence and are still different errors, so code must compare the
    // errors and not their texts.
    EXPECT_NE(TunnelDriverError::unavailableInLocalBuild(), TunnelDriverError::extensionNotApproved());
}

TEST(TunnelOptions, TrustedNetworkOrderMatters) {
    TunnelOptions a;
    a.trustedNetworks = {"Home", "Office"};
    TunnelOptions b = a;
    EXPECT_EQ(a, b);
    // The same two names in another order make the options unequal, because lists compare position
    // by position.
    b.trustedNetworks = {"Office", "Home"};
    EXPECT_NE(a, b);
}

} // namespace
} // namespace corvane
