// Who may send the host servers' requests: the unit named in the payload must be one the sender may
// order, the unit whose control is handed on its own, and the servers' results come from the host.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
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
        std::vector<uint8_t> message(2 + event.blockSize + 3, 0);
        const uint16_t length = static_cast<uint16_t>(event.blockSize + 2);
        message[0] = static_cast<uint8_t>(length);
        message[1] = static_cast<uint8_t>(length >> 8);
        std::memcpy(message.data() + 2, event.data, event.blockSize);
        CNetworkEvent form(message.data(), static_cast<uint32_t>(message.size()));
        CKVEvent* made = CreateEventFromNetwork(form, CNetworkSender{fromHost, country});
        const bool taken = made != nullptr;
        delete made;
        return taken;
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
        {"patrol, to the unit", _CKVEVT_UNIT_PATROL_, true, false, 1, true},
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

    // The servers' results and the world's changes come from the host alone.
    for (uint16_t type : {30, 41, 45, 46, 47, 48, 51, 53, 60, 65, 85, 86, 168, 244, 268, 270, 272, 318, 331, 348,
                          355, 505, 514}) {
        SCOPED_TRACE(type);
        CCatalogueEvent result(type, CObjectId(kKindCountry, 1));
        EXPECT_FALSE(Takes(result, 1));
        EXPECT_TRUE(Takes(result, -1, true));
    }
}

}  // namespace
