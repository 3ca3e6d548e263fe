/*
 * Handles leaders on the host: requests come in as events, and the answers go out as events. A
 * request for a new leader runs through CreateLeader, which draws a name from the per-country
 * lists, registers the leader and sends it to the other players, where CCountry::OnCreateLeader
 * rebuilds it from the same field offsets. An arriving leader runs through ChooseUnitFor, which
 * picks a unit or orders a new one at a place found by NearestSuitableProvince. Both paths end by
 * activating the leader on that unit. Until LoadRandomLeaders has filled the lists, names fall
 * back to the country's own.
 */
#include "combat/LeaderServer.h"

#include <cstring>
#include <vector>

#include "combat/NameTables.h"
#include "combat/ServerEvents.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// One list per country id; they outlive games.
std::vector<std::string> RandomLeaderNames[kCountryTableSize];

constexpr int32_t kLeaderMapWidth = 29952;
constexpr int32_t kLeaderHalfMapWidth = 14976;
// Starting distance for the nearest-province search; a province must be closer than this to
// replace the capital.
constexpr int32_t kLeaderFarAway = 12345678;

CObjectId LeaderCountryAddress(const CCountry* country) { return CObjectId(kKindCountry, country->GetIndex()); }

CLeader* FindLeaderObject(const CObjectId& id) { return id.IsNull() ? nullptr : FindLeaderById(id); }

bool IsLeaderSeaProvince(const CProvince* province)
{
    return province->terrain == TERRAIN_OCEAN || province->terrain == TERRAIN_RIVER;
}

// The range test runs on the signed id before the cast, so an id outside the map gives null
// instead of an index into the province table.
CProvince* LeaderProvinceOrNull(int32_t id) { return IsProvinceIdInMap(id) ? GetProvince(uint32_t(id)) : nullptr; }

bool LeaderHasPort(const CProvince* province) { return province && province->sea_zone > 0; }

// Integer square root, rounded down.
int32_t LeaderDistanceRoot(int64_t value)
{
    // Zero and negative input give 0, which also keeps the shifting loop below from running on a
    // value that no bit can fit under.
    if (value <= 0)
        return 0;
    int64_t root = 0;
    int64_t bit = int64_t(1) << 62;
    // Finds the largest power of four not above the value. The root is then built one binary digit
    // per round using only shifts and subtraction. For 10 the start is 4: 10 >= 4 leaves 6 with
    // root 4, then 6 >= 4 + 1 leaves 1 with root 3, the result.
    while (bit > value)
        bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return int32_t(root);
}


void SendActivateLeader(const CCountry* country, const CObjectId& unit, const CObjectId& leader)
{
    if (CKVEvent* event = NewServerEvent(_CKVEVT_ACTIVATE_LEADER_, 26, LeaderCountryAddress(country))) {
        event->SetId(14, unit);
        event->SetId(20, leader);
        SendEventNow(event);
    }
}

}  // namespace

// ---- Random leader names ----

void ClearRandomLeaders()
{
    for (auto& list : RandomLeaderNames)
        list.clear();
}

void LoadRandomLeaders()
{
    // Clearing comes before the file checks, so a reload never doubles the names and a missing
    // file leaves each list empty.
    ClearRandomLeaders();
    if (!nametables::TableExists("db\\randomleaders.csv"))
        return;
    CExcelFile file("db\\randomleaders.csv");
    if (!file.IsOpen())
        return;
    const int lines = file.CountLines();
    for (int line = 0; line < lines; ++line) {
        std::vector<std::string> fields = nametables::ReadRecord(file, 2);
        // A record without fields is skipped; one with a tag but no second field still adds an
        // entry, an empty name.
        if (fields.empty())
            continue;
        // An unknown tag gives id 0, whose list takes the name.
        const uint32_t country = GetCountryIdByTag(fields[0].c_str());
        if (country < uint32_t(kCountryTableSize))
            RandomLeaderNames[country].push_back(fields.size() > 1 ? fields[1] : std::string());
    }
}

size_t RandomLeaderNameCount(uint32_t countryId)
{
    return countryId < uint32_t(kCountryTableSize) ? RandomLeaderNames[countryId].size() : 0;
}

// The list is picked by the country's leader language, so several countries can share one. A
// non-zero seed gives the same name each time while the list is unchanged: seed 7 with 5 names
// takes index 2.
std::string GetRandomLeaderName(uint32_t countryId, uint32_t seed)
{
    const uint32_t language = GetLeaderLanguage(countryId);
    const std::vector<std::string>* list =
        language < uint32_t(kCountryTableSize) ? &RandomLeaderNames[language] : nullptr;
    // This test also guards the modulo below, which would divide by zero on an empty list. An id
    // without a country object yields its tag.
    if (!list || list->empty()) {
        const CCountry* country = GetCountry(countryId);
        return country ? country->GetName() : GetCountryTag(countryId);
    }
    const uint32_t r = seed != 0 ? seed : uint32_t(plat::Random());
    return (*list)[r % list->size()];
}

