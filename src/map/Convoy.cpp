/*
 * Keeps a convoy's route, ships and cargo flags, and changes them through events and script
 * blocks. The route is held twice, as the convoy's own list of province ids and as an entry in
 * each of those provinces, so SetPath and LeaveProvinceLists must change both sides together.
 * Events move ships between the convoy and its country's pools, while losses take them away for
 * good and lead to a player message, ledger entries and a request for a new path. The questions
 * about need, blocking and direction are worked out anew at each call from the current owners and
 * controllers.
 */
#include "map/Convoy.h"
#include "map/ConvoyLists.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "country/LedgerCountryStats.h"
#include "map/Construction.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/ScriptBlocks.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kKeyAttack = 53;
constexpr int32_t kKeyPath = 137;
constexpr int32_t kKeyTransports = 268;
constexpr int32_t kKeyEscorts = 269;
constexpr int32_t kKeyFrom = 437;
constexpr int32_t kKeyTo = 438;
constexpr int32_t kKeyRareMaterials = 562;
constexpr int32_t kKeyEnergy = 563;
constexpr int32_t kKeyMetal = 564;
constexpr int32_t kKeyOil = 565;
constexpr int32_t kKeySupplies = 898;

const CMiscBlocks& Misc() { return GlobalData.misc; }
float DepotCap() { return Misc().economy[58]; }
float NeedFactor() { return Misc().economy[59]; }

CGameDate CurrentDate()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

// The sum is formed in 64 bits and then clamped, so 2147483647 plus 5 stays 2147483647 instead of
// wrapping. The second operand is 64 bits wide so that a caller can negate any 32-bit count.
int32_t SaturatedAdd(int32_t a, int64_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The node is tested for null first, because a province without a node would otherwise match a
// country whose capital has none.
bool OnCapitalNode(const CCountry* country, int32_t provinceId)
{
    const CProvince* p = ProvinceAt(provinceId);
    return country && p && p->graph_node && p->graph_node == country->GetCapitalGraphNode();
}

bool BelongsToPlayer(const CCountry* c) { return c && (c->IsHumanControlled() || c->GetPlayerMilitaryControl()); }

}  // namespace

// Both countries start as the owner, or 0 without one. Write leaves them out while they equal the
// owner, and this constructor is what restores them on loading.
CConvoy::CConvoy(CCountry* owner) : country(owner)
{
    const uint32_t ownerId = owner ? owner->GetIndex() : 0;
    from_country = to_country = ownerId;
}

// Provinces and ports hold plain pointers to the convoy, so it must leave their lists before its
// memory goes.
CConvoy::~CConvoy() { LeaveProvinceLists(); }

// Starts true, so the province lists count as changed before the first convoy is placed.
bool ConvoyListsTouched = true;

// Finds the lists through the current path, start and end, so it must run before the path is
// replaced. The path itself is left filled; SetPath empties it afterwards.
void CConvoy::LeaveProvinceLists()
{
    ConvoyListsTouched = true;
    for (CLinkedListNode<int32_t>* n = path.head; n; n = n->next)
        if (CProvince* p = ProvinceAt(n->value))
            p->RemoveConvoy(this);
    // The ports hold the convoy until the next hourly rebuild; a deleted one must not stay.
    if (CProvince* from = ProvinceAt(start_province); from && from->port_units)
        from->port_units->departures.Remove(this);
    if (CProvince* to = ProvinceAt(end_province); to && to->port_units)
        to->port_units->arrivals.Remove(this);
}

// Leaves the old provinces first, while the old path still names them. The argument must not be
// the convoy's own path, which is emptied before the loop reads the ids. The start and end
// provinces are not touched here.
void CConvoy::SetPath(const CLinkedList<int32_t>& ids)
{
    LeaveProvinceLists();
    ConvoyListsTouched = true;
    path.RemoveAll();
    for (const CLinkedListNode<int32_t>* n = ids.head; n; n = n->next) {
        CProvince* p = ProvinceAt(n->value);
        // Drops ids without a province and repeats: 5, 9, 5, 12 becomes 5, 9, 12. Each province
        // thus gets one entry for the convoy, matching the one removal per id in
        // LeaveProvinceLists.
        if (!p || path.Contains(n->value))
            continue;
        path.AddTail(n->value);
        p->convoys.AddTail(this);
    }
}

