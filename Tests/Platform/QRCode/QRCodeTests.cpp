// QR codes from libqrencode: the square, its finder patterns, and text that does not fit.

#include "QRCode/QRCode.h"

#include <gtest/gtest.h>

using corvane::platform::QRCode;

namespace {

// The 7×7 finder pattern with its top-left corner at x, y: a dark ring, a light ring, a dark core.
bool hasFinder(const QRCode& code, int x, int y) {
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            const bool ring = dx == 0 || dy == 0 || dx == 6 || dy == 6;
            const bool core = dx >= 2 && dx <= 4 && dy >= 2 && dy <= 4;
            if (code.isDark(x + dx, y + dy) != (ring || core))
                return false;
        }
    return true;
}

} // namespace

TEST(QRCode, AnAuthenticatorAddressBecomesASquareWithItsThreeFinders) {
    const std::optional<QRCode> code = QRCode::encode(
        "otpauth://totp/CorvaneVPN:ada%40example.com?secret=JBSWY3DPEHPK3PXP&issuer=CorvaneVPN");
    ASSERT_TRUE(code);
    EXPECT_EQ((code->size() - 17) % 4, 0);
    EXPECT_TRUE(hasFinder(*code, 0, 0));
    EXPECT_TRUE(hasFinder(*code, code->size() - 7, 0));
    EXPECT_TRUE(hasFinder(*code, 0, code->size() - 7));
    EXPECT_FALSE(hasFinder(*code, code->size() - 7, code->size() - 7));
    EXPECT_FALSE(code->isDark(-1, 0));
    EXPECT_FALSE(code->isDark(0, code->size()));
}

TEST(QRCode, LongerTextNeedsALargerCodeAndTooMuchTextNone) {
    const std::optional<QRCode> small = QRCode::encode("a");
    const std::optional<QRCode> large = QRCode::encode(QByteArray(500, 'a'));
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->size(), 21);
    EXPECT_GT(large->size(), small->size());
    EXPECT_FALSE(QRCode::encode(QByteArray(4000, 'a')));
    EXPECT_FALSE(QRCode::encode(QByteArray()));
}
