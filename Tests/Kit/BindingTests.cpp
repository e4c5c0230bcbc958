#include "Kit/Support/Binding.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <optional>

namespace corvane {
namespace {

enum class Shade { pale = 3, deep = 7 };

// A model with the shape of the application's: a value per property, one signal per value, and a
// write of an equal value announces nothing. A write can be refused (the value stays).
class Settings : public QObject {
    Q_OBJECT
public:
    bool on() const { return m_on; }
    void setOn(bool on) {
        ++writes;
        if (refuse || m_on == on)
            return;
        m_on = on;
        Q_EMIT onChanged();
    }
    Shade shade() const { return m_shade; }
    void setShade(Shade shade) {
        ++writes;
        if (m_shade == shade)
            return;
        m_shade = shade;
        Q_EMIT shadeChanged();
    }
    QString name() const { return m_name; }
    void setName(const QString& name) {
        ++writes;
        if (m_name == name)
            return;
        m_name = name;
        Q_EMIT nameChanged(name);
    }

    int writes = 0;
    bool refuse = false;

Q_SIGNALS:
    void onChanged();
    void shadeChanged();
    void nameChanged(const QString& name);

private:
    bool m_on = false;
    Shade m_shade = Shade::pale;
    QString m_name;
};

// Both directions, for each kind of control: the model's value shows at once and after each
// change, and a person's change writes exactly once, while a change from the model writes nothing.
TEST(Binding, ShowsTheModelAndWritesOnlyWhatAPersonChanges) {
    Settings settings;
    QCheckBox box;
    bind(&box, &settings, &Settings::onChanged, &Settings::on, &Settings::setOn);
    EXPECT_FALSE(box.isChecked());
    settings.setOn(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(settings.writes, 1) << "showing the model's value wrote it back";
    box.click();
    EXPECT_FALSE(settings.on());
    EXPECT_EQ(settings.writes, 2);

    QComboBox menu;
    menu.addItem(QStringLiteral("Pale"), menuData(Shade::pale));
    menu.addItem(QStringLiteral("Deep"), menuData(Shade::deep));
    settings.setShade(Shade::deep);
    settings.writes = 0;
    bind(&menu, &settings, &Settings::shadeChanged, &Settings::shade, &Settings::setShade);
    EXPECT_EQ(menu.currentIndex(), 1) << "the model's value at once";
    settings.setShade(Shade::pale);
    EXPECT_EQ(menu.currentIndex(), 0);
    EXPECT_EQ(settings.writes, 1);
    menu.setCurrentIndex(1);
    Q_EMIT menu.activated(1);
    EXPECT_EQ(settings.shade(), Shade::deep);
    EXPECT_EQ(settings.writes, 2);

    QLineEdit field;
    settings.writes = 0;
    bind(&field, &settings, &Settings::nameChanged, &Settings::name, &Settings::setName);
    settings.setName(QStringLiteral("Studio"));
    EXPECT_EQ(field.text(), QStringLiteral("Studio"));
    // Assistive technology sets a field's text directly: that is a person's change too.
    field.setText(QStringLiteral("Set by a screen reader"));
    EXPECT_EQ(settings.name(), QStringLiteral("Set by a screen reader"));
    EXPECT_EQ(settings.writes, 2) << "showing the model's value wrote it back";
}

TEST(Binding, ARefusedChangeSpringsBackToTheModelsValue) {
    Settings settings;
    settings.refuse = true;
    QCheckBox box;
    bind(&box, &settings, &Settings::onChanged, &Settings::on, &Settings::setOn);
    box.click();
    EXPECT_EQ(settings.writes, 1);
    EXPECT_FALSE(box.isChecked()) << "the box shows what the model holds, not the click";
}

// A read or write through a lambda: the box shows the inverse of the value.
TEST(Binding, ReadsAndWritesThroughFunctions) {
    Settings settings;
    QCheckBox hide;
    bind(
        &hide, &settings, &Settings::onChanged, [](const Settings& s) { return !s.on(); },
        [](Settings& s, bool hidden) { s.setOn(!hidden); });
    EXPECT_TRUE(hide.isChecked());
    hide.click();
    EXPECT_TRUE(settings.on());
    EXPECT_FALSE(hide.isChecked());
}

TEST(Binding, EitherSideMayGoFirst) {
    {
        Settings settings;
        auto box = std::make_unique<QCheckBox>();
        bind(box.get(), &settings, &Settings::onChanged, &Settings::on, &Settings::setOn);
        box.reset();
        settings.setOn(true); // nothing left to show it on
    }
    {
        auto settings = std::make_unique<Settings>();
        QCheckBox box;
        bind(&box, settings.get(), &Settings::onChanged, &Settings::on, &Settings::setOn);
        settings.reset();
        box.click(); // nothing left to write to
        EXPECT_TRUE(box.isChecked());
    }
}

} // namespace
} // namespace corvane

#include "BindingTests.moc"