// Carrying supplies also doubles GetTransportNeed and is enough for IsOutbound when the owner
// controls the end province.
void CConvoy::MakeSupplyConvoy()
{
    carry_oil = 1;
    carry_supplies = 1;
    carry_rare_materials = 0;
    carry_metal = 0;
    carry_energy = 0;
}

CProvince* CConvoy::GetFromProvince() const
{
    // The id is checked before the cast, which would turn a negative id into a huge index.
    return IsProvinceIdInMap(start_province) ? GetProvince(static_cast<uint32_t>(start_province)) : nullptr;
}

CProvince* CConvoy::GetToProvince() const
{
    return IsProvinceIdInMap(end_province) ? GetProvince(static_cast<uint32_t>(end_province)) : nullptr;
}

// Starts from the path length plus one. A path of 9 provinces gives 10, an end owned by an enemy
// makes it 15, an enemy start as well 22.5, and supplies double that to 45. The fraction is cut
// off last, so without supplies the same route needs 22. It is the owner of a province that counts
// here, not its controller.
int32_t CConvoy::GetTransportNeed() const
{
    float n = static_cast<float>(path.GetCount() + 1);
    const uint32_t ownerId = country ? country->GetIndex() : 0;
    const CProvince* end = ProvinceAt(end_province);
    const CProvince* start = ProvinceAt(start_province);
    if (end && end->owner && end->owner->IsAtWarWith(ownerId))
        n *= 1.5f;
    if (start && start->owner && start->owner->IsAtWarWith(ownerId))
        n *= 1.5f;
    if (carry_supplies)
        n *= 2.0f;
    return static_cast<int32_t>(n);
}

// Checks the ships first, then the two ends, then the two countries, and walks the path last. It
// reads the present state and changes nothing, so the answer can differ from one call to the next.
bool CConvoy::CanOperate() const
{
    // A route needs a start and an end, so fewer than two provinces cannot work.
    if (path.GetCount() < 2 || !country)
        return false;
    if (GetTransportNeed() > transports)
        return false;
    const CProvince* start = ProvinceAt(start_province);
    const CProvince* end = ProvinceAt(end_province);
    if (!start || !end || !start->controller || !end->controller)
        return false;
    const uint32_t ownerId = country->GetIndex();
    // Here the controllers count, not the owners: both ends must be held by someone friendly to
    // the convoy's country.
    if (!end->controller->IsFriendly(ownerId) || !start->controller->IsFriendly(ownerId))
        return false;
    const CCountry* s = GetCountry(from_country);
    const CCountry* t = GetCountry(to_country);
    // Separate from the test above: the sending country must also be friendly to the receiving
    // one, and neither has to be the convoy's owner.
    if (!s || !t || !s->IsFriendly(to_country))
        return false;
    for (const CLinkedListNode<int32_t>* n = path.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(n->value);
        // Land provinces on the path are passed over, so a port at either end does not block the
        // route here.
        if (p && p->IsOcean() && !country->CanTraverseProvince(p, 0))
            return false;
    }
    return true;
}

// Looks at the sea provinces alone: ships, controllers and path length play no part, so an empty
// path counts as open. A convoy without a country counts as blocked.
bool CConvoy::IsRouteBlocked() const
{
    if (!country)
        return true;
    const CProvince* start = ProvinceAt(start_province);
    // Each passage is tested from the sea zone of the start province, with 0 standing in when
    // there is none.
    const int32_t seaZone = start ? start->sea_zone : 0;
    for (const CLinkedListNode<int32_t>* n = path.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(n->value);
        if (!p || !p->IsOcean())
            continue;
        if (!country->CanTraverseProvince(p, 0))
            return true;
        if (!p->IsSeaPassageOpen(country, seaZone))
            return true;
    }
    return false;
}

// The owner itself must control the end; a friendly controller is not enough. Oil without supplies
// counts just when the start shares the capital's node, so an oil convoy from anywhere else gives
// false.
bool CConvoy::IsOutbound() const
{
    const CProvince* end = ProvinceAt(end_province);
    if (!country || !end || end->controller != country)
        return false;
    return carry_supplies || (carry_oil && OnCapitalNode(country, start_province));
}

