// Units and leaders handed around: creation, disbanding, leaders put in command and moved, cargo
// moved between transports, pool divisions given away, offensives, and a unit switching sides.
// After every case each leader stands in exactly one place: a unit, or one country's list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/SmallWorldFixture.h"

namespace {

// One entry per allegiance switch seen by the route observer. Entries are kept in routing order,
// so the cargo test can compare them by position.
struct CSwitchHeard {
    uint32_t receiver;
    CObjectId unit;
    uint32_t fleetOwner;  // the watched fleet's owner when the switch was routed
};
std::vector<CSwitchHeard> gSwitches;
// Null unless a test sets it. SetUp clears it, because a unit from an earlier test must not be
// read through it.
CUnit* gWatchedFleet = nullptr;

// Used as the RouteObserver, so it sees routed events only; an event handed over through Deliver
// is not routed by the test. It reads the unit id at offset 14, where the senders here write it.
// The owner is noted as 0 when no fleet is watched or the fleet has no owner.
void NoteSwitch(const CKVEvent& event)
{
    if (event.GetType() == _CKVEVT_SWITCH_ALLEGIANCE_)
        gSwitches.push_back({event.GetReceiver().id, event.GetId(14),
                             gWatchedFleet && gWatchedFleet->GetOwner() ? gWatchedFleet->GetOwner()->GetIndex() : 0u});
}

// Reports every send as done without sending anything, so a test can mark the session open, as
// host or client, with no network behind it.
struct CQuietSession : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

// Sets up the small world with two division types, one model and an empty dormant list. Leaders
// made by Leader() belong to the fixture and are freed in TearDown, so a case must not delete
// them. Every helper works on the live country tables, and whatever one step leaves behind is seen
// by the next.
class UnitsChangeHandsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        GlobalData.dormantLeaders = new CLinkedList<CObjectId>;
        // Types 0 and 1 exist, but only type 1 gets a model record. Type 0 is therefore the kind a
        // full transfer leaves with the old owner.
        DivisionTypeCount = 2;
        model = new LandDivision;
        model->type = 1;
        DivisionModels[1].AddTail(model);
        // The offensive case counts on this 5: it expects the end at Today() plus five days.
        GameConstants.combat.integer[162] = 5;
        gSwitches.clear();
        gWatchedFleet = nullptr;
    }
    void TearDown() override
    {
        // The observer and the session go first, so that nothing set off by RunDue reaches them. A
        // test's session is a local object that no longer exists by now.
        RouteObserver = nullptr;
        DirectPlaySession = nullptr;
        // Due events run while the countries and units still stand; the rest are dropped before
        // anything they may name is freed.
        Scheduler.RunDue();
        Scheduler.DeleteAll();
        // The leaders outlive the units that name them.
        for (CCountry* c : CountryTable)
            if (c) {
                // Clear the units' pointers and empty the country lists before the leaders are
                // deleted below, so that neither still names a freed leader.
                for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next)
                    if (n->value)
                        n->value->leader = nullptr;
                c->leaders.RemoveAll();
            }
        // Only leaders made by Leader() are in this vector. The two that the activation cases make
        // by hand end up in GlobalData.leaders and are freed by the DeleteAll below; adding them
        // to the vector as well would free them twice.
        for (CLeader* l : leaders)
            delete l;
        GlobalData.leaders.DeleteAll();
        delete GlobalData.dormantLeaders;
        GlobalData.dormantLeaders = nullptr;
        delete model;
        // The model has just been deleted by hand, so the list is only emptied of its pointer.
        DivisionModels[1].RemoveAll();
        DivisionTypeCount = 0;
        SmallWorldFixture::TearDown();
    }

    CCountry* C(uint32_t id) { return CountryTable[id]; }
    // Creates the unit through the country's own create call under a new dynamic id, so that
    // events can find it by that id. Any Kind other than naval or air falls through to the land
    // branch. The closing static_cast checks nothing and relies on the branch matching Kind.
    template <typename Kind>
    Kind* Unit(uint32_t country, uint32_t province)
    {
        const CObjectId unitId = NewDynamicId();
        CCountry* c = C(country);
        CUnit* u = nullptr;
        if constexpr (std::is_same_v<Kind, CNavalUnit>)
            u = c->CreateNavalUnit(province, &unitId, Today(), nullptr, nullptr, "Fleet");
        else if constexpr (std::is_same_v<Kind, CAirUnit>)
            u = c->CreateAirUnit(province, &unitId, Today(), nullptr, nullptr, "Wing");
        else
            u = c->CreateLandUnit(province, &unitId, Today(), nullptr, nullptr, "Army");
        return static_cast<Kind*>(u);
    }
    CLandUnit* Army(uint32_t country, uint32_t province = 1) { return Unit<CLandUnit>(country, province); }
    // Builds a division by hand and links it both ways with its unit. With a null unit it stands
    // in no unit and in no pool, and the case must place it itself. The owner is given separately
    // from the unit's, and type 0 asks for a division without a model record.
    CDivision* Division(CUnit* unit, CCountry* owner, int32_t type = 1)
    {
        auto* d = new CLandDivision;
        d->type = type;
        d->base_type = 0;
        d->organisation = 30.0f;
        d->owner = owner;
        d->SetId(NewDynamicId());
        if (unit) {
            unit->divisions.AddTail(d);
            d->unit = unit;
        }
        return d;
    }
    /** A leader in the country's list, commanding nothing. */
    CLeader* Leader(uint32_t country, int32_t rank = 2, int32_t skill = 3)
    {
        // Ids follow the vector's size: the first leader gets 900, the second 901. They stay clear
        // of the hand-made 990 and 991 as long as one test makes no more than 90 leaders.
        auto* l = new CLeader(CObjectId(kKindLeader, 900 + uint32_t(leaders.size())));
        l->rank = rank;
        l->skill = skill;
        l->startyear = 1900;
        l->SetCountry(C(country));
        C(country)->leaders.AddTail(l);
        leaders.push_back(l);
        return l;
    }
    // Takes the leader off its country's list before linking it, since being listed and commanding
    // would count as two places. Both pointers must be set, because the check compares unit and
    // leader in each direction.
    static void Command(CLeader* l, CUnit* u)
    {
        if (l->GetCountry())
            l->GetCountry()->leaders.Remove(l);
        u->SetLeader(l);
        l->SetUnit(u);
    }
    // Makes an event addressed to a country. The size must cover the last field written: ids lie 6
    // bytes apart, so ids at 14 and 20 need 26 bytes, and a 64-byte text at 36 needs 100.
    static std::unique_ptr<CKVEventBlock> Event(uint16_t type, uint32_t to, int size = 100)
    {
        return std::make_unique<CKVEventBlock>(uint16_t(size), type, CObjectId(kKindCountry, to));
    }
    // Calls the receiver's handler directly and returns its result. The event stays with the
    // caller, so a case can change a field and deliver the same block again.
    int32_t Deliver(uint32_t to, CKVEventBlock& event) { return C(to)->HandleEvent(&event); }
    // The receiver is the country that gains the unit, not its present owner. Byte 20 decides
    // whether the leader goes along, byte 21 whether control and divisions are handed over in
    // full.
    int32_t Switch(uint32_t to, CUnit* u, uint8_t leaderAlong, uint8_t full)
    {
        auto e = Event(_CKVEVT_SWITCH_ALLEGIANCE_, to, 32);
        e->SetId(14, u->GetId());
        e->SetU8(20, leaderAlong);
        e->SetU8(21, full);
        return Deliver(to, *e);
    }

    /** Every leader: in one unit (which it names) or, commanding none, in exactly one list. */
    void ExpectEachLeaderInOnePlace()
    {
        // Only leaders made by Leader() are checked; those that a case creates by hand are not in
        // the vector.
        for (CLeader* l : leaders) {
            int32_t places = 0;
            for (CCountry* c : CountryTable) {
                if (!c)
                    continue;
                // A node flagged as removed does not count as a place. A leader entered twice in
                // the same list counts twice and so fails.
                for (CLinkedListNode<CLeader*>* n = c->leaders.head; n; n = n->next)
                    places += n->value == l && !n->removed;
                for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next)
                    if (n->value && n->value->leader == l) {
                        ++places;
                        EXPECT_EQ(l->unit, n->value) << "leader " << l->GetId().id;
                    }
            }
            // A lost leader gives 0 and one that is both listed and commanding gives 2; either
            // fails. A commanded unit standing in two countries' lists also gives 2.
            EXPECT_EQ(places, 1) << "leader " << l->GetId().id;
            // Catches a leader that still names a unit now led by someone else, which the count
            // alone could miss.
            if (l->unit) {
                EXPECT_EQ(l->unit->leader, l) << "leader " << l->GetId().id;
            }
        }
    }

    std::vector<CLeader*> leaders;
    LandDivision* model = nullptr;
};

