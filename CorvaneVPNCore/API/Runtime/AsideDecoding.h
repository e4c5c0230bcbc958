#pragma once

#include "Support/SerialWorker.h"

#include <QtGlobal>

namespace corvane::api {

// From this size on an answer's body is decoded on a worker thread: a long list takes tens of
// milliseconds to parse and decode, frames the main thread would miss, while a small record
// decodes in less time than the hop to the worker and back costs.
inline constexpr qint64 asideDecodingBytes = 64 * 1024;

// The one thread that decodes long answers, one after another; created on the main thread.
SerialWorker& decodingWorker();

} // namespace corvane::api
