// Command rows of domestic policy, alliances and treaties, trade, the economy's modifiers, flags,
// and cores over whole areas and regions.
#include <vector>

#include "database/FlagSet.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Treaty.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "events/EventCommand.h"
#include "events/commands/CommandRun.h"
#include "events/commands/CommandTables.h"
#include "map/Geography.h"
#include "map/Province.h"

namespace {

// Owner number written for the global flag rows 282 to 284. The country flag rows 285 to 287 write
// the country's own index in the same field.
constexpr uint32_t kGlobalFlagOwner = 344;
// Largest value a signed 16-bit number holds; PostFlag stores the amount in 16 bits.
constexpr int32_t kFlagLimit = 32767;
// The four flag offsets depend on each other: a name of 64 bytes from 14 ends where the value
// starts at 78, and the two bytes of the value end where the owner starts at 80. Changing one size
// moves everything after it.
constexpr int kFlagNameAt = 14;
constexpr int kFlagTextSize = 64;
constexpr int kFlagValueAt = 78;
constexpr int kFlagOwnerAt = 80;
/** Policy effect that turns IC into money. */
constexpr int32_t kMoneyPolicyEffect = 16;
constexpr uint32_t kTradeOfferAction = 18;

CObjectId To(const CCountry* c) { return CountryAddressOf(c->GetIndex()); }

// Any number outside 1 to 3 gives null, and both callers then post nothing. AllianceLeader handles
// 0 itself before it gets here.
CAlliance* FactionAlliance(int32_t faction)
{
    switch (faction) {
    case 1: return GlobalData.axis;
    case 2: return GlobalData.allies;
    case 3: return GlobalData.comintern;
    default: return nullptr;
    }
}

void WordFloat(CCommandRun& run, uint16_t type, int32_t word, float value, bool send)
{
    CKVEvent* e = NewCommandEvent(type, run.CountryAddress());
    e->SetI32(14, word);
    e->SetF32(18, value);
    send ? run.Send(e) : run.Queue(e);
}

void Bare(CCommandRun& run, uint16_t type, bool send)
{
    CKVEvent* e = NewCommandEvent(type, run.CountryAddress());
    send ? run.Send(e) : run.Queue(e);
}

// position is the slider's new place, not a step. Row 233 works it out from the current place
// through SliderPlus, and row 234 takes it straight from the value.
void Policy(CCommandRun& run, const CEventCommand& c, int32_t position)
{
    CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_CHANGE_POLICY_, run.CountryAddress());
    e->SetI32(14, c.which);
    e->SetI32(18, position);
    e->SetU32(22, run.CountryIndex());
    e->SetU8(26, 1);
    run.Send(e);
}

// Turns a step into an absolute position: a slider at 4 with value 2 gives 6. A negative which
// names no slider and is never passed to GetPolicySlider; the current place then counts as 0.
int32_t SliderPlus(const CCommandRun& run, const CEventCommand& c)
{
    const float current = c.which >= 0 ? float(run.country->GetPolicySlider(uint32_t(c.which))) : 0.0f;
    return CommandInt(current + c.value);
}

// The sign test comes before the cast because -1 would become 4294967295 as an object number. An
// object of another class also ends as null through the dynamic_cast, so callers need only one
// test.
CTechApplication* Technology(int32_t which)
{
    return which >= 0 ? dynamic_cast<CTechApplication*>(FindRegisteredObject(CObjectId(kKindDatabaseObject, uint32_t(which))))
                      : nullptr;
}

// A country without an alliance posts nothing. The event names both the alliance and its present
// leader, read at the moment the row runs.
void LeaveAlliance(CCommandRun& run, const CEventCommand& c)
{
    CAlliance* own = run.country->GetAlliance();
    if (!own)
        return;
    CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_LEAVE_ALLIANCE_, run.CountryAddress());
    e->SetId(18, own->GetId());
    e->SetU32(24, own->GetLeader());
    e->SetU8(28, c.whenAsRead == 1 ? 1 : 0);
    run.Send(e);
}

