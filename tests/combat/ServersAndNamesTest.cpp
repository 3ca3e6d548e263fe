#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../country/CountryFixture.h"
#include "combat/CountryServer.h"
#include "combat/LeaderServer.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

std::vector<uint16_t> Results;
std::vector<std::string> Renames;
std::vector<uint8_t> LastHeard;

// Notes what the servers send to it.
struct CRecordingCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        Results.push_back(event->GetType());
        LastHeard.assign(event->data, event->data + event->blockSize);
        if (event->GetType() == _CKVEVT_RENAME_OBJECT_)
            Renames.push_back(event->GetText(20, 64));
        return 3;
    }
};

class ServersAndNamesTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        Results.clear();
        for (uint32_t id : {1u, 2u})
            Enlist<CDiplomacy>(id, new CRecordingCountry(id));
        MakeProvinces(8);
        std::string texts;
        for (const char* row : {"1ST;st", "2ND;nd", "3RD;rd", "4TH;th", "1TH;th", "2TH;th", "3TH;th", "0TH;th",
                                "UNITNAMECORPS;Corps", "UNITNAMEARMY;Army", "UNITNAMEFLEET;Fleet",
                                "UNITNAMESQUADRON;Squadron", "DIVISION;Division", "FLOTILLA;Flotilla"})
            texts += std::string(row) + ";;;;;;;;;\n";
        qvtest::WriteFile("config/names.csv", texts + "#EOF\n");
        TextDB.LoadTextFile("config\\names.csv", 0);
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        ClearUnitNameLists();
        ClearRandomLeaders();
        // The leaders the servers made belong to the pool, as in a game that ends.
        GlobalData.ClearPools();
        CountryFixture::TearDown();
    }
    CCountryServer server;
};

// The event class the type travels in, as the intake builds it.
CKVEvent* TypedEvent(uint16_t type, uint16_t size)
{
    auto* block = new uint8_t[size]();
    WriteLE16(block, type);
    CKVEvent* event = CreateEventOfClass(type, block, size);
    if (!event)
        delete[] block;
    else
        event->ownsData = 1;
    return event;
}

CKVEvent* Policy(uint32_t country, uint32_t value, uint8_t force)
{
    auto* e = new CKVEvent28(_CKVEVT_REQ_CHANGE_POLICY_, kCountryServerId);
    e->SetU32(14, 2);
    e->SetU32(18, value);
    e->SetU32(22, country);
    e->SetU8(26, force);
    return e;
}

}  // namespace

