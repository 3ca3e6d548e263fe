// Automatic brigade attachment: which pool brigades join which divisions, in which order, carried out
// at once by the country's own handler.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "country/automation/AutomationOptions.h"
#include "country/automation/BrigadeCandidates.h"
#include "country/Country.h"
#include "database/UnitDatabase.h"
#include "support/TestBattles.h"
#include "units/BareUnitWorld.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Division types and their base types: infantry, fighters, destroyers, armour.
constexpr int32_t kInfantry = 1, kFighter = 2, kDestroyer = 3, kArmour = 4;
// Brigade types: artillery and anti-tank (land), an air wing, a naval brigade.
constexpr int32_t kArtillery = 1, kAntiTank = 2, kAirWing = 3, kNavalGroup = 4;
// kSelf runs the pass. BeginWorld allies kFriend with it and leaves kStranger without an alliance,
// which decides whose lent units may receive brigades.
constexpr uint32_t kSelf = 1, kFriend = 2, kStranger = 3;
constexpr uint32_t kProvinces = 8;
// BeginWorld gives owners to provinces 1 to 3 only, so a unit placed here stands in a province
// that has none.
constexpr uint32_t kOwnerless = 5;

/** The unit tables the pass reads, saved whole and put back. */
struct UnitTables {
    int32_t baseTypes[kUnitTypeSlots];
    // Indexed by base type, not by division type: armour is type 4 with base type 5, and its value
    // sits in slot 5.
    float divisionValues[kUnitTypeSlots];
    int32_t maxBrigades[kUnitTypeSlots];
    // The first index is the division type, the second the brigade type.
    uint8_t allowed[kUnitTypeSlots][kUnitTypeSlots];
    // 0 marks a land brigade, 1 an air brigade and 2 a naval one.
    int32_t kinds[kUnitTypeSlots];
    float brigadeValues[kUnitTypeSlots];
    int32_t divisionTypeCount, brigadeTypeCount;
    // The sizes come from the members, which works because they are real arrays and not pointers.
    // A table added here must be added to Restore as well, or its changes leak into later tests.
    void Save()
    {
        std::memcpy(baseTypes, DivisionBaseTypes, sizeof baseTypes);
        std::memcpy(divisionValues, DivisionMilitaryValues, sizeof divisionValues);
        std::memcpy(maxBrigades, MaxAllowedBrigades, sizeof maxBrigades);
        std::memcpy(allowed, AllowedBrigades, sizeof allowed);
        std::memcpy(kinds, BrigadeKinds, sizeof kinds);
        std::memcpy(brigadeValues, BrigadeMilitaryValues, sizeof brigadeValues);
        divisionTypeCount = DivisionTypeCount;
        brigadeTypeCount = BrigadeTypeCount;
    }
    void Restore() const
    {
        std::memcpy(DivisionBaseTypes, baseTypes, sizeof baseTypes);
        std::memcpy(DivisionMilitaryValues, divisionValues, sizeof divisionValues);
        std::memcpy(MaxAllowedBrigades, maxBrigades, sizeof maxBrigades);
        std::memcpy(AllowedBrigades, allowed, sizeof allowed);
        std::memcpy(BrigadeKinds, kinds, sizeof kinds);
        std::memcpy(BrigadeMilitaryValues, brigadeValues, sizeof brigadeValues);
        DivisionTypeCount = divisionTypeCount;
        BrigadeTypeCount = brigadeTypeCount;
    }
};

