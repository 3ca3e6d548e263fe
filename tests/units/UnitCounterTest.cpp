// The counter picture: the shown division and the fallback ladder through the sprite set.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "country/CountryTags.h"
#include "database/UnitDatabase.h"
#include "graphics/MapSprite.h"
#include "map/MapFixture.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Swaps the global tables that the counter picture is computed from for known values, so each
// expected sprite key can be worked out by hand. A test builds units, fills them with divisions,
// chooses which sprites exist, calls UpdateCounterPicture and reads the sprite fields back. The
// tables and the sprite cache are shared by the whole program, so TearDown must put back what
// SetUp took.
class UnitCounterTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        MakeProvinces(3);
        own = Country(7);
        // Its units wear its own army sprites.
        savedSpriteCountry = CountryTagRegistry[7].ArmyNationalitySprite;
        CountryTagRegistry[7].ArmyNationalitySprite = 7;
        // Sprite types: a division type t shows sprite type t + 100, except 4 (light armour) and 13.
        for (int32_t t = 0; t <= 30; ++t) {
            // Pushed in order of t, so saved[t] belongs to division type t when TearDown restores
            // it.
            saved.emplace_back(DivisionTypeRecords[t], DivisionGfxPriorities[t]);
            DivisionTypeRecords[t] = new UnitTypeRecord();
            DivisionTypeRecords[t]->sprite_type = t == 4 || t == 13 || t == 6 ? t : t + 100;
            DivisionGfxPriorities[t] = 0;
        }
    }
    void TearDown() override
    {
        for (int32_t t = 0; t <= 30; ++t) {
            // The record made in SetUp goes first; the saved pointer then takes its slot again.
            delete DivisionTypeRecords[t];
            DivisionTypeRecords[t] = saved[static_cast<size_t>(t)].first;
            DivisionGfxPriorities[t] = saved[static_cast<size_t>(t)].second;
        }
        FreeSpriteCache();
        CountryTagRegistry[7].ArmyNationalitySprite = savedSpriteCountry;
        qvtest::MapFixture::TearDown();
    }
    // A sprite set that holds exactly these keys.
    void SpriteSet(const std::vector<SpriteKeys>& keys)
    {
        FreeSpriteCache();
        // With no keys this leaves a cache that exists but is empty, which differs from having no
        // cache: the ladder then runs to its end instead of being skipped.
        SpriteCache = new CSpriteCache();
        for (const SpriteKeys& k : keys) {
            auto* entry = new CMapSprite();
            entry->SetKey(k.country, k.type, k.action, k.direction, k.level);
            SpriteCache->Add(entry);
        }
    }
    template <typename U, typename D>
    void Fill(U& unit, std::vector<std::pair<int32_t, int32_t>> typeAndModel)
    {
        // List order follows the argument order, which decides between divisions of equal
        // priority.
        for (const auto& [type, model] : typeAndModel) {
            auto* d = new D;
            d->type = type;
            d->model = static_cast<uint8_t>(model);
            unit.divisions.AddTail(d);
        }
    }
    CCountry* own = nullptr;
    uint32_t savedSpriteCountry = 0;
    std::vector<std::pair<UnitTypeRecord*, int32_t>> saved;
};

TEST_F(UnitCounterTest, TheHighestPriorityDivisionIsShownFirstOfEquals)
{
    DivisionGfxPriorities[0] = 1;
    DivisionGfxPriorities[5] = 3;
    DivisionGfxPriorities[3] = 3;
    CLandUnit army(own);
    // Without a sprite set nothing is looked up: the cache the first map sprite made goes.
    FreeSpriteCache();
    army.UpdateCounterPicture();
    // An army without divisions still gets a picture: division type 0, hence sprite type 100, at
    // level 0.
    EXPECT_EQ(army.counterDivisionType, 0);
    EXPECT_EQ(army.spriteType, 100);
    EXPECT_EQ(army.spriteLevel, 0);
    Fill<CLandUnit, CLandDivision>(army, {{0, 2}, {5, 1}, {3, 4}});
    army.UpdateCounterPicture();
    // Types 5 and 3 both have priority 3; 5 comes earlier in the list and wins. Its model 1 gives
    // level 2, one above the model.
    EXPECT_EQ(army.counterDivisionType, 5);
    EXPECT_EQ(army.spriteType, 105);
    EXPECT_EQ(army.spriteLevel, 2);
    EXPECT_EQ(army.spriteCountry, 7);

    CNavalUnit fleet(own);
    fleet.UpdateCounterPicture();
    // An empty fleet falls back to division type 30 and an empty air unit to 12, each shown
    // through its own record.
    EXPECT_EQ(fleet.counterDivisionType, 30);
    EXPECT_EQ(fleet.spriteType, 130);
    CAirUnit air(own);
    air.UpdateCounterPicture();
    EXPECT_EQ(air.counterDivisionType, 12);
    EXPECT_EQ(air.spriteType, 112);
}