float CConvoy::GetEscortStrength() const
{
    float strength = static_cast<float>(escorts) * 5.0f;
    // Escorts are spread over the route: 10 escorts on 25 provinces give 50 / 25 = 2 before the
    // combat factor. An empty path skips the division, which would be by zero.
    if (path.GetCount() > 0)
        strength /= static_cast<float>(path.GetCount());
    return strength * Misc().combat[51];
}

// The province must not be null. With a factor of 30 and a cap of 100, a need of 2 gives 60 and a
// need of 4 gives 100.
float CConvoy::OilCapacity(const CProvince* p)
{
    return std::min(p->oil_need * NeedFactor(), DepotCap());
}

float CConvoy::SuppliesCapacity(const CProvince* p)
{
    return std::min(p->supplies_need * NeedFactor(), DepotCap());
}

// ---------------------------------------------------------------------------------------------
// Saved form

CScriptNode* CConvoy::Write()
{
    // Values a new convoy is expected to have are left out: no ships, supplies off, the other four
    // goods on. LoadFromScript leaves a field alone when its key is absent, so a changed starting
    // value needs a changed condition here.
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyId, id.MakeNode()));
    if (transports != 0)
        block->AddChild(new CPairNode(kKeyTransports, new CIntNode(transports)));
    if (escorts != 0)
        block->AddChild(new CPairNode(kKeyEscorts, new CIntNode(escorts)));
    if (!carry_rare_materials)
        block->AddChild(new CPairNode(kKeyRareMaterials, new CBoolNode(false)));
    if (!carry_energy)
        block->AddChild(new CPairNode(kKeyEnergy, new CBoolNode(false)));
    if (!carry_metal)
        block->AddChild(new CPairNode(kKeyMetal, new CBoolNode(false)));
    if (!carry_oil)
        block->AddChild(new CPairNode(kKeyOil, new CBoolNode(false)));
    if (carry_supplies)
        block->AddChild(new CPairNode(kKeySupplies, new CBoolNode(true)));
    // A year of 0 means no attack has been recorded.
    if (last_attack.year > 0)
        block->AddChild(new CPairNode(kKeyAttack, MakeDateNode(last_attack)));
    const uint32_t ownerId = country ? country->GetIndex() : 0;
    if (from_country != ownerId)
        block->AddChild(new CPairNode(kKeyFrom, new CIdNode(CObjectId(kKindCountry, from_country))));
    if (to_country != ownerId)
        block->AddChild(new CPairNode(kKeyTo, new CIdNode(CObjectId(kKindCountry, to_country))));
    // The path block is written even when it is empty; LoadFromScript needs at least two usable
    // provinces to return 0.
    CBlockNode* ids = new CBlockNode;
    for (const CLinkedListNode<int32_t>* n = path.head; n; n = n->next)
        ids->AddChild(new CIntNode(n->value));
    block->AddChild(new CPairNode(kKeyPath, ids));
    return block;
}

