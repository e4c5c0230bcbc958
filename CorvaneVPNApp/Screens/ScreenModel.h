#pragma once

#include "Tasks/Launch.h"

#include <QObject>

namespace corvane {

// What one surface (a page, a sheet, the tray menu) shows, kept in step with the models it follows.
// A subclass publishes each value as a Q_PROPERTY with a change signal, held in a
// Q_OBJECT_BINDABLE_PROPERTY (whose assignment announces only a change), and computes them all in
// update(). Any change a followed model announces updates the screen, so nobody keeps a list of
// what each value is made of. The surface's work (requests, flows) runs as the screen's tasks and
// is dropped with it. A property has no BINDABLE accessor: views follow its signal, and a
// QBindable made in a header makes Qt's binding code for each property in every file that
// includes it.
//
//     class DevicesScreen : public ScreenModel {
//         Q_OBJECT
//         Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
//     public:
//         explicit DevicesScreen(AppModel& model, QObject* parent = nullptr)
//             : ScreenModel(parent), m_model(model) { follow(&model); updateNow(); }
//         QString subtitle() const { return m_subtitle; }
//     Q_SIGNALS:
//         void subtitleChanged();
//     private:
//         void update() override { m_subtitle = subtitleFor(m_model.devices().limit); }
//         AppModel& m_model;
//         Q_OBJECT_BINDABLE_PROPERTY(DevicesScreen, QString, m_subtitle, &DevicesScreen::subtitleChanged)
//     };
class ScreenModel : public QObject {
    Q_OBJECT
public:
    // When a followed change updates the screen: on the next turn of the event loop, once for all
    // changes meanwhile; or at once, inside the change, for a surface that must never lag behind
    // the model (the tray menu).
    enum class Timing { nextTurn, atOnce };

    explicit ScreenModel(QObject* parent = nullptr, Timing timing = Timing::nextTurn);

    // Computes every value now (the end of a subclass's constructor; a test); a pending update is
    // dropped.
    void updateNow();
    bool isUpdatePending() const { return m_pending; }

protected:
    // Every signal `model` declares updates the screen from now on (its arguments are ignored).
    void follow(QObject* model);
    // One signal of another object (a timer's tick, a flow's step) updates the screen.
    template <typename Sender, typename Signal> void follow(Sender* sender, Signal changed) {
        QObject::connect(sender, changed, this, &ScreenModel::requestUpdate);
    }

    // An update as `Timing` says.
    Q_SLOT void requestUpdate();

    // Work of the surface. It ends with the screen: awaits inside go through
    // `co_await guarded(this, …)`, and a failure goes to `onError` while the screen lives.
    template <typename T> void start(QCoro::Task<T> task, LaunchErrorHandler onError = {}) {
        launch(std::move(task), this, std::move(onError));
    }

    virtual void update() = 0;

private:
    Timing m_timing;
    bool m_pending = false;
    bool m_updating = false;
};

} // namespace corvane
