#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace corvane {

// Shows one page at a time. While it is on screen a new page comes in over three turns of the
// event loop (made, laid out while hidden, then shown in place of the old one), so a switch never
// holds the loop for the whole of it and the old page stays up until the new one is ready. Hidden,
// or drawn as a still picture, it swaps at once.
class StagedPageHost : public QWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*(QWidget* parent)>;

    explicit StagedPageHost(QWidget* parent = nullptr);

    // Brings in the page named `name` that `make` builds, unless it is the page shown or already
    // on its way. A later call supersedes a page still on its way; asking for the shown page again
    // drops it.
    void setPage(const QString& name, const Make& make);

    // The page shown now.
    QWidget* page() const { return m_page; }
    // Whether a page is on its way.
    bool isSwitching() const { return !m_incomingName.isEmpty(); }

Q_SIGNALS:
    void pageShown(QWidget* page);

private:
    bool staged() const;
    void dropIncoming();
    void nextTurn(void (StagedPageHost::*step)());
    void build();
    void layOut();
    void swapIn();
    void replaceWith(QWidget* page);

    QPointer<QWidget> m_page;
    QString m_pageName;
    QString m_incomingName;
    Make m_make;
    QPointer<QWidget> m_incoming;
    // Steps of a superseded switch still queued find another generation and do nothing.
    quint64 m_generation = 0;
};

} // namespace corvane
