/*
 * Keeps a bounded list of steps and a pointer to the live log, through which the terminate handler
 * and, under AddressSanitizer, the death callback print it while the process dies. Both hooks are
 * plain functions without arguments and share that one pointer, so only one log can be live at a
 * time.
 */
#include "StepLog.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace corvane::test {

namespace {

const StepLog* current = nullptr;

void printCurrent() {
    if (current)
        current->print();
}

[[noreturn]] void terminateWithLog() {
    std::fputs("random walk: uncaught exception\n", stderr);
    printCurrent();
    std::abort();
}

} // namespace

StepLog::StepLog(QString heading) : m_heading(std::move(heading)) {
    current = this;
    std::set_terminate(&terminateWithLog);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(&printCurrent);
#endif
}

StepLog::~StepLog() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
    current = nullptr;
}

void StepLog::add(const QString& step) {
    m_steps.append(step);
    // With 40 kept, the 41st step pushes out the first.
    if (m_steps.size() > kept)
        m_steps.removeFirst();
}

void StepLog::print() const {
    std::fprintf(stderr, "%s\nlast steps:\n", qPrintable(m_heading));
    for (const QString& step : m_steps)
        std::fprintf(stderr, "  %s\n", qPrintable(step));
    std::fflush(stderr);
}

} // namespace corvane::test