TEST_F(ServersAndNamesTest, CountryRequestsAreCheckedOnTheHost)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        uint16_t type;
        std::vector<float> shares;  // investment only
        std::vector<uint16_t> results;
    };
    const Case cases[] = {
        {"investment in range", _CKVEVT_REQUEST_INVESTMENT_CHANGE_, {0.4f, 0.2f, 0.2f, 0.1f, 0.1f}, {155}},
        {"investment with NaN", _CKVEVT_REQUEST_INVESTMENT_CHANGE_, {0.4f, nan, 0.2f, 0.1f, 0.1f}, {}},
        {"investment above 1", _CKVEVT_REQUEST_INVESTMENT_CHANGE_, {1.5f, 0.0f, 0.0f, 0.0f, 0.0f}, {}},
        {"maintenance", _CKVEVT_REQUEST_SET_MAINTENANCE_, {}, {182}},
        {"cancel a missing order", _CKVEVT_CANCEL_DEVELOPMENT_, {}, {}},
        {"cancel a missing project", _CKVEVT_CANCEL_PROJECT_, {}, {}},
        {"convoy priority without the convoy", _CKVEVT_PRIO_CONVOY_, {}, {}},
        {"start a project without a team", _CKVEVT_START_PROJECT_, {}, {}},
    };
    for (const Case& c : cases) {
        Results.clear();
        CKVEventBlock event(c.type == _CKVEVT_REQUEST_INVESTMENT_CHANGE_ ? 38 : 38, c.type, kCountryServerId);
        event.SetU32(14, 1);
        event.SetId(14, c.type == _CKVEVT_START_PROJECT_ ? CObjectId(kKindCountry, 1) : event.GetId(14));
        for (size_t i = 0; i < c.shares.size(); ++i)
            event.SetF32(18 + 4 * int(i), c.shares[i]);
        server.HandleEvent(&event);
        EXPECT_EQ(Results, c.results) << c.what;
    }
    // The investment values travel unchanged.
    Results.clear();

    // A slider value the rules refuse: dropped unless forced on the host; a client's force byte is
    // cleared at intake.
    CKVEvent* refused = Policy(1, 12, 0);
    server.HandleEvent(refused);
    EXPECT_TRUE(Results.empty());
    CKVEvent* forced = Policy(1, 12, 1);
    server.HandleEvent(forced);
    EXPECT_EQ(Results, std::vector<uint16_t>{98});
    Results.clear();
    CNetworkEvent form(*forced);
    CNetworkEvent received(form.GetMessage(), form.GetMessageSize());
    CNetworkSender client;
    client.countryId = 1;
    CKVEvent* fromClient = CreateEventFromNetwork(received, client);
    ASSERT_NE(fromClient, nullptr);
    EXPECT_EQ(fromClient->GetU8(26), 0);
    server.HandleEvent(fromClient);
    EXPECT_TRUE(Results.empty());
    // A client may not ask for another country.
    client.countryId = 2;
    EXPECT_EQ(CreateEventFromNetwork(received, client), nullptr);
    delete fromClient;
    delete refused;
    delete forced;
}

TEST_F(ServersAndNamesTest, ProjectsNeedAnIdleTeamAndAResearchableTechnology)
{
    auto* team = new CTechTeam();
    team->SetId(CObjectId(kKindTechTeam, 5));
    CTechApplication tech;
    tech.CRegisteredReceiver::SetId(CObjectId(kKindDatabaseObject, 4321));
    CTechProject running;
    team->project = &running;
    CKVEventBlock event(38, _CKVEVT_START_PROJECT_, kCountryServerId);
    event.SetId(14, CObjectId(kKindCountry, 1));
    event.SetId(20, CObjectId(kKindDatabaseObject, 4321));
    event.SetId(26, CObjectId(kKindDynamicBase, 900));
    event.SetId(32, team->GetId());
    // A busy team starts nothing.
    server.HandleEvent(&event);
    EXPECT_TRUE(Results.empty());
    // An idle team on a researchable technology: the start goes to the country.
    team->project = nullptr;
    server.HandleEvent(&event);
    EXPECT_EQ(Results, std::vector<uint16_t>{_CKVEVT_START_PROJECT_});
    // A second start of the same research: the technology is no longer researchable.
    Results.clear();
    CTechProject project(CountryTable[1]);
    project.application = &tech;
    CountryTable[1]->research_projects.AddTail(&project);
    server.HandleEvent(&event);
    EXPECT_TRUE(Results.empty());
    CountryTable[1]->research_projects.Remove(&project);
    // A technology that is not there.
    event.SetId(20, CObjectId(kKindDatabaseObject, 4322));
    server.HandleEvent(&event);
    EXPECT_TRUE(Results.empty());
    project.application = nullptr;
    running.team = nullptr;
    delete team;
}

// The request as the host receives it from a client leading country 1, or from itself.
CKVEvent* Received(const CKVEvent& request, bool fromHost)
{
    CNetworkEvent form(request);
    CNetworkEvent message(form.GetMessage(), form.GetMessageSize());
    CNetworkSender sender;
    sender.fromHost = fromHost;
    sender.countryId = fromHost ? -1 : 1;
    return CreateEventFromNetwork(message, sender);
}

