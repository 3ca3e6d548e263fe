// The automatic leaders: the rating of a leader for a unit, the assignment pass with its
// headquarters step, the promotions that keep the upper ranks filled, and the fall of fighting
// commanders on the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "combat/BattleWorld.h"
#include "combat/CombatServer.h"
#include "core/ScriptKeywords.h"
#include "country/automation/AutoLeaders.h"
#include "country/automation/AutomationOptions.h"
#include "country/automation/LeaderRating.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/LeaderInputs.h"
#include "units/LeaderTraits.h"

namespace {

// Index 0 is left out: SetUp gives provinces 1 to 5 to country 1, and the units the helper makes
// all stand in province 1.
constexpr uint32_t kProvinceCount = 6;

// Holds, in the order they came, the leader events that were routed at once. Replacements that are
// only queued do not show up here; the tests read those with Queued(). SetUp and ClearWorld empty
// it.
std::vector<std::string> RoutedLeaderEvents;

std::string LeaderName(const CObjectId& id)
{
    // An id that finds no leader gives "?", so a wrong id shows up as a readable mismatch in the
    // expected strings.
    const CLeader* l = FindLeaderById(id);
    return l ? l->name : "?";
}

std::string UnitName(const CObjectId& id)
{
    // The cast gives null both for an id that finds nothing and for an object that is not a unit,
    // so one check covers the two.
    const auto* u = dynamic_cast<CUnit*>(FindDynamicObject(id));
    return u ? u->GetName() : "?";
}

/** "to:unit<-leader" for the replacements, "promote:leader" and "kill:leader" for the others. */
std::string Describe(const CKVEvent& e)
{
    // The receiver is the country the event goes to, so "2:" in an expected string means that
    // country 2 is to act on it.
    const std::string to = std::to_string(e.GetReceiver().id);
    switch (e.GetType()) {
    case _CKVEVT_REPLACE_LEADER_: return to + ":" + UnitName(e.GetId(14)) + "<-" + LeaderName(e.GetId(20));
    case _CKVEVT_PROMOTE_LEADER_:
        // The byte at 20 tells whether the skill is kept. Expected strings without the suffix
        // therefore also check that the promotion costs no skill.
        return to + ":promote " + LeaderName(e.GetId(14)) + (e.GetU8(20) == 1 ? "" : " losing skill");
    case _CKVEVT_KILL_LEADER_: return to + ":kill " + LeaderName(e.GetId(14));
    default: return "";
    }
}

// Installed as RouteObserver, it sees the events as they are routed. Describe returns an empty
// text for the types the tests do not follow, and those are dropped here.
void NoteLeaderEvent(const CKVEvent& e)
{
    const std::string text = Describe(e);
    if (!text.empty())
        RoutedLeaderEvents.push_back(text);
}

/** The client of a network game: what it sends goes nowhere. */
struct CLeaderClientSession : CDirectPlaySession {
    // Claims success without sending, so code on the client side runs on as if the message had
    // left.
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

class AutoLeadersTest : public qvtest::CountryFixture {
protected:
    // The base fixture comes first and is taken down last; TearDown undoes the steps in between.
    // What is set here holds for the whole test: ClearWorld does not touch the game constants or
    // the province owners.
    void SetUp() override
    {
        CountryFixture::SetUp();
        provinces = qvtest::BeginBattleWorld(CGameDate(0, 0, 0, 1936), kProvinceCount, {1, 2});
        GlobalData.CreateDormantLists();
        RoutedLeaderEvents.clear();
        RouteObserver = NoteLeaderEvent;
        // Divisions a leader may command: land 6/4/3/2, air 4/3/2/1, naval 4/3/2/1 by rank 0 to 3.
        const int32_t limits[12] = {6, 4, 3, 2, 4, 3, 2, 1, 4, 3, 2, 1};
        // The index is 38 + 4 x group + rank, with the groups in the order land, air, naval: an
        // air leader of rank 2 finds its limit of 2 at 38 + 4 + 2 = 44. This is not the order of
        // the leaders' category numbers, where 1 goes with naval units and 2 with air units.
        for (int32_t i = 0; i < 12; ++i)
            GameConstants.combat.integer[38 + i] = limits[i];
        GameConstants.combat.value[82] = 0.1f;
        GameConstants.combat.value[83] = 0.05f;
        for (uint32_t p = 1; p < kProvinceCount; ++p)
            provinces[p].owner = provinces[p].controller = CountryTable[1];
    }
    void TearDown() override
    {
        // The observer goes first, so that nothing routed while the world is taken down is
        // recorded.
        RouteObserver = nullptr;
        // Events still queued name units and leaders by id, so they are dropped before those
        // objects are deleted.
        Scheduler.DeleteAll();
        ClearAutomationOptions();
        ClearLeaders();
        for (CCountry* c : CountryTable)
            if (c)
                c->units.RemoveAll();  // the battle world deletes the units itself
        qvtest::EndBattleWorld(provinces, kProvinceCount, units);
        GlobalData.DestroyDormantLists();
        CountryFixture::TearDown();
    }

public:
    // Deletes the leaders made by Leader(), commanders and free ones alike. Both callers run it
    // before they delete the fixture's units, as it reads l->unit. The helpers are public because
    // the lambdas in the case tables reach them through an AutoLeadersTest&, which protected
    // access would not allow from the derived test class.
    void ClearLeaders()
    {
        for (CLeader* l : leaders) {
            // The unit is only cleared if it still names this leader; it may have been given
            // another one since, who must stay.
            if (l->unit && l->unit->leader == l)
                l->unit->SetLeader(nullptr);
            // A commander is in no country's list and a free leader is in one, so the removal is
            // tried on each country and does not depend on which case applies.
            for (CCountry* c : CountryTable)
                if (c)
                    c->leaders.Remove(l);
            GlobalData.leaders.Remove(l);
            delete l;
        }
        leaders.clear();
    }
    /** Back to two countries without units or leaders, for the next case of a table. */
    void ClearWorld()
    {
        // The order matters: queued events first, then the leaders, who point at units, then the
        // battles, and the units last. Ratios, the date, terrain and climate are not reset here,
        // so the tests that change them set them again for each case.
        Scheduler.DeleteAll();
        ClearLeaders();
        for (CCountry* c : CountryTable)
            if (c)
                c->units.RemoveAll();
        // As the battle world ends: the units let go of their battles, the battles go, then the units.
        for (CUnit* u : units) {
            u->combats.RemoveAll();
            u->currentCombat = nullptr;
        }
        for (CProvince* p = provinces; p < provinces + kProvinceCount; ++p) {
            p->units.RemoveAll();
            // The loop takes the head again and again, so it ends only because deleting a battle
            // also takes it out of the province's list. The first test covers provinces that have
            // no list at all.
            while (p->combats && p->combats->head)
                delete p->combats->head->value;
            delete p->combats;
            p->combats = nullptr;
        }
        for (CUnit* u : units)
            delete u;
        units.clear();
        RoutedLeaderEvents.clear();
        // Single cases put a country at war or hand it to a human player; both would otherwise
        // leak into the next case.
        for (uint32_t c : {1u, 2u}) {
            CountryTable[c]->GetDiplomacy()->at_war = 0;
            CountryControllerKind[c] = kControllerComputer;
        }
    }

