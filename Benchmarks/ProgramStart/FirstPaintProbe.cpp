// Preloaded into a measured program: at the end of its first paint of a window it writes the time
// of the monotonic clock, in nanoseconds, the size of the painted window and the processor time the
// process has used so far (all its threads, in nanoseconds) as one line
// "paint <ns> <width> <height> <cpu ns>" to the file descriptor named by CORVANE_BENCH_PAINT_FD. Every later
// paint goes straight through. It hooks Qt's own backing store, which every widget window paints through, so
// the measured programs need no code for it.
// With CORVANE_BENCH_TEXTS_FD set, it also writes there what that window shows as text, through a module
// beside it that it loads only then (the module needs Qt Widgets, which not every process it is preloaded
// into has).
#include <QBackingStore>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using EndPaint = void (*)(QBackingStore*);

EndPaint qtEndPaint() {
    static const auto real =
        reinterpret_cast<EndPaint>(dlvsym(RTLD_NEXT, "_ZN13QBackingStore8endPaintEv", "Qt_6"));
    return real;
}

void writeTexts(QBackingStore* store) {
    const char* fd = std::getenv("CORVANE_BENCH_TEXTS_FD");
    Dl_info self{};
    if (!fd || !dladdr(reinterpret_cast<void*>(&writeTexts), &self) || !self.dli_fname)
        return;
    const std::string folder =
        std::string(self.dli_fname).substr(0, std::string(self.dli_fname).rfind('/') + 1);
    void* module = dlopen((folder + "floor_first_frame_texts.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    using Write = void (*)(QBackingStore*, int);
    if (const auto write =
            module ? reinterpret_cast<Write>(dlsym(module, "corvaneBenchWriteFirstFrameTexts")) : nullptr)
        write(store, std::atoi(fd));
}

void reportFirstPaint(QBackingStore& store) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true))
        return;
    writeTexts(&store);
    const char* fd = std::getenv("CORVANE_BENCH_PAINT_FD");
    if (!fd)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    char line[128];
    const int length = std::snprintf(line, sizeof(line), "paint %lld %d %d %lld\n",
                                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                     store.size().width(), store.size().height(),
                                     static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
    if (length > 0)
        (void)::write(std::atoi(fd), line, size_t(length));
}

} // namespace

void QBackingStore::endPaint() {
    if (const EndPaint real = qtEndPaint())
        real(this);
    reportFirstPaint(*this);
}
