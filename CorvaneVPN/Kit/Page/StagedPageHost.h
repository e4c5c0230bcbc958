#pragma once

#include "Kit/Page/StagedBuild.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvane {

// Shows one page at a time. While it is on screen a new page is built over turns of the event loop
// (see StagedBuild) and the old page stays up until the new one is ready; hidden, or drawn as a
// still picture, it swaps at once.
class StagedPageHost : public QWidget {
    Q_OBJECT
public:
    using Make = StagedBuild::Make;

    explicit StagedPageHost(QWidget* parent = nullptr);

    // Brings in the page named `name` that `make` builds, unless it is the page shown or already
    // on its way. A later call supersedes a page still on its way; asking for the shown page again
    // drops it.
    void setPage(const QString& name, const Make& make);

    // The page shown now.
    QWidget* page() const { return m_page; }
    // Whether a page is on its way.
    bool isSwitching() const { return m_build->isRunning(); }

Q_SIGNALS:
    void pageShown(QWidget* page);

private:
    void replaceWith(QWidget* page, const QString& name);

    StagedBuild* m_build;
    QPointer<QWidget> m_page;
    QString m_pageName;
    QString m_incomingName;
};

} // namespace corvane
