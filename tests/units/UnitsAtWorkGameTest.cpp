// The started sample game with an army out of supply and an overloaded fleet placed in it: three
// game days of hours reach both through their country, and two runs with one seed agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "support/TempDir.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Plays the sample game twice without a display and compares what happened. Run hooks into the
// game in three places: beforeDays places the army and the loaded fleet, RecordWorkEvent copies
// events through RouteObserver, and afterFrame takes one reading per game hour. WorkEvents points
// at the run being filled and is null outside a run. An event keeps its type, receiver, bytes and
// hour, and all four must match for two runs to agree.
struct CWorkEvent {
    uint16_t type;
    CObjectId receiver;
    std::vector<uint8_t> bytes;
    int32_t hour;
    bool operator==(const CWorkEvent& o) const
    {
        return type == o.type && receiver == o.receiver && bytes == o.bytes && hour == o.hour;
    }
};

std::vector<CWorkEvent>* WorkEvents = nullptr;

void RecordWorkEvent(const CKVEvent& event)
{
    if (!WorkEvents || event.GetType() == _CKVEVT_TIMER_TICK_LOOP_)
        return;
    // The smaller of the two sizes is copied, so an event that claims 40 bytes in a block of 32
    // yields 32 and nothing beyond the block is read.
    const uint16_t size = event.GetDataSize() < event.blockSize ? event.GetDataSize() : event.blockSize;
    WorkEvents->push_back({event.GetType(), event.GetReceiver(), std::vector<uint8_t>(event.data, event.data + size),
                           GameTimer ? GameTimer->date.TotalHours() : -1});
}

/** One hour's look at the placed units and their country. */
struct CWorkHour {
    int32_t hours;
    float armyOrganisation;
    float oil;
    float supplies;
};

class UnitsAtWorkGameTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        // Copies into the current directory, so the base class has to set up its temporary one
        // first.
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }

    static CDivision* AddDivision(CUnit* unit, CCountry* owner, uint32_t type)
    {
        CDivision* d = unit->IsLandUnit() ? static_cast<CDivision*>(new CLandDivision) : new CNavalDivision;
        d->AssignNewId();
        d->owner = owner;
        d->unit = unit;
        const int32_t model = owner->GetLatestDivisionModel(type);
        // A negative model number falls back to model 0, and a missing record leaves the division
        // as constructed. The model comes before the organisation, which is half of a maximum read
        // from the division.
        if (const CDivisionModel* m = owner->GetDivisionModelRecord(type, static_cast<int16_t>(model < 0 ? 0 : model)))
            d->SetModel(m, 0, 0, false, false);
        d->type = static_cast<int32_t>(type);
        d->base_type = static_cast<int32_t>(type);
        // Half organised: the hour moves it either way.
        d->organisation = d->GetMaxOrganisation() * 0.5f;
        // Written as a negated test so that zero, negative and NaN values all become 1; a division
        // that draws nothing would leave the stocks still.
        if (!(d->fuel_consumption > 0.0f))
            d->fuel_consumption = 1.0f;
        if (!(d->supply_consumption > 0.0f))
            d->supply_consumption = 1.0f;
        unit->divisions.AddTail(d);
        return d;
    }
    template <typename T>
    static T* NewUnit(CCountry* owner)
    {
        T* unit = new T(owner);
        unit->AssignNewId();
        unit->FinishSetUp();
        owner->units.AddTail(unit);
        return unit;
    }

    // Keeps ids and not pointers, because the units belong to the game and are not touched once it
    // has ended.
    struct CRun {
        std::vector<CWorkEvent> events;
        std::vector<CWorkHour> hours;
        CObjectId army;
        std::vector<CObjectId> armyDivisions;
        CObjectId cargo;
        std::vector<CObjectId> cargoDivisions;
        bool armyOutOfSupply = false;
        // A fatal check inside the hook leaves only that lambda and the game plays on, so this
        // flag, set last, tells that the set-up was completed.
        bool placed = false;
    };

    CRun Run()
    {
        CRun run;
        CLandUnit* army = nullptr;
        CCountry* owner = nullptr;
        HeadlessOptions o;
        o.days = 3;
        o.seed = 5;
        o.beforeDays = [&](const HeadlessSummary&) {
            owner = GetCountry(GetCountryIdByTag("U00"));
            ASSERT_NE(owner, nullptr);
            // Fuel in stock: the divisions' hourly draws show in it.
            owner->AddOil(1000.0f);
            army = NewUnit<CLandUnit>(owner);
            for (int i = 0; i < 3; ++i)
                run.armyDivisions.push_back(AddDivision(army, owner, 0)->GetId());
            // Its own land where its supplies do not reach.
            for (auto* n = owner->controlled_provinces.head; n && !run.armyOutOfSupply; n = n->next) {
                CProvince* p = IsProvinceIdInMap(static_cast<int32_t>(n->value)) ? GetProvince(n->value) : nullptr;
                if (!p || !p->IsLand() || p->controller != owner)
                    continue;
                // IsInSupply is asked about the army where it stands, so the province is written
                // before each try. The walk stops at the first province without supply; if there
                // is none, the army stays in the last one tried and the flag stays false.
                army->province = p->identifier;
                run.armyOutOfSupply = !army->IsInSupply();
            }
            army->SetLocation(army->province);
            run.army = army->GetId();

            // One transport with three divisions aboard, at sea.
            uint32_t sea = 0;
            for (uint32_t id = 1; id < static_cast<uint32_t>(ProvinceCount) && !sea; ++id)
                if (GetProvince(id)->IsOcean())
                    sea = id;
            ASSERT_NE(sea, 0u);
            auto* fleet = NewUnit<CNavalUnit>(owner);
            AddDivision(fleet, owner, kDivisionBaseTransport);
            fleet->SetLocation(sea);
            auto* cargo = NewUnit<CLandUnit>(owner);
            for (int i = 0; i < 3; ++i)
                run.cargoDivisions.push_back(AddDivision(cargo, owner, 0)->GetId());
            cargo->province = sea;
            ASSERT_TRUE(fleet->EmbarkLandUnit(cargo));
            run.cargo = cargo->GetId();
            run.placed = true;
        };
        int32_t lastHours = -1;
        o.afterFrame = [&] {
            // Several frames can fall in one hour, so a frame in an hour already recorded is
            // skipped, as are those before the units exist.
            if (!GameTimer || !owner || !army || GameTimer->date.TotalHours() == lastHours)
                return;
            lastHours = GameTimer->date.TotalHours();
            run.hours.push_back({lastHours, army->divisions.head ? army->divisions.head->value->organisation : -1.0f,
                                 owner->GetStockpile(kResourceOil), owner->GetStockpile(kResourceSupplies)});
        };
        WorkEvents = &run.events;
        RouteObserver = RecordWorkEvent;
        const HeadlessSummary summary = RunHeadless(o);
        // The recorder writes into this call's run, so it is switched off before the run is handed
        // back.
        RouteObserver = nullptr;
        WorkEvents = nullptr;
        EXPECT_TRUE(summary.started) << summary.startError;
        detail::ResetLogState();
        return run;
    }
};