// The rows run in order in one world that is not reset between them, so units and leaders pile up.
// A row should therefore compare against counts it took itself and put back any flag it forced.
// The check after a row covers the leaders of all earlier rows too, so a failure may show up on a
// leader that the row never touched.
TEST_F(UnitsChangeHandsTest, EachHandlerLeavesEveryLeaderInOnePlace)
{
    struct Row {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Row> rows = {
        {"disbanding a unit with divisions keeps the loss handling; its leader goes to the controller",
         [&] {
             CLandUnit* u = Army(1);
             Division(u, C(1));
             // Owner 1 and controller 2 differ so that the row can tell which of them receives the
             // leader: it is the controller.
             u->SetControllerId(2);
             CLeader* l = Leader(1);
             Command(l, u);
             auto e = Event(_CKVEVT_DISBAND_UNIT_, 1, 32);
             e->SetId(14, u->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             // The division is what keeps this at 0; the next row disbands a unit without
             // divisions and expects 1.
             EXPECT_EQ(u->quietRemoval, 0);
             EXPECT_EQ(u->deleting, 1);
             EXPECT_TRUE(C(2)->leaders.Contains(l));
             EXPECT_EQ(l->unit, nullptr);
         }},
        {"disbanding an empty unit is quiet, and a leader already listed is listed once", [&] {
             CLandUnit* u = Army(1);
             CLeader* l = Leader(1);
             u->SetLeader(l);
             l->SetUnit(u);  // a stale list entry stays behind on purpose
             auto e = Event(_CKVEVT_DISBAND_UNIT_, 1, 32);
             e->SetId(14, u->GetId());
             Deliver(1, *e);
             EXPECT_EQ(u->quietRemoval, 1);
             // Counted by hand, because Contains gives the same answer for one entry and for two.
             int32_t listed = 0;
             for (auto* n = C(1)->leaders.head; n; n = n->next)
                 listed += n->value == l;
             EXPECT_EQ(listed, 1);
         }},
        {"a unit delete for a unit already being deleted does nothing and is never handled", [&] {
             CLandUnit* u = Army(1);
             // With the flag already set the handler leaves the unit listed. The same event
             // delivered after the flag is cleared removes it, and the result is 0 both times, so
             // only the list tells the two apart.
             u->deleting = 1;
             auto e = Event(_CKVEVT_UNITDELETE_, 1, 32);
             e->SetId(14, u->GetId());
             EXPECT_EQ(Deliver(1, *e), 0);
             EXPECT_TRUE(C(1)->units.Contains(u));
             u->deleting = 0;
             EXPECT_EQ(Deliver(1, *e), 0);
             EXPECT_FALSE(C(1)->units.Contains(u));
         }},
        {"leaders of equal rank and skill stay; rank 1 over rank 2 moves and the old one is listed", [&] {
             CLandUnit* a = Army(1);
             CLandUnit* b = Army(1);
             CLeader* la = Leader(1, 2, 4);
             CLeader* lb = Leader(1, 2, 4);
             Command(la, a);
             Command(lb, b);
             auto e = Event(_CKVEVT_TRANSFER_ALL_LEADERS_, 1, 30);
             e->SetId(14, a->GetId());
             e->SetId(20, b->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             EXPECT_EQ(a->leader, la);
             EXPECT_EQ(b->leader, lb);
             // A lower number is the higher rank. With la at 1 and lb at 2 the second delivery
             // moves la from a to b, puts lb on the list and leaves a without a commander.
             la->rank = 1;
             Deliver(1, *e);
             EXPECT_EQ(b->leader, la);
             EXPECT_EQ(a->leader, nullptr);
             EXPECT_TRUE(C(1)->leaders.Contains(lb));
         }},
        {"activating a leader for a unit being deleted lists it, out of the table and the dormant list", [&] {
             CLandUnit* u = Army(1);
             u->deleting = 1;
             // Made by hand instead of through Leader(), because this one must start in the
             // country's leader_table and not in its list of active leaders.
             auto* l = new CLeader(CObjectId(kKindLeader, 990));
             l->dormant = 1;
             C(1)->leader_table->AddTail(l);
             GlobalData.dormantLeaders->AddTail(l->GetId());
             auto e = Event(_CKVEVT_ACTIVATE_LEADER_, 1, 26);
             e->SetId(14, u->GetId());
             e->SetId(20, l->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             EXPECT_TRUE(C(1)->leaders.Contains(l));
             EXPECT_EQ(l->dormant, 0);
             EXPECT_FALSE(C(1)->leader_table->Contains(l));
             EXPECT_TRUE(GlobalData.leaders.Contains(l));  // the pool owns it now
             EXPECT_FALSE(GlobalData.dormantLeaders->Contains(l->GetId()));
             // Put back because the unit stays in the shared world for the rows that follow.
             u->deleting = 0;
         }},
        {"a leader of another country's table leaves that table: it no longer frees the leader", [&] {
             auto* l = new CLeader(CObjectId(kKindLeader, 991));
             C(3)->leader_table->AddTail(l);
             auto e = Event(_CKVEVT_ACTIVATE_LEADER_, 1, 26);
             // Only the leader id is written and no unit is named, so the leader ends up in the
             // receiver's list. The table it leaves belongs to country 3, not to the receiver.
             e->SetId(20, l->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             EXPECT_TRUE(C(1)->leaders.Contains(l));
             EXPECT_FALSE(C(3)->leader_table->Contains(l));
             EXPECT_TRUE(GlobalData.leaders.Contains(l));
         }},
        {"activating a leader that commands elsewhere moves it and lists the unit's commander", [&] {
             CLandUnit* x = Army(1);
             CLandUnit* u = Army(1);
             // Controller 3 shows where a displaced commander goes: k joins the controller's list,
             // although owner and receiver are both country 1.
             u->SetControllerId(3);
             CLeader* l = Leader(1);
             CLeader* k = Leader(1);
             Command(l, x);
             Command(k, u);
             auto e = Event(_CKVEVT_ACTIVATE_LEADER_, 1, 26);
             e->SetId(14, u->GetId());
             e->SetId(20, l->GetId());
             Deliver(1, *e);
             EXPECT_EQ(u->leader, l);
             EXPECT_EQ(x->leader, nullptr);
             EXPECT_TRUE(C(3)->leaders.Contains(k));
         }},
        {"one leader moved onto a commanded unit: the target's commander is listed", [&] {
             CLandUnit* a = Army(1);
             CLandUnit* b = Army(1);
             CLeader* l = Leader(1);
             CLeader* m = Leader(1);
             Command(l, a);
             Command(m, b);
             auto e = Event(_CKVEVT_TRANSFER_ONE_LEADER_, 1, 32);
             // Offset 14 names the unit the leader leaves, 20 the one it goes to and 26 the leader
             // himself.
             e->SetId(14, a->GetId());
             e->SetId(20, b->GetId());
             e->SetId(26, l->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             EXPECT_EQ(b->leader, l);
             EXPECT_EQ(a->leader, nullptr);
             EXPECT_TRUE(C(1)->leaders.Contains(m));
         }},
        {"a unit id naming nothing, or a unit without owner, changes nothing and is consumed", [&] {
             CLandUnit* a = Army(1);
             CLeader* l = Leader(1);
             Command(l, a);
             auto e = Event(_CKVEVT_TRANSFER_ONE_LEADER_, 1, 32);
             e->SetId(14, a->GetId());
             // Source and leader are valid here, so the unknown target alone must stop the move,
             // before the leader is taken from his unit.
             e->SetId(20, CObjectId(kKindDynamicBase, 77777));
             e->SetId(26, l->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             EXPECT_EQ(a->leader, l);
             CLandUnit* orphan = Army(1);
             // The unit keeps its place in country 1's list while its owner is cleared. The owner
             // is put back at the end of the row, since later rows and the teardown still walk
             // over this unit.
             orphan->owner = nullptr;
             auto s = Event(_CKVEVT_SWITCH_ALLEGIANCE_, 2, 32);
             s->SetId(14, orphan->GetId());
             EXPECT_EQ(Deliver(2, *s), 3);
             EXPECT_FALSE(C(2)->units.Contains(orphan));
             orphan->owner = C(1);
         }},
        {"transfer of all armies from a land unit changes nothing; a fleet hands all its cargo on", [&] {
             CLandUnit* army = Army(1);
             CLandUnit* other = Army(1);
             auto e = Event(_CKVEVT_TRANSFER_ALL_ARMIES_, 1, 30);
             e->SetId(14, army->GetId());
             e->SetId(20, other->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             auto* from = Unit<CNavalUnit>(1, 4);
             auto* to = Unit<CNavalUnit>(1, 4);
             CLandUnit* carried = Army(1);
             Division(carried, C(1));
             auto* wing = Unit<CAirUnit>(1, 1);
             from->EmbarkLandUnit(carried);
             from->EmbarkAirUnit(wing);
             // The same event block is pointed at the fleets now, after the land unit has shown
             // that a source which is no fleet is consumed without effect.
             e->SetId(14, from->GetId());
             e->SetId(20, to->GetId());
             Deliver(1, *e);
             EXPECT_TRUE(from->carriedLand.IsEmpty());
             EXPECT_TRUE(from->carriedAir.IsEmpty());
             EXPECT_TRUE(to->carriedLand.Contains(carried));
             EXPECT_TRUE(to->carriedAir.Contains(wing));
             EXPECT_EQ(carried->carrier, to);
             // To itself: nothing moves and the walk ends.
             e->SetId(14, to->GetId());
             Deliver(1, *e);
             // A walk that appended to the list it was reading would never finish when source and
             // target are the same; one army before must still be one after.
             EXPECT_EQ(to->carriedLand.GetCount(), 1);
         }},
        {"a division outside the sender's pool stays; one inside keeps 80 strength only up to 60", [&] {
             // With no unit and no pool the division is not in country 1's pool. Being owned by
             // country 1 is not enough for it to be given away.
             CDivision* d = Division(nullptr, C(1));
             auto e = Event(_CKVEVT_TRANSFER_DIVISION_, 1, 24);
             e->SetId(14, d->GetId());
             e->SetI32(20, 2);
             Deliver(1, *e);
             EXPECT_EQ(d->owner, C(1));
             EXPECT_FALSE(C(2)->division_pool.Contains(d));
             // From here on the division can be given away, so each later refusal comes from the
             // receiving country alone.
             C(1)->division_pool.AddTail(d);
             d->strength = 80.0f;
             d->max_strength = 60.0f;
             d->redeploy_target = 5;
             d->SetRedeployUnitName("Old Army");
             e->SetI32(20, 344);  // no such country
             Deliver(1, *e);
             EXPECT_TRUE(C(1)->division_pool.Contains(d));
             e->SetI32(20, 2);
             Deliver(1, *e);
             EXPECT_EQ(d->owner, C(2));
             // Strength is cut to the maximum, min(80, 60) = 60, while organisation keeps the 30
             // that Division() set. The redeploy target and name do not pass to the new owner.
             EXPECT_FLOAT_EQ(d->strength, 60.0f);
             EXPECT_FLOAT_EQ(d->organisation, 30.0f);
             EXPECT_EQ(d->redeploy_target, 0);
             EXPECT_TRUE(d->redeploy_unit_name.empty());
             EXPECT_FALSE(C(1)->division_pool.Contains(d));
             EXPECT_TRUE(C(2)->division_pool.Contains(d));
         }},
        {"a province id off the map is not renamed; a unit's name is bounded in its field", [&] {
             auto e = Event(_CKVEVT_RENAME_OBJECT_, 1, 84);
             e->SetId(14, CObjectId(kKindProvince, 99));
             e->SetText(20, 64, "Nowhere");
             EXPECT_EQ(Deliver(1, *e), 3);
             e->SetId(14, CObjectId(kKindProvince, 3));
             Deliver(1, *e);
             EXPECT_STREQ(provinces[3].GetName(), "Nowhere");
             CLandUnit* u = Army(1);
             e->SetId(14, u->GetId());
             // The field holds 64 bytes including the terminator, so 100 letters come back as 63.
             e->SetText(20, 64, std::string(100, 'x').c_str());
             Deliver(1, *e);
             EXPECT_EQ(u->name, std::string(63, 'x'));
         }},
        {"a created army takes its id, place and name; a taken id or a place off the map makes none", [&] {
             const CObjectId fresh = NewDynamicId();
             auto e = Event(_CKVEVT_CREATE_ARMY_, 1, 100);
             e->SetU32(14, 6);
             e->SetId(24, fresh);
             e->SetText(36, 64, "First Army");
             // Taken before the first delivery, because earlier rows have already given this
             // country units.
             const int32_t before = C(1)->units.GetCount();
             EXPECT_EQ(Deliver(1, *e), 3);
             auto* made = dynamic_cast<CLandUnit*>(FindDynamicObject(fresh));
             // ASSERT returns from this lambda only; the remaining rows still run.
             ASSERT_NE(made, nullptr);
             EXPECT_EQ(made->province, 6u);
             EXPECT_EQ(made->name, "First Army");
             // Two attempts that must make nothing: first the same id, now taken, then a new id
             // with province 500, which is off the map. Hence the count is up by one after three
             // deliveries.
             Deliver(1, *e);
             e->SetId(24, NewDynamicId());
             e->SetU32(14, 500);
             Deliver(1, *e);
             EXPECT_EQ(C(1)->units.GetCount(), before + 1);
         }},
        {"an army made aboard a fleet is carried; without the fleet none is made", [&] {
             auto* fleet = Unit<CNavalUnit>(1, 4);
             const CObjectId fresh = NewDynamicId();
             auto e = Event(_CKVEVT_CREATE_ARMY_ON_FLEET_, 1, 36);
             e->SetId(24, fresh);
             e->SetId(30, fleet->GetId());
             Deliver(1, *e);
             auto* made = dynamic_cast<CUnit*>(FindDynamicObject(fresh));
             ASSERT_NE(made, nullptr);
             EXPECT_TRUE(fleet->carriedLand.Contains(made));
             const CObjectId other = NewDynamicId();
             e->SetId(24, other);
             // An unknown fleet stops the creation altogether; the army is not set down somewhere
             // else instead.
             e->SetId(30, CObjectId(kKindDynamicBase, 88888));
             Deliver(1, *e);
             EXPECT_EQ(FindDynamicObject(other), nullptr);
         }},
        {"an offensive lasts combat 162 days for every division", [&] {
             CLandUnit* u = Army(1);
             CDivision* a = Division(u, C(1));
             CDivision* b = Division(u, C(1));
             auto e = Event(_CKVEVT_START_OFFENSIVE_, 1, 32);
             e->SetId(14, u->GetId());
             EXPECT_EQ(Deliver(1, *e), 3);
             // The end date is today plus the constant's 5 days, compared in hours so that the
             // time of day must match as well.
             CGameDate until = Today();
             until.AddDays(5);
             for (CDivision* d : {a, b})
                 EXPECT_EQ(d->offensive_until.TotalHours(), until.TotalHours());
         }},
        // Switching allegiance.
        {"a unit being deleted does not switch and the event is consumed", [&] {
             CLandUnit* u = Army(1);
             u->deleting = 1;
             EXPECT_EQ(Switch(2, u, 0, 1), 3);
             EXPECT_EQ(u->GetOwner(), C(1));
             u->deleting = 0;
         }},
        {"without the leader flag the leader stays with the old owner; with it, it serves the new one", [&] {
             CLandUnit* u = Army(1);
             CLeader* l = Leader(1);
             Command(l, u);
             // Both flags are 0, so the unit goes to country 2 while its leader drops into the old
             // owner's list and names no unit any more.
             Switch(2, u, 0, 0);
             EXPECT_EQ(u->GetOwner(), C(2));
             EXPECT_EQ(u->leader, nullptr);
             EXPECT_TRUE(C(1)->leaders.Contains(l));
             EXPECT_EQ(l->unit, nullptr);
             CLandUnit* v = Army(1);
             CLeader* k = Leader(1);
             Command(k, v);
             Switch(2, v, 1, 0);
             EXPECT_EQ(v->leader, k);
             EXPECT_EQ(k->GetCountry(), C(2));
         }},
        {"without a full transfer the old owner controls it, and control by the new owner stays", [&] {
             CLandUnit* u = Army(1);
             CDivision* d = Division(u, C(1));
             d->country_id = 1;
             Switch(2, u, 0, 0);
             EXPECT_EQ(u->GetOwner(), C(2));
             // Ownership and control part here: country 2 owns the unit, country 1 controls it and
             // keeps the division.
             EXPECT_EQ(u->controllerId, 1u);
             EXPECT_EQ(d->owner, C(1));
             EXPECT_EQ(d->country_id, 1u);
             CLandUnit* v = Army(1);
             // The new owner already controls this unit, so the switch must not hand control back
             // to country 1.
             v->SetControllerId(2);
             Switch(2, v, 0, 0);
             EXPECT_EQ(v->controllerId, 2u);
             EXPECT_FALSE(C(1)->units.Contains(v));
         }},
        {"a full transfer gives the divisions with a model record to the new owner, the others stay", [&] {
             CLandUnit* u = Army(1);
             u->SetControllerId(3);
             CDivision* known = Division(u, C(1), 1);
             CDivision* unknown = Division(u, C(1), 0);  // type 0 has no models
             // Both start at 1, so the reset to 0 on the division that is handed over can be told
             // from the value the other one keeps.
             known->country_id = unknown->country_id = 1;
             known->strength = 70.0f;
             Switch(2, u, 0, 1);
             // A full transfer clears the controller even though it was a third country, neither
             // the old owner nor the new one.
             EXPECT_EQ(u->controllerId, kNoCountryId);
             EXPECT_EQ(known->owner, C(2));
             EXPECT_EQ(known->country_id, 0u);
             EXPECT_FLOAT_EQ(known->strength, 70.0f);
             EXPECT_EQ(unknown->owner, C(1));
             EXPECT_EQ(unknown->country_id, 1u);
         }},
        {"a unit already in the new owner's list is not listed twice", [&] {
             CLandUnit* u = Army(1);
             // Entered by hand while the unit is still owned and listed by country 1, so the
             // switch meets an entry that is already there.
             C(2)->units.AddTail(u);
             Switch(2, u, 0, 1);
             int32_t listed = 0;
             for (auto* n = C(2)->units.head; n; n = n->next)
                 listed += n->value == u;
             EXPECT_EQ(listed, 1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.run();
        ExpectEachLeaderInOnePlace();
    }
}

// The fleet goes to country 2 while its cargo stays with country 1. That happens through one
// further switch event per carried unit, addressed to the old owner and routed while the fleet
// still belongs to it.
TEST_F(UnitsChangeHandsTest, AFleetsCargoSwitchesToTheOldOwnerBeforeTheFleetChangesHands)
{
    auto* fleet = Unit<CNavalUnit>(1, 4);
    CLandUnit* first = Army(1);
    CLandUnit* second = Army(1);
    auto* wing = Unit<CAirUnit>(1, 1);
    for (CLandUnit* a : {first, second})
        fleet->EmbarkLandUnit(a);
    fleet->EmbarkAirUnit(wing);
    CLeader* l = Leader(1);
    Command(l, first);
    // Both must be set before Route, or the owner noted for each switch would be 0 or nothing
    // would be noted at all.
    gWatchedFleet = fleet;
    RouteObserver = NoteSwitch;

    auto e = Event(_CKVEVT_SWITCH_ALLEGIANCE_, 2, 32);
    e->SetId(14, fleet->GetId());
    e->SetU8(21, 1);
    // Routed instead of delivered, so that the observer also hears the fleet's own switch as entry
    // 0. No scheduler run follows, so the cargo's switches must be finished when Route returns.
    e->Route();

    // An ASSERT, because the loop below reads entries 1 to 3 and must not run on a shorter list.
    ASSERT_EQ(gSwitches.size(), 4u);
    EXPECT_EQ(gSwitches[0].unit, fleet->GetId());
    // The expected order: armies as they were embarked, then the wing.
    const CObjectId cargo[3] = {first->GetId(), second->GetId(), wing->GetId()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gSwitches[size_t(i) + 1].unit, cargo[i]);
        EXPECT_EQ(gSwitches[size_t(i) + 1].receiver, 1u);
        EXPECT_EQ(gSwitches[size_t(i) + 1].fleetOwner, 1u);  // the fleet has not changed hands yet
    }
    EXPECT_EQ(fleet->GetOwner(), C(2));
    for (CUnit* u : {static_cast<CUnit*>(first), static_cast<CUnit*>(second), static_cast<CUnit*>(wing)}) {
        EXPECT_EQ(u->GetOwner(), C(1));
        EXPECT_TRUE(C(1)->units.Contains(u));
    }
    // The cargo went to the end of its owner's list, and lost its leader to that list.
    EXPECT_EQ(C(1)->units.tail->value, wing);
    EXPECT_EQ(first->leader, nullptr);
    EXPECT_TRUE(C(1)->leaders.Contains(l));
    // Changing hands does not unload anything: the army of country 1 is still aboard the fleet of
    // country 2.
    EXPECT_TRUE(fleet->carriedLand.Contains(first));
    ExpectEachLeaderInOnePlace();
}

// The unit changes owner on host and client alike, but its ai_agent id is cleared on the host
// only.
TEST_F(UnitsChangeHandsTest, OnlyTheHostTakesTheUnitFromItsComputerAgent)
{
    CQuietSession session;
    session.isOpen = 1;
    // Points at a local object, which has to live through every Switch below; TearDown clears the
    // pointer before it runs any event.
    DirectPlaySession = &session;
    // Only an id: no object is made for it, as the test just compares whether the field was kept.
    const CObjectId agent(kKindLeader, 4242);
    for (uint8_t host : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(host));
        session.isHost = host;
        CLandUnit* u = Army(1);
        u->ai_agent = agent;
        Switch(2, u, 0, 1);
        EXPECT_EQ(u->GetOwner(), C(2));
        EXPECT_EQ(u->ai_agent, host ? kNullId : agent);
    }
}

}  // namespace
