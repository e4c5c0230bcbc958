#include "Views/TwoFactor/ConcealedClipboard.h"

#include "Kit/Support/TimerSource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace corvane::ConcealedClipboard {

namespace {

struct State {
    TimerSource* timers = &TimerSource::system();
    std::unique_ptr<PendingTimer> clearing;
};

State& state() {
    static State shared;
    return shared;
}

// Decided by what the clipboard holds, never by counting its changes: a compositor may announce our
// own copy back to us, and that is no copy of someone else's.
bool holdsOurCopy(const QClipboard& board, const QString& text, bool ownershipReported) {
    if (ownershipReported && !board.ownsClipboard())
        return false;
    const QMimeData* now = board.mimeData();
    return now && now->text() == text && now->data(QString::fromLatin1(kHintType)) == kHintValue;
}

} // namespace

void setTimerSource(TimerSource* source) {
    state().clearing.reset();
    state().timers = source ? source : &TimerSource::system();
}

void copyMarked(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kHintType), QByteArray(kHintValue));
    QGuiApplication::clipboard()->setMimeData(data);
}

void copy(const QString& text) {
    copyMarked(text);
    // A platform that tells who holds the clipboard says it is us right after our own copy; one that
    // can't leaves the decision to the content alone.
    const bool ownershipReported = QGuiApplication::clipboard()->ownsClipboard();
    // A newer copy replaces the pending clearing: only the last one may clear.
    state().clearing = state().timers->start(kClearAfter, [text, ownershipReported] {
        QClipboard* board = QGuiApplication::clipboard();
        if (holdsOurCopy(*board, text, ownershipReported))
            board->clear();
    });
}

} // namespace corvane::ConcealedClipboard
