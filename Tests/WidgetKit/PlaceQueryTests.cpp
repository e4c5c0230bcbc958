/*
 * Checks how published places become the entities offered for choosing. An entity is made from a
 * place by copying its identifier, name and owner, and a query filters or lists the places of a
 * status. The queries that take a status are tested on their own; those without one read the
 * shared store, so they need the app group fixture.
 */
#include "../Shared/AppGroupFixture.h"
#include "WidgetStatuses.h"

#include "Places/PlaceQuery.h"
#include "SharedStatusStore.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Reduces entities to their identifiers, keeping order and repeats, so a test can compare both at
// once.
QStringList ids(const QList<PlaceEntity>& entities) {
    QStringList result;
    for (const PlaceEntity& entity : entities)
        result << entity.id;
    return result;
}

class PlaceQueryTest : public AppGroupTest {};

} // namespace

TEST(PlaceEntityTest, KeepsIdentityNameAndOwnerVerbatim) {
    // The percent signs are there on purpose: text passed on as a format or translation pattern
    // would have %1 or %n replaced, and the comparison would fail.
    const Place withAddress{QStringLiteral("dedicated:d1:nl-ams"), QStringLiteral("100% Amsterdam %1"),
                            QStringLiteral("Team %n"), QStringLiteral("203.0.113.24")};
    Place withoutAddress = withAddress;
    withoutAddress.address.reset();
    const PlaceEntity entity = PlaceEntity::from(withAddress);
    // An entity carries no address, so dropping it from the place changes nothing.
    EXPECT_EQ(entity, PlaceEntity::from(withoutAddress));
    EXPECT_EQ(entity, (PlaceEntity{"dedicated:d1:nl-ams", "100% Amsterdam %1", "Team %n"}));
    EXPECT_EQ(entity.displayRepresentation(),
              (PlaceEntity::DisplayRepresentation{"100% Amsterdam %1", "Team %n"}));
    EXPECT_EQ(PlaceEntity::typeDisplayRepresentation(), "Location");
}

TEST(PlaceEntityTest, EntitiesFollowThePublishedOrder) {
    SharedStatus status = statusOf(Kind::off);
    // Two published places may share an identifier; both come back.
    status.places.append(Place{QStringLiteral("location:nl-ams"), QStringLiteral("Amsterdam 2"),
                               QStringLiteral("Location"), std::nullopt});
    struct Case {
        const char* name;
        QStringList asked;
        QStringList found;
    };
    // The query walks the places and keeps those asked for, not the other way round. Asking for
    // us-nyc and then d1 gives d1 first, and asking for d2 twice gives it once. Upper case or a
    // trailing space makes an identifier unknown.
    const Case cases[] = {
        {"none asked", {}, {}},
        {"reverse order", {"location:us-nyc", "dedicated:d1"}, {"dedicated:d1", "location:us-nyc"}},
        {"duplicates", {"dedicated:d2", "dedicated:d2"}, {"dedicated:d2"}},
        {"unknown left out", {"location:xx", "location:jp-tyo"}, {"location:jp-tyo"}},
        {"exact match only", {"LOCATION:JP-TYO", "location:jp-tyo "}, {}},
        {"shared identifier", {"location:nl-ams"}, {"location:nl-ams", "location:nl-ams"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(PlaceQuery::entities(c.asked, status)), c.found) << c.name;
    // Suggestions are the whole list, including both places that share an identifier.
    EXPECT_EQ(PlaceQuery::suggestedEntities(status).size(), status.places.size());
}

TEST_F(PlaceQueryTest, ReadsThePublishedStatusAfreshOnEveryCall) {
    EXPECT_TRUE(PlaceQuery::suggestedEntities().isEmpty());
    EXPECT_TRUE(PlaceQuery::entities({QStringLiteral("dedicated:d1")}).isEmpty());

    SharedStatusStore::write(statusOf(Kind::off));
    EXPECT_EQ(ids(PlaceQuery::suggestedEntities()).size(), 7);
    EXPECT_EQ(ids(PlaceQuery::entities({QStringLiteral("dedicated:d1")})), QStringList{"dedicated:d1"});

    // The second write leaves one place, so an answer still holding d1 would show that an earlier
    // status was kept.
    SharedStatus fewer = statusOf(Kind::off);
    fewer.places = {location(QStringLiteral("jp-tyo"), QStringLiteral("Tokyo"))};
    SharedStatusStore::write(fewer);
    EXPECT_EQ(ids(PlaceQuery::suggestedEntities()), QStringList{"location:jp-tyo"});
    EXPECT_TRUE(PlaceQuery::entities({QStringLiteral("dedicated:d1")}).isEmpty());

    // Data that can't be read counts as nothing published and gives an empty list, as does a
    // missing app group below.
    suite->set(QByteArray("not json"), SharedStatusStore::key);
    EXPECT_TRUE(PlaceQuery::suggestedEntities().isEmpty());
    useAppGroup(QJsonValue::Undefined);
    EXPECT_TRUE(PlaceQuery::suggestedEntities().isEmpty());
}
