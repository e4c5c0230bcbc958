#include "Views/Main/Screens.h"

#include "Coding/RawValue.h"
#include "Views/Account/AccountPage.h"
#include "Views/Connect/ConnectPage.h"
#include "Views/DedicatedIPs/DedicatedIPsPage.h"
#include "Views/Devices/DevicesView.h"
#include "Views/Locations/LocationsPage.h"
#include "Views/SignIn/SignInView.h"

#include <QLabel>

namespace corvane {

namespace {
QWidget* placeholder(const QString& name, QWidget* parent) {
    auto* label = new QLabel(name, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

QWidget* makePage(Screen screen, AppModel& model, BillingModel& billing, QWidget* parent) {
    switch (screen) {
    case Screen::connect:
        return new ConnectPage(model, parent);
    case Screen::locations:
        return new LocationsPage(model, parent);
    case Screen::dedicatedIPs:
        return new DedicatedIPsPage(model, std::nullopt, parent);
    case Screen::devices:
        return new DevicesView(model, billing, parent);
    case Screen::user:
        return new UserView(model, billing, parent);
    default:
        return placeholder(rawValue(screen), parent);
    }
}

QWidget* makeSheet(const MacSheet& sheet, AppModel&, BillingModel&, QWidget* parent) {
    return placeholder(QString::number(int(sheet.kind())), parent);
}

QWidget* makeSignInScreen(AppModel&, QWidget* parent) {
    return placeholder(QStringLiteral("sign in"), parent);
}

QWidget* makeOnboardingScreen(AppModel&, QWidget* parent) {
    return placeholder(QStringLiteral("onboarding"), parent);
}

QWidget* makeUpdateRequiredScreen(AppUpdateCheck&, QWidget* parent) {
    return placeholder(QStringLiteral("update required"), parent);
}

} // namespace corvane