    // Makes a leader who is free: in the country's list and without a unit. Category 0 is land, 1
    // sea and 2 air; rank 0 is the highest and 3 the lowest. With a null country the leader
    // belongs to no list. The fixture owns the result in either case.
    CLeader* Leader(CCountry* c, const char* name, int32_t category, int32_t rank, int32_t skill, uint32_t traits = 0,
                    int32_t maxSkill = 5)
    {
        // The ids count up from 700 with the size of the vector. They stay unique because a leader
        // leaves the vector only when ClearLeaders empties it, after which the count starts again.
        auto* l = new CLeader(CObjectId(kKindLeader, 700 + uint32_t(leaders.size())));
        l->name = name;
        l->category = category;
        l->rank = rank;
        l->skill = skill;
        l->max_skill = maxSkill;
        l->traits = traits;
        // The experience is set to the threshold of the skill, so that the two agree from the
        // start and a later gain begins from the right place.
        l->experience = LeaderSkillThreshold(skill);
        if (c) {
            l->SetCountry(c);
            c->leaders.AddTail(l);
        }
        leaders.push_back(l);
        return l;
    }
    /** A unit of kind 'L', 'N' or 'A' in province 1 with one division per base type. */
    CUnit* Unit(CCountry* c, const char* name, char kind, std::initializer_list<int32_t> baseTypes)
    {
        // The casts give the three branches one common type, without which the conditional would
        // not compile. A kind other than 'N' or 'A' makes a land unit.
        CUnit* u = kind == 'N' ? static_cast<CUnit*>(new CNavalUnit(c))
                   : kind == 'A' ? static_cast<CUnit*>(new CAirUnit(c))
                                 : static_cast<CUnit*>(new CLandUnit(c));
        // The events name the unit by its id, and UnitName finds it again that way, so it needs
        // one before a pass runs.
        u->AssignNewId();
        u->name = name;
        u->province = 1;
        for (int32_t t : baseTypes) {
            // The divisions get a base type and no id. A test that moves one by event must give it
            // an id first.
            auto* d = new CDivision;
            d->base_type = t;
            u->divisions.AddTail(d);
        }
        c->units.AddTail(u);
        // This vector is what ClearWorld and TearDown delete from. A test that deletes a unit
        // itself must take it out of here first.
        units.push_back(u);
        return u;
    }
    /** The division joins the unit by the country's event, leaving the unit it was in. */
    static void MoveDivision(CCountry* c, CDivision* d, CUnit* to)
    {
        // The event carries the receiving unit at 14 and the division at 20, both as ids. The
        // handler is called directly, so the move is done when this returns and nothing is left in
        // the queue.
        CKVEvent32 add(_CKVEVT_ADD_DIVISION_, c->GetId());
        add.SetId(14, to->GetId());
        add.SetId(20, d->GetId());
        c->OnAddDivision(&add);
    }
    // Links both sides and takes the leader out of the country's list, since that list holds the
    // leaders free to be assigned. A leader left in it would be offered to a second unit.
    static void Command(CUnit* u, CLeader* l)
    {
        u->SetLeader(l);
        l->SetUnit(u);
        if (CCountry* c = l->GetCountry())
            c->leaders.Remove(l);
    }
    /** The replacements waiting in the immediate queue, in order. */
    static std::vector<std::string> Queued()
    {
        std::vector<std::string> out;
        // These events have not been carried out: the units still have their old commanders. A
        // second pass without clearing the queue would add to what is read here.
        for (CKVEvent* e : qvtest::HeldEventsOf(_CKVEVT_REPLACE_LEADER_))
            out.push_back(Describe(*e));
        return out;
    }