// ---- The leader server ----

CLeaderServer::CLeaderServer() : CRegisteredReceiver(kLeaderServerId) {}

CLeader* CLeaderServer::CreateLeader(CCountry* country, const CObjectId& unitId, int32_t category)
{
    if (!country)
        return nullptr;
    auto* leader = new CLeader();
    leader->name = GetRandomLeaderName(country->GetIndex(), 0);
    leader->AssignNewId();
    const auto* unit = dynamic_cast<const CUnit*>(FindDynamicObject(unitId));
    // The unit decides only between 1 for a naval unit and 0 for anything else, including no unit
    // found. A category from 0 to 2 passed by the caller overrides this, while -1 keeps it.
    int32_t kind = unit && unit->IsNavalUnit() ? 1 : 0;
    if (category >= 0 && category <= 2)
        kind = category;
    leader->category = kind;
    leader->rank = 25;
    leader->SetCountry(country);
    GlobalData.leaders.AddTail(leader);
    // The host holds the leader already: the others build theirs from the event.
    if (CKVEvent* event = NewServerEvent(_CKVEVT_CREATE_LEADER_, 128, LeaderCountryAddress(country))) {
        // These offsets are a contract with CCountry::OnCreateLeader: rank at 14, category at 42,
        // id at 46 and a 64-byte name at 52, which ends at 116 and so fits the 128 bytes
        // requested.
        event->SetU32(14, uint32_t(leader->rank));
        event->SetU32(42, uint32_t(leader->category));
        event->SetId(46, leader->GetId());
        event->SetText(52, 64, leader->name.c_str());
        SendEventToNetworkNow(event);
    }
    return leader;
}

// Tries ever wider circles and stops at the first hit: the location itself, a neighbour, the same
// area, then the closest controlled province. The country must not be null. A location outside the
// map gives the effective capital at once.
int32_t CLeaderServer::NearestSuitableProvince(CCountry* country, int32_t location)
{
    CProvince* at = LeaderProvinceOrNull(location);
    if (!at)
        return country->GetEffectiveCapitalId();
    // A sea or river province is accepted whoever controls it; a land province only when the
    // country controls it.
    if (IsLeaderSeaProvince(at) || at->controller == country)
        return location;
    for (const CNeighbourRecord& record : at->neighbours) {
        const CProvince* next = LeaderProvinceOrNull(record.id);
        if (next && next->controller == country)
            return record.id;
    }
    // Scans by rising id, so the lowest matching id in the area wins, not the closest.
    for (int32_t i = 0; i < ProvinceCount; ++i)
        if (ProvinceArray[i].area == at->area && ProvinceArray[i].controller == country)
            return i;
    int32_t from[2] = {0, 0};
    at->GetCenter(from);
    int32_t best = country->GetEffectiveCapitalId();
    int32_t bestDistance = kLeaderFarAway;
    for (const CLinkedListNode<uint32_t>* n = country->controlled_provinces.head; n; n = n->next) {
        const CProvince* p = LeaderProvinceOrNull(int32_t(n->value));
        if (!p)
            continue;
        int32_t to[2] = {0, 0};
        p->GetCenter(to);
        // The squares are summed in 64 bits, since a dx near half the map width squares to over
        // 224 million. With x at 100 and 29000, dx is 28900, beyond half the width, and becomes
        // 29952 - 28900 = 1052.
        int64_t dx = to[0] > from[0] ? to[0] - from[0] : from[0] - to[0];
        // The map wraps around east to west.
        if (dx > kLeaderHalfMapWidth)
            dx = kLeaderMapWidth - dx;
        const int64_t dy = to[1] - from[1];
        const int32_t distance = LeaderDistanceRoot(dx * dx + dy * dy);
        // The strict comparison keeps the earlier province in the list on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int32_t(n->value);
        }
    }
    return best;
}