int32_t CConvoy::LoadFromScript(CStatementReader& reader)
{
    // Collected here and handed to SetPath after the block, so the province lists change once, and
    // not at all when no path was given.
    CLinkedList<int32_t> readPath;
    bool pathGiven = false;
    for (bool reading = true; reading;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            break;
        }
        if (r == -1)
            break;  // cut off by the end of the file: keep what was read
        if (r != 1)
            continue;
        const bool block = reader.rhs.kind == kTokenOpenBrace;
        switch (reader.lhs.kind) {
        case kKeyId: {
            CObjectId read = id;
            // The convoy's id changes just when the whole id block was read; a refused block is
            // skipped so that its contents are not taken for convoy keys.
            if (block && ReadObjectId(read, reader) == 0)
                SetId(read);
            else if (block)
                SkipBlockValue(reader);
            break;
        }
        case kKeyTransports: transports = TextToInt(reader.rhs.text); break;
        case kKeyEscorts: escorts = TextToInt(reader.rhs.text); break;
        // Any word other than yes switches the cargo off.
        case kKeyRareMaterials: carry_rare_materials = reader.rhs.kind == kKeyYes; break;
        case kKeyEnergy: carry_energy = reader.rhs.kind == kKeyYes; break;
        case kKeyMetal: carry_metal = reader.rhs.kind == kKeyYes; break;
        case kKeyOil: carry_oil = reader.rhs.kind == kKeyYes; break;
        case kKeySupplies: carry_supplies = reader.rhs.kind == kKeyYes; break;
        case kKeyAttack:
            // The file ended inside the date: reading stops, but the id and path steps below still
            // run on what was read.
            if (block && last_attack.Read(reader) == -1)
                reading = false;
            break;
        case kKeyFrom: from_country = GetCountryIdByTag(reader.rhs.text); break;
        case kKeyTo: to_country = GetCountryIdByTag(reader.rhs.text); break;
        case kKeyPath:
            if (block) {
                // A second path block replaces the first instead of extending it.
                readPath.RemoveAll();
                pathGiven = true;
                if (reader.ReadIntList(readPath) == -1)
                    reading = false;
            }
            break;
        // Unknown keys are tolerated. A block must be skipped as a whole, or its closing brace
        // would end the convoy early.
        default:
            if (block)
                SkipBlockValue(reader);
            break;
        }
    }
    if (id.IsNull()) {
        // Numbered past the highest of its own kind so far: the same on every machine that reads
        // the file, and apart from every player's run-time numbers.
        uint32_t highest = 0;
        if (DynamicRegistry)
            DynamicRegistry->ForEach([&highest](CDynamicReceiver* r) {
                if (r->GetId().kind == kKindLoadedWithoutId && r->GetId().id > highest)
                    highest = r->GetId().id;
            });
        // With 1, 2 and 5 taken the next number is 6, as gaps are not reused; the first is 1.
        SetId(CObjectId(kKindLoadedWithoutId, highest + 1));
    }
    if (pathGiven) {
        // This loop reports and counts the bad ids; SetPath is what leaves them out.
        for (CLinkedListNode<int32_t>* n = readPath.head; n; n = n->next)
            if (!IsValidProvinceId(n->value)) {
                LogDebug("\tERROR : Convoy path names no province (%d) in %s, line %d; left out.\n", n->value,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
        SetPath(readPath);
    }
    // Counted after bad and repeated ids are gone: three ids of which two name no province leave
    // one, and the convoy is refused. By then it may already stand in a province's list, from
    // which the destructor removes it.
    if (path.GetCount() < 2)
        return -2;
    // Set after SetPath, which still needed the old ends to leave their ports.
    start_province = path.head->value;
    end_province = path.tail->value;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Events

namespace {
// A grant the host's server counted is carried out: it no longer stands between a request and the
// convoy's count. Machines that granted nothing keep 0.
void Settle(int64_t& granted, int32_t moved)
{
    // Stops at 0: with 3 granted and 5 moved nothing remains open. A count of 0 or below settles
    // nothing.
    if (moved > 0)
        granted = std::max<int64_t>(0, granted - moved);
}
}  // namespace

int32_t CConvoy::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    const uint16_t type = event->GetType();
    // One value serves nearly all types below: a number of ships, a province id, or on and off.
    const int32_t v = event->GetI32(20);
    // A bad id is logged and leaves the start, end, waypoints or path without it.
    auto checkedProvince = [type](int32_t value) {
        if (IsValidProvinceId(value))
            return true;
        LogDebug("\tWARNING : Convoy event %d names no province (%d); ignored.\n", type, value);
        return false;
    };
    switch (type) {
    case _CKVEVT_ADD_ESCORTS_:
        escorts = SaturatedAdd(escorts, v);
        Settle(granted.addedEscorts, v);
        // The pool moves against the convoy's count, so ships change places and their total stays
        // the same. The removals below do the reverse.
        if (country)
            country->escort_pool -= static_cast<float>(v);
        break;
    case _CKVEVT_ADD_TRANSPORTS_:
        transports = SaturatedAdd(transports, v);
        Settle(granted.addedTransports, v);
        if (country)
            country->transport_pool -= static_cast<float>(v);
        break;
    case _CKVEVT_REM_ESCORTS_:
        // Widened before the sign is turned, since the lowest 32-bit value has no positive
        // counterpart.
        escorts = SaturatedAdd(escorts, -static_cast<int64_t>(v));
        Settle(granted.removedEscorts, v);
        if (country)
            country->escort_pool += static_cast<float>(v);
        break;
    case _CKVEVT_REM_TRANSPORTS_:
        transports = SaturatedAdd(transports, -static_cast<int64_t>(v));
        Settle(granted.removedTransports, v);
        if (country)
            country->transport_pool += static_cast<float>(v);
        break;
    case _CKVEVT_CONVOY_SET_START_:
        if (checkedProvince(v))
            start_province = v;
        break;
    case _CKVEVT_CONVOY_SET_END_:
        if (checkedProvince(v))
            end_province = v;
        break;
    case _CKVEVT_CONVOY_ADD_WAYPOINT_:
        if (checkedProvince(v))
            waypoints.AddTail(v);
        break;
    case _CKVEVT_CONVOY_REM_WAYPOINT_: waypoints.Remove(v); break;
    case _CKVEVT_CONVOY_PATH_: {
        // The count comes from a peer: never read past the block.
        const int32_t room = std::max(0, (static_cast<int32_t>(event->blockSize) - 24) / 2);
        // The ids take two bytes each from offset 24, so a block of 30 bytes holds 3 even if the
        // count says 50. A block shorter than that holds none.
        const int32_t count = std::min<int32_t>(event->GetU16(22), room);
        CLinkedList<int32_t> ids;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t provinceId = event->GetU16(24 + 2 * i);
            if (checkedProvince(provinceId))
                ids.AddTail(provinceId);
        }
        // Replaces the whole path, also when no id was usable. The ends are left as they are; they
        // have their own events.
        SetPath(ids);
        break;
    }
    case _CKVEVT_CONVOY_LOSSES_: HandleLosses(event); break;
    // Sets the state from the value instead of flipping it, so the same event arriving twice does
    // no harm. The other four work alike.
    case _CKVEVT_CONVOY_TOGGLE_OIL_: carry_oil = v > 0; break;
    case _CKVEVT_CONVOY_TOGGLE_METAL_: carry_metal = v > 0; break;
    case _CKVEVT_CONVOY_TOGGLE_RARE_MATERIALS_: carry_rare_materials = v > 0; break;
    case _CKVEVT_CONVOY_TOGGLE_ENERGY_: carry_energy = v > 0; break;
    case _CKVEVT_CONVOY_TOGGLE_SUPPLIES_: carry_supplies = v > 0; break;
    case _CKVEVT_PRIO_CONVOY_:
        // The convoy goes to the head just when it was found in its country's list, so it can
        // neither appear twice nor enter a list it was not in.
        if (country && country->convoys.Remove(this))
            country->convoys.AddHead(this);
        break;
    default: break;
    }
    return 0;
}

