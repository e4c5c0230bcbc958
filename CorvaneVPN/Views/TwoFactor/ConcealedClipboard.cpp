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
    // Counts every change of the clipboard, ours and other programs', as a change count would.
    quint64 changes = 0;
    bool watching = false;
    std::unique_ptr<PendingTimer> clearing;
};

State& state() {
    static State shared;
    return shared;
}

void watch(QClipboard* clipboard) {
    if (state().watching)
        return;
    state().watching = true;
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { ++state().changes; });
}

} // namespace

void setTimerSource(TimerSource* source) {
    state().clearing.reset();
    state().timers = source ? source : &TimerSource::system();
}

void copyMarked(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    watch(clipboard);
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kHintType), QByteArray(kHintValue));
    clipboard->setMimeData(data);
    ++state().changes;
}

void copy(const QString& text) {
    copyMarked(text);
    const quint64 copiedAt = state().changes;
    // A newer copy replaces the pending clearing: only the last one may clear.
    state().clearing = state().timers->start(kClearAfter, [copiedAt, text] {
        QClipboard* board = QGuiApplication::clipboard();
        const QMimeData* now = board->mimeData();
        const bool untouched = state().changes == copiedAt && now && now->text() == text &&
                               now->data(QString::fromLatin1(kHintType)) == kHintValue;
        if (untouched)
            board->clear();
    });
}

} // namespace corvane::ConcealedClipboard