// For type 2, model 2 the order of tries is (7, 102, level 3), (7, 102, 1), (164, 102, 3), (164,
// 102, 1), (7, 0, 3), (164, 0, 3), (7, 0, 1), (164, 0, 1). The last is taken even if the set lacks
// it.
TEST_F(UnitCounterTest, TheLadderStopsAtTheFirstPictureTheSetHolds)
{
    constexpr int32_t kNone = 164;
    struct Case {
        const char* name;
        int32_t kind;  // 0 land, 1 naval, 2 air
        int32_t divisionType, model;
        std::vector<SpriteKeys> set;
        // Equals a key in the set, except in the two cases with an empty set, where it is the
        // ladder's final key.
        SpriteKeys want;
    };
    // Keys are (country, type, action, direction, level); units stand still (action 0, direction 10).
    const Case cases[] = {
        {"the chosen keys", 0, 2, 2, {{7, 102, 0, 10, 3}}, {7, 102, 0, 10, 3}},
        {"step 0: level 1", 0, 2, 2, {{7, 102, 0, 10, 1}}, {7, 102, 0, 10, 1}},
        {"step 1: no country", 0, 2, 2, {{kNone, 102, 0, 10, 3}, {kNone, 102, 0, 10, 1}}, {kNone, 102, 0, 10, 3}},
        {"step 2: no country, level 1", 0, 2, 2, {{kNone, 102, 0, 10, 1}}, {kNone, 102, 0, 10, 1}},
        {"step 3: infantry stands in", 0, 2, 2, {{7, 0, 0, 10, 3}}, {7, 0, 0, 10, 3}},
        {"step 3: light armour falls to armour", 0, 4, 0, {{7, 5, 0, 10, 1}}, {7, 5, 0, 10, 1}},
        {"step 4", 0, 2, 2, {{kNone, 0, 0, 10, 3}}, {kNone, 0, 0, 10, 3}},
        {"step 5", 0, 2, 2, {{7, 0, 0, 10, 1}, {kNone, 0, 0, 10, 1}}, {7, 0, 0, 10, 1}},
        {"step 6 ends the ladder", 0, 2, 2, {}, {kNone, 0, 0, 10, 1}},
        {"a fleet falls to type 23", 1, 21, 0, {{7, 23, 0, 10, 1}}, {7, 23, 0, 10, 1}},
        {"interceptors fall to type 12", 2, 13, 1, {{7, 12, 0, 10, 2}}, {7, 12, 0, 10, 2}},
        {"bombers fall to type 14", 2, 14, 1, {}, {kNone, 14, 0, 10, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteSet(c.set);
        CLandUnit army(own);
        CNavalUnit fleet(own);
        CAirUnit air(own);
        // The casts give the three pointers a common type, so one set of checks serves land, naval
        // and air units.
        CUnit* unit = c.kind == 0 ? static_cast<CUnit*>(&army) : c.kind == 1 ? static_cast<CUnit*>(&fleet) : &air;
        if (c.kind == 0)
            Fill<CLandUnit, CLandDivision>(army, {{c.divisionType, c.model}});
        else if (c.kind == 1)
            Fill<CNavalUnit, CNavalDivision>(fleet, {{c.divisionType, c.model}});
        else
            Fill<CAirUnit, CAirDivision>(air, {{c.divisionType, c.model}});
        unit->UpdateCounterPicture();
        EXPECT_EQ(unit->spriteCountry, c.want.country);
        EXPECT_EQ(unit->spriteType, c.want.type);
        EXPECT_EQ(unit->spriteAction, c.want.action);
        EXPECT_EQ(unit->spriteDirection, c.want.direction);
        EXPECT_EQ(unit->spriteLevel, c.want.level);
    }
}

TEST_F(UnitCounterTest, AParatrooperInCombatShowsTheDropMarker)
{
    CLandUnit army(own);
    // Comes after the army is built, since making a map sprite can create the cache again.
    FreeSpriteCache();
    Fill<CLandUnit, CLandDivision>(army, {{6, 0}});
    army.paratrooper = 1;
    army.spriteAction = 1;
    // A null entry will do: the test needs only a list that isn't empty.
    army.combats.AddTail(nullptr);
    army.UpdateCounterPicture();
    EXPECT_EQ(army.spriteCountry, 164);
    EXPECT_EQ(army.spriteType, 6);
    EXPECT_EQ(army.spriteAction, 2);
    EXPECT_EQ(army.spriteDirection, 10);
    army.combats.RemoveAll();
    army.paratrooper = 0;
    // The picture is worked out anew on each call, so the marker's country 164 and action 2 don't
    // linger once the drop and the combat are over.
    army.UpdateCounterPicture();
    EXPECT_EQ(army.spriteCountry, 7);
    EXPECT_EQ(army.spriteAction, 0);
}

}  // namespace
