/*
 * Pins down how a device and its platform are named, compared and exchanged. The platform table
 * takes each value through its raw text, its display name and both directions of JSON. The list
 * test derives a second device from the first, then varies order, count and a nested optional to
 * see what equality notices.
 */
#include "Models/Device.h"

#include "Coding/Json.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(DevicePlatform, RawValuesDisplayNamesAndJson) {
    // List equality depends on order, so a platform that is added to or moved within allCases
    // fails here.
    EXPECT_EQ(allCases<DevicePlatform>(),
              (QList<DevicePlatform>{DevicePlatform::android, DevicePlatform::ios, DevicePlatform::macos,
                                     DevicePlatform::windows, DevicePlatform::linux}));
    const std::tuple<DevicePlatform, const char*, const char*> table[] = {
        {DevicePlatform::android, "android", "Android"}, {DevicePlatform::ios, "ios", "iOS"},
        {DevicePlatform::macos, "macos", "macOS"},       {DevicePlatform::windows, "windows", "Windows"},
        {DevicePlatform::linux, "linux", "Linux"},
    };
    for (const auto& [platform, raw, shown] : table) {
        EXPECT_EQ(rawValue(platform), QLatin1String(raw));
        EXPECT_EQ(displayName(platform), QLatin1String(shown));
        // The JSON document is a bare string, so the raw text has to be wrapped in quotes: ios is
        // read from the five bytes "ios".
        EXPECT_EQ(coding::decodeJsonBytes<DevicePlatform>(QByteArray("\"") + raw + '"'), platform);
        EXPECT_EQ(coding::encodeJsonBytes(platform), QByteArray("\"") + raw + '"');
    }
    EXPECT_FALSE(fromRawValue<DevicePlatform>(u"macOS")) << "a display name is not a raw value";
    // A wrong case, a number, null and an empty string all throw; there is no default platform to
    // fall back on.
    for (const char* json : {R"("Android")", "1", "null", R"("")"})
        EXPECT_THROW(coding::decodeJsonBytes<DevicePlatform>(json), coding::DecodingError) << json;

    EXPECT_EQ(fromRawValue<Device::State>(u"revoked"), Device::State::revoked);
    EXPECT_FALSE(fromRawValue<Device::State>(u"Connected"));
}

TEST(DeviceList, EqualityFollowsTheServiceOrder) {
    const Device mac{.id = QStringLiteral("d1"),
                     .name = QStringLiteral("Mac"),
                     .platform = DevicePlatform::macos,
                     .appVersion = QStringLiteral("1.0"),
                     .state = Device::State::connected,
                     .lastHandshakeAt = QDateTime::fromSecsSinceEpoch(100, Qt::UTC),
                     .lastLocationCode = QStringLiteral("ng-los"),
                     .usesDedicatedIP = false,
                     .createdAt = QDateTime::fromSecsSinceEpoch(50, Qt::UTC),
                     .protection = DeviceProtection(true, PhishingProtection::strict)};
    // Name, state and times stay those of the Mac, so the two devices differ in ID and platform
    // alone.
    Device phone = mac;
    phone.id = QStringLiteral("d2");
    phone.platform = DevicePlatform::ios;

    EXPECT_EQ((DeviceList{{mac, phone}, 2, 5}), (DeviceList{{mac, phone}, 2, 5}));
    EXPECT_NE((DeviceList{{mac, phone}, 2, 5}), (DeviceList{{phone, mac}, 2, 5}));
    // Two devices are listed while used is 1: the count is compared as given and not worked out
    // from the length of the list.
    EXPECT_NE((DeviceList{{mac, phone}, 2, 5}), (DeviceList{{mac, phone}, 1, 5})) << "used is the service's";

    Device unprotected = mac;
    // Dropping the optional is enough to make the devices unequal, so absent protection is a value
    // of its own.
    unprotected.protection.reset();
    EXPECT_NE(unprotected, mac);
    EXPECT_EQ(qHash(mac), qHash(Device(mac)));
}