// which 0 means the running country and where 0 means the leader's own alliance; where 1 to 3
// picks a faction instead. The event is addressed to the running country even when the new leader
// is another one, whose index goes at 24.
void AllianceLeader(CCommandRun& run, const CEventCommand& c)
{
    CCountry* leader = c.which != 0 ? CommandCountry(c.which) : run.country;
    if (!leader)
        return;
    CAlliance* a = c.whereAsRead == 0 ? leader->GetAlliance() : FactionAlliance(c.whereAsRead);
    if (!a)
        return;
    CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_ALLIANCE_LEADER_, run.CountryAddress());
    e->SetId(18, a->GetId());
    e->SetU32(24, leader->GetIndex());
    run.Send(e);
}

// Unlike AllianceLeader there is no fallback to the country's own alliance, so where must be 1 to
// 3 or nothing is posted. The text fills 14 to 77 and the alliance id follows at 78.
void AllianceName(CCommandRun& run, const CEventCommand& c)
{
    CAlliance* a = FactionAlliance(c.whereAsRead);
    if (!a)
        return;
    CKVEvent* e = NewCommandEvent(216, run.CountryAddress());
    e->SetText(14, 64, c.text);
    e->SetId(78, a->GetId());
    run.Send(e);
}

// Shared form of the queued diplomatic rows. The caller chooses the addressee apart from the two
// parties, since row 291 goes to the diplomacy server and the others to the target country.
void Diplomatic(CCommandRun& run, const CObjectId& to, uint32_t action, uint32_t from, uint32_t target, uint32_t value,
                const CObjectId& treaty)
{
    run.Queue(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, to, action, 2, from, target, value, treaty));
}

// b fills the place where Diplomatic puts from and a the place of target, the reverse of rows 251
// to 253.
void Trade(CCommandRun& run, const CEventCommand& c, CCountry* a, CCountry* b)
{
    // The offer's goods in the order the diplomatic block keeps them, each given away.
    auto* e = new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, kDiplomacyServerId, kTradeOfferAction, 0, b->GetIndex(),
                              a->GetIndex(), 0, kNullId);
    // The array order fixes the offsets: supplies at 200, oil at 204, and so on up to money at
    // 220. Reordering it would send one good's amount as another's. Each amount changes sign, so
    // 50 oil is written as -50.
    const float amounts[6] = {c.supplies, c.oil, c.energy, c.rareMaterials, c.metal, c.money};
    for (int i = 0; i < 6; ++i)
        e->SetF32(200 + 4 * i, -amounts[i]);
    // The six floats end at 223, so the bytes and the word after them start here without overlap.
    e->SetU8(224, 1);
    e->SetU32(226, uint32_t(c.when));
    e->SetU8(230, c.value == 1.0f ? 1 : 0);
    run.SendHostOrClient(e);
}

// The value is a percentage of what the country produces now: with an oil output of 200, value 10
// posts 20. The event carries this finished amount, so later changes in output do not alter it.
void Resource(CCommandRun& run, const CEventCommand& c)
{
    CCountry* self = run.country;
    const float v = c.value * 0.01f;
    float amount = 0.0f;
    uint16_t type = 0;
    // province_output_totals: oil, metal, energy, rare materials.
    switch (c.which) {
    // The row's numbering and the array's differ in the middle: which 1 is energy at index 2,
    // while which 2 is metal at index 1. Keep the pairs of index and event type together when
    // changing them.
    case 0: amount = self->province_output_totals[0] * v; type = _CKVEVT_OIL_; break;
    case 1: amount = self->province_output_totals[2] * v; type = _CKVEVT_ENERGY_; break;
    case 2: amount = self->province_output_totals[1] * v; type = _CKVEVT_METAL_; break;
    case 3: amount = self->province_output_totals[3] * v; type = _CKVEVT_RARE_MATERIALS_; break;
    case 4: {
        // Without a policy the factor is 0, so an amount of 0 is still posted.
        const float factor = self->policy ? self->policy->GetEffect(kMoneyPolicyEffect) : 0.0f;
        amount = float(self->GetIC()) * factor * GlobalData.GetEconomyConstant(3) * v;
        type = _CKVEVT_MONEY_;
        break;
    }
    case 5: amount = self->GetSuppliesFromIC(v, false); type = _CKVEVT_SUPPLIES_; break;
    // Leaves before an event is created, so an unknown resource number allocates nothing and type
    // is never posted as 0.
    default: return;
    }
    CKVEvent* e = NewCommandEvent(type, run.CountryAddress());
    e->SetF32(14, amount);
    e->SetI32(18, -1);
    run.Queue(e);
}