    // The array from BeginBattleWorld, handed back to EndBattleWorld in TearDown.
    CProvince* provinces = nullptr;
    std::vector<CUnit*> units;
    // Every leader made by Leader(), whether free, in command, dormant or killed. Leaders in
    // command are in no country's list, so this vector is what keeps track of them.
    std::vector<CLeader*> leaders;
};

// Each trait sets the bit of its own number: kTraitOldGuard is 9, so Bits({kTraitOldGuard}) is 1
// << 9 = 512. The 31 traits fit in the 32 bits, and an empty list gives 0.
uint32_t Bits(std::initializer_list<LeaderTraitBit> bits)
{
    uint32_t out = 0;
    for (LeaderTraitBit b : bits)
        out |= 1u << uint32_t(b);
    return out;
}

}  // namespace

// The rows stand in bit order, so the row index doubles as the expected bit number. A trait added
// or moved in the enumeration alone makes the test fail at the first row that no longer fits.
TEST_F(AutoLeadersTest, TraitBitsMatchTheLeaderFileKeywords)
{
    struct Row {
        const char* keyword;
        LeaderTraitBit bit;
    };
    const Row rows[] = {
        {"logistics_wizard", kTraitLogisticsWizard},
        {"defensive_doctrine", kTraitDefensiveDoctrine},
        {"offensive_doctrine", kTraitOffensiveDoctrine},
        {"winter_specialist", kTraitWinterSpecialist},
        {"trickster", kTraitTrickster},
        {"engineer", kTraitEngineer},
        {"fortress_buster", kTraitFortressBuster},
        {"panzer_leader", kTraitPanzerLeader},
        {"commando", kTraitCommando},
        {"old_guard", kTraitOldGuard},
        {"seawolf", kTraitSeawolf},
        {"blockade_runner", kTraitBlockadeRunner},
        {"superior_tactician", kTraitSuperiorTactician},
        {"spotter", kTraitSpotter},
        {"tank_buster", kTraitTankBuster},
        {"carpet_bomber", kTraitCarpetBomber},
        {"night_flyer", kTraitNightFlyer},
        {"fleet_destroyer", kTraitFleetDestroyer},
        {"desert_fox", kTraitDesertFox},
        {"jungle_expert", kTraitJungleExpert},
        {"urban_fighter", kTraitUrbanFighter},
        {"forest_fighter", kTraitForestFighter},
        {"mountain_expert", kTraitMountainExpert},
        {"hills_fighter", kTraitHillsFighter},
        {"counterattack_expert", kTraitCounterattackExpert},
        {"assault_expert", kTraitAssaultExpert},
        {"encirclement_expert", kTraitEncirclementExpert},
        {"ambush_expert", kTraitAmbushExpert},
        {"delay_expert", kTraitDelayExpert},
        {"tactical_withdrawal_expert", kTraitTacticalWithdrawalExpert},
        {"breakthrough_expert", kTraitBreakthroughExpert},
    };
    // Fatal, because the loop below runs to kLeaderTraitCount and would read past the table if it
    // were shorter.
    ASSERT_EQ(std::size(rows), size_t(kLeaderTraitCount));
    // The keyword ids used in the loop come from this map, so it is built before the first lookup.
    BuildKeywordMap();
    for (int32_t i = 0; i < kLeaderTraitCount; ++i) {
        SCOPED_TRACE(rows[i].keyword);
        EXPECT_EQ(int32_t(rows[i].bit), i);
        // Checked in both directions: from token to bit and from bit back to token. A pair of
        // tables that disagree would otherwise pass one of the two.
        EXPECT_EQ(TraitFromToken(LookupKeywordId(rows[i].keyword)), i);
        EXPECT_EQ(TraitToToken(i), LookupKeywordId(rows[i].keyword));
    }
}

TEST_F(AutoLeadersTest, RatingOfALeaderForAUnit)
{
    using T = LeaderTraitBit;
    // The fields after "expected" have defaults for the ordinary situation: peace, terrain and
    // climate 0, nothing locked, no brigade, no commander, model 0. A row spells them out only up
    // to the last one it changes.
    struct Case {
        const char* what;
        char kind;
        std::vector<int32_t> divisions;
        int32_t rank, skill, maxSkill;
        uint32_t traits;
        float expected;
        int32_t terrain = 0, climate = 0;
        bool atWar = false;
        bool locked = false, engineerBrigade = false;
        uint32_t presentTraits = 0;  // a present commander of rank 3 with these traits
        uint8_t model = 0;
    };
    // The expected values keep their factors visible where there is more than one. Over the limit
    // only the excess counts: four land divisions against the limit of 2 for rank 3 are 2 too
    // many, giving 1 / (2 + 1). Three air divisions against the limit of 2 for rank 2 give 1 / (1
    // + 1) = 0.5, and the trait in that row adds nothing.
    const Case cases[] = {
        {"plain infantry", 'L', {0}, 3, 2, 5, 0, 6.0f},
        {"skill 0 has potential", 'L', {0}, 3, 0, 5, 0, 3.0f},
        {"limit equals the divisions", 'L', {0, 0}, 3, 2, 5, 0, 9.0f},
        {"over the limit", 'L', {0, 0, 0, 0}, 3, 2, 5, 0, 1.0f / 3.0f},
        {"senior leader on a unit without hq", 'L', {0}, 0, 2, 5, 0, 6.0f * (1.0f / 1.05f)},
        {"logistics wizard at peace", 'L', {0}, 3, 2, 5, Bits({T::kTraitLogisticsWizard}), 70.0f},
        {"logistics wizard at war", 'L', {0}, 3, 2, 5, Bits({T::kTraitLogisticsWizard}), 7.0f, 0, 0, true},
        {"panzer leader on armour model 2", 'L', {5}, 3, 2, 5, Bits({T::kTraitPanzerLeader}), 12.0f, 0, 0, false,
         false, false, 0, 2},
        {"commando on armour", 'L', {5}, 3, 2, 5, Bits({T::kTraitCommando}), 1.0f},
        {"garrison: defensive only without logistics", 'L', {9}, 3, 2, 5,
         Bits({T::kTraitDefensiveDoctrine, T::kTraitLogisticsWizard}), 40.0f},
        {"locked division under offensive doctrine", 'L', {0}, 3, 2, 5, Bits({T::kTraitOffensiveDoctrine}),
         9.0f * 0.1f, 0, 0, false, true},
        {"locked division, defensive and logistics", 'L', {0}, 3, 2, 5,
         Bits({T::kTraitDefensiveDoctrine, T::kTraitLogisticsWizard}), 160.0f, 0, 0, false, true},
        {"engineer with an engineer brigade", 'L', {0}, 3, 2, 5, Bits({T::kTraitEngineer}), 8.0f, 0, 0, false,
         false, true},
        {"winter specialist in the arctic", 'L', {0}, 3, 2, 5, Bits({T::kTraitWinterSpecialist}), 12.0f, 0, 1},
        {"own terrain trait in a forest", 'L', {0}, 3, 2, 5, Bits({T::kTraitForestFighter}), 6.0f * 1.1f, 1},
        {"present commander's related trait in a forest", 'L', {0}, 3, 2, 5, 0, 6.0f * 1.05f, 1, 0, false, false,
         false, Bits({T::kTraitJungleExpert})},
        {"the related trait of the candidate counts for nothing", 'L', {0}, 3, 2, 5, Bits({T::kTraitJungleExpert}),
         6.0f, 1},
        {"old guard senior on a one-division hq", 'L', {10}, 1, 2, 5, Bits({T::kTraitOldGuard}),
         8.0f * (1.0f / 1.1f) + 50.0f},
        {"senior on an hq under a junior commander", 'L', {10, 0}, 1, 2, 5, 0, 26.0f},
        {"old guard at war", 'L', {0}, 3, 2, 5, Bits({T::kTraitOldGuard}), 6.0f * (1.0f / 1.2f), 0, 0, true},
        {"air: interceptors, spotter and night flyer", 'A', {13, 13}, 2, 2, 5,
         Bits({T::kTraitSpotter, T::kTraitNightFlyer}), 2.0f * 1.1f + 6.0f + 1.5f},
        {"air: superior tactician over the limit", 'A', {15, 15, 15}, 2, 2, 5, Bits({T::kTraitSuperiorTactician}),
         0.5f},
        {"naval: seawolf with submarines", 'N', {28, 28}, 2, 2, 5, Bits({T::kTraitSeawolf}), 24.0f, 0, 0, false,
         false, false, 0, 1},
        {"naval: seawolf with a mixed fleet", 'N', {28, 25}, 2, 2, 5, Bits({T::kTraitSeawolf}), 11.0f, 0, 0, false,
         false, false, 0, 1},
        {"naval: transports and a spotter", 'N', {30}, 3, 2, 5, Bits({T::kTraitSpotter}), 4.0f},
        {"naval: old guard at war", 'N', {22}, 3, 2, 5, Bits({T::kTraitOldGuard}), 4.0f * (1.0f / 1.2f) + 2.0f,
         0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        // Unit() places its units in province 1, so this is the ground the rating looks at. Both
        // values are written for each case because ClearWorld leaves them alone.
        provinces[1].terrain = c.terrain;
        provinces[1].climate = c.climate;
        CountryTable[1]->GetDiplomacy()->at_war = c.atWar ? 1 : 0;
        const int32_t category = c.kind == 'N' ? 1 : c.kind == 'A' ? 2 : 0;
        CLeader* l = Leader(CountryTable[1], "candidate", category, c.rank, c.skill, c.traits, c.maxSkill);
        CUnit* u = nullptr;
        // A braced list has its length fixed at compile time and cannot be made from a vector,
        // hence one branch per size. The last branch reads four elements, so a row must have one
        // to four divisions.
        switch (c.divisions.size()) {
        case 1: u = Unit(CountryTable[1], "unit", c.kind, {c.divisions[0]}); break;
        case 2: u = Unit(CountryTable[1], "unit", c.kind, {c.divisions[0], c.divisions[1]}); break;
        case 3: u = Unit(CountryTable[1], "unit", c.kind, {c.divisions[0], c.divisions[1], c.divisions[2]}); break;
        default:
            u = Unit(CountryTable[1], "unit", c.kind,
                     {c.divisions[0], c.divisions[1], c.divisions[2], c.divisions[3]});
            break;
        }
        // The model, the lock and the brigade apply to every division of the unit, so a row cannot
        // describe a unit in which only some of them have these.
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
            n->value->model = c.model;
            n->value->flags[kFlagLocked] = c.locked ? 1 : 0;
            n->value->engineer_attached = c.engineerBrigade ? 1.0f : 0.0f;
        }
        // The commander is put in place after the candidate was made and has skill 1. The rating
        // is still asked for the candidate; the present commander matters only through what it
        // brings to the unit.
        if (c.presentTraits)
            Command(u, Leader(CountryTable[1], "present", category, 3, 1, c.presentTraits));
        EXPECT_FLOAT_EQ(RateLeaderForUnit(l, u), c.expected);
    }
    ClearWorld();
    CUnit* u = Unit(CountryTable[1], "unit", 'L', {0});
    // A missing leader or a missing unit rates exactly 0, the score that never wins a unit in the
    // assignment pass.
    EXPECT_EQ(RateLeaderForUnit(nullptr, u), 0.0f);
    EXPECT_EQ(RateLeaderForUnit(Leader(CountryTable[1], "nobody", 0, 3, 2), nullptr), 0.0f);
}

TEST_F(AutoLeadersTest, NoPotentialGivenIsReportedAndTheRatingStaysFinite)
{
    // The leader has skill 0, the case in which the rating looks at the potential, and that
    // potential is zero or negative here. The rating must be 0 and not a division gone wrong.
    for (int32_t maxSkill : {0, -2}) {
        SCOPED_TRACE(maxSkill);
        ClearWorld();
        CLeader* l = Leader(CountryTable[1], "Hollow", 0, 3, 0, 0, maxSkill);
        CUnit* u = Unit(CountryTable[1], "unit", 'L', {0});
        // The log may already hold text from earlier ratings, so its length is noted and only what
        // is added after it is compared.
        const size_t before = qvtest::ReadFile("savedebug.txt").size();
        const float rating = RateLeaderForUnit(l, u);
        // Tested on its own so that an infinite or undefined result is reported as such, not
        // merely as a value that differs from 0.
        EXPECT_TRUE(std::isfinite(rating));
        EXPECT_FLOAT_EQ(rating, 0.0f);
        // GetName may return null, and building a string from null is undefined, so an empty name
        // is used in that case.
        const std::string line = "Warning! Military leader Hollow from " + std::string(CountryTable[1]->GetName() ? CountryTable[1]->GetName() : "") +
                                 " has " + std::to_string(maxSkill) + " max skill!!!\n";
        // The whole added text must equal this one line, which also shows that one rating writes
        // the warning once.
        EXPECT_EQ(qvtest::ReadFile("savedebug.txt").substr(before), line);
    }
}

TEST_F(AutoLeadersTest, AssignmentPass)
{
    // The build functions are plain function pointers. Lambdas without captures convert to them,
    // so everything a case needs comes in through the arguments.
    struct Case {
        const char* what;
        void (*build)(AutoLeadersTest& t, CCountry* a, CCountry* b);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a player's commanded unit is never touched, a bare one is served",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             CountryControllerKind[1] = kControllerLocalHuman;
             // Five divisions against the limit of 2 for rank 3, under a leader without skill: a
             // unit that would be open to a newcomer if the computer ran the country. The player's
             // choice stands all the same.
             t.Command(t.Unit(a, "Poor", 'L', {0, 0, 0, 0, 0}), t.Leader(a, "Dud", 0, 3, 0));
             t.Unit(a, "Bare", 'L', {0});
             t.Leader(a, "Able", 0, 3, 4);
         },
         {"1:Bare<-Able"}},
        {"a computer's over-limit commander is challenged; within the limit it is kept",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // One division is within the limit of 2, so the unit is not up for assignment at all,
             // although "Able" has the higher skill.
             t.Command(t.Unit(a, "Within", 'L', {0}), t.Leader(a, "Keeper", 0, 3, 1));
             // Present 1/3 + 0.4; "Weak" scores 2 x 0.5 / 2 = 0.5, "Able" 4 x 0.5 / 2 = 1.
             t.Command(t.Unit(a, "Crowded", 'L', {0, 0, 0, 0}), t.Leader(a, "Stretched", 0, 3, 1));
             t.Leader(a, "Weak", 0, 3, 2);
             t.Leader(a, "Able", 0, 3, 4);
         },
         {"1:Crowded<-Able"}},
        {"an over-limit candidate's skill score does not beat the present 1/(excess+1) + 0.4",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // By the same sums as above, the newcomer scores 1 x 0.5 / 2 = 0.25 against 1/3 +
             // 0.4, about 0.73.
             t.Command(t.Unit(a, "Crowded", 'L', {0, 0, 0, 0}), t.Leader(a, "Stretched", 0, 3, 1));
             t.Leader(a, "Weak", 0, 3, 1);
         },
         {}},
        {"a new leader must beat the present rating plus 0.4",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // The hq unit under a rank 3 commander is a candidate at 3 + 0.4.
             t.Command(t.Unit(a, "Staff", 'L', {10}), t.Leader(a, "Clerk", 0, 3, 1));
             // Equal in rank and skill to the clerk, so its rating is 3 as well, short of the 3.4
             // it has to beat.
             t.Leader(a, "Twin", 0, 3, 1);
         },
         {}},
        {"a score of 0 does not take a bare unit",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // Three divisions are over the limit of 2, so the candidate is scored by its skill,
             // which is 0. A bare unit has only 0 to beat, but the score must be greater, not
             // equal.
             t.Unit(a, "Bare", 'L', {0, 0, 0});
             t.Leader(a, "Green", 0, 3, 0);
         },
         {}},
        {"equal scores: the earlier leader of the list",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // The two leaders rate the same for the unit. A later one must be strictly better to
             // replace the first one found.
             t.Unit(a, "Bare", 'L', {0});
             t.Leader(a, "First", 0, 3, 2);
             t.Leader(a, "Second", 0, 3, 2);
         },
         {"1:Bare<-First"}},
        {"heavier units first; a leader serves once; the kinds must match",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // The lighter unit comes first in the list, so serving the heavier one shows that the
             // pass sorts. The land leader is used up by it, and the sailor fits neither the land
             // units nor the wing.
             t.Unit(a, "Light", 'L', {0});
             t.Unit(a, "Heavy", 'L', {5});
             t.Unit(a, "Wing", 'A', {13});
             t.Leader(a, "Only", 0, 3, 2);
             t.Leader(a, "Sailor", 1, 3, 5);
         },
         {"1:Heavy<-Only"}},
        {"another country's control: its leaders, even twice, and the events go there",
         [](AutoLeadersTest& t, CCountry* a, CCountry* b) {
             // "Home" has the higher skill but is not considered: a unit under another country's
             // control draws on that country's leaders. Its leader is not marked as used either,
             // so both units name the same one, unlike the units a country controls itself.
             t.Unit(a, "LentOne", 'L', {0})->SetControllerId(2);
             t.Unit(a, "LentTwo", 'L', {0})->SetControllerId(2);
             t.Leader(a, "Home", 0, 3, 5);
             t.Leader(b, "Host", 0, 3, 2);
         },
         {"2:LentOne<-Host", "2:LentTwo<-Host"}},
        {"another country's control with no leader of one's own free",
         [](AutoLeadersTest& t, CCountry* a, CCountry* b) {
             // The country's only free leader is of the wrong kind, so "Bare" stays without one.
             // That must not end the pass early, since "Lent" is served from the other country's
             // list.
             t.Unit(a, "Bare", 'L', {0});
             t.Unit(a, "Lent", 'L', {0})->SetControllerId(2);
             t.Leader(a, "Sailor", 1, 3, 5);
             t.Leader(b, "Host", 0, 3, 2);
         },
         {"2:Lent<-Host"}},
        {"headquarters take the best senior commanders of line units, each once",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // No leader is free here, so both events come from the headquarters step. "Marshal"
             // has skill 5 and goes to the first headquarters, "General" with 3 to the second.
             // "Chief" has skill 9 but is left where it is, because its unit has a headquarters
             // division too.
             t.Command(t.Unit(a, "StaffA", 'L', {10}), t.Leader(a, "ClerkA", 0, 2, 1));
             t.Unit(a, "StaffB", 'L', {10});
             t.Command(t.Unit(a, "LineA", 'L', {0}), t.Leader(a, "Marshal", 0, 0, 5));
             t.Command(t.Unit(a, "LineB", 'L', {0}), t.Leader(a, "General", 0, 1, 3));
             t.Command(t.Unit(a, "StaffC", 'L', {10, 0}), t.Leader(a, "Chief", 0, 1, 9));
         },
         {"1:StaffA<-Marshal", "1:StaffB<-General"}},
        {"the same with a free leader of another kind only",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // The list of free leaders is not empty, yet it holds nobody for a land unit. The
             // headquarters step must still run.
             t.Leader(a, "Sailor", 1, 3, 5);
             t.Unit(a, "StaffB", 'L', {10});
             t.Command(t.Unit(a, "LineA", 'L', {0}), t.Leader(a, "Marshal", 0, 0, 5));
         },
         {"1:StaffB<-Marshal"}},
        {"no senior commander on a line unit of its own: the headquarters send nothing",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             t.Unit(a, "StaffB", 'L', {10});
             t.Command(t.Unit(a, "StaffA", 'L', {10}), t.Leader(a, "ClerkA", 0, 3, 1));
             // Each commander from here on fails for a reason of its own: the colonel has rank 3,
             // the chief already leads a unit with a headquarters, the admiral is on a fleet, and
             // the lender's unit is under the control of country 2.
             t.Command(t.Unit(a, "LineA", 'L', {0}), t.Leader(a, "Colonel", 0, 3, 5));
             t.Command(t.Unit(a, "StaffC", 'L', {10, 0}), t.Leader(a, "Chief", 0, 1, 9));
             t.Command(t.Unit(a, "Fleet", 'N', {26}), t.Leader(a, "Admiral", 1, 0, 9));
             CUnit* lent = t.Unit(a, "Lent", 'L', {0});
             t.Command(lent, t.Leader(a, "Lender", 0, 0, 9));
             lent->SetControllerId(2);
         },
         {}},
        {"a free land leader: a headquarters gets it or a senior commander",
         [](AutoLeadersTest& t, CCountry* a, CCountry*) {
             // Both steps name the same headquarters. The first pass gives it the free leader, and
             // the headquarters step, which still sees it without a senior commander, adds a
             // second event behind that one.
             t.Leader(a, "Spare", 0, 3, 1);
             t.Unit(a, "StaffB", 'L', {10});
             t.Command(t.Unit(a, "LineA", 'L', {0}), t.Leader(a, "Marshal", 0, 0, 5));
         },
         {"1:StaffB<-Spare", "1:StaffB<-Marshal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        c.build(*this, CountryTable[1], CountryTable[2]);
        CountryTable[1]->AutoAssignLeaders();
        EXPECT_TRUE(RoutedLeaderEvents.empty());  // queued: the pass sees the lists as they were
        EXPECT_EQ(Queued(), c.expected);
    }
}

