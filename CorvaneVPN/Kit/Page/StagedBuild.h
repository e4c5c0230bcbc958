#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace corvane {

// Builds a page for a widget on screen over three turns of the event loop: made (explicitly
// hidden, at the widget's size), laid out while hidden, then handed over to be shown. No turn holds
// the loop for the whole of it. Starting again or cancelling drops a page still on its way.
class StagedBuild : public QObject {
public:
    using Make = std::function<QWidget*(QWidget* parent)>;
    using Done = std::function<void(QWidget* page)>;

    // Pages are made as children of `host` and laid out at its size.
    explicit StagedBuild(QWidget* host);

    // Whether a page for the host is best built this way: it is on screen and not drawn as a still
    // picture (then a page can be made at once).
    bool wanted() const;

    void start(Make make, Done done);
    void cancel();
    bool isRunning() const { return bool(m_done); }

private:
    void nextTurn(void (StagedBuild::*step)());
    void build();
    void layOut();
    void handOver();

    QWidget* m_host;
    Make m_make;
    Done m_done;
    QPointer<QWidget> m_page;
    // Steps of a dropped build still queued find another generation and do nothing.
    quint64 m_generation = 0;
};

} // namespace corvane