void AutoTrade(CCommandRun& run, const CEventCommand& c)
{
    // which indexes the country's three flag arrays below, so it has to be checked before the
    // switch reads them.
    if (c.which < 0 || c.which > 5)
        return;
    const CCountry* self = run.country;
    bool on = false;
    // base is the place in kAutoTradeBases of the row that sets the switch; adding 3 gives the row
    // that clears it. With when 5 and which 2, setting posts type kAutoTradeBases[2] + 2 and
    // clearing posts kAutoTradeBases[5] + 2.
    int base = 0;
    switch (c.when) {
    case 5: on = self->import_wanted[c.which] != 0; base = 2; break;
    case 6: on = self->export_allowed[c.which] != 0; base = 1; break;
    case 7: on = self->stockpile_flags[c.which] != 0; base = 0; break;
    default: return;
    }
    const bool wanted = c.value != 0.0f;
    // Posts only a change. A switch already in the wanted state sends nothing, so running the row
    // again has no further effect once the flag has changed.
    if (wanted == on)
        return;
    // Set rows first, clear rows three further on.
    const uint16_t type = uint16_t(kAutoTradeBases[wanted ? base : base + 3] + c.which);
    Bare(run, type, true);
}

/** The amount a set-flag row stores: 1 for 0, else int(value); with when 1 the flag's value added. */
int32_t FlagAmount(const CEventCommand& c, CFlagSet* set)
{
    // A value of 0 becomes 1, so a flag row without a value still sets the flag. Clearing is done
    // by rows 284 and 287, which pass 0 to PostFlag themselves.
    int32_t a = c.value == 0.0f ? 1 : CommandInt(c.value);
    // The present value is read here and the sum is posted, so the event holds a total and not a
    // step.
    if (c.when == 1 && set)
        a += set->GetValue(c.text);
    // Keeps the total within 0 to 32767 so that it survives the 16-bit field: 32000 plus 1000 is
    // stored as 32767, and 2 plus -5 as 0.
    return a < 0 ? 0 : (a > kFlagLimit ? kFlagLimit : a);
}

// Serves both global and country flags. The event goes to the running country in either case, and
// only the owner field tells the two apart.
void PostFlag(CCommandRun& run, uint16_t type, const CEventCommand& c, int32_t amount, uint32_t owner)
{
    CKVEvent* e = NewCommandEvent(type, run.CountryAddress());
    e->SetText(kFlagNameAt, kFlagTextSize, c.text);
    // The cast through int16_t keeps the bit pattern of a negative step: -1 is written as 65535,
    // which reads back as -1 in a signed 16-bit field.
    e->SetU16(kFlagValueAt, uint16_t(int16_t(amount)));
    e->SetU32(kFlagOwnerAt, owner);
    run.Send(e);
}

// The addressee is the country in where, not the running one, so one country's event can change
// another's text. If where names no country nothing is posted.
void TextEvent(CCommandRun& run, uint16_t type, const CEventCommand& c)
{
    CCountry* to = CommandCountry(c.where);
    if (!to)
        return;
    CKVEvent* e = NewCommandEvent(type, To(to));
    e->SetText(14, 64, c.text);
    run.Send(e);
}

// The three bytes start at 1 and each value clears some of them. Written as x, y, z: -2 gives
// 0,1,1; -1 gives 1,0,1; 1 gives 1,0,0; 2 gives 0,1,0; 3 gives 1,1,0. Any other value, 0 included,
// leaves 1,1,1.
void Embargo(CCommandRun& run, const CEventCommand& c, CCountry* a, CCountry* b)
{
    uint8_t x = 1, y = 1, z = 1;
    switch (CommandInt(c.value)) {
    case -2: x = 0; break;
    case -1: y = 0; break;
    case 1: y = z = 0; break;
    case 2: x = z = 0; break;
    case 3: z = 0; break;
    default: break;
    }
    // Addressed to b, whose index is also written first; a follows at 18.
    CKVEvent* e = NewCommandEvent(_CKVEVT_EMBARGO_CHANGES_, To(b));
    e->SetU32(14, b->GetIndex());
    e->SetU32(18, a->GetIndex());
    e->SetU8(22, x);
    e->SetU8(23, y);
    e->SetU8(24, z);
    run.Send(e);
}