CObjectId HeardId(int at) { return CObjectId(ReadLE16(&LastHeard.at(size_t(at))), ReadLE32(&LastHeard.at(size_t(at) + 2))); }

TEST_F(ServersAndNamesTest, NewObjectsTakeTheHostsIds)
{
    // The client draws ids of its own kind; the host's come from its own counter.
    const CObjectId clientIds[2] = {CObjectId(kKindDynamicBase + 1, 70), CObjectId(kKindDynamicBase + 1, 71)};
    CLandUnit existing(CountryTable[1]);
    existing.AssignNewId();
    CTechApplication tech;
    tech.CRegisteredReceiver::SetId(CObjectId(kKindDatabaseObject, 4321));
    auto* team = new CTechTeam();
    team->SetId(CObjectId(kKindTechTeam, 5));
    struct Row {
        const char* what;
        uint16_t type;
        uint16_t size;
        std::vector<int> newIds;  // offsets of the new objects' ids
        int existingAt;           // an offset naming the existing unit, kept from every sender; -1 none
    };
    const Row rows[] = {
        {"production order", _CKVEVT_START_DEVELOPMENT_, 122, {20}, -1},
        {"research project", _CKVEVT_START_PROJECT_, 38, {26}, -1},
        {"division to the pool", _CKVEVT_DEPLOY_TO_POOL_, 42, {26}, -1},
        {"division in a new unit", _CKVEVT_DEPLOY_DEVELOPMENT_, 42, {26, 32}, -1},
        {"division joining a unit", _CKVEVT_DEPLOY_DEVELOPMENT_, 42, {26}, 32},
    };
    for (const Row& r : rows) {
        for (const bool fromHost : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (fromHost ? ", from the host" : ", from a client"));
            CCatalogueEvent request(r.type, kCountryServerId);
            ASSERT_EQ(request.blockSize, r.size);
            request.SetId(14, CObjectId(kKindCountry, 1));
            if (r.type == _CKVEVT_START_PROJECT_) {
                request.SetId(20, tech.GetId());
                request.SetId(32, team->GetId());
            }
            for (size_t i = 0; i < r.newIds.size(); ++i)
                request.SetId(r.newIds[i], clientIds[i]);
            if (r.existingAt >= 0)
                request.SetId(r.existingAt, existing.GetId());
            CKVEvent* received = Received(request, fromHost);
            ASSERT_NE(received, nullptr);
            Results.clear();
            const CObjectId before = DynamicIdState;
            server.HandleEvent(received);
            delete received;
            ASSERT_EQ(Results, std::vector<uint16_t>{r.type});
            for (size_t i = 0; i < r.newIds.size(); ++i) {
                const CObjectId heard = HeardId(r.newIds[i]);
                if (fromHost) {
                    // The host's own request carries the id it drew when sending.
                    EXPECT_EQ(heard, clientIds[i]);
                } else {
                    EXPECT_EQ(heard.kind, before.kind);
                    EXPECT_EQ(uint32_t(heard.id), uint32_t(before.id + 1 + i));
                }
            }
            EXPECT_EQ(uint32_t(DynamicIdState.id), uint32_t(before.id + (fromHost ? 0 : r.newIds.size())));
            if (r.existingAt >= 0) {
                EXPECT_EQ(HeardId(r.existingAt), existing.GetId());
            }
        }
    }
    // A refused start draws nothing: the team is busy.
    CTechProject running;
    team->project = &running;
    CCatalogueEvent busy(_CKVEVT_START_PROJECT_, kCountryServerId);
    busy.SetId(14, CObjectId(kKindCountry, 1));
    busy.SetId(20, tech.GetId());
    busy.SetId(26, clientIds[0]);
    busy.SetId(32, team->GetId());
    CKVEvent* received = Received(busy, false);
    ASSERT_NE(received, nullptr);
    Results.clear();
    const CObjectId before = DynamicIdState;
    server.HandleEvent(received);
    delete received;
    EXPECT_TRUE(Results.empty());
    EXPECT_EQ(DynamicIdState, before);
    running.team = nullptr;
    team->project = nullptr;
    delete team;
}

