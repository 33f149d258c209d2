/*
 * Builds events for a table of side numbers and checks the opposite side each one reports: 0 pairs
 * with 1 and 2 with 3, while 4, 5 and 255 give 4.
 */
#include "engine/core/CollisionStartedEvent.h"

#include <gtest/gtest.h>

using VantorEngine::CollisionStartedEvent;

TEST(CollisionStartedEvent, CarriesTheSideTheOtherEntitySees)
{
    struct Case
    {
        std::uint8_t Side;
        std::uint8_t Opposite;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 4}, {5, 4}, {255, 4}};
    for (const Case& c : cases)
    {
        const CollisionStartedEvent event(nullptr, c.Side);
        EXPECT_EQ(event.EventName, "CollisionStarted");
        EXPECT_EQ(event.Side, c.Side);
        EXPECT_EQ(event.OppositeSide, c.Opposite) << "side " << int(c.Side);
    }
}
