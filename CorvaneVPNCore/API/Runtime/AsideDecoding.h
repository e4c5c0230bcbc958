#pragma once

#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/ResponseDeserializer.h"
#include "Support/SerialWorker.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace corvane::api {

// From this size on an answer's body is decoded on a worker thread: a long list takes tens of
// milliseconds to parse and decode, frames the main thread would miss, while a small record
// decodes in less time than the hop to the worker and back costs.
inline constexpr qint64 asideDecodingBytes = 64 * 1024;

// The one thread that decodes long answers, one after another; created on the main thread.
SerialWorker& decodingWorker();

// decodeResponse on the decoding worker, for a status whose case decodes `bytes` (so the
// streamed body is never needed there). The reader is pure: it gets copies of the response and
// the bytes, and the awaiting coroutine resumes on the main thread with its value or its error.
// A caller that has gone meanwhile is never touched; the value is dropped with the coroutine.
template <typename OutputT>
QCoro::Task<OutputT> decodeResponseAside(platform::http::Response response, QByteArray bytes,
                                         ClientConfiguration configuration) {
    std::function<OutputT()> job = [response = std::move(response),
                                    bytes = std::optional<QByteArray>(std::move(bytes)), configuration] {
        return decodeResponse<OutputT>(response, std::nullopt, bytes, configuration);
    };
    QCoro::Task<OutputT> decoding = decodingWorker().run<OutputT>(std::move(job));
    co_return co_await std::move(decoding);
}

} // namespace corvane::api