TEST_F(ServersAndNamesTest, WhoMaySendTheRequestsAndResults)
{
    struct Case {
        uint16_t type;
        uint16_t size;
        int offset;       // where the sender's country goes; -1 none
        bool fromLeader;  // the sender leads country 1
        bool accepted;
    };
    // Country 1 sends; the u32 at the offset names country 1 when it should, else country 2.
    const Case cases[] = {
        {_CKVEVT_AUTO_SPY_REMOVE_COUNTRY_, 22, 14, true, true},
        {_CKVEVT_AUTO_SPY_REMOVE_COUNTRY_, 22, 14, false, false},
        {_CKVEVT_AUTO_SPY_EDIT_COUNTRY_, 86, 14, true, true},
        {_CKVEVT_AUTO_SPY_EDIT_COUNTRY_, 86, 14, false, false},
        {_CKVEVT_EMBARGO_CHANGES_, 26, 18, true, false},
        {_CKVEVT_REQUEST_INVESTMENT_CHANGE_, 38, 14, false, false},
        {_CKVEVT_REQUEST_SET_MAINTENANCE_, 26, 14, true, true},
        {_CKVEVT_REQUEST_SET_MAINTENANCE_, 26, 14, false, false},
        {_CKVEVT_SET_MAINTENANCE_, 26, 14, true, false},
        {_CKVEVT_EXEC_CHANGE_POLICY_, 28, 22, true, false},
        {_CKVEVT_CREATE_LEADER_, 128, -1, true, false},
        {_CKVEVT_REQUEST_REPLACEMENT_LEADER_, 30, 14, true, false},
        {_CKVEVT_REQUEST_NEW_LEADER_, 24, 14, true, true},
        {_CKVEVT_REQUEST_NEW_LEADER_, 24, 14, false, false},
    };
    CNetworkSender client;
    client.countryId = 1;
    for (const Case& c : cases) {
        CKVEvent* event = TypedEvent(c.type, c.size);
        ASSERT_NE(event, nullptr) << c.type;
        if (c.offset >= 0)
            event->SetU32(c.offset, c.fromLeader ? 1 : 2);
        CNetworkEvent form(*event);
        delete event;
        CNetworkEvent received(form.GetMessage(), form.GetMessageSize());
        CKVEvent* built = CreateEventFromNetwork(received, client);
        EXPECT_EQ(built != nullptr, c.accepted) << c.type << " " << c.fromLeader;
        delete built;
    }
    // An arriving leader: only the player whose country the leader serves.
    CLeader leader(CObjectId(kKindLeader, 31));
    leader.SetCountry(CountryTable[2]);
    CKVEvent* arrive = TypedEvent(_CKVEVT_ARRIVE_LEADER_, 20);
    arrive->SetId(14, leader.GetId());
    CNetworkEvent form(*arrive);
    delete arrive;
    CNetworkEvent received(form.GetMessage(), form.GetMessageSize());
    CKVEvent* refused = CreateEventFromNetwork(received, client);
    EXPECT_EQ(refused, nullptr);
    delete refused;
    client.countryId = 2;
    CKVEvent* accepted = CreateEventFromNetwork(received, client);
    EXPECT_NE(accepted, nullptr);
    delete accepted;
}

