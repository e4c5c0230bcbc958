#include "Kit/Page/StagedPageHost.h"

#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"

#include <QLayout>
#include <QMetaObject>

namespace corvane {

StagedPageHost::StagedPageHost(QWidget* parent) : QWidget(parent) {
    Stack::vertical(this, 0);
}

bool StagedPageHost::staged() const {
    return isVisible() && !EnvironmentValues::isSnapshotRendering(this);
}

void StagedPageHost::setPage(const QString& name, const Make& make) {
    if (name == m_incomingName && isSwitching())
        return;
    if (name == m_pageName && m_page) {
        dropIncoming();
        return;
    }
    dropIncoming();
    if (!staged()) {
        QWidget* page = make(this);
        page->setObjectName(name);
        m_pageName = name;
        replaceWith(page);
        return;
    }
    m_incomingName = name;
    m_make = make;
    nextTurn(&StagedPageHost::build);
}

void StagedPageHost::dropIncoming() {
    ++m_generation;
    m_incomingName.clear();
    m_make = nullptr;
    if (m_incoming)
        m_incoming->deleteLater();
    m_incoming = nullptr;
}

void StagedPageHost::nextTurn(void (StagedPageHost::*step)()) {
    QMetaObject::invokeMethod(
        this,
        [this, step, generation = m_generation] {
            if (generation == m_generation)
                (this->*step)();
        },
        Qt::QueuedConnection);
}

void StagedPageHost::build() {
    QWidget* page = m_make(this);
    m_make = nullptr;
    page->setObjectName(m_incomingName);
    // Explicitly hidden, so that nothing shows it before its turn.
    page->hide();
    page->setGeometry(rect());
    m_incoming = page;
    nextTurn(&StagedPageHost::layOut);
}

void StagedPageHost::layOut() {
    if (!m_incoming) {
        dropIncoming();
        return;
    }
    m_incoming->setGeometry(rect());
    m_incoming->ensurePolished();
    if (QLayout* layout = m_incoming->layout())
        layout->activate();
    nextTurn(&StagedPageHost::swapIn);
}

void StagedPageHost::swapIn() {
    QWidget* page = m_incoming;
    const QString name = m_incomingName;
    m_incoming = nullptr;
    dropIncoming();
    if (!page)
        return;
    m_pageName = name;
    replaceWith(page);
    page->show();
}

void StagedPageHost::replaceWith(QWidget* page) {
    // The old page may be running the click that changed the page: it goes once that is over.
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    layout()->addWidget(page);
    Q_EMIT pageShown(page);
}

} // namespace corvane
