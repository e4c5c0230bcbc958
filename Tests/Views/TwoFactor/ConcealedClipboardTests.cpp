// Secrets on the clipboard: marked for clipboard managers and taken off two minutes later while the
// clipboard still holds exactly that copy.

#include "ViewTestSupport.h"

#include "Views/TwoFactor/ConcealedClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace corvane;
using namespace corvane::test;

namespace {

struct ConcealedCopy : ViewTest {
    ManualTimerSource timers;
    QClipboard* clipboard = QGuiApplication::clipboard();

    void SetUp() override {
        ViewTest::SetUp();
        ConcealedClipboard::setTimerSource(&timers);
        clipboard->clear();
    }
    void TearDown() override {
        ConcealedClipboard::setTimerSource(nullptr);
        clipboard->clear();
        ViewTest::TearDown();
    }
    QString text() const { return clipboard->text(); }
};

TEST_F(ConcealedCopy, MarksTheSecretForClipboardManagers) {
    ConcealedClipboard::copy(QStringLiteral("JBSWY3DPEHPK3PXP"));
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_EQ(text(), "JBSWY3DPEHPK3PXP");
    EXPECT_EQ(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

TEST_F(ConcealedCopy, ClearsAfterTwoMinutesWhenNothingElseWasCopied) {
    ConcealedClipboard::copy(QStringLiteral("JBSWY3DPEHPK3PXP"));
    timers.advance(std::chrono::seconds(119));
    EXPECT_EQ(text(), "JBSWY3DPEHPK3PXP");
    timers.advance(std::chrono::seconds(1));
    EXPECT_TRUE(text().isEmpty());
}

// What someone copied since stays, even the same text: without the mark it is their own copy.
TEST_F(ConcealedCopy, LeavesWhatSomeoneCopiedSince) {
    for (const QString& since : {QStringLiteral("a note"), QStringLiteral("JBSWY3DPEHPK3PXP")}) {
        ConcealedClipboard::copy(QStringLiteral("JBSWY3DPEHPK3PXP"));
        clipboard->setText(since);
        timers.advance(ConcealedClipboard::kClearAfter);
        EXPECT_EQ(text(), since);
    }
}

// A compositor announces our own copy back to us; the copy is still ours and still goes.
TEST_F(ConcealedCopy, ClearsThroughTheClipboardAnnouncingOurOwnCopy) {
    ConcealedClipboard::copy(QStringLiteral("JBSWY3DPEHPK3PXP"));
    Q_EMIT clipboard->dataChanged();
    Q_EMIT clipboard->dataChanged();
    timers.advance(ConcealedClipboard::kClearAfter);
    EXPECT_TRUE(text().isEmpty());
}

TEST_F(ConcealedCopy, OnlyTheLastCopyClearsAndOnlyOnItsOwnTime) {
    ConcealedClipboard::copy(QStringLiteral("first"));
    timers.advance(std::chrono::seconds(60));
    ConcealedClipboard::copy(QStringLiteral("second"));
    timers.advance(std::chrono::seconds(60));
    EXPECT_EQ(text(), "second");
    timers.advance(std::chrono::seconds(60));
    EXPECT_TRUE(text().isEmpty());
}

} // namespace