TEST_F(ServersAndNamesTest, RandomLeadersAndTheLeaderServer)
{
    qvtest::WriteFile("db/randomleaders.csv", "U01;Meyer\r\nU01;Hansen\r\nZZZ;Nobody\r\n");
    LoadRandomLeaders();
    EXPECT_EQ(RandomLeaderNameCount(0), 1u);  // an unknown tag fills the list of id 0
    // A country whose leader-language country has no names gets its own name.
    EXPECT_EQ(GetRandomLeaderName(2, 0), std::string(CountryTable[2]->GetName()));

    // The new leader on the host and the one the other players build from 141 are equal.
    CLeader* made = CLeaderServer::CreateLeader(CountryTable[2], kNullId, -1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->rank, 25);
    EXPECT_EQ(made->category, 0);
    EXPECT_GE(made->GetId().kind, kKindDynamicBase);
    CKVEvent128 create(_CKVEVT_CREATE_LEADER_, CObjectId(kKindCountry, 2));
    create.SetU32(14, uint32_t(made->rank));
    create.SetU32(42, 1);
    create.SetId(46, CObjectId(kKindDynamicBase + 1, 77));
    create.SetText(52, 64, made->name.c_str());
    EXPECT_EQ(CountryTable[1]->CCountry::OnCreateLeader(&create), 3);
    CLeader* built = FindLeaderById(CObjectId(kKindDynamicBase + 1, 77));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name, made->name);
    EXPECT_EQ(built->rank, made->rank);
    EXPECT_EQ(built->category, 1);
    EXPECT_EQ(built->GetCountry(), CountryTable[1]);
    // Again with the same id: nothing new.
    const int32_t leaders = GlobalData.leaders.GetCount();
    CountryTable[1]->CCountry::OnCreateLeader(&create);
    EXPECT_EQ(GlobalData.leaders.GetCount(), leaders);
    EXPECT_EQ(CLeaderServer::CreateLeader(nullptr, kNullId, -1), nullptr);
}

TEST_F(ServersAndNamesTest, TheNearestProvinceWrapsAroundTheMap)
{
    CCountry* c = CountryTable[1];
    auto box = [&](int32_t id, int32_t x, int32_t y) {
        ProvinceArray[id].bounding_box[0] = ProvinceArray[id].bounding_box[2] = x;
        ProvinceArray[id].bounding_box[1] = ProvinceArray[id].bounding_box[3] = y;
        ProvinceArray[id].area = id;
    };
    box(1, 100, 500);     // the leader's place, at the far left, not controlled
    box(2, 29800, 500);   // far right: 252 away across the edge
    box(3, 1000, 500);    // 900 away
    box(4, 15000, 500);   // 14900 away
    for (int32_t id : {2, 3, 4}) {
        ProvinceArray[id].controller = c;
        c->controlled_provinces.AddTail(uint32_t(id));
    }
    EXPECT_EQ(CLeaderServer::NearestSuitableProvince(c, 1), 2);
    // Controlled, or a sea province: the place itself.
    EXPECT_EQ(CLeaderServer::NearestSuitableProvince(c, 3), 3);
    ProvinceArray[1].terrain = TERRAIN_OCEAN;
    EXPECT_EQ(CLeaderServer::NearestSuitableProvince(c, 1), 1);
    // A controlled neighbour comes first.
    ProvinceArray[1].terrain = TERRAIN_PLAINS;
    ProvinceArray[1].AddNeighbour(4);
    EXPECT_EQ(CLeaderServer::NearestSuitableProvince(c, 1), 4);
    // A place outside the province array counts as none.
    EXPECT_EQ(CLeaderServer::NearestSuitableProvince(c, 900), c->GetEffectiveCapitalId());
}

