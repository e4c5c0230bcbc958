#pragma once

#include <QDateTime>
#include <QHash>
#include <QMetaMethod>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace corvane {

template <typename Signal> struct SignalOwner;
template <typename Owner, typename... Args> struct SignalOwner<void (Owner::*)(Args...)> {
    using type = Owner;
};

// A signal of an object the model holds (its part that the value is derived from too).
template <typename Get, typename Signal> struct Via {
    Get get;
    Signal changed;
};
template <typename Get, typename Signal> constexpr Via<Get, Signal> via(Get get, Signal changed) {
    return {get, changed};
}

// A value that views read from a model, named once with every signal that announces a change of
// it (a derived value names the signals of all it is derived from, `via` those of the model's parts).
template <typename Read, typename... Signals> struct Observed {
    Read read;
    std::tuple<Signals...> changed;
};

template <typename Read, typename... Signals>
constexpr Observed<Read, Signals...> observed(Read read, Signals... changed) {
    static_assert(sizeof...(Signals) > 0, "a value that never announces a change is not observed");
    return {read, {changed...}};
}

// What a page reads, and its refresh when any of it changes. The page reads its models' values
// through it while it refreshes; each value read is watched from then on, so the page can't read a
// value whose change it misses. A page whose refresh hands the whole model to a function declares
// the values that function reads instead. Changes coalesce: one refresh on the next turn of the event loop,
// however many values changed. A child of the page, so that nothing refreshes a page that went.
//
//     m_reads = new PageReads(this, [this] { refresh(); });
//     const bool isFree = (*m_reads)(m_model, AppValues::isFree);
class PageReads : public QObject {
public:
    // When a change refreshes the page: on the next turn, once for all changes meanwhile; or at
    // once, inside the change, for a refresh that only compares and moves values in place and
    // must never lag behind the model (a banner, a tray item).
    enum class Timing { nextTurn, atOnce };

    PageReads(QObject* page, std::function<void()> refresh, Timing timing = Timing::nextTurn);

    // The value now; a change of it refreshes the page from now on.
    template <typename Model, typename Read, typename... Signals>
    decltype(auto) operator()(const Model& model, const Observed<Read, Signals...>& value) {
        declare(model, value);
        return std::invoke(value.read, model);
    }

    // The values that the page reads some other way (through a function given the whole model):
    // a change of any of them refreshes the page.
    template <typename Model, typename... Values> void declare(const Model& model, const Values&... values) {
        (std::apply([this, &model](auto... changed) { (watchOn(model, changed), ...); }, values.changed),
         ...);
    }

    // Refreshes the page when `changed` is announced: for what the page reads without a value (a
    // timer's tick). Watching the same signal again adds nothing.
    template <typename Sender, typename Signal> void watch(const Sender* sender, Signal changed) {
        using Owner = typename SignalOwner<Signal>::type;
        static_assert(std::is_base_of_v<Owner, Sender>, "the signal is not the sender's");
        auto* object = const_cast<Sender*>(sender);
        if (startsWatching(object, QMetaMethod::fromSignal(changed).methodIndex()))
            QObject::connect(static_cast<Owner*>(object), changed, this, &PageReads::request);
    }

    // The instant the page measures times against (a still picture's fixed one, else the clock's);
    // a change of that, or a move to another window, refreshes the page from now on.
    QDateTime now();

    // One refresh on the next turn of the event loop, however often asked for meanwhile (at once
    // with Timing::atOnce).
    void request();
    // The refresh at once (the first one, in the page's constructor); a requested one is dropped.
    void refreshNow();
    bool isPending() const { return m_pending; }

private:
    template <typename Model, typename Signal> void watchOn(const Model& model, Signal changed) {
        watch(&model, changed);
    }
    template <typename Model, typename Get, typename Signal>
    void watchOn(const Model& model, const Via<Get, Signal>& part) {
        watch(&std::invoke(part.get, model), part.changed);
    }
    bool startsWatching(QObject* sender, int signal);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::function<void()> m_refresh;
    Timing m_timing;
    QHash<const QObject*, QSet<int>> m_watched;
    bool m_pending = false;
    bool m_watchesMoment = false;
    std::optional<QDateTime> m_fixedNowRead;
};

} // namespace corvane
