/*
 * Takes gallery shots of the widgets across a range of connection states. Each test prepares a
 * status, then shoot() writes it to the shared store, opens a host window for one widget and
 * captures that window. The window is handed only the widget, never the status, so the store has
 * to be written before the window is built. The tests state no expectations of their own; the
 * shots are their result.
 */
#include "Gallery.h"
#include "ViewTestSupport.h"
#include "WidgetStatuses.h"

#include "HostWindow.h"

#include "SharedStatusStore.h"
#include "WidgetViews/RenderingMode.h"

#include "Bundle/Bundle.h"
#include "Defaults/Defaults.h"
#include "Kit/Look/Environment.h"

using namespace corvane;
using namespace corvane::test;

namespace {

class WidgetGalleryTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Empties the app group's defaults domain before each test, so values an earlier test left
        // there can't show up in a shot.
        platform::Defaults::removePersistentDomain(
            platform::Bundle::main().string(QStringLiteral("CorvaneVPNAppGroup")).value_or(QString()));
    }

    // The host's window for the widget over the status, as the desktop shows it.
    void shoot(const QString& name, HostedWidget widget, const SharedStatus& status,
               WidgetRenderingMode mode = WidgetRenderingMode::fullColor) {
        SharedStatusStore::write(status);
        HostWindow window(widget);
        // Statuses count their times back from kNow, so pinning the window's clock to the same
        // moment keeps elapsed times equal on every run.
        EnvironmentValues::setFixedNow(&window, kNow);
        WidgetEnvironment::setRenderingMode(&window, mode);
        galleryShot(QStringLiteral("Widget-%1-%2").arg(CorvaneVPNWidgets::name(widget), name), &window,
                    window.size() + QSize(24, 24));
    }
};

} // namespace

TEST_F(WidgetGalleryTest, EverySizeInEveryState) {
    SharedStatus sample = SharedStatus::sample();
    // 4800 seconds before the fixed clock, which makes 1 h 20 min connected.
    sample.connectedSince = kNow.addSecs(-4800);
    SharedStatus longNames = statusOf(Kind::protected_);
    longNames.place = QStringLiteral("Frankfurt am Main, Germany (Rhein-Main data centre)");
    // Renamed before next is set from it, so that next takes the long name too.
    longNames.places[1].name = longNames.place.value();
    longNames.next = longNames.places[1];
    const std::pair<QString, SharedStatus> states[] = {
        {QStringLiteral("off"), statusOf(Kind::off)},
        {QStringLiteral("connecting"), statusOf(Kind::connecting)},
        {QStringLiteral("protected"), statusOf(Kind::protected_)},
        {QStringLiteral("reconnecting"), statusOf(Kind::reconnecting)},
        {QStringLiteral("actionNeeded"), statusOf(Kind::actionNeeded)},
        {QStringLiteral("signedOut"), SharedStatus::signedOut()},
        {QStringLiteral("placeholder"), sample},
        {QStringLiteral("longNames"), longNames},
    };
    for (const HostedWidget widget : {HostedWidget::small, HostedWidget::medium, HostedWidget::large})
        for (const auto& [name, status] : states)
            shoot(name, widget, status);
    shoot(QStringLiteral("on"), HostedWidget::control, statusOf(Kind::protected_));
    shoot(QStringLiteral("off"), HostedWidget::control, statusOf(Kind::off));
}

TEST_F(WidgetGalleryTest, TintedRendering) {
    // The suffix keeps this shot's name apart from the full-colour medium one of the same status.
    shoot(QStringLiteral("protected-accented"), HostedWidget::medium, statusOf(Kind::protected_),
          WidgetRenderingMode::accented);
    shoot(QStringLiteral("off-accented"), HostedWidget::large, statusOf(Kind::off),
          WidgetRenderingMode::accented);
}
