// The long place lists, in-process and offscreen over the preview model with N generated places
// (25 cities a country): the locations page and the location picker at 50, 500 and 5,000 places,
// paid and free tier. Each operation is timed from the call to the painted window: opening the
// surface, a search keystroke (typing "a" into the empty search, then deleting it) and starring a
// favourite (and un-starring it). Counters: the longest stall of the event loop per operation
// (goal: one frame, 16 ms, at every size) and the heap the operation left in use, in KB (it should
// follow the rows on screen, not the length of the list).
#include "Views/Connect/ConnectPage.h"
#include "Views/Connect/LocationPicker.h"
#include "Views/Locations/LocationsPage.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"

#include "Fonts/RegisterFonts.h"
#include "Kit/Look/ApplicationLook.h"
#include "Kit/Look/Look.h"

#include "PageBench.h"
#include "StallMeter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace corvane;

namespace {

// What a session has met before it opens a place list, done once before anything is timed, or the
// first case would carry it: the monospaced face the lists use (registerFonts() registered its files,
// which mono() registers again on first use, and a registration drops every font the process had
// loaded), the first page drawn with the brand fonts, flags and buttons, and the idle time after it.
void warmUp() {
    (void)Look::mono(13);
    bench::drawConnectPageOnce();
    bench::idleAfterFirstPage();
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_place_lists";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        Corvane::registerFonts();
        Look::registerFonts();
        ApplicationLook::install();
        warmUp();
        return made;
    }();
    return *app;
}

QList<Location> generatedPlaces(int count) {
    QList<Location> places;
    places.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int country = i / 25;
        Location place;
        const QString countryCode = QString(QChar(u'A' + country / 26 % 26)) + QChar(u'A' + country % 26);
        place.countryCode = countryCode;
        place.country = QStringLiteral("Country %1").arg(country, 3, 10, QLatin1Char('0'));
        place.city = QStringLiteral("City %1").arg(i, 4, 10, QLatin1Char('0'));
        place.code = countryCode.toLower() + QStringLiteral("-%1").arg(i);
        place.capacity = Location::Capacity::ready;
        place.load = Location::Load(i % 3);
        place.freeTier = i % 7 == 0;
        places.append(place);
    }
    return places;
}

std::unique_ptr<AppModel> modelWith(int places, bool free) {
    application();
    auto model = AppModel::preview();
    if (free)
        model->simulateFreeTier(true, 0.1);
    model->setFetchedLocations(generatedPlaces(places));
    return model;
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Runs the operation with everything it queues, and paints what shows.
struct Measured {
    double stallMs = 0;
    double heapKB = 0;
};
Measured measure(const std::function<void()>& operation, const std::function<QWidget*()>& shown) {
    const size_t before = heapInUse();
    bench::StallMeter stalls;
    QCoreApplication::processEvents();
    operation();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (QWidget* widget = shown())
        widget->repaint();
    QCoreApplication::processEvents();
    return {stalls.longestMs(), (double(heapInUse()) - double(before)) / 1024};
}

// One surface in a window of the main window's size: the page scrolls, the picker is a sheet.
struct Surface {
    std::unique_ptr<QWidget> widget;
    std::function<void(const QString&)> search;
};

using Open = std::function<Surface(AppModel&)>;

Surface openLocations(AppModel& model) {
    auto page = std::make_unique<LocationsPage>(model);
    auto* raw = page.get();
    page->resize(760, 900);
    page->show();
    return {std::move(page), [raw](const QString& text) { raw->setSearch(text); }};
}

Surface openPicker(AppModel& model) {
    auto picker = std::make_unique<LocationPicker>(model, [] {});
    auto* raw = picker.get();
    picker->resize(600, 800);
    picker->show();
    return {std::move(picker), [raw](const QString& text) { raw->setSearch(text); }};
}

void report(benchmark::State& state, const QString& name, const QList<Measured>& runs) {
    double stall = 0;
    double heap = 0;
    for (const Measured& run : runs) {
        stall = std::max(stall, run.stallMs);
        heap += run.heapKB;
    }
    state.counters[QStringLiteral("stall_%1_ms").arg(name).toStdString()] = stall;
    state.counters[QStringLiteral("heap_%1_kb").arg(name).toStdString()] =
        runs.isEmpty() ? 0 : heap / runs.size();
}

void run(benchmark::State& state, const Open& open) {
    const int places = int(state.range(0));
    const bool free = state.range(1) != 0;
    auto model = modelWith(places, free);
    const QString favourite = model->fetchedLocations().at(places / 2).code;
    QList<Measured> opens, keys, stars;
    for (auto _ : state) {
        Surface surface;
        opens.append(measure([&] { surface = open(*model); }, [&] { return surface.widget.get(); }));
        keys.append(
            measure([&] { surface.search(QStringLiteral("a")); }, [&] { return surface.widget.get(); }));
        keys.append(measure([&] { surface.search(QString()); }, [&] { return surface.widget.get(); }));
        stars.append(measure([&] { model->preferences().setFavouriteLocations({favourite}); },
                             [&] { return surface.widget.get(); }));
        stars.append(measure([&] { model->preferences().setFavouriteLocations({}); },
                             [&] { return surface.widget.get(); }));
        surface.widget.reset();
        QCoreApplication::processEvents();
    }
    report(state, QStringLiteral("open"), opens);
    report(state, QStringLiteral("keystroke"), keys);
    report(state, QStringLiteral("favourite"), stars);
}

void BM_LocationsPage(benchmark::State& state) {
    run(state, &openLocations);
}

void BM_LocationPicker(benchmark::State& state) {
    run(state, &openPicker);
}

void sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"places", "free"});
    for (int free : {0, 1})
        for (int places : {50, 500, 5000})
            bench->Args({places, free});
    bench->Iterations(3)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_LocationsPage)->Apply(sizes);
BENCHMARK(BM_LocationPicker)->Apply(sizes);
