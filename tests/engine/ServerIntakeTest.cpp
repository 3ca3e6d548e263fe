// Who may send the host servers' requests: the unit named in the payload must be one the sender may
// order, the unit whose control is handed on its own, and the servers' results come from the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "app/headless/HeadlessNet.h"
#include "support/NetworkIntake.h"
#include "units/Unit.h"

namespace {

class ServerIntakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        for (uint32_t c : {1u, 2u})
            CountryTable[c] = new CCountry(c);
        red = new CLandUnit(CountryTable[1]);
        red->AssignNewId();
        blue = new CLandUnit(CountryTable[2]);
        blue->AssignNewId();
    }
    void TearDown() override
    {
        delete red;
        delete blue;
        for (uint32_t c : {1u, 2u}) {
            delete CountryTable[c];
            CountryTable[c] = nullptr;
        }
        FreeObjectRegistries();
    }

    // Whether the host takes the block from a client leading `country` (or from the host itself).
    static bool Takes(const CKVEvent& event, int32_t country, bool fromHost = false)
    {
        return qvtest::IntakeTakes(event, country, fromHost);
    }

    CUnit* red = nullptr;
    CUnit* blue = nullptr;
};

TEST_F(ServerIntakeTest, RequestsNameUnitsTheSenderMayOrder)
{
    struct Row {
        const char* what;
        uint16_t type;
        bool toUnit;       // addressed to the red unit, else to the unit server
        bool secondBlue;   // the unit at 20 is blue's
        int32_t sender;
        bool taken;
    };
    const Row rows[] = {
        {"move order for an own army", _CKVEVT_UNITMOVE_ADD_DEST_, false, false, 1, true},
        {"move order for a foreign army", _CKVEVT_UNITMOVE_ADD_DEST_, false, false, 2, false},
        {"patrol, to the server", _CKVEVT_UNIT_PATROL_, false, false, 2, false},
        {"patrol, to the unit: the server decides", _CKVEVT_UNIT_PATROL_, true, false, 1, false},
        {"patrol, to the unit, foreign", _CKVEVT_UNIT_PATROL_, true, false, 2, false},
        {"go home, header only", _CKVEVT_GOTO_FRIENDLY_PROVINCE_, true, false, 1, true},
        {"go home, foreign", _CKVEVT_GOTO_FRIENDLY_PROVINCE_, true, false, 2, false},
        {"disband a foreign army", _CKVEVT_REQUEST_DISBAND_UNIT_, false, false, 2, false},
        {"merge own armies", _CKVEVT_REQUEST_MERGE_, false, false, 1, true},
        {"merge a foreign army", _CKVEVT_REQUEST_MERGE_, false, false, 2, false},
        {"overload fix", _CKVEVT_REQUEST_TRANSFER_OVERLOAD_FIX_, false, false, 2, false},
        {"load own army aboard", _CKVEVT_LOAD_ON_SHIP_, false, false, 1, true},
        {"load a foreign army aboard", _CKVEVT_LOAD_ON_SHIP_, false, true, 1, false},
        {"paratroopers, foreign", _CKVEVT_UNLOAD_PARATROOPER_, false, true, 1, false},
        // A mission menu's order names the unit as its receiver.
        {"mission for an own army", _CKVEVT_SET_MISSION_, true, false, 1, true},
        {"mission for a foreign army", _CKVEVT_SET_MISSION_, true, false, 2, false},
        {"mission from a watcher", _CKVEVT_SET_MISSION_, true, false, kWatchesNoCountry, false},
        // The mission settings window's arrival dates go to each unit from whoever may order it.
        {"arrival dates for an own army", _CKVEVT_UNITMOVEDATE_, true, false, 1, true},
        {"arrival dates for a foreign army", _CKVEVT_UNITMOVEDATE_, true, false, 2, false},
        {"arrival dates from a watcher", _CKVEVT_UNITMOVEDATE_, true, false, kWatchesNoCountry, false},
        // A player who leads no country watches: it orders nobody's units.
        {"move order from a watcher", _CKVEVT_UNITMOVE_ADD_DEST_, false, false, kWatchesNoCountry, false},
        {"go home from a watcher", _CKVEVT_GOTO_FRIENDLY_PROVINCE_, true, false, kWatchesNoCountry, false},
        {"merge from a watcher", _CKVEVT_REQUEST_MERGE_, false, false, kWatchesNoCountry, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CCatalogueEvent event(r.type, r.toUnit ? red->GetId() : kUnitServerId);
        if (event.blockSize >= 20)
            event.SetId(14, red->GetId());
        if (event.blockSize >= 26)
            event.SetId(20, r.secondBlue ? blue->GetId() : red->GetId());
        EXPECT_EQ(Takes(event, r.sender), r.taken);
        EXPECT_TRUE(Takes(event, -1, true));
    }
}

TEST_F(ServerIntakeTest, ControlAndResults)
{
    // Only the owner hands a unit's control on: naming oneself as the new controller is not enough.
    CCatalogueEvent control(_CKVEVT_SET_UNIT_CONTROL_, kUnitServerId);
    control.SetId(14, red->GetId());
    control.SetU32(20, 2);
    control.SetU8(24, 1);
    EXPECT_TRUE(Takes(control, 1));
    EXPECT_FALSE(Takes(control, 2));

    // A country's own request: its player's, never a watcher's.
    CCatalogueEvent redeploy(_CKVEVT_REDEPLOY_UNIT_, CObjectId(kKindCountry, 1));
    redeploy.SetId(14, red->GetId());
    EXPECT_TRUE(Takes(redeploy, 1));
    EXPECT_FALSE(Takes(redeploy, 2)) << "another player's flying bombs";
    EXPECT_FALSE(Takes(redeploy, kWatchesNoCountry));

    // The servers' results and the world's changes come from the host alone.
    for (uint16_t type : {30, 41, 45, 46, 48, 51, 53, 60, 65, 85, 86, 168, 244, 268, 270, 272, 318, 331, 348,
                          355, 505, 514}) {
        SCOPED_TRACE(type);
        CCatalogueEvent result(type, CObjectId(kKindCountry, 1));
        EXPECT_FALSE(Takes(result, 1));
        EXPECT_TRUE(Takes(result, -1, true));
    }
}

// A request and its result share these numbers: a client sends the request to the server that
// decides it, and only the host addresses the result to a country.
TEST_F(ServerIntakeTest, SharedNumbersReachOnlyTheirServerFromAClient)
{
    struct Row {
        uint16_t first, last;
        uint32_t server;
    };
    const Row rows[] = {
        {44, 44, 3},   {136, 136, 3}, {137, 137, 9}, {232, 234, 3}, {235, 242, 1}, {315, 317, 6}, {320, 320, 6},
        {322, 327, 1}, {328, 328, 9}, {387, 391, 6}, {436, 436, 6}, {450, 459, 10}, {461, 463, 10},
    };
    int checked = 0;
    for (const Row& row : rows)
        for (uint16_t type = row.first; type <= row.last; ++type) {
            const EventTypeInfo& info = kEventCatalogue[type];
            EXPECT_EQ(DecidingServer(type), row.server) << type;
            struct Receiver {
                const char* what;
                CObjectId id;
                bool fromClient;
            };
            const Receiver receivers[] = {
                {"its server", CObjectId(kKindGameServer, row.server), true},
                {"every server", kAllSubServersId, true},
                {"another server", CObjectId(kKindGameServer, row.server == 9 ? 6u : 9u), false},
                {"the acting country", CObjectId(kKindCountry, 1), false},
                {"a third country", CObjectId(kKindCountry, 2), false},
                {"the unit", red->GetId(), false},
            };
            for (const Receiver& to : receivers) {
                SCOPED_TRACE(testing::Message() << "type " << type << " to " << to.what);
                CCatalogueEvent event(type, to.id);
                // The payload names what country 1 acts with, so only the address decides.
                const uint8_t at = info.senderOffset;
                switch (info.sender) {
                case EventSender::Country: event.SetU32(at, 1); break;
                case EventSender::Diplomatic: event.SetU32(14, 6), event.SetU32(22, 1), event.SetU32(26, 2); break;
                case EventSender::UnitPairOrder: event.SetId(at + 6, red->GetId()); [[fallthrough]];
                default: event.SetId(at, red->GetId()); break;
                }
                if (type == _CKVEVT_SET_UNIT_CONTROL_)
                    event.SetU32(20, 2);
                EXPECT_EQ(Takes(event, 1), to.fromClient);
                EXPECT_TRUE(Takes(event, -1, true));
                ++checked;
            }
        }
    EXPECT_EQ(checked, 44 * 6);
    // The intelligence date is the espionage server's result alone.
    EXPECT_EQ(DecidingServer(460), 0u);
}

// Stock and technology gains are the host's: a client may spend its own supplies and oil (an
// offensive's cost) and nothing more.
TEST_F(ServerIntakeTest, StockGainsAndStolenTechnologiesComeFromTheHost)
{
    struct Row {
        const char* what;
        uint16_t type;
        float amount;
        int32_t province;
        bool taken;
    };
    const Row rows[] = {
        {"supplies spent", _CKVEVT_SUPPLIES_, -40.0f, -1, true},
        {"oil spent", _CKVEVT_OIL_, -12.5f, -1, true},
        {"nothing spent", _CKVEVT_OIL_, 0.0f, -1, true},
        {"supplies added", _CKVEVT_SUPPLIES_, 500.0f, -1, false},
        {"oil added", _CKVEVT_OIL_, 1e30f, -1, false},
        {"not a number", _CKVEVT_OIL_, std::nanf(""), -1, false},
        {"minus infinity", _CKVEVT_SUPPLIES_, -INFINITY, -1, false},
        {"taken from a depot", _CKVEVT_SUPPLIES_, -40.0f, 7, false},
        {"energy", _CKVEVT_ENERGY_, -1.0f, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CCatalogueEvent event(r.type, CObjectId(kKindCountry, 1));
        event.SetF32(14, r.amount);
        event.SetI32(18, r.province);
        EXPECT_EQ(Takes(event, 1), r.taken);
        EXPECT_FALSE(Takes(event, 2));
        EXPECT_TRUE(Takes(event, -1, true));
    }
    CCatalogueEvent steal(_CKVEVT_STEAL_TECH_, CObjectId(kKindCountry, 1));
    steal.SetU32(14, 1010);
    EXPECT_FALSE(Takes(steal, 1));
    EXPECT_TRUE(Takes(steal, -1, true));
}

}  // namespace