// Looks at the scores and weights the pass leaves on the units. Fields preset to 5 act as markers:
// if the value is still 5 afterwards, the pass did not write it.
TEST_F(AutoLeadersTest, WorkingFieldsOfThePass)
{
    CCountry* a = CountryTable[1];
    CUnit* crowded = Unit(a, "Crowded", 'L', {0, 0, 0, 0});
    CLeader* stretched = Leader(a, "Stretched", 0, 3, 2);
    Command(crowded, stretched);
    CUnit* kept = Unit(a, "Kept", 'L', {0});
    Command(kept, Leader(a, "Keeper", 0, 3, 2));
    kept->assignScore = 5.0f;
    CUnit* bare = Unit(a, "Bare", 'N', {26, 25});
    // Two brigades on a ship count as two, while the three on the armoured division below count as
    // one. The weights checked further down tell the two rules apart.
    bare->divisions.head->value->brigade_count = 2;
    CUnit* armour = Unit(a, "Armour", 'L', {5, 0});
    armour->divisions.head->value->brigade_count = 3;
    // A unit without divisions is not up for assignment even though it has no commander, so its
    // marker must survive.
    CUnit* empty = Unit(a, "Empty", 'L', {});
    empty->assignScore = 5.0f;
    // A free land leader: the land units can be served, the fleet cannot.
    Leader(a, "Spare", 0, 3, 0);
    a->AutoAssignLeaders();
    // Over its commander's limit: a newcomer must beat the present rating and a little more.
    EXPECT_FLOAT_EQ(crowded->assignScore, RateLeaderForUnit(stretched, crowded) + 0.4f);
    EXPECT_EQ(kept->assignScore, 5.0f);  // within its limit: no candidate, not written
    EXPECT_FLOAT_EQ(armour->sortValue, 8.0f + 1.0f + 2.0f);  // others add one for any brigade
    EXPECT_EQ(armour->GetAssignmentWeight(), 11);
    // No free leader could take the fleet whatever its place, so it is not weighed.
    EXPECT_EQ(bare->sortValue, 0.0f);
    EXPECT_EQ(bare->GetAssignmentWeight(), 64 + 2 + 2);  // a fleet adds each brigade
    EXPECT_EQ(empty->assignScore, 5.0f);
    // A candidate without a commander has nothing to beat.
    CUnit* leaderless = Unit(a, "Leaderless", 'L', {0});
    leaderless->assignScore = 5.0f;
    a->AutoAssignLeaders();
    EXPECT_EQ(leaderless->assignScore, 0.0f);
}

