/*
 * Swaps the single page in a layout, either at once or through a StagedBuild whose callback ends
 * in the same replaceWith(). The page's name decides whether a request is a repeat.
 */
#include "Kit/Page/StagedPageHost.h"

#include "Kit/Layout/Stack.h"

#include <QLayout>

namespace corvane {

StagedPageHost::StagedPageHost(QWidget* parent) : QWidget(parent), m_build(new StagedBuild(this)) {
    Stack::vertical(this, 0);
}

void StagedPageHost::setPage(const QString& name, const Make& make) {
    if (isSwitching() && name == m_incomingName)
        return;
    // Comes before the check below, so that with A shown and B on its way, asking for A drops B
    // and keeps A.
    m_build->cancel();
    if (name == m_pageName && m_page)
        return;
    const auto named = [make, name](QWidget* parent) {
        QWidget* page = make(parent);
        page->setObjectName(name);
        return page;
    };
    if (!m_build->wanted()) {
        replaceWith(named(this), name);
        return;
    }
    m_incomingName = name;
    m_build->start(named, [this, name](QWidget* page) {
        replaceWith(page, name);
        // StagedBuild hid the page explicitly, so adding it to the layout doesn't show it.
        page->show();
    });
}

void StagedPageHost::replaceWith(QWidget* page, const QString& name) {
    // The old page may be running the click that changed the page: it goes once that is over.
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    m_pageName = name;
    layout()->addWidget(page);
    Q_EMIT pageShown(page);
}

} // namespace corvane