// The eight types encode three choices. Even ones take an area and odd ones a region, 310 to 313
// handle cores and 314 to 317 claims, and the second pair of each four removes. So 313 removes
// cores over a region and 316 removes claims over an area.
void GroupCores(CCommandRun& run, const CEventCommand& c)
{
    // where above 0 names another country; 0 or less means the running one.
    CCountry* target = c.whereAsRead > 0 ? CommandCountry(c.whereAsRead) : run.country;
    const int32_t t = c.type;
    const bool region = (t - 310) % 2 == 1;
    // The limit depends on the kind of group, because which is used below as an index into either
    // RegionProvinces or AreaProvinces.
    if (!target || c.which < 0 || c.which >= (region ? kRegionCount : kAreaCount))
        return;
    const bool claims = t >= 314;
    const bool remove = t == 312 || t == 313 || t == 316 || t == 317;
    // Indexed by claims and then remove, each false as 0 and true as 1: type 316 reads [1][1], the
    // claim removal.
    static const uint16_t kTypes[2][2] = {{_CKVEVT_ADD_CORE_, _CKVEVT_REMOVE_CORE_},
                                          {_CKVEVT_ADD_CLAIM_, _CKVEVT_REMOVE_CLAIM_}};
    const CLinkedList<uint32_t>& held = claims ? target->claimed_provinces : target->core_provinces;
    // held refers to the country's own list, not a copy. All ids are gathered before the first
    // event is sent, so the Contains test does not depend on what those events do to the list.
    std::vector<int32_t> provinces;
    for (auto* n = (region ? RegionProvinces : AreaProvinces)[c.which].head; n; n = n->next) {
        const CProvince* p = n->value;
        // Ignored provinces and those that are not land never receive a core or claim through
        // these rows.
        if (!p || p->ignored || !p->IsLand())
            continue;
        // One comparison serves both directions: adding picks provinces not yet held, removing
        // picks those that are. Nothing is posted for a province already in the wanted state.
        if (held.Contains(p->GetId().id) == remove)
            provinces.push_back(int32_t(p->GetId().id));
    }
    for (int32_t id : provinces) {
        CKVEvent* e = NewCommandEvent(kTypes[claims][remove], To(target));
        e->SetI32(14, id);
        e->SetU8(18, 1);
        run.Send(e);
    }
}

}  // namespace