void CConvoy::HandleLosses(CKVEvent* event)
{
    // A raider's figures below 0 would add ships: they sink nothing.
    const int32_t escortsLost = std::max(0, std::min(event->GetI32(20), escorts));
    // Cut to what the convoy has: with 3 transports left, a figure of 5 sinks 3. The report and
    // the ledger below use these cut figures. The country's pools are not touched, because sunk
    // ships do not come back.
    const int32_t transportsLost = std::max(0, std::min(event->GetI32(24), transports));
    escorts = std::max(0, escorts - escortsLost);
    transports = std::max(0, transports - transportsLost);
    last_attack = CurrentDate();

    CDynamicReceiver* attacker = FindDynamicObject(event->GetId(32));
    // The losses stand even when the attacker can no longer be found; just the report is dropped.
    if (attacker)
        PostLossReport(escortsLost, transportsLost, event->GetI32(28), attacker);

    // Limited to the host, so that one loss event leads to one request for a new path and not one
    // from every machine. It is sent even when nothing was sunk.
    if (IsHost()) {
        CKVEvent24B* request = new CKVEvent24B(_CKVEVT_CONVOY_REQ_PATH_, kAllSubServersId);
        request->SetIdAt14(id);
        request->SetU32At20(1);
        QueueEventHostOrClient(request);
    }

    // The ledger is kept from a setting of 1 upwards; PostLossReport reads the same setting and
    // joins reports from 2 upwards.
    if (Misc().mod[7] >= 1.0f) {
        if (LedgerCountryStats* own = country ? GetLedgerCountryStats(country->GetIndex()) : nullptr) {
            own->transports_lost += transportsLost;
            own->escorts_lost += escortsLost;
        }
        // Casting a null attacker gives null, which leaves the raider's side out. The sinkings are
        // credited to the unit's controller, whereas the report uses its owner.
        const CUnit* unit = dynamic_cast<const CUnit*>(attacker);
        const CCountry* raider = unit ? unit->GetController() : nullptr;
        if (LedgerCountryStats* theirs = raider ? GetLedgerCountryStats(raider->GetIndex()) : nullptr) {
            theirs->transports_sunk += transportsLost;
            theirs->escorts_sunk += escortsLost;
        }
    }
}