TEST_F(AutoLeadersTest, Promotion)
{
    struct Case {
        const char* what;
        void (*build)(AutoLeadersTest& t, CCountry* a);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no divisions of the category: nobody",
         [](AutoLeadersTest& t, CCountry* a) {
             // Three naval divisions call for naval ranks only. Land leaders with good skill are
             // not promoted on their account.
             t.Unit(a, "Fleet", 'N', {25, 25, 25});
             t.Leader(a, "Major", 0, 3, 5);
             t.Leader(a, "Colonel", 0, 2, 5);
         },
         {}},
        {"100 divisions want 3, 5 and 20; the counts are not refreshed",
         [](AutoLeadersTest& t, CCountry* a) {
             // Ten units of ten divisions make 100. There are two marshals where three are wanted,
             // so the best general rises. That leaves four generals where five are wanted, but the
             // count was taken before, so no lieutenant follows in the same pass.
             for (int32_t i = 0; i < 10; ++i)
                 t.Unit(a, "Corps", 'L', {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             for (int32_t i = 0; i < 2; ++i)
                 t.Leader(a, "Marshal", 0, 0, 5);
             for (int32_t i = 0; i < 5; ++i)
                 t.Leader(a, i == 3 ? "Best" : "General", 0, 1, i == 3 ? 6 : 3);
             for (int32_t i = 0; i < 20; ++i)
                 t.Leader(a, "Lieutenant", 0, 2, 3);
             t.Leader(a, "Major", 0, 3, 9);
         },
         {"1:promote Best"}},
        {"a commander whose year has come beats a pool leader of equal skill",
         [](AutoLeadersTest& t, CCountry* a) {
             a->ai_prefs.leader_ratio.land_field_marshal = 1.0f;
             // The year 1930 lies before the game's 1936, so both leaders have reached it. As a
             // tie would go to the pool, the result shows that being in command makes the key
             // strictly higher.
             t.Leader(a, "Pooled", 0, 1, 4)->rank_year[0] = 1930;
             CLeader* c = t.Leader(a, "Commanding", 0, 1, 4);
             c->rank_year[0] = 1930;
             t.Command(t.Unit(a, "Army", 'L', {0}), c);
         },
         {"1:promote Commanding"}},
        {"an old guard commander before its year loses to a pool leader whose year has come",
         [](AutoLeadersTest& t, CCountry* a) {
             a->ai_prefs.leader_ratio.land_field_marshal = 1.0f;
             // No year is set for the veteran, so only the pool leader is known to have reached
             // the next rank's year. Skill is equal, which leaves the year and the trait to
             // decide.
             CLeader* c = t.Leader(a, "Veteran", 0, 1, 4, Bits({kTraitOldGuard}));
             t.Command(t.Unit(a, "Army", 'L', {0}), c);
             t.Leader(a, "Pooled", 0, 1, 4)->rank_year[0] = 1930;
         },
         {"1:promote Pooled"}},
        {"equal keys: the later one, so the pool wins a tie",
         [](AutoLeadersTest& t, CCountry* a) {
             a->ai_prefs.leader_ratio.land_field_marshal = 1.0f;
             t.Command(t.Unit(a, "Army", 'L', {0}), t.Leader(a, "Commanding", 0, 1, 2));  // 2 + 5
             t.Leader(a, "Pooled", 0, 1, 4)->rank_year[0] = 1930;                           // 4 + 3
         },
         {"1:promote Pooled"}},
        {"skill 0 is never promoted",
         [](AutoLeadersTest& t, CCountry* a) {
             // One division at a ratio of 1 wants one field marshal and there is none. The place
             // stays empty because the only candidate has no skill.
             a->ai_prefs.leader_ratio.land_field_marshal = 1.0f;
             t.Unit(a, "Army", 'L', {0});
             t.Leader(a, "Green", 0, 1, 0);
         },
         {}},
        {"land, then sea, then air; a commander holds a rank of its own category only",
         [](AutoLeadersTest& t, CCountry* a) {
             a->ai_prefs.leader_ratio.land_field_marshal = 1.0f;
             a->ai_prefs.leader_ratio.sea_grand_admiral = 1.0f;
             a->ai_prefs.leader_ratio.air_marshal = 1.0f;
             t.Unit(a, "Wing", 'A', {13});
             t.Leader(a, "Flyer", 2, 1, 3);
             t.Unit(a, "Fleet", 'N', {25});
             t.Leader(a, "Sailor", 1, 1, 3);
             // The admiral leads a land unit but fills the one sea rank that is wanted, so
             // "Sailor" is not promoted. It does not count as a field marshal, so the land rank is
             // still short and "Soldier" rises.
             t.Command(t.Unit(a, "Army", 'L', {0}), t.Leader(a, "Admiral", 1, 0, 3));
             t.Leader(a, "Soldier", 0, 1, 3);
         },
         {"1:promote Soldier", "1:promote Flyer"}},
        {"ranks filled top-down, one each, promotions seen at once",
         [](AutoLeadersTest& t, CCountry* a) {
             a->ai_prefs.leader_ratio.land_field_marshal = 1.0f;
             a->ai_prefs.leader_ratio.land_general = 1.0f;
             a->ai_prefs.leader_ratio.land_lt_general = 1.0f;
             t.Unit(a, "Army", 'L', {0, 0});  // two of each rank wanted
             // The leaders are created out of rank order, so the order of the promotions can only
             // come from the order in which the ranks are filled. "Flyer" stays, as the air ratio
             // keeps its default here.
             t.Leader(a, "Two", 0, 2, 3);
             t.Leader(a, "Three", 0, 3, 3);
             t.Leader(a, "One", 0, 1, 3);
             t.Unit(a, "Wing", 'A', {13});
             t.Leader(a, "Flyer", 2, 1, 3);
         },
         {"1:promote One", "1:promote Two", "1:promote Three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        // The cases change the ratios and ClearWorld does not restore them, so each one starts
        // from the defaults.
        CountryTable[1]->ai_prefs.leader_ratio = CAILeaderRatioPrefs();
        c.build(*this, CountryTable[1]);
        CountryTable[1]->AutoPromoteLeaders();
        EXPECT_EQ(RoutedLeaderEvents, c.expected);
    }
    // The last case's promotions happened when the call returned, keeping their skill.
    std::vector<int32_t> ranks;
    for (CLeader* l : leaders)
        ranks.push_back(l->rank);
    // In order of creation: "Two" rose from 2 to 1, "Three" from 3 to 2, "One" from 1 to 0, and
    // "Flyer" is unchanged at 1.
    EXPECT_EQ(ranks, (std::vector<int32_t>{1, 2, 0, 1}));
    for (CLeader* l : leaders)
        EXPECT_EQ(l->skill, 3);
}

TEST_F(AutoLeadersTest, CasualtiesOnTheHostOnly)
{
    // Fighting: a battle of two units, one in a bombardment; idle and leaderless units never roll.
    auto build = [this]() {
        ClearWorld();
        CCountry* a = CountryTable[1];
        CUnit* first = Unit(a, "First", 'L', {0});
        CUnit* enemy = Unit(CountryTable[2], "Enemy", 'L', {0});
        const CObjectId battleId = NewDynamicId();
        // Puts "First" and "Enemy" in the battle. The other units are tied to it only through
        // currentCombat, the second way in which a unit counts as fighting.
        CCombatServer::CreateCombat(&provinces[1], kCombatLand, battleId, first, enemy);
        Combat* battle = FindCombat(battleId);
        EXPECT_NE(battle, nullptr);
        CUnit* bombarding = Unit(a, "Bombarding", 'L', {0});
        bombarding->currentCombat = battle;
        CUnit* idle = Unit(a, "Idle", 'L', {0});
        CUnit* leaderless = Unit(a, "Leaderless", 'L', {0});
        leaderless->currentCombat = battle;
        Command(first, Leader(a, "Rommel", 0, 1, 3));
        Command(bombarding, Leader(a, "Guderian", 0, 1, 3));
        Command(idle, Leader(a, "Manstein", 0, 1, 3));
        Command(enemy, Leader(CountryTable[2], "Foe", 0, 1, 3));
    };
    // The chance that one roll kills a fighting commander. At 0.5 the result depends on the draws,
    // so the order in which they are made is tested as well.
    GameConstants.combat.value[88] = 0.5f;
    // The generator is shared by the whole program. Its state is put back at the end so that the
    // seeds used here do not affect other tests.
    const uint32_t saved = plat::RandomState();

    // What the two draws give, seeded: the roll kills below the chance.
    plat::SeedRandom(7);
    std::vector<std::string> expected;
    // A draw is scaled to a share of 32767 before it is compared with the chance. The expected
    // kills are worked out with the same generator, so the test does not depend on the particular
    // numbers it gives.
    const float r1 = float(plat::Random()) * (1.0f / 32767.0f);
    const float r2 = float(plat::Random()) * (1.0f / 32767.0f);
    if (r1 < 0.5f)
        expected.push_back("1:kill Rommel");
    if (r2 < 0.5f)
        expected.push_back("1:kill Guderian");
    // The state after exactly two draws. A third draw, for the idle or the leaderless unit or for
    // the enemy's commander, would move the generator past it.
    const uint32_t afterTwo = plat::RandomState();

    // Two runs from the same seed must give the same kills: the walk may not depend on anything
    // but the world and the generator.
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        build();
        plat::SeedRandom(7);
        CountryTable[1]->RunAutomation(false);
        run = RoutedLeaderEvents;
        EXPECT_EQ(plat::RandomState(), afterTwo);  // one draw per fighting commander
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], expected);

    // Every draw kills at a chance of 1: the killed commanders are gone from their units.
    build();
    GameConstants.combat.value[88] = 1.0f;
    // Called directly this time, without the rest of the automation, so the rolls alone account
    // for the events.
    CountryTable[1]->RollLeaderDeaths();
    EXPECT_EQ(RoutedLeaderEvents, (std::vector<std::string>{"1:kill Rommel", "1:kill Guderian"}));
    for (CLeader* l : leaders)
        if (l->name == "Rommel" || l->name == "Guderian") {
            // A killed leader is not deleted: it is dormant and has no unit. The fixture still
            // holds it and frees it later.
            EXPECT_TRUE(l->dormant && !l->unit);
        }

    // A client rolls nothing.
    build();
    CLeaderClientSession client;
    // An open session that is not the host makes this program a client. The pointer is reset right
    // after the run, since the session is a local object.
    client.isOpen = 1;
    client.isHost = 0;
    DirectPlaySession = &client;
    plat::SeedRandom(7);
    CountryTable[1]->RunAutomation(false);
    DirectPlaySession = nullptr;
    EXPECT_TRUE(RoutedLeaderEvents.empty());
    // Seeding sets the state to the seed itself, so 7 means that not a single number was drawn.
    EXPECT_EQ(plat::RandomState(), 7u);
    plat::SeedRandom(saved);
}

TEST_F(AutoLeadersTest, UnitsLeavingTheListDuringAWalkAreSkipped)
{
    // A unit taken from the list while an outer walk runs keeps its node, marked, until the walk
    // ends: the leader tasks pass over it and draw nothing for it.
    CCountry* a = CountryTable[1];
    CUnit* gone = Unit(a, "Gone", 'L', {0});
    CUnit* fighting = Unit(a, "Fighting", 'L', {0});
    CUnit* enemy = Unit(CountryTable[2], "Enemy", 'L', {0});
    const CObjectId battleId = NewDynamicId();
    CCombatServer::CreateCombat(&provinces[1], kCombatLand, battleId, fighting, enemy);
    Combat* battle = FindCombat(battleId);
    ASSERT_NE(battle, nullptr);
    gone->currentCombat = battle;
    Command(gone, Leader(a, "Departed", 0, 3, 3));
    Command(fighting, Leader(a, "Rommel", 0, 3, 3));
    // Stands in for an outer walk. While it is set, removing a unit only marks its node, which the
    // two checks below confirm before the test goes on.
    a->units.iterating = 1;
    a->units.RemoveUnit(gone);
    ASSERT_EQ(a->units.head->value, gone);
    ASSERT_TRUE(a->units.head->removed);

    GameConstants.combat.value[88] = 1.0f;
    const uint32_t saved = plat::RandomState();
    plat::SeedRandom(7);
    // One draw is made to learn the state expected after a single roll: the one for "Fighting".
    plat::Random();
    const uint32_t afterOne = plat::RandomState();
    plat::SeedRandom(7);
    a->RollLeaderDeaths();
    EXPECT_EQ(plat::RandomState(), afterOne);
    EXPECT_EQ(RoutedLeaderEvents, (std::vector<std::string>{"1:kill Rommel"}));
    // The departed unit was in the same battle and the chance was 1, so its commander would be
    // gone had it been rolled for.
    EXPECT_EQ(gone->leader->name, "Departed");
    plat::SeedRandom(saved);

    // Two units without a commander, of equal weight: the one still listed gets the better leader.
    a->units.iterating = 0;
    ClearWorld();
    // There are two leaders for two units, so a pass that still counted "Left" would queue two
    // events. One event with the better leader shows that it took no part.
    CUnit* left = Unit(a, "Left", 'L', {0});
    Unit(a, "Stays", 'L', {0});
    Leader(a, "Able", 0, 3, 4);
    Leader(a, "Second", 0, 3, 2);
    a->units.iterating = 1;
    a->units.RemoveUnit(left);
    a->AutoAssignLeaders();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"1:Stays<-Able"}));
    a->units.iterating = 0;
    // With the walk over, the marked node is dropped for good and one unit is left in the list.
    // The unit itself still belongs to the fixture.
    a->units.RemoveMarkedNodes();
    EXPECT_EQ(a->units.GetCount(), 1);

    // A unit deleted during an outer walk leaves its node marked and its pointer dangling: the walks
    // read ahead of the body (a score of units ahead), and none may read it (the sanitizer tells).
    // Its commander, the best of its rank, is never weighed.
    ClearWorld();
    a->ai_prefs.leader_ratio = CAILeaderRatioPrefs();
    a->ai_prefs.leader_ratio.land_general = 1.0f;
    // The twenty commanders have equal keys, and the later one wins a tie, so "Last" is expected.
    // It comes right before the deleted unit, so the walk has to reach that place.
    for (int32_t i = 0; i < 20; ++i)
        Command(Unit(a, "Corps", 'L', {0}), Leader(a, i == 19 ? "Last" : "General", 0, 2, 3));
    CUnit* doomed = Unit(a, "Doomed", 'L', {0});
    Command(doomed, Leader(a, "Lost", 0, 2, 5));
    Unit(a, "Bare", 'L', {0});
    Leader(a, "Spare", 0, 3, 1);
    a->units.iterating = 1;
    // Taken out of the fixture's vector before it is deleted, or ClearWorld would delete it a
    // second time.
    units.erase(std::find(units.begin(), units.end(), doomed));
    delete doomed;
    a->AutoPromoteLeaders();
    EXPECT_EQ(RoutedLeaderEvents, (std::vector<std::string>{"1:promote Last"}));
    a->AutoAssignLeaders();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"1:Bare<-Spare"}));
    a->units.iterating = 0;
    a->units.RemoveMarkedNodes();
    // Twenty corps, the deleted unit and "Bare" made 22; without the marked node 21 are left.
    EXPECT_EQ(a->units.GetCount(), 21);
    a->ai_prefs.leader_ratio = CAILeaderRatioPrefs();
}

