#pragma once

#include "Settle.h"

#include "Model/AppModel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

namespace corvane::test {

// Something that changes what a painted list's rows show: their values, their width, the scheme.
struct RowChange {
    const char* what;
    std::function<void()> make;
};

// Makes each change to the shown `surface` in turn and expects its list to paint what a surface
// made afresh after the change paints: a row drawn from what it showed before fails it.
// `list` is the surface's list; `fresh` makes, shows and settles a new surface and gives its list.
template <typename Surface>
void expectRowsFollow(Surface& surface, const std::function<QWidget*(Surface&)>& list,
                      const std::function<QImage(QSize)>& fresh, const QList<RowChange>& changes) {
    for (const RowChange& change : changes) {
        settle();
        const QImage before = list(surface)->grab().toImage();
        change.make();
        settle();
        const QImage after = list(surface)->grab().toImage();
        EXPECT_NE(after, before) << change.what << " changed nothing";
        EXPECT_EQ(after, fresh(surface.size())) << change.what << " shows as it was before";
    }
}

// Every place's city and country renamed: each place row's texts change.
inline RowChange renamingEveryPlace(AppModel& model) {
    return {"renamed places", [&model] {
                QList<Location> places = model.fetchedLocations();
                for (Location& place : places) {
                    place.city += QStringLiteral(" Old Town");
                    place.country += QStringLiteral(" Isles");
                }
                model.setFetchedLocations(places);
            }};
}

} // namespace corvane::test