// SetUp installs a small set of unit tables for the whole test, and each case then gets its own
// world between BeginWorld and EndWorld. Inside it the case creates units, fills them through Div,
// stocks the pool through Brigade and reads the outcome from Describe. Div and Brigade need the
// world and the tables in place, and each BeginWorld needs its EndWorld before the next.
class AutoBrigadesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Must come before the first write below, or Restore would put back the test's own values.
        tables.Save();
        // The types run from 1 to 4, so a count of 5 covers them along with slot 0.
        DivisionTypeCount = BrigadeTypeCount = 5;
        const int32_t bases[][2] = {{kInfantry, 0}, {kFighter, 13}, {kDestroyer, 22}, {kArmour, 5}};
        for (const auto& b : bases) {
            DivisionBaseTypes[b[0]] = b[1];
            // Room for one brigade per division, so in most layouts the ranking decides who gets
            // what. A case that needs more raises the limit itself.
            MaxAllowedBrigades[b[0]] = 1;
        }
        DivisionMilitaryValues[0] = 1.0f;   // infantry
        DivisionMilitaryValues[5] = 3.0f;   // armour
        DivisionMilitaryValues[13] = 2.0f;  // fighters
        DivisionMilitaryValues[22] = 2.0f;  // destroyers
        const int32_t brigades[][2] = {{kArtillery, 0}, {kAntiTank, 0}, {kAirWing, 1}, {kNavalGroup, 2}};
        for (const auto& b : brigades)
            BrigadeKinds[b[0]] = b[1];
        BrigadeMilitaryValues[kArtillery] = 2.0f;
        BrigadeMilitaryValues[kAntiTank] = 3.0f;
        BrigadeMilitaryValues[kAirWing] = 1.0f;
        BrigadeMilitaryValues[kNavalGroup] = 1.0f;
        // Both land divisions accept both land brigades, so between them only value and model make
        // the difference.
        for (int32_t land : {kInfantry, kArmour})
            AllowedBrigades[land][kArtillery] = AllowedBrigades[land][kAntiTank] = 1;
        AllowedBrigades[kFighter][kAirWing] = 1;
        AllowedBrigades[kDestroyer][kNavalGroup] = 1;
    }
    void TearDown() override
    {
        ClearAutomationOptions();
        tables.Restore();
    }

    void BeginWorld()
    {
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(0, 10, 0, 1940), kProvinces);
        session.players[0].country = int32_t(kSelf);
        for (uint32_t id : {kSelf, kFriend, kStranger})
            CountryTable[id] = new CCountry(id);
        for (uint32_t p : {1u, 2u, 3u})
            provinces[p].owner = provinces[p].controller = CountryTable[kSelf];
        // The alliance is entered from both sides, as each country keeps its own relations.
        CountryTable[kFriend]->GetDiplomacy()->GetRelation(kSelf)->allied = 1;
        CountryTable[kSelf]->GetDiplomacy()->GetRelation(kFriend)->allied = 1;
        // The brigades stand wherever their divisions are.
        GameConstants.mod.on[8] = 1;
        battle = std::make_unique<Landcombat>(nullptr, CObjectId());
        // One fixture serves many cases, and these still hold the divisions and names of the
        // previous world.
        order.clear();
        labels.clear();
    }
    // The order counts: units leave the battle first, then the battle is destroyed, and only then
    // the world that holds the units.
    void EndWorld()
    {
        for (auto& [unit, how] : engaged) {
            // Only units entered through PutInBattle have to be taken out again. For a bombarding
            // unit, clearing its pointer is enough.
            if (how == 0)
                TakeOutOfBattle(*battle, unit);
            unit->currentCombat = nullptr;
        }
        engaged.clear();
        battle.reset();
        qvtest::EndBareUnitWorld(provinces, kProvinces);
    }

    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    CUnit* Army(uint32_t country, uint32_t province = 1)
    {
        const CObjectId id = NewDynamicId();
        return C(country)->CreateLandUnit(province, &id, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Army");
    }
    CUnit* Wing(uint32_t country, uint32_t province = 1)
    {
        const CObjectId id = NewDynamicId();
        return C(country)->CreateAirUnit(province, &id, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Wing");
    }
    CUnit* Fleet(uint32_t country, uint32_t province = 1)
    {
        const CObjectId id = NewDynamicId();
        CUnit* fleet = C(country)->CreateNavalUnit(province, &id, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Fleet");
        fleet->province = province;  // the bare provinces have no port to place it by
        return fleet;
    }
    /** A division that the description below lists under its label. */
    CDivision* Div(CUnit* unit, const std::string& label, int32_t type, uint8_t model = 0)
    {
        auto* d = new CDivision;
        d->type = type;
        // Looked up in the table from SetUp, so the division's value follows from its type:
        // armour, type 4, has base type 5 and thus the value 3.
        d->base_type = DivisionBaseTypes[type];
        d->model = model;
        d->owner = unit->owner;
        d->SetId(NewDynamicId());
        d->unit = unit;
        unit->divisions.AddTail(d);
        // Describe prints in this order, so the expected texts follow the order of the Div calls
        // and not the ranking.
        order.push_back({label, d});
        return d;
    }
    /** A ready stand-alone brigade in the country's pool, known by its type and model. */
    CDivision* Brigade(uint32_t country, const std::string& label, int32_t type, int32_t model = 0)
    {
        auto* b = new CDivision;
        // Without this flag the brigade is not taken as a candidate.
        b->flags[kFlagStandAlone] = 1;
        b->brigade_types[0] = type;
        b->brigade_models[0] = model;
        b->brigade_count = 1;
        b->owner = C(country);
        b->location = 1;
        // Earlier than the world's date, so the brigade is ready. Cases change it to test the
        // limit: 11 is still to come, and 10, the world's own date, already counts as ready.
        b->date = CGameDate(0, 9, 0, 1940);
        b->SetId(NewDynamicId());
        C(country)->division_pool.AddTail(b);
        // An attached brigade is recognised only by the type and model in the division's slot. Two
        // brigades alike in both would share the later label, so the layouts give brigades of one
        // type different models.
        labels[{type, model}] = label;
        return b;
    }
    void InBattle(CUnit* unit)
    {
        PutInBattle(*battle, unit);
        engaged.push_back({unit, 0});
    }
    // Sets the unit's own pointer without entering it in the battle. The 1 tells EndWorld to leave
    // out the step that undoes PutInBattle.
    void Bombarding(CUnit* unit)
    {
        unit->currentCombat = battle.get();
        engaged.push_back({unit, 1});
    }
    /** "label:brigade+brigade" for each division in the order made, then the pool's count. */
    std::string Describe() const
    {
        std::string out;
        for (const auto& [label, d] : order) {
            out += label + ":";
            if (d->CountBrigades() == 0)
                out += "-";
            for (int32_t s = 0; s < d->CountBrigades(); ++s) {
                // A pair that no Brigade call registered prints as "?", so an unexpected
                // attachment shows up in the compared text.
                auto it = labels.find({d->brigade_types[s], d->brigade_models[s]});
                out += (s ? "+" : "") + (it == labels.end() ? std::string("?") : it->second);
            }
            out += " ";
        }
        // The count covers the pool of kSelf alone. It tells a brigade left waiting from one that
        // vanished without joining a division.
        return out + "pool " + std::to_string(C(kSelf)->division_pool.GetCount());
    }

    UnitTables tables;
    qvtest::CQuietGameServer server;
    qvtest::CQuietHostSession session;
    CProvince* provinces = nullptr;
    std::unique_ptr<Landcombat> battle;
    std::vector<std::pair<CUnit*, int>> engaged;
    std::vector<std::pair<std::string, CDivision*>> order;
    std::map<std::pair<int32_t, int32_t>, std::string> labels;
};

TEST_F(AutoBrigadesTest, WaitingBrigadesJoinTheBestDivisionsThatCanTakeThem)
{
    struct Case {
        const char* what;
        bool naval, land, air;
        // The layout gets the fixture as a base class reference. The test body belongs to a
        // derived class and could not reach protected members that way, so the fixture's members
        // are public.
        std::function<void(AutoBrigadesTest&)> layout;
        const char* expected;
    };
    auto threeKinds = [](AutoBrigadesTest& f) {
        f.Div(f.Army(kSelf), "inf", kInfantry);
        f.Div(f.Wing(kSelf), "ftr", kFighter);
        f.Div(f.Fleet(kSelf), "dd", kDestroyer);
        f.Brigade(kSelf, "art", kArtillery);
        f.Brigade(kSelf, "wing", kAirWing);
        f.Brigade(kSelf, "group", kNavalGroup);
    };
    // Armour is worth 3 and infantry 1, so with a single brigade to give, the infantry can win it
    // only through its unit's priority.
    auto strongAndPrioritizedWeak = [](AutoBrigadesTest& f) {
        f.Div(f.Army(kSelf), "strong", kArmour);
        CUnit* second = f.Army(kSelf);
        second->prioritized = 1;
        f.Div(second, "weak", kInfantry);
        f.Brigade(kSelf, "art", kArtillery);
        SetAutomationOption(kOptBrigadePriority, 1);
    };
    const Case cases[] = {
        {"every kind", true, true, true, threeKinds, "inf:art ftr:wing dd:group pool 0"},
        {"the naval option alone: only the naval brigade, only into the fleet", true, false, false, threeKinds,
         "inf:- ftr:- dd:group pool 2"},
        {"no kind at all", false, false, false, threeKinds, "inf:- ftr:- dd:- pool 3"},
        {"not ready yet, dormant or holding two brigades: never attached", false, true, false,
         [](AutoBrigadesTest& f) {
             // Three divisions with a free place each, so the brigades left in the pool are not
             // there for lack of room.
             CUnit* army = f.Army(kSelf);
             for (const char* name : {"i1", "i2", "i3"})
                 f.Div(army, name, kInfantry);
             f.Brigade(kSelf, "late", kAntiTank, 1)->date = CGameDate(0, 11, 0, 1940);
             f.Brigade(kSelf, "asleep", kAntiTank, 2)->flags[kFlagDormant] = 1;
             CDivision* two = f.Brigade(kSelf, "two", kAntiTank, 3);
             two->brigade_types[1] = kArtillery;
             two->brigade_count = 2;
             // Dated exactly at the world's date, which is the earliest moment a brigade is ready.
             f.Brigade(kSelf, "ready", kArtillery, 1)->date = CGameDate(0, 10, 0, 1940);
         },
         "i1:ready i2:- i3:- pool 3"},
        {"divisions in combat, bombarding, without an owner, attacking, unsupplied or dormant get nothing", false,
         true, false,
         [](AutoBrigadesTest& f) {
             // The unfit divisions are all armour, worth 3, and would rank ahead of the infantry
             // if they were let in. The one fit division takes the anti-tank brigade, worth 3
             // against 2 for artillery, and is then full, which leaves one in the pool.
             CUnit* fighting = f.Army(kSelf);
             f.Div(fighting, "fighting", kArmour);
             f.InBattle(fighting);
             CUnit* bombarding = f.Army(kSelf);
             f.Div(bombarding, "bombarding", kArmour);
             f.Bombarding(bombarding);
             f.Div(f.Army(kSelf, kOwnerless), "ownerless", kArmour);
             // An offensive that ends after the world's date is still running, so the division
             // counts as attacking.
             f.Div(f.Army(kSelf), "attacking", kArmour)->offensive_until = CGameDate(0, 1, 0, 1941);
             f.Div(f.Army(kSelf), "unsupplied", kArmour)->flags[kFlagNoSupplies] = 1;
             f.Div(f.Army(kSelf), "dormant", kArmour)->flags[kFlagDormant] = 1;
             f.Div(f.Army(kSelf), "fit", kInfantry);
             f.Brigade(kSelf, "art", kArtillery);
             f.Brigade(kSelf, "at", kAntiTank);
         },
         "fighting:- bombarding:- ownerless:- attacking:- unsupplied:- dormant:- fit:at pool 1"},
        {"higher values first, and of one type the higher model", false, true, false,
         [](AutoBrigadesTest& f) {
             // Keys are value times 100 plus model. The divisions rank arm 300, inf2 102, inf1
             // 101, and the brigades at 300, art2 202, art1 201. With one place each they pair off
             // in that order.
             CUnit* army = f.Army(kSelf);
             f.Div(army, "inf1", kInfantry, 1);
             f.Div(army, "inf2", kInfantry, 2);
             f.Div(army, "arm", kArmour);
             f.Brigade(kSelf, "art1", kArtillery, 1);
             f.Brigade(kSelf, "at", kAntiTank);
             f.Brigade(kSelf, "art2", kArtillery, 2);
         },
         "inf1:art1 inf2:art2 arm:at pool 0"},
        {"a division holding the type refuses a second one, which goes on to the next", false, true, false,
         [](AutoBrigadesTest& f) {
             // With three places, room is not what stops the second artillery. The division "big"
             // (101) comes before "small" (100) and takes at and art2; art1 is refused there
             // because artillery is already present, and moves on to "small".
             MaxAllowedBrigades[kInfantry] = 3;
             CUnit* army = f.Army(kSelf);
             f.Div(army, "small", kInfantry);
             f.Div(army, "big", kInfantry, 1);
             f.Brigade(kSelf, "art1", kArtillery, 1);
             f.Brigade(kSelf, "art2", kArtillery, 2);
             f.Brigade(kSelf, "at", kAntiTank);
         },
         "small:art1 big:at+art2 pool 0"},
        {"the local player with priority on: the prioritized unit first", false, true, false,
         [strongAndPrioritizedWeak](AutoBrigadesTest& f) {
             // The bonus needs both a local human player and the option switched on. The next two
             // cases take away one of them each, and the brigade goes to the stronger division.
             CountryControllerKind[kSelf] = kControllerLocalHuman;
             strongAndPrioritizedWeak(f);
         },
         "strong:- weak:art pool 0"},
        {"the local player with priority off", false, true, false,
         [strongAndPrioritizedWeak](AutoBrigadesTest& f) {
             CountryControllerKind[kSelf] = kControllerLocalHuman;
             strongAndPrioritizedWeak(f);
             // Has to follow the shared layout, which switches the option on.
             SetAutomationOption(kOptBrigadePriority, 0);
         },
         "strong:art weak:- pool 0"},
        {"a computer country never uses the priority bonus", false, true, false, strongAndPrioritizedWeak,
         "strong:art weak:- pool 0"},
        {"a friend's land and air units under this country's control, not its fleets nor its pool", true, true,
         true,
         [](AutoBrigadesTest& f) {
             CUnit* lent = f.Army(kFriend);
             lent->controllerId = kSelf;
             f.Div(lent, "lent", kInfantry);
             CUnit* lentWing = f.Wing(kFriend);
             lentWing->controllerId = kSelf;
             f.Div(lentWing, "lentwing", kFighter);
             CUnit* lentFleet = f.Fleet(kFriend);
             lentFleet->controllerId = kSelf;
             f.Div(lentFleet, "lentfleet", kDestroyer);
             f.Div(f.Army(kFriend), "theirs", kArmour);
             // Controlled by kSelf but owned by a country that is not allied. Its armour would
             // outrank the lent infantry, so the anti-tank brigade reaching "lent" shows that it
             // was passed over.
             CUnit* stranger = f.Army(kStranger);
             stranger->controllerId = kSelf;
             f.Div(stranger, "stranger", kArmour);
             // Does not appear in the description, yet would be noticed: as armour it would take
             // the anti-tank brigade first and leave "lent" with the artillery.
             auto* pooled = new CDivision;
             pooled->type = kArmour;
             pooled->base_type = 5;
             pooled->country_id = kSelf;
             pooled->SetId(NewDynamicId());
             C(kFriend)->division_pool.AddTail(pooled);
             f.Brigade(kSelf, "art", kArtillery);
             f.Brigade(kSelf, "at", kAntiTank);
             f.Brigade(kSelf, "wing", kAirWing);
             // The only fleet is the friend's, so this brigade stays behind. So does the
             // artillery, as "lent" has a single place, and the pool ends at 2.
             f.Brigade(kSelf, "group", kNavalGroup);
         },
         "lent:at lentwing:wing lentfleet:- theirs:- stranger:- pool 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BeginWorld();
        k.layout(*this);
        C(kSelf)->AutoAttachBrigades(k.naval, k.land, k.air);
        EXPECT_EQ(Describe(), k.expected);
        EndWorld();
        // The options and the brigade limit are global and not part of the world, so EndWorld
        // leaves them as the case set them. Both go back to their starting values for the next
        // case.
        ClearAutomationOptions();
        MaxAllowedBrigades[kInfantry] = 1;
    }
}

TEST_F(AutoBrigadesTest, CandidatesGoInBeforeTheFirstSmallerKey)
{
    BeginWorld();
    CUnit* army = Army(kSelf);
    CDivision* low = Div(army, "low", kInfantry, 1);
    CDivision* high = Div(army, "high", kArmour);
    CDivision* same = Div(army, "same", kInfantry, 1);
    std::vector<CCountry::RankedDivision> list;
    // The keys arrive as 101, 300, 101. The second goes in ahead of the first, while the third
    // finds no smaller key and is added at the end.
    for (CDivision* d : {low, high, same})
        AddBrigadeTargetCandidate(d, list, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].division, high);
    // Armour is worth 3 and has model 0 here: 3 * 100 + 0. Infantry of model 1 gives 1 * 100 + 1 =
    // 101.
    EXPECT_FLOAT_EQ(list[0].key, 300.0f);
    EXPECT_EQ(list[1].division, low);  // equal keys keep their order of arrival
    EXPECT_EQ(list[2].division, same);
    EXPECT_FLOAT_EQ(list[2].key, 101.0f);

    // A brigade of another country's control, or not stand-alone, stays out.
    std::vector<CCountry::RankedDivision> brigades;
    // With model 5 it would have the key 205 and stand ahead of "mine", so its absence cannot be
    // overlooked.
    CDivision* foreign = Brigade(kFriend, "foreign", kArtillery, 5);
    CDivision* mine = Brigade(kSelf, "mine", kArtillery, 4);
    CDivision* plain = Brigade(kSelf, "plain", kAntiTank);
    // Brigade sets the flag, so it is taken away again here. With it, the anti-tank brigade would
    // lead the list with 300.
    plain->flags[kFlagStandAlone] = 0;
    for (CDivision* b : {foreign, mine, plain})
        C(kSelf)->AddPoolBrigadeCandidate(b, brigades);
    ASSERT_EQ(brigades.size(), 1u);
    EXPECT_EQ(brigades[0].division, mine);
    // Artillery is worth 2 and this one has model 4: 2 * 100 + 4.
    EXPECT_FLOAT_EQ(brigades[0].key, 204.0f);
    EndWorld();
}

}  // namespace