TEST_F(AutoLeadersTest, TheComputersOnePassGivesWhatTheTwoTasksGive)
{
    // Assignments, a headquarters step and promotions of every category at once: the one walk of the
    // units for both tasks must count what the promotions' own walk counts.
    CCountry* a = CountryTable[1];
    auto build = [&] {
        ClearWorld();
        a->ai_prefs.leader_ratio = CAILeaderRatioPrefs();
        // Army and corps have four land divisions, so a ratio of 0.5 wants two of each of these
        // ranks.
        a->ai_prefs.leader_ratio.land_field_marshal = 0.5f;
        a->ai_prefs.leader_ratio.land_general = 0.5f;
        a->ai_prefs.leader_ratio.sea_grand_admiral = 1.0f;
        a->ai_prefs.leader_ratio.air_marshal = 1.0f;
        Unit(a, "Army", 'L', {0, 0, 0});
        Command(Unit(a, "Corps", 'L', {0}), Leader(a, "Holder", 0, 1, 3));
        Unit(a, "Fleet", 'N', {25});
        Unit(a, "Wing", 'A', {13});
        Leader(a, "Able", 0, 3, 4);
        Leader(a, "Sailor", 1, 1, 2);
        Leader(a, "Flyer", 2, 1, 3);
        // Neither free nor counted, though the best of its rank: the pool's walk counts the leaders.
        Leader(a, "Resting", 2, 2, 9)->dormant = 1;
    };
    build();
    // The assignments are only queued, so the promotions that follow see the same commanders as
    // before. That is what allows both tasks to share one walk.
    a->AutoAssignLeaders();
    a->AutoPromoteLeaders();
    const std::vector<std::string> assigned = Queued();
    const std::vector<std::string> promoted = RoutedLeaderEvents;
    // Two empty lists would compare equal and prove nothing, so both tasks must have produced
    // something.
    ASSERT_FALSE(assigned.empty());
    ASSERT_FALSE(promoted.empty());
    build();
    AutoAssignAndPromoteLeaders(*a);
    EXPECT_EQ(Queued(), assigned);
    EXPECT_EQ(RoutedLeaderEvents, promoted);

    // Nothing is kept from one hour to the next: a unit that grew since the last pass makes a rank
    // short in the very next one.
    ClearWorld();
    a->ai_prefs.leader_ratio = CAILeaderRatioPrefs();
    // Fractions are dropped: 3 x 0.25 = 0.75 wants nobody, 4 x 0.25 = 1 wants one field marshal.
    a->ai_prefs.leader_ratio.land_field_marshal = 0.25f;
    CUnit* army = Unit(a, "Army", 'L', {0, 0, 0});
    Leader(a, "Waiting", 0, 1, 3);
    AutoAssignAndPromoteLeaders(*a);
    // The first pass may have queued a replacement for the army; it is dropped so that it does not
    // mix with the next pass.
    Scheduler.DeleteAll();
    EXPECT_TRUE(RoutedLeaderEvents.empty());  // three divisions: no field marshal wanted
    // Added straight to the list, without an event, so the pass can only learn of it by reading
    // the divisions again.
    army->divisions.AddTail(new CDivision);
    AutoAssignAndPromoteLeaders(*a);
    EXPECT_EQ(RoutedLeaderEvents, (std::vector<std::string>{"1:promote Waiting"}));
    a->ai_prefs.leader_ratio = CAILeaderRatioPrefs();

    // The leaders as they stand at each pass: one who left since the last is not offered, one who
    // joined is.
    ClearWorld();
    Unit(a, "Bare", 'L', {0});
    CLeader* leaving = Leader(a, "Leaving", 0, 3, 4);
    AutoAssignAndPromoteLeaders(*a);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"1:Bare<-Leaving"}));
    Scheduler.DeleteAll();
    // Only the country's list lets go of the leader. The object stays with the fixture, which
    // deletes it at the end.
    a->leaders.Remove(leaving);
    Leader(a, "Joining", 0, 3, 2);
    AutoAssignAndPromoteLeaders(*a);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"1:Bare<-Joining"}));
}