TEST_F(ServersAndNamesTest, UnitAndDivisionNames)
{
    const std::string tag = GetCountryTag(1);
    qvtest::WriteFile("db/armynames.csv", tag + ";First Army\r\n;skipped\r\n" + tag + ";Second Army\r\n");
    qvtest::WriteFile("db/unitnames.csv", tag + ";Tac;Hawks\r\n" + tag + ";Esc F;Eagles\r\n" + tag + ";xyz;Zero\r\n" +
                                              tag + ";200;Gone\r\n");
    LoadUnitNameLists();
    CCountry* c = CountryTable[1];
    CCountry* other = CountryTable[2];
    // A list name borne by a unit of the same country is skipped; another country's does not count.
    auto* first = new CLandUnit(c);
    first->name = "First Army";
    c->units.AddTail(first);
    auto* elsewhere = new CLandUnit(other);
    elsewhere->name = "Second Army";
    other->units.AddTail(elsewhere);
    EXPECT_TRUE(UnitServer::IsNameInUse(c, "First Army", -1));
    EXPECT_FALSE(UnitServer::IsNameInUse(c, "First Army", -2));
    EXPECT_FALSE(UnitServer::IsNameInUse(c, "Second Army", -1));
    // "Tac" and "Esc F" both fill type 15; a text that is no type reads as 0.
    EXPECT_EQ(UnitServer::MakeDivisionName(c, 15), "Hawks");
    EXPECT_EQ(UnitServer::MakeDivisionName(c, 0), "Zero");

    // Ordinal suffixes.
    struct Ordinal {
        int32_t n;
        const char* text;
    };
    for (const Ordinal& o : {Ordinal{1, "st"}, Ordinal{2, "nd"}, Ordinal{3, "rd"}, Ordinal{4, "th"}, Ordinal{11, "th"},
                             Ordinal{12, "th"}, Ordinal{13, "th"}, Ordinal{21, "st"}, Ordinal{111, "th"},
                             Ordinal{10, "th"}})
        EXPECT_STREQ(OrdinalSuffix(o.n), o.text) << o.n;

    // Flotillas for submarines; numbered names skip the ones in use.
    EXPECT_EQ(UnitServer::MakeDivisionName(c, 28).substr(0, 3), "1st");
    EXPECT_NE(UnitServer::MakeDivisionName(c, 28).find("Flotilla"), std::string::npos);
    EXPECT_NE(UnitServer::MakeDivisionName(c, 25).find("Division"), std::string::npos);
    auto* pooled = new CDivision();
    pooled->name = UnitServer::MakeDivisionName(c, 25);
    c->division_pool.AddTail(pooled);
    EXPECT_EQ(UnitServer::MakeDivisionName(c, 25).substr(0, 3), "2nd");
    c->division_pool.Remove(pooled);
    delete pooled;

    // Numbered unit names: the word by kind and size, the first free number.
    struct Sized {
        CUnit* unit;
        int32_t divisions;
        const char* name;
    };
    auto* army = new CLandUnit(other);
    auto* fleet = new CNavalUnit(other);
    other->units.AddTail(army);
    other->units.AddTail(fleet);
    for (const Sized& k : {Sized{army, 5, "1st Corps"}, Sized{army, 6, "1st Army"}, Sized{fleet, 5, "1st Squadron"},
                           Sized{fleet, 6, "1st Fleet"}}) {
        for (int32_t i = 0; i < k.divisions; ++i)
            k.unit->divisions.AddTail(nullptr);
        Renames.clear();
        UnitServer::MakeUnitName(k.unit);
        EXPECT_EQ(Renames, std::vector<std::string>{k.name}) << k.divisions;
        k.unit->divisions.RemoveAll();
    }
    army->name = "1st Corps";
    Renames.clear();
    UnitServer::MakeUnitName(army);
    EXPECT_EQ(Renames, std::vector<std::string>{"2nd Corps"});
    // The country's list comes first.
    Renames.clear();
    auto* listed = new CLandUnit(c);
    c->units.AddTail(listed);
    UnitServer::MakeUnitName(listed);
    EXPECT_EQ(Renames, std::vector<std::string>{"Second Army"});

    // In English the division names keep only the allowed characters, closed up.
    std::string english;
    for (const char* row : {"NO;No", "JANUARY;January"})
        english += std::string(row) + ";;;;;;;;;\n";
    qvtest::WriteFile("config/english.csv", english + "#EOF\n");
    TextDB.LoadTextFile("config\\english.csv", 0);
    qvtest::WriteFile("db/unitnames.csv", tag + ";Inf;Kurmark* [Ost]\xE9\r\n");
    LoadUnitNameLists();
    EXPECT_EQ(UnitServer::MakeDivisionName(c, 0), "Kurmark Ost\xE9");

    // The rename event holds 63 bytes and the terminator.
    CKVEventBlock rename(84, _CKVEVT_RENAME_OBJECT_, CObjectId(kKindCountry, 1));
    rename.SetText(20, 64, std::string(70, 'x').c_str());
    EXPECT_EQ(std::string(rename.GetText(20, 64)).size(), 63u);
}

