/*
 * Works out from the plan whether the data usage switch is shown, at construction and after each
 * change the model announces.
 */
#include "Screens/Settings/GeneralSettingsScreen.h"

#include "Screens/Settings/SettingsDecisions.h"

#include "Model/AppModel.h"

namespace corvane {

GeneralSettingsScreen::GeneralSettingsScreen(AppModel& model, QObject* parent)
    : ScreenModel(parent), m_model(model) {
    follow(&model);
    updateNow();
}

void GeneralSettingsScreen::update() {
    m_hideDataUsageShown = SettingsDecisions::showsHideDataUsage(m_model.isFree());
}

} // namespace corvane