TEST_F(AutoLeadersTest, AQuietPassIsPassedOverUntilWhatItReadsChanges)
{
    // A world where the pass has nothing to do: the one free leader is an admiral and there is no
    // fleet, every commander is within its limit, the headquarters has its senior commander, and
    // the rank the ratios want short has only a candidate without skill. In the second kind of it
    // a headquarters without a commander finds no senior leader free of a headquarters.
    CCountry* a = CountryTable[1];
    CCountry* b = CountryTable[2];
    // Pointers into the world just built; they are valid until the next ClearWorld. "staff" is
    // null in the first kind of world, so only changes marked for the second kind may use it.
    struct World {
        CUnit *corps, *bare, *guard, *reserve, *front, *staff;
        CLeader *holder, *chief, *green, *marshal, *sleeper, *later;
    };
    auto build = [&](bool staff) {
        ClearWorld();
        a->ai_prefs.leader_ratio = CAILeaderRatioPrefs();
        // All nine ratios are set to zero first, so that just the two ranks set below can be
        // short.
        float* ratios[9] = {&a->ai_prefs.leader_ratio.land_field_marshal, &a->ai_prefs.leader_ratio.land_general,
                            &a->ai_prefs.leader_ratio.land_lt_general,    &a->ai_prefs.leader_ratio.sea_grand_admiral,
                            &a->ai_prefs.leader_ratio.sea_admiral,        &a->ai_prefs.leader_ratio.sea_vice_admiral,
                            &a->ai_prefs.leader_ratio.air_marshal,        &a->ai_prefs.leader_ratio.air_general,
                            &a->ai_prefs.leader_ratio.air_lt_general};
        for (float* r : ratios)
            *r = 0.0f;
        a->ai_prefs.leader_ratio.land_general = 1.0f;
        // Nine or ten land divisions want one field marshal, who is there; eleven want two.
        a->ai_prefs.leader_ratio.land_field_marshal = 0.19f;
        // One of the changes moves the date to 1937, so the year is put back for every world.
        GameTimer->date.year = 1936;
        World w{};
        w.holder = Leader(a, "Holder", 0, 3, 2);
        w.corps = Unit(a, "Corps", 'L', {0, 0});
        Command(w.corps, w.holder);
        w.bare = Unit(a, "Bare", 'L', {0});
        w.chief = Leader(a, "Chief", 0, 1, 3);
        w.guard = Unit(a, "Guard", 'L', {10, 0});
        Command(w.guard, w.chief);
        w.green = Leader(a, "Green", 0, 2, 0);
        w.reserve = Unit(a, "Reserve", 'L', {0});
        Command(w.reserve, w.green);
        w.marshal = Leader(a, "Marshal", 0, 0, 3);
        // With a headquarters division here the marshal is tied to a headquarters and cannot be
        // sent to "Staff". Without one he leads a line unit and is ready for any headquarters that
        // loses or lacks its commander.
        w.front = staff ? Unit(a, "Front", 'L', {10, 0, 0}) : Unit(a, "Front", 'L', {0, 0, 0});
        Command(w.front, w.marshal);
        if (staff)
            w.staff = Unit(a, "Staff", 'L', {10});
        Leader(a, "Sailor", 1, 3, 2);
        w.sleeper = Leader(a, "Sleeper", 0, 3, 4);
        // Dormant and not yet in his first year: the two leaders made here are in the list but may
        // not serve. Each has a change of its own that makes him available for "Bare".
        w.sleeper->dormant = 1;
        w.later = Leader(a, "Later", 0, 3, 3);
        w.later->startyear = 1937;
        // Free in the other country, he becomes useful once country 2 takes control of "Bare".
        Leader(b, "Foreign", 0, 3, 3);
        return w;
    };
    // Queued replacements first, then the events routed at once, so one comparison covers both
    // tasks.
    const auto events = [&] {
        std::vector<std::string> out = Queued();
        out.insert(out.end(), RoutedLeaderEvents.begin(), RoutedLeaderEvents.end());
        return out;
    };

    struct Change {
        const char* what;
        void (*apply)(AutoLeadersTest& t, CCountry* a, CCountry* b, const World& w);
        bool staff = false;
        // Fewer units or leaders never give the pass work of its own: these are only to agree.
        bool acts = true;
    };
    // Some changes go through the setters and event handlers, others write the fields directly.
    // The pass has to notice both kinds.
    const Change changes[] = {
        {"a leader is hired", [](AutoLeadersTest& t, CCountry* a, CCountry*, const World&) { t.Leader(a, "Hired", 0, 3, 3); }},
        {"a sleeping leader wakes", [](AutoLeadersTest&, CCountry*, CCountry*, const World& w) { w.sleeper->dormant = 0; }},
        {"a leader's first year comes", [](AutoLeadersTest&, CCountry*, CCountry*, const World&) { GameTimer->date.year = 1937; }},
        {"a commander is promoted", [](AutoLeadersTest&, CCountry*, CCountry*, const World& w) { w.holder->Promote(true); }},
        {"a commander gains skill", [](AutoLeadersTest&, CCountry*, CCountry*, const World& w) { w.green->SetSkill(2); }},
        {"a commander gains experience up to a skill", [](AutoLeadersTest&, CCountry*, CCountry*, const World& w) {
             // Enough for at least one skill, which turns the leader into a candidate for the rank
             // that is short.
             w.green->GainExperience(100.0f);
         }},
        {"a commander leaves its unit for the list",
         [](AutoLeadersTest&, CCountry* a, CCountry*, const World& w) {
             // Both sides are unlinked before he joins the list, the reverse of Command(). He is
             // then a free land leader, and units without a commander are waiting.
             w.corps->SetLeader(nullptr);
             w.holder->SetUnit(nullptr);
             a->leaders.AddTail(w.holder);
         }},
        {"a commander falls",
         [](AutoLeadersTest&, CCountry* a, CCountry*, const World& w) {
             // The guard loses its commander and becomes a headquarters without one; the marshal
             // leads a line unit and can be sent there.
             CCatalogueEvent kill(_CKVEVT_KILL_LEADER_, a->GetId());
             kill.SetId(14, w.chief->GetId());
             a->OnKillLeader(&kill);
         }},
        {"a division joins a unit",
         [](AutoLeadersTest&, CCountry* a, CCountry*, const World& w) {
             // In the second world this is the eleventh land division: 11 x 0.19 = 2.09 wants two
             // field marshals, and "Chief" is next in rank. In the first world it would be the
             // tenth, 1.9 still wants one, and nothing would happen.
             auto* d = new CDivision;
             d->base_type = 0;
             d->AssignNewId();
             MoveDivision(a, d, w.bare);
         }, true},
        {"a headquarters division joins a unit",
         [](AutoLeadersTest&, CCountry* a, CCountry*, const World& w) {
             // "Bare" turns into a headquarters without a commander, which brings the marshal into
             // play.
             auto* d = new CDivision;
             d->base_type = 10;
             d->AssignNewId();
             MoveDivision(a, d, w.bare);
         }},
        {"a division becomes a headquarters", [](AutoLeadersTest&, CCountry*, CCountry*, const World& w) {
             w.bare->divisions.head->value->base_type = 10;
         }},
        {"a headquarters division leaves a unit", [](AutoLeadersTest&, CCountry* a, CCountry*, const World& w) {
             // The head is the front's headquarters division. It needs an id for the event to name
             // it and its unit set so that it can leave it. Afterwards the front is a line unit,
             // and its marshal may go to "Staff".
             CDivision* d = w.front->divisions.head->value;
             d->AssignNewId();
             d->unit = w.front;
             MoveDivision(a, d, w.staff);
         }, true},
        {"a headquarters is raised", [](AutoLeadersTest& t, CCountry* a, CCountry*, const World&) { t.Unit(a, "Staff", 'L', {10}); }},
        {"a unit is lost", [](AutoLeadersTest&, CCountry* a, CCountry*, const World& w) { a->units.Remove(w.reserve); },
         false, false},
        {"a unit is lost (the second world)",
         [](AutoLeadersTest&, CCountry* a, CCountry*, const World& w) { a->units.Remove(w.reserve); }, true, false},
        {"another country takes control of a unit",
         [](AutoLeadersTest&, CCountry*, CCountry*, const World& w) { w.bare->SetControllerId(2); }},
        {"the ratios want more ranks", [](AutoLeadersTest&, CCountry* a, CCountry*, const World&) {
             // "Holder", of rank 3 with skill 2, can now fill a rank that was not wanted before.
             a->ai_prefs.leader_ratio.land_lt_general = 1.0f;
         }},
        {"a saved game is read", [](AutoLeadersTest&, CCountry*, CCountry*, const World& w) {
             ++LeaderInputsWorld;  // as the reading of a game's blocks does before it writes the records
             w.green->skill = 3;
         }},
    };

    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> got[2];
        // Each change is run twice, with quiet passes skipped and with every pass done in full.
        // The full pass is the measure of what is right.
        for (const bool skips : {true, false}) {
            LeaderPassSkips = skips;
            const World w = build(c.staff);
            AutoAssignAndPromoteLeaders(*a);
            // The world must really be quiet to begin with, or events of the first pass would be
            // taken for an effect of the change. The first event is named if it is not.
            ASSERT_TRUE(events().empty()) << events().front();
            EXPECT_TRUE(a->leader_pass.quiet);
            // Nothing changed: passed over, and a pass in full agrees.
            const uint32_t passedOver = a->leader_pass.passedOver;
            AutoAssignAndPromoteLeaders(*a);
            // The counter rises only when skipping is allowed, which tells a pass that was skipped
            // from one that ran and found nothing.
            EXPECT_EQ(a->leader_pass.passedOver, passedOver + (skips ? 1u : 0u));
            EXPECT_TRUE(events().empty());
            c.apply(*this, a, b, w);
            AutoAssignAndPromoteLeaders(*a);
            got[skips ? 0 : 1] = events();
        }
        // The switch is global, so it is turned back on for whatever runs next.
        LeaderPassSkips = true;
        // A difference here means that a change went unnoticed and the pass was skipped although
        // it had work. The second check makes sure that a change meant to cause work does so, as
        // otherwise the comparison would say little.
        EXPECT_EQ(got[0], got[1]);
        EXPECT_EQ(got[1].empty(), !c.acts);
    }
}