// A country without a name list numbers its units: the first number whose name no unit of the kind
// bears, near misses of the form not counting.
TEST_F(ServersAndNamesTest, NumberedUnitNamesTakeTheFirstFreeNumber)
{
    CCountry* c = CountryTable[2];
    auto corps = [](int32_t n) { return std::to_string(n) + OrdinalSuffix(n) + " Corps"; };
    std::vector<std::string> run, teens;
    for (int32_t n = 1; n <= 30; ++n)
        if (n != 17)
            run.push_back(corps(n));
    for (int32_t n = 1; n <= 13; ++n)
        teens.push_back(corps(n));
    struct Case {
        const char* what;
        std::vector<std::string> armies;
        std::vector<std::string> fleets;
        std::string expected;
    };
    const Case cases[] = {
        {"none in use", {}, {}, corps(1)},
        {"a gap", {corps(1), corps(2), corps(4)}, {}, corps(3)},
        {"only later numbers", {corps(2), corps(3)}, {}, corps(1)},
        {"a long run with a gap", run, {}, corps(17)},
        {"the teens in use", teens, {}, corps(14)},
        {"duplicates", {corps(1), corps(1), corps(2)}, {}, corps(3)},
        {"near misses", {"01st Corps", corps(1) + " ", "1st Army", "1st corps", "1st  Corps", "1 Corps", "x1st Corps"},
         {},
         corps(1)},
        {"another kind's name", {}, {corps(1)}, corps(1)},
    };
    for (const Case& k : cases) {
        std::vector<CUnit*> made;
        auto bearing = [&made](CUnit* unit, const std::string& name) {
            unit->name = name;
            made.push_back(unit);
        };
        for (const std::string& name : k.armies)
            bearing(new CLandUnit(c), name);
        for (const std::string& name : k.fleets)
            bearing(new CNavalUnit(c), name);
        auto* fresh = new CLandUnit(c);
        made.push_back(fresh);
        for (CUnit* u : made)
            c->units.AddTail(u);
        Renames.clear();
        UnitServer::MakeUnitName(fresh);
        EXPECT_EQ(Renames, std::vector<std::string>{k.expected}) << k.what;
        for (CUnit* u : made) {
            c->units.Remove(u);
            delete u;
        }
    }
}