// Posts at most one message, chosen by which side belongs to a player. Without a raiding unit, a
// province or a country there is none, and just the missing province is logged.
void CConvoy::PostLossReport(int32_t escortsLost, int32_t transportsLost, int32_t attackProvince,
                             CDynamicReceiver* attacker)
{
    CUnit* unit = dynamic_cast<CUnit*>(attacker);
    const CProvince* p = ProvinceAt(attackProvince);
    if (!unit || !p || !country) {
        if (!p)
            LogDebug("\tWARNING : Convoy losses name no province (%d); no report.\n", attackProvince);
        return;
    }
    const CCountry* a = unit->GetOwner();
    const CCountry* c = country;
    const uint32_t aId = a ? a->GetIndex() : 0;
    const char* aName = a ? a->GetName() : "";
    const CObjectId target(kKindProvince, p->identifier);
    const bool combined = Misc().mod[7] >= 2.0f;
    // Takes the unit's waiting report text and clears it, so it is not used a second time. Each
    // branch calls it just before posting; when no message is posted the report stays waiting. The
    // argument is 1 in the branches chosen for the raider's side and 0 in those for the convoy's
    // side.
    auto pending = [&](int32_t argument) {
        std::string text;
        if (combined && unit->pending_report.flag && unit->pending_report.kind == 4) {
            text = unit->GetPendingReportText(argument);
            unit->ClearPendingReport();
        }
        return text;
    };

    // Nothing was sunk. The raider's side is asked first, so when both sides belong to players one
    // message is posted, for the raider.
    if (escortsLost <= 0 && transportsLost <= 0) {
        if (BelongsToPlayer(a)) {
            const std::string r = pending(1);
            CGameMessages::PostSplit5WithTarget(112, aId, "", unit->GetName(), c->GetName(), p->GetName(), r.c_str(),
                                                target);
        } else if (BelongsToPlayer(c)) {
            const std::string r = pending(0);
            CGameMessages::PostSplit4WithTarget(113, c->GetIndex(), "", p->GetName(), aName, r.c_str(), target);
        }
        return;
    }

    char losses[256];
    // The text takes transports before escorts, the reverse of this method's parameters.
    FormatText(losses, sizeof losses, TextDB.GetText("CONVOYLOSSES"), transportsLost, escortsLost);
    const CProvince* start = ProvinceAt(start_province);
    const CProvince* end = ProvinceAt(end_province);
    // With ships lost the order changes: a human owner of the convoy comes first, then the
    // raider's side, then an owner whose military a player controls.
    if (c->IsHumanControlled()) {
        char details[256];
        FormatText(details, sizeof details, TextDB.GetText("CONVOYLOSSREP_DETAILS"), start ? start->GetName() : "",
                   end ? end->GetName() : "", p->GetName());
        // Held in a local variable because the pointer passed on the next line must stay valid
        // during the call.
        const std::string r = pending(0);
        CGameMessages::PostSplit4WithTarget(109, aId, "", details, losses, r.c_str(), target);
    } else if (BelongsToPlayer(a)) {
        const std::string r = pending(1);
        CGameMessages::PostSplit4WithTarget(111, c->GetIndex(), "", p->GetName(), losses, r.c_str(), target);
    } else if (c->GetPlayerMilitaryControl()) {
        const std::string r = pending(0);
        CGameMessages::PostSplit5WithTarget(110, aId, "", c->GetName(), p->GetName(), losses, r.c_str(), target);
    }
}
