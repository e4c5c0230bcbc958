#pragma once

#include "Views/Devices/DevicesList.h"
#include "Views/Devices/DevicesView.h"

#include "Kit/Disclosure/ExpandToggle.h"

#include <QCoreApplication>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {

// Clicks a button of a listed device's row where the person would: every device shown, at the
// button the row paints, then the list as it was. A page never shown is laid out by drawing it once.
inline void clickInRow(DevicesView& view, int row, const QString& button) {
    DevicesList* list = view.list();
    const bool expands = row > 0 && !list->isExpanded();
    if (expands)
        list->toggle()->click();
    QCoreApplication::processEvents();
    if (!view.isVisible())
        (void)view.grab();
    const QRect at = list->buttonRect(row, button);
    ASSERT_FALSE(at.isEmpty()) << "no " << button.toStdString() << " in row " << row;
    QWidget* viewport = list->view()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at.center());
    QCoreApplication::processEvents();
    // As it was.
    if (expands)
        list->toggle()->click();
}

} // namespace corvane::test
