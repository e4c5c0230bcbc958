#pragma once

// The body of Client's requirement for one operation: it hands the input to send<Op>, whose one
// instantiation it also holds. Used only by the Client*.cpp files, each defining the dispatch of
// a few groups.

#include "API/Operations/Client.h"

#define CORVANE_API_DEFINE_DISPATCH(method, Type)                                                            \
    QCoro::Task<Operations::Type::Output> Client::method(                                                    \
        Operations::Type::Input input, platform::http::CancellationToken cancellation) const {               \
        return send<Operations::Type>(std::move(input), std::move(cancellation));                            \
    }                                                                                                        \
    CORVANE_API_SEND_INSTANTIATION(method, Type)
