#pragma once

#include "Bundle/Bundle.h"
#include "Defaults/Defaults.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace corvane::test {

// Runs a test with an empty app-group suite; `useAppGroup` names another (or none) in the main
// bundle. The main bundle is restored afterwards.
class AppGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        group = platform::Bundle::main().string(QStringLiteral("CorvaneVPNAppGroup")).value_or(QString());
        ASSERT_FALSE(group.isEmpty()) << "the test programs' Info.json names an app group";
        platform::Defaults::removePersistentDomain(group);
        suite = platform::Defaults::suite(group);
    }
    void TearDown() override { platform::Bundle::setMain(saved); }

    void useAppGroup(const QJsonValue& value) {
        QJsonObject info = saved.infoDictionary();
        if (value.isUndefined())
            info.remove(QStringLiteral("CorvaneVPNAppGroup"));
        else
            info.insert(QStringLiteral("CorvaneVPNAppGroup"), value);
        platform::Bundle::setMain(platform::Bundle(info, saved.resourcePath()));
    }

    platform::Bundle saved = platform::Bundle::main();
    QString group;
    platform::Defaults* suite = nullptr;
};

} // namespace corvane::test
