#include "WidgetRequestInbox.h"

#include "SharedLog.h"

#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Defaults/Defaults.h"
#include "Tasks/Launch.h"

namespace corvane {

namespace {

// What the slot holds: the request and when it was posted.
struct Stored {
    WidgetRequest request = WidgetRequest::disconnect();
    QDateTime at;
};

// The request reaches the disk before anyone hears of it: the application takes it from the file
// at once. A suite busy past the bound leaves the request to the writer, announced all the same.
QCoro::Task<> announceOnceWritten(platform::Defaults* defaults) {
    QCoro::Task<bool> writing = defaults->synchronizeWhenFree();
    co_await std::move(writing);
    platform::DarwinNotificationCenter::shared().post(WidgetRequestInbox::notification);
}

} // namespace

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::Stored> =
    fieldList(field("request", &corvane::Stored::request), field("at", &corvane::Stored::at));

namespace corvane {

void WidgetRequestInbox::post(const WidgetRequest& request, platform::Defaults* defaults,
                              const QDateTime& now) {
    if (!defaults)
        return;
    QByteArray data;
    try {
        data = coding::encodeJsonBytes(Stored{request, now}, coding::platformDefaultCoding);
    } catch (const coding::EncodingError& error) {
        widgetsLog().error("Couldn't encode a widget request: %1",
                           {platform::publicValue(error.description())});
        return;
    }
    defaults->set(data, key);
    launch(announceOnceWritten(defaults));
}

QCoro::Task<std::optional<WidgetRequest>> WidgetRequestInbox::take(platform::Defaults* defaults,
                                                                   QDateTime now) {
    if (!defaults)
        co_return std::nullopt;
    // Read and removed in one step: whatever it holds, the entry is gone afterwards.
    QCoro::Task<std::optional<QVariant>> taking = defaults->takeObjectWhenFree(key);
    const std::optional<QVariant> value = co_await std::move(taking);
    if (!value)
        co_return std::nullopt;
    Stored stored;
    try {
        if (value->typeId() != QMetaType::QByteArray)
            throw coding::DecodingError(coding::DecodingError::Kind::typeMismatch, {},
                                        QStringLiteral("The entry is no data."));
        stored = coding::decodeJsonBytes<Stored>(value->toByteArray(), coding::platformDefaultCoding);
    } catch (const coding::DecodingError& error) {
        widgetsLog().warning("Dropped an unreadable widget request: %1",
                             {platform::publicValue(error.description())});
        co_return std::nullopt;
    }
    const qint64 ageMs = stored.at.msecsTo(now);
    const auto lifetimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(lifetime).count();
    const auto skewMs = std::chrono::duration_cast<std::chrono::milliseconds>(allowedClockSkew).count();
    if (ageMs >= lifetimeMs || -ageMs > skewMs) {
        widgetsLog().notice("Dropped a widget request posted %1 s from now", {-double(ageMs) / 1000.0});
        co_return std::nullopt;
    }
    co_return std::optional<WidgetRequest>(stored.request);
}

} // namespace corvane