CObjectId CLeaderServer::ChooseUnitFor(CLeader* leader)
{
    CCountry* country = leader->GetCountry();
    if (!country)
        return kNullId;
    // Location 0 counts as no location and leads to the effective capital.
    const int32_t place =
        IsProvinceIdInMap(leader->location) && leader->location != 0
            ? NearestSuitableProvince(country, leader->location)
            : country->GetEffectiveCapitalId();
    const int32_t category = leader->category;
    CUnit* chosen = nullptr;
    // Starting at 0 with a strict comparison means a unit without divisions is never chosen, and
    // the first of equally large units wins.
    int32_t most = 0;
    for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
        CUnit* unit = n->value;
        if (!unit)
            continue;
        const bool fits = category == 1 ? unit->IsNavalUnit() : category == 2 ? unit->IsAirUnit() : unit->IsLandUnit();
        if (fits && unit->GetDivisionCount() > most) {
            most = unit->GetDivisionCount();
            chosen = unit;
        }
    }
    if (chosen)
        return chosen->GetId();
    // No fitting unit exists, so a new one is ordered at the place found above.
    int32_t province = place;
    uint16_t createType = _CKVEVT_CREATE_ARMY_;
    if (category == 1) {
        createType = _CKVEVT_CREATE_FLEET_;
        CProvince* p = LeaderProvinceOrNull(province);
        // A fleet needs a port. When the place is the capital or has none, the first province the
        // country both owns and controls with a port is taken instead; if there is none, province
        // stays 0 and the null id is returned below.
        if (province == country->GetCapitalId() || !LeaderHasPort(p)) {
            province = 0;
            for (const CLinkedListNode<uint32_t>* n = country->owned_provinces.head; n; n = n->next) {
                CProvince* owned = LeaderProvinceOrNull(int32_t(n->value));
                if (owned && owned->controller == country && LeaderHasPort(owned)) {
                    province = int32_t(n->value);
                    break;
                }
            }
        }
        p = LeaderProvinceOrNull(province);
        if (!(province > 0 && p && (LeaderHasPort(p) || IsLeaderSeaProvince(p))))
            return kNullId;
    } else if (category == 2) {
        createType = _CKVEVT_CREATE_AIR_;
    }
    // The id is drawn before the event is sent, so the caller can name the new unit in its
    // activate event straight away.
    const CObjectId unitId = NewDynamicId();
    if (CKVEvent* event = NewServerEvent(createType, 100, LeaderCountryAddress(country))) {
        event->SetU32(14, uint32_t(province));
        event->SetId(18, kNullId);
        event->SetId(24, unitId);
        event->SetId(30, leader->GetId());
        SendEventNow(event);
    }
    return unitId;
}

// Acts only on the host; other machines return at once. The result is 0 whether or not the event
// was acted on.
int32_t CLeaderServer::HandleEvent(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    switch (event->GetType()) {
    case _CKVEVT_REQUEST_REPLACEMENT_LEADER_: {
        CLeader* leader = FindLeaderObject(event->GetId(24));
        CCountry* country = GetCountry(event->GetU32(14));
        if (!leader || !country)
            break;
        if (CKVEvent* kill = NewServerEvent(_CKVEVT_KILL_LEADER_, 20, LeaderCountryAddress(country))) {
            kill->SetId(14, leader->GetId());
            SendEventNow(kill);
        }
        break;
    }
    case _CKVEVT_REQUEST_NEW_LEADER_: {
        const CObjectId unitId = event->GetId(18);
        // The unit may have vanished since the request was sent, so it is looked up again before a
        // leader is created for it.
        if (unitId.IsNull() || !dynamic_cast<CUnit*>(FindDynamicObject(unitId)))
            break;
        if (CLeader* leader = CreateLeader(GetCountry(event->GetU32(14)), unitId, -1))
            SendActivateLeader(leader->GetCountry(), unitId, leader->GetId());
        break;
    }
    case _CKVEVT_ARRIVE_LEADER_: {
        CLeader* leader = FindLeaderObject(event->GetId(14));
        if (!leader || leader->inactive || !GetCountry(uint32_t(leader->countryId)))
            break;
        // ChooseUnitFor reads the country through GetCountry, so the link has to be set from the
        // stored id first.
        leader->SetCountry(GetCountry(uint32_t(leader->countryId)));
        const CObjectId unit = ChooseUnitFor(leader);
        if (unit.IsNull())
            break;
        SendActivateLeader(leader->GetCountry(), unit, leader->GetId());
        NotifyLeaderArrived(leader->GetCountry(), static_cast<int32_t>(leader->category));
        break;
    }
    default:
        break;
    }
    return 0;
}

// The other players build the leader the host made, field by field as the host set them.
int32_t CCountry::OnCreateLeader(CKVEvent* event)
{
    const CObjectId leaderId = event->GetId(46);
    // Rejects an id that is taken, already names a leader or lies below the dynamic kinds, so a
    // repeated event cannot create a second leader with the same id.
    if (!IsFreeObjectId(leaderId) || FindLeaderById(leaderId) || leaderId.kind < kKindDynamicBase)
        return 3;
    auto* leader = new CLeader();
    leader->name = event->GetText(52, 64);
    leader->SetId(leaderId);
    leader->SetCategory(int32_t(event->GetU32(42)));
    leader->rank = int32_t(event->GetU32(14));
    leader->SetCountry(this);
    GlobalData.leaders.AddTail(leader);
    return 3;
}
