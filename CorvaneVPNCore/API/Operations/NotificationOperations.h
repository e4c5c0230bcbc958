/*
 * Describes the inbox calls as types that pair an operation identifier with an input and the
 * statuses it can answer. Listing has its own struct because it takes a query; the others are
 * aliases of the shared body, plain and path templates. Marking several as read and asking for the
 * unread count both answer with DataUnreadCount, while marking one answers with that notification.
 * Dismissing succeeds with 204, which has no body, so it passes ProblemOnlyContentTypes instead of
 * the template's default.
 */
#pragma once

// The account's in-app notification inbox under "/notifications".

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Operations {

// GET "/notifications", one page per call; success is 200 only.
struct ListNotifications {
    static constexpr api::OperationID id = api::OperationID::listNotifications;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        struct Query {
            std::optional<qint64> page;
            std::optional<qint64> perPage;
            // Has three states: unset gives no filter value, while true and false are both
            // explicit ones.
            std::optional<bool> unread;
            // Ties each query name to its member. The strings are the names used in the request,
            // so renaming a member leaves the request as it was, and a new member takes part only
            // once it has a field here.
            static constexpr auto parameters() {
                return coding::fieldList(coding::field("page", &Query::page),
                                         coding::field("perPage", &Query::perPage),
                                         coding::field("unread", &Query::unread));
            }
            friend bool operator==(const Query&, const Query&) = default;
        };
        Query query;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<JsonStatus<200, Schemas::PageInboxNotification>, ProblemStatus<400>,
                               ProblemStatus<401>, ProblemStatus<500>>;
};

using MarkNotificationsRead =
    JsonBodyOperation<api::OperationID::markNotificationsRead, Schemas::MarkNotificationsReadPayload,
                      api::Output<JsonStatus<200, Schemas::DataUnreadCount>, ProblemStatus<400>,
                                  ProblemStatus<401>, ProblemStatus<500>>>;

using GetUnreadNotificationCount = PlainOperation<
    api::OperationID::getUnreadNotificationCount,
    api::Output<JsonStatus<200, Schemas::DataUnreadCount>, ProblemStatus<401>, ProblemStatus<500>>>;

using DismissNotification =
    PathOperation<api::OperationID::dismissNotification, NotificationIdPath,
                  api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<404>,
                              ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

using MarkNotificationRead =
    PathOperation<api::OperationID::markNotificationRead, NotificationIdPath,
                  api::Output<JsonStatus<200, Schemas::DataInboxNotification>, ProblemStatus<400>,
                              ProblemStatus<401>, ProblemStatus<404>, ProblemStatus<500>>>;

} // namespace corvane::Operations

// Two names differ by one letter: markNotificationsRead takes a JSON body at
// "/notifications/read", whereas markNotificationRead takes an id in "/notifications/{}/read".
#define CORVANE_NOTIFICATION_OPERATIONS(X)                                                                   \
    X(listNotifications, ListNotifications)                                                                  \
    X(markNotificationsRead, MarkNotificationsRead)                                                          \
    X(getUnreadNotificationCount, GetUnreadNotificationCount)                                                \
    X(dismissNotification, DismissNotification)                                                              \
    X(markNotificationRead, MarkNotificationRead)