TEST_F(UnitsAtWorkGameTest, ThreeDaysOfHoursReachThePlacedUnits)
{
    const CRun one = Run();
    ASSERT_TRUE(one.placed);
    EXPECT_TRUE(one.armyOutOfSupply);
    // Three days make 72 hours; the limit of 70 leaves a little room at the ends.
    ASSERT_GE(one.hours.size(), 70u);

    // Organisation and the stocks the divisions draw from change every hour.
    for (size_t i = 1; i < one.hours.size(); ++i) {
        EXPECT_NE(one.hours[i].armyOrganisation, one.hours[i - 1].armyOrganisation) << "hour " << one.hours[i].hours;
        EXPECT_NE(one.hours[i].oil, one.hours[i - 1].oil) << "hour " << one.hours[i].hours;
    }

    // The overloaded fleet throws one division overboard every hour; the out-of-supply army's
    // attrition lands at hour 1 only.
    std::vector<int32_t> killHours;
    int32_t attrition = 0;
    for (const CWorkEvent& e : one.events) {
        // The sample's own fleets sail too: only this fleet's cargo is counted.
        if (e.type == _CKVEVT_KILL_DIVISION_ && e.bytes.size() >= 32 &&
            static_cast<int32_t>(ReadLE32(&e.bytes[28])) == -8) {
            // The id is a 16-bit part at offset 14 and a 32-bit part at 16. The size test above
            // covers the read at 28, which ends at byte 31.
            const CObjectId killed(ReadLE16(&e.bytes[14]), ReadLE32(&e.bytes[16]));
            for (const CObjectId& d : one.cargoDivisions)
                if (killed == d)
                    killHours.push_back(e.hour);
        }
        if (e.type == _CKVEVT_DIVISION_LOSSES_)
            for (const CObjectId& d : one.armyDivisions)
                if (e.receiver == d) {
                    ++attrition;
                    EXPECT_EQ(1, e.hour % 24);
                }
    }
    EXPECT_GE(attrition, 3);
    // The loop below compares neighbours and would pass on an empty list, so a missing loss has to
    // fail here.
    ASSERT_FALSE(killHours.empty());
    for (size_t i = 1; i < killHours.size(); ++i)
        EXPECT_EQ(killHours[i - 1] + 1, killHours[i]);

    // The same seed records the same events: type, receiver and bytes.
    const CRun two = Run();
    ASSERT_EQ(one.events.size(), two.events.size());
    EXPECT_TRUE(one.events == two.events);
}

}  // namespace
