/*
 * Defines the record that passes from the application to the widgets, with its equality, hashing
 * and JSON form. The members are plain values, with optionals for what may be missing, and the
 * tables at the end give the coder a name for each enumerator and member. Adding a member
 * therefore touches the struct, its table and the hash together.
 */
#pragma once

#include "Coding/Json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// The connection's state as the application publishes it for the widgets. Both programs use this
// one definition; it carries no version.
struct SharedStatus {
    // protected_ has its underscore because the plain word is a C++ keyword; the table below
    // stores it as "protected".
    enum class Kind { off, connecting, protected_, reconnecting, actionNeeded };

    // A place that a widget may offer; `id` is what it sends back in a connect request.
    struct Place {
        QString id;
        QString name;
        QString owner;
        std::optional<QString> address;

        bool operator==(const Place&) const = default;
    };

    Kind kind = Kind::off;
    QString title;
    std::optional<QString> place;
    std::optional<QString> note;
    std::optional<QString> ip;
    bool isDedicated = false;
    std::optional<QDateTime> connectedSince;
    quint64 bytesReceived = 0;
    quint64 bytesSent = 0;
    std::optional<Place> next;
    QList<Place> places;
    bool signedIn = false;
    QDateTime updatedAt;

    // updatedAt takes part as well, so two statuses that differ only in their stamp are unequal.
    bool operator==(const SharedStatus&) const = default;

    bool isOn() const;

    // Built once, on first use.
    static const SharedStatus& signedOut();
    // What the widgets show in placeholders and previews.
    static const SharedStatus& sample();
};

// Declared in the namespace of their types, where QHash and QSet find them by argument-dependent
// lookup.
size_t qHash(const SharedStatus::Place& place, size_t seed = 0);
size_t qHash(const SharedStatus& status, size_t seed = 0);

} // namespace corvane

// The strings, not the enumerator values, make up the JSON form, so both programs must agree on
// them.
template <>
inline constexpr auto corvane::enumCases<corvane::SharedStatus::Kind> =
    std::to_array<corvane::EnumCase<corvane::SharedStatus::Kind>>({
        {corvane::SharedStatus::Kind::off, "off"},
        {corvane::SharedStatus::Kind::connecting, "connecting"},
        {corvane::SharedStatus::Kind::protected_, "protected"},
        {corvane::SharedStatus::Kind::reconnecting, "reconnecting"},
        {corvane::SharedStatus::Kind::actionNeeded, "actionNeeded"},
    });
template <> inline constexpr std::string_view corvane::enumName<corvane::SharedStatus::Kind> = "Kind";

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::SharedStatus::Place> = fieldList(
    field("id", &corvane::SharedStatus::Place::id), field("name", &corvane::SharedStatus::Place::name),
    field("owner", &corvane::SharedStatus::Place::owner),
    field("address", &corvane::SharedStatus::Place::address));

// Members are reached through pointers, so the order here need not follow the struct, but a member
// left out is not carried in the JSON.
template <>
inline constexpr auto corvane::coding::jsonFields<corvane::SharedStatus> = fieldList(
    field("kind", &corvane::SharedStatus::kind), field("title", &corvane::SharedStatus::title),
    field("place", &corvane::SharedStatus::place), field("note", &corvane::SharedStatus::note),
    field("ip", &corvane::SharedStatus::ip), field("isDedicated", &corvane::SharedStatus::isDedicated),
    field("connectedSince", &corvane::SharedStatus::connectedSince),
    field("bytesReceived", &corvane::SharedStatus::bytesReceived),
    field("bytesSent", &corvane::SharedStatus::bytesSent), field("next", &corvane::SharedStatus::next),
    field("places", &corvane::SharedStatus::places), field("signedIn", &corvane::SharedStatus::signedIn),
    field("updatedAt", &corvane::SharedStatus::updatedAt));
