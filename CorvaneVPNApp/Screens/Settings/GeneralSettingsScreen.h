/*
 * Holds a single flag derived from the application model, which a view reads through the property
 * and follows through its change signal.
 */
#pragma once

#include "Screens/ScreenModel.h"

#include <QProperty>

namespace corvane {

class AppModel;

// What the general tab shows beyond the switches bound to preferences.
class GeneralSettingsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(bool hideDataUsageShown READ hideDataUsageShown NOTIFY hideDataUsageShownChanged)
public:
    explicit GeneralSettingsScreen(AppModel& model, QObject* parent = nullptr);

    bool hideDataUsageShown() const { return m_hideDataUsageShown; }

Q_SIGNALS:
    void hideDataUsageShownChanged();

private:
    void update() override;

    // Held by reference and read on each update, so the model must outlive the screen.
    AppModel& m_model;
    Q_OBJECT_BINDABLE_PROPERTY(GeneralSettingsScreen, bool, m_hideDataUsageShown,
                               &GeneralSettingsScreen::hideDataUsageShownChanged)
};

} // namespace corvane