// A division type without a name list numbers its divisions: the first number whose name no division
// of the country's units of that class, its pool or its orders bears, as a search of each number in
// turn finds it.
TEST_F(ServersAndNamesTest, NumberedDivisionNamesTakeTheFirstFreeNumber)
{
    ClearUnitNameLists();
    // Type 0 of a land class: its names are those of the armies' divisions.
    const int32_t savedBase = DivisionBaseTypes[0];
    DivisionBaseTypes[0] = 0;
    CCountry* c = CountryTable[2];
    const std::string shortName = GetDivisionTypeShortName(0) ? GetDivisionTypeShortName(0) : "";
    auto numbered = [&](int32_t n) { return std::to_string(n) + OrdinalSuffix(n) + " " + shortName + ". Division"; };
    std::vector<std::string> run;
    for (int32_t n = 1; n <= 40; ++n)
        if (n != 23)
            run.push_back(numbered(n));
    struct Case {
        const char* what;
        std::vector<std::string> inArmy;
        std::vector<std::string> inPool;
        std::vector<std::string> inAirUnit;
        std::string expected;
    };
    const Case cases[] = {
        {"none in use", {}, {}, {}, numbered(1)},
        {"a gap", {numbered(1), numbered(2), numbered(4)}, {}, {}, numbered(3)},
        {"the pool's too", {numbered(1)}, {numbered(2)}, {}, numbered(3)},
        {"a long run with a gap", run, {}, {}, numbered(23)},
        {"duplicates", {numbered(1), numbered(1), numbered(2)}, {}, {}, numbered(3)},
        {"near misses",
         {"01st " + shortName + ". Division", numbered(1) + " ", "1st " + shortName + " Division",
          "1st " + shortName + ". Flotilla", "1 " + shortName + ". Division", "x" + numbered(1)},
         {},
         {},
         numbered(1)},
        {"an air unit's wing", {}, {}, {numbered(1)}, numbered(1)},
    };
    for (const Case& k : cases) {
        auto* army = new CLandUnit(c);
        auto* air = new CAirUnit(c);
        std::vector<CDivision*> pooled;
        for (const std::string& name : k.inArmy) {
            auto* d = new CLandDivision();
            d->name = name;
            army->divisions.AddTail(d);
        }
        for (const std::string& name : k.inAirUnit) {
            auto* d = new CAirDivision();
            d->name = name;
            air->divisions.AddTail(d);
        }
        for (const std::string& name : k.inPool) {
            pooled.push_back(new CDivision());
            pooled.back()->name = name;
            c->division_pool.AddTail(pooled.back());
        }
        c->units.AddTail(army);
        c->units.AddTail(air);
        EXPECT_EQ(UnitServer::MakeDivisionName(c, 0), k.expected) << k.what;
        for (CUnit* u : {static_cast<CUnit*>(army), static_cast<CUnit*>(air)}) {
            c->units.Remove(u);
            DeleteElements(u->divisions);
            delete u;
        }
        for (CDivision* d : pooled) {
            c->division_pool.Remove(d);
            delete d;
        }
    }
    DivisionBaseTypes[0] = savedBase;
}

TEST_F(ServersAndNamesTest, AnArrivingLeaderTakesTheLargestUnitOrANewOne)
{
    CCountry* c = CountryTable[1];
    CLeader general(CObjectId(kKindLeader, 40));
    general.SetCountry(c);
    general.category = 0;
    // No land unit: a new, empty army is made for the leader.
    Results.clear();
    EXPECT_FALSE(CLeaderServer::ChooseUnitFor(&general).IsNull());
    EXPECT_EQ(Results, std::vector<uint16_t>{_CKVEVT_CREATE_ARMY_});
    // The unit with most divisions, the first of equals.
    auto* small = new CLandUnit(c);
    auto* first = new CLandUnit(c);
    auto* second = new CLandUnit(c);
    first->SetId(NewDynamicId());
    second->SetId(NewDynamicId());
    small->divisions.AddTail(nullptr);
    for (CUnit* u : {static_cast<CUnit*>(first), static_cast<CUnit*>(second)}) {
        u->divisions.AddTail(nullptr);
        u->divisions.AddTail(nullptr);
    }
    for (CUnit* u : {static_cast<CUnit*>(small), static_cast<CUnit*>(first), static_cast<CUnit*>(second)})
        c->units.AddTail(u);
    Results.clear();
    EXPECT_EQ(CLeaderServer::ChooseUnitFor(&general), first->GetId());
    EXPECT_TRUE(Results.empty());
    for (CUnit* u : {static_cast<CUnit*>(small), static_cast<CUnit*>(first), static_cast<CUnit*>(second)})
        u->divisions.RemoveAll();
    // A navy leader that finds neither a fleet nor a port gets nothing.
    CLeader admiral(CObjectId(kKindLeader, 41));
    admiral.SetCountry(c);
    admiral.category = 1;
    EXPECT_TRUE(CLeaderServer::ChooseUnitFor(&admiral).IsNull());
    EXPECT_TRUE(Results.empty());
}
