/*
 * Splits making a page into queued steps, so that the event loop runs between build(), layOut()
 * and handOver(). Each step queues the next one itself, and the generation captured on queuing
 * decides whether it still runs.
 */
#include "Kit/Page/StagedBuild.h"

#include "Kit/Look/Environment.h"

#include <QLayout>
#include <QMetaObject>

namespace corvane {

StagedBuild::StagedBuild(QWidget* host) : QObject(host), m_host(host) {}

bool StagedBuild::wanted() const {
    return m_host->isVisible() && !EnvironmentValues::isSnapshotRendering(m_host);
}

void StagedBuild::start(Make make, Done done) {
    cancel();
    m_make = std::move(make);
    m_done = std::move(done);
    nextTurn(&StagedBuild::build);
}

void StagedBuild::cancel() {
    // Outdates the steps already queued: one queued at generation 4 finds 5 and does nothing.
    ++m_generation;
    m_make = nullptr;
    m_done = nullptr;
    if (m_page)
        m_page->deleteLater();
    m_page = nullptr;
}

void StagedBuild::nextTurn(void (StagedBuild::*step)()) {
    QMetaObject::invokeMethod(
        this,
        [this, step, generation = m_generation] {
            if (generation == m_generation)
                (this->*step)();
        },
        Qt::QueuedConnection);
}

void StagedBuild::build() {
    QWidget* page = std::exchange(m_make, nullptr)(m_host);
    // Explicitly hidden, so that no layout shows it before its turn.
    page->hide();
    page->setGeometry(m_host->rect());
    m_page = page;
    nextTurn(&StagedBuild::layOut);
}

void StagedBuild::layOut() {
    // The page was deleted between turns; cancelling also clears m_done, so isRunning() turns
    // false.
    if (!m_page) {
        cancel();
        return;
    }
    // The host may have been resized since build().
    m_page->setGeometry(m_host->rect());
    m_page->ensurePolished();
    if (QLayout* layout = m_page->layout())
        layout->activate();
    nextTurn(&StagedBuild::handOver);
}

void StagedBuild::handOver() {
    QWidget* page = std::exchange(m_page, nullptr);
    // Both members are emptied before the call, so isRunning() is already false in the callback,
    // which may start another build.
    const Done done = std::exchange(m_done, nullptr);
    ++m_generation;
    if (page && done)
        done(page);
}

} // namespace corvane
