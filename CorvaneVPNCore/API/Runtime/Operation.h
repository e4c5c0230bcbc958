#pragma once

#include "API/Operations/OperationTable.h"

#include <concepts>

namespace corvane::api {

// An operation is a struct under corvane::Operations naming its identifier and holding its
// `Input`, `Output` and `AcceptableContentType`; its method and path come from the table.
template <typename Op>
concept Operation = requires {
    { Op::id } -> std::convertible_to<OperationID>;
    typename Op::Input;
    typename Op::Output;
    typename Op::AcceptableContentType;
};

} // namespace corvane::api