// Returns true for each type of this table even when the row posts nothing, as with an unknown
// country; false means the type is not handled here.
bool RunPolicyCommand(CCommandRun& run, const CEventCommand& c)
{
    CCountry* self = run.country;
    const float sign = run.Sign();
    // which and where are looked up as countries for every row, although in many rows they mean
    // something else. Rows that use a or b must therefore test for null first, as all of them do
    // below.
    CCountry* a = CommandCountry(c.which);
    CCountry* b = CommandCountry(c.where);
    switch (c.type) {
    case 233: Policy(run, c, SliderPlus(run, c)); return true;
    // The row's positions are one higher than the event's, so value 5 is posted as 4. Unlike row
    // 233 this does not read the current slider.
    case 234: Policy(run, c, CommandNearest(c.value - 1.0f)); return true;
    case 235:
        // A request through the ordinary path: nothing of it may travel while a scenario is read.
        if (!run.IsLoad() && c.which >= 0)
            self->SendChangePolicyRequest(uint32_t(c.which), uint32_t(SliderPlus(run, c)));
        return true;
    case 236:
        if (CTechApplication* t = Technology(c.which); t && !run.IsLoad())
            self->SendStartProject(t->GetId(), kNullId);
        return true;
    case 237:
        // The row names a technology, but the request needs the id of the project researching it.
        // The loop compares application pointers, passes over projects with a null id and stops at
        // the first match; if the technology is not being researched, nothing is sent.
        if (CTechApplication* t = Technology(c.which); t && !run.IsLoad())
            for (auto* n = self->research_projects.head; n; n = n->next)
                if (n->value && n->value->application == t && !n->value->GetId().IsNull()) {
                    self->SendPrioProject(n->value->GetId());
                    break;
                }
        return true;
    case 238: LeaveAlliance(run, c); return true;
    case 239: AllianceLeader(run, c); return true;
    case 240: AllianceName(run, c); return true;
    case 241: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_END_PUPPET_, run.CountryAddress());
        e->SetI32(14, 0);
        e->SetU8(18, 1);
        run.Send(e);
        return true;
    }
    case 242: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_END_MASTERY_, run.CountryAddress());
        e->SetI32(14, c.which);
        e->SetU8(18, 1);
        run.Send(e);
        return true;
    }
    case 243:
        // Both directions go out as requests through a country's own Send method, which this row
        // does not use while a scenario is loading.
        if (run.IsLoad())
            return true;
        // when 1 turns the request round: the other country sends it and names the running one.
        // Otherwise the running country sends it and names which.
        if (c.when == 1) {
            if (a)
                a->SendMilitaryAccessRequest(self->GetIndex());
        } else {
            self->SendMilitaryAccessRequest(uint32_t(c.which));
        }
        return true;
    case 244:
        if (a && b) {
            // Addressed to b and carrying both indices. Row 245 is addressed to a instead, so its
            // payload needs only b.
            CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_GUARANTEE_, To(b));
            e->SetU32(14, b->GetIndex());
            e->SetU32(18, a->GetIndex());
            e->SetU8(22, 1);
            run.Queue(e);
        }
        return true;
    case 245:
        if (a && b) {
            CKVEvent* e = NewCommandEvent(_CKVEVT_BREAK_GUARANTEE_, To(a));
            e->SetU32(14, b->GetIndex());
            e->SetU8(18, 1);
            run.Queue(e);
        }
        return true;
    case 251:
        if (a && b)
            Diplomatic(run, To(b), 19, a->GetIndex(), b->GetIndex(), uint32_t(c.whenAsRead), NewDynamicId());
        return true;
    case 252:
        if (a && b)
            Diplomatic(run, To(b), 20, a->GetIndex(), b->GetIndex(), 0, kNullId);
        return true;
    case 253:
        if (a && b) {
            // Row 253 posts one event for each trade treaty between the two, each with that
            // treaty's id, so several agreements are all covered. Without such a treaty nothing is
            // posted.
            std::vector<CObjectId> treaties;
            for (auto* n = GlobalData.treaties.head; n; n = n->next)
                if (n->value && n->value->GetType() == kTreatyTrade && n->value->IsBetween(a->GetIndex(), b->GetIndex()))
                    treaties.push_back(n->value->GetId());
            for (const CObjectId& id : treaties)
                Diplomatic(run, To(b), 22, a->GetIndex(), b->GetIndex(), 0, id);
        }
        return true;
    case 254:
        if (a && b && !run.IsLoad())
            Trade(run, c, a, b);
        return true;
    case 291:
        // Value 1 picks action 11 and anything else action 12. It goes to the diplomacy server
        // rather than to a party, with b and a in the reverse order of rows 251 to 253.
        if (a && b)
            Diplomatic(run, kDiplomacyServerId, c.value == 1.0f ? 11 : 12, b->GetIndex(), a->GetIndex(), 0, kNullId);
        return true;
    case 293:
        if (a && b)
            Embargo(run, c, a, b);
        return true;
    case 246: Bare(run, 418, false); return true;
    case 247: case 248:
        if (a) {
            CKVEvent* e = NewCommandEvent(c.type == 247 ? 419 : 420, To(a));
            e->SetI32(14, CommandInt(c.value));
            run.Queue(e);
        }
        return true;
    // Known rows without an effect. Returning true keeps them apart from types this table does not
    // handle.
    case 255: case 267: return true;
    case 256: Resource(run, c); return true;
    case 288: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_STOCKPILE_MODIFIER_, run.CountryAddress());
        e->SetF32(14, c.value);
        e->SetI32(18, c.which);
        e->SetI32(22, c.when);
        run.Send(e);
        return true;
    }
    case 289: AutoTrade(run, c); return true;
    case 290: Bare(run, _CKVEVT_AUTO_TRADE_RESET_, true); return true;
    case 249: WordFloat(run, 421, c.whenAsRead, c.value, false); return true;
    case 250: WordFloat(run, 422, c.whenAsRead, c.value, false); return true;
    case 257: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_EXTRA_TC_, run.CountryAddress());
        // The whole number is negated after conversion, so the undo is the exact opposite of what
        // the row posted, however CommandInt rounds: 3 is taken back as -3.
        e->SetI32(14, run.IsUndo() ? -CommandInt(c.value) : CommandInt(c.value));
        run.Send(e);
        return true;
    }
    case 258: WordFloat(run, _CKVEVT_TC_MOD_, c.whenAsRead, c.value * sign, true); return true;
    case 259: WordFloat(run, _CKVEVT_TC_OCCUPIED_MOD_, c.whenAsRead, c.value * sign, true); return true;
    case 260: WordFloat(run, _CKVEVT_ATTRITION_MOD_, c.whenAsRead, c.value * sign, true); return true;
    case 261: WordFloat(run, _CKVEVT_TRICKLEBACK_MOD_, c.whenAsRead, c.value * sign, true); return true;
    case 262: WordFloat(run, _CKVEVT_MAX_AMPHIB_MOD_, c.whenAsRead, c.value, true); return true;
    case 263: WordFloat(run, _CKVEVT_SUPPLY_DIST_MOD_, c.whenAsRead, c.value * sign, true); return true;
    case 264: WordFloat(run, _CKVEVT_REPAIR_MOD_, c.whenAsRead, c.value * sign, true); return true;
    case 265:
        // The model number travels in a float field, so it is made a whole number first. Brigade
        // and division models have separate event types, since the payload has no byte to tell
        // them apart.
        WordFloat(run, c.IsBrigade() ? _CKVEVT_SCRAP_BRIGADE_MODEL_ : _CKVEVT_SCRAP_DIVISION_MODEL_, c.which,
                  float(CommandInt(c.value)), true);
        return true;
    case 266: WordFloat(run, _CKVEVT_RESEARCH_MOD_, c.whenAsRead, c.value * sign, true); return true;
    case 268: Bare(run, _CKVEVT_GAS_ATTACK_, true); return true;
    case 269: Bare(run, _CKVEVT_GAS_PROTECTION_, true); return true;
    case 270: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_ACTIVATE_TECH_, run.CountryAddress());
        e->SetI32(14, c.which);
        run.Send(e);
        return true;
    }
    case 271: WordFloat(run, _CKVEVT_TASK_EFFICIENCY_, c.which, c.value * sign, true); return true;
    case 272: WordFloat(run, _CKVEVT_RADAR_EFF_, c.whenAsRead, c.value * sign, true); return true;
    case 273:
        // A which of 0 or less posts nothing. The payload puts where before which, so the two must
        // not be swapped to match the other rows.
        if (c.which > 0) {
            CKVEvent* e = NewCommandEvent(_CKVEVT_ADD_PROV_RESOURCE_, run.CountryAddress());
            e->SetI32(14, c.where);
            e->SetI32(18, c.which);
            e->SetF32(22, c.value);
            run.Send(e);
        }
        return true;
    case 274: WordFloat(run, _CKVEVT_MAX_POSITIONING_, c.which, c.value * sign, true); return true;
    case 275: WordFloat(run, _CKVEVT_MIN_POSITIONING_, c.which, c.value * sign, true); return true;
    // Global flags read from GlobalData.globalFlags and country flags, in row 285, from the
    // country's own set. The set passed to FlagAmount and the owner number have to name the same
    // place, or when 1 would add to the wrong flag's value.
    case 282: PostFlag(run, _CKVEVT_SET_FLAG_, c, FlagAmount(c, GlobalData.globalFlags), kGlobalFlagOwner); return true;
    case 283:
        // An increment posts only the step, with 0 counted as 1; the present value is not read
        // here, unlike in the set rows.
        PostFlag(run, _CKVEVT_INC_FLAG_, c, c.value == 0.0f ? 1 : CommandInt(c.value), kGlobalFlagOwner);
        return true;
    case 284: PostFlag(run, _CKVEVT_SET_FLAG_, c, 0, kGlobalFlagOwner); return true;
    case 285: PostFlag(run, _CKVEVT_SET_FLAG_, c, FlagAmount(c, &self->ai_prefs.flags), self->GetIndex()); return true;
    case 286:
        PostFlag(run, _CKVEVT_INC_FLAG_, c, c.value == 0.0f ? 1 : CommandInt(c.value), self->GetIndex());
        return true;
    case 287: PostFlag(run, _CKVEVT_SET_FLAG_, c, 0, self->GetIndex()); return true;
    case 292: TextEvent(run, _CKVEVT_FLAG_NAME_EXT_, c); return true;
    case 294: TextEvent(run, _CKVEVT_CHANGE_COUNTRY_NAME_, c); return true;
    case 310: case 311: case 312: case 313: case 314: case 315: case 316: case 317: GroupCores(run, c); return true;
    default: return false;
    }
}
