#pragma once

// Everything an operation's declaration needs. An operation is a short struct:
//
//   struct GetCheckout {
//       static constexpr api::OperationID id = api::OperationID::getCheckout;
//       using AcceptableContentType = api::JsonContentTypes;
//       struct Input {
//           struct Path { QString checkoutId; };   // the template's parameters, in order
//           Path path;
//           api::AcceptHeaders<AcceptableContentType> headers;
//       };
//       using Output = api::Output<api::Status<200, api::Json<Components::Schemas::DataCheckout>>,
//                                  api::Status<404,
//                                  api::ApplicationProblemJson<Components::Schemas::Problem>>>;
//   };
//
// Query records list their items in `static constexpr auto parameters()` as a coding::fieldList
// of coding::field(…); an optional request body is `std::optional<api::JsonRequestBody<Schema>> body`.

#include "API/Runtime/InputParts.h"
#include "API/Runtime/Operation.h"
#include "API/Runtime/Output.h"
