// Partisans and revolts: every fourteen days the host asks whether rebels rise in the provinces a
// country controls, and whether a rebel-held province of its own frees a new country or goes
// back to its owner. Every result travels as events; the draws are the host's.
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "core/ObjectId.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/war/RevoltDefinition.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"


namespace {

/** Days + 30 x (months + 12 x years) of a span, hours left out. */
int32_t RebelSpanDays(const CGameDate& span)
{
    return int32_t(span.day) + 30 * (int32_t(span.month) + 12 * int32_t(span.year));
}

int32_t RebelSpanMonths(const CGameDate& span) { return int32_t(span.month) + 12 * int32_t(span.year); }

bool IsHeldByRebels(const CCountry* country) { return country && country->GetIndex() == kRebelCountryId; }

/** The constant a province's terrain adds to its partisan risk. */
int32_t PartisanTerrainRisk(int32_t terrain)
{
    const int32_t* mod = GameConstants.mod.integer;
    switch (terrain) {
    case TERRAIN_PLAINS: return mod[29];
    case TERRAIN_FOREST: return mod[25];
    case TERRAIN_MOUNTAIN: return mod[23];
    case TERRAIN_DESERT: return mod[28];
    case TERRAIN_MARSH: return mod[27];
    case TERRAIN_HILLS: return mod[24];
    case TERRAIN_JUNGLE: return mod[26];
    case TERRAIN_URBAN: return mod[30];
    default: return 0;
    }
}

// The checks run inside the host's daily pass, which every client runs before it hears of them:
// what they change is queued behind the pass, so that the host, too, changes the world only after
// every country's day.
void SendRevoltControlChange(uint32_t receiver, uint32_t provinceId)
{
    auto* event = new CKVEvent20(_CKVEVT_PROVCHANGECONTROL_, CObjectId(kKindCountry, receiver));
    event->SetU32(14, provinceId);
    event->SetU8(18, 0);
    QueueEventBroadcast(event);
}

/** The revolt's war: the new country against the old owner, with the flag 1. */
void SendRevoltWar(uint32_t attacker, uint32_t target)
{
    if (target >= uint32_t(kCountryTableSize))
        return;
    QueueEventHostOrClient(new CWarSetupEvent(_CKVEVT_REQ_SETUP_WAR_, kDiplomacyServerId, kNullId, kNullId, kNullId,
                                              attacker, target, 0, 1));
}

/** Tests 1 to 3 of a revolt candidate: its window, its country lists, its minimum provinces. */
bool MayRevoltNow(uint32_t candidate, const CGameDate& now)
{
    if (candidate == 0 || candidate >= uint32_t(kCountryTableSize) || CountryTable[candidate])
        return false;
    const CRevoltDefinition& def = RevoltDefinitions[candidate];
    if (!def.may_revolt)
        return false;
    if (!now.IsAfter(def.date) || !def.expiry_date.IsAfter(now))
        return false;
    if (!def.not_list.IsEmpty()) {
        for (const CLinkedListNode<uint32_t>* n = def.not_list.head; n; n = n->next)
            if (n->value < uint32_t(kCountryTableSize) && CountryTable[n->value])
                return false;
    } else if (!def.countries.IsEmpty() && !def.countries.Contains(kRebelCountryId)) {
        return false;
    }
    for (const CLinkedListNode<int32_t>* n = def.minimum.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(n->value);
        if (p && p->controller && !IsHeldByRebels(p->controller))
            return false;
    }
    return true;
}

void CollectRebelHeld(const CLinkedList<int32_t>& from, std::vector<uint32_t>& out)
{
    for (const CLinkedListNode<int32_t>* n = from.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(n->value);
        if (p && IsHeldByRebels(p->controller))
            out.push_back(uint32_t(n->value));
    }
}

}  // namespace

void CCountry::RunRebelChecks()
{
    CheckPartisans(0);
    CheckRevolts(0);
}

void CCountry::CheckPartisans(int32_t extraRisk)
{
    if (IsTutorialGame() || !IsRealCountryId(GetIndex()) || controlled_provinces.GetCount() < 2)
        return;
    const CGameDate now = Today();
    // Raising partisans changes no control, but the list is copied all the same.
    std::vector<uint32_t> controlled;
    for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next)
        controlled.push_back(n->value);
    const int32_t* mod = GameConstants.mod.integer;
    for (uint32_t id : controlled) {
        CProvince* p = ProvinceAt(int32_t(id));
        if (!p)
            continue;
        CGameDate span;
        now.Difference(span, p->control_date);
        if (RebelSpanDays(span) <= 14)
            continue;
        int32_t risk = int32_t(p->revolt_risk) + extraRisk;
        if (risk <= 0)
            continue;
        for (const CNeighbourRecord& record : p->neighbours) {
            const CProvince* q = NeighbourOf(record);
            if (q && IsHeldByRebels(q->owner))
                risk += mod[21];
        }
        if (p->owner && p->owner != this && !p->IsCoreOf(this) && p->owner->IsAtWarWith(GetIndex()))
            risk += mod[22];
        risk += PartisanTerrainRisk(p->terrain);
        if (p->GetAirBase() || p->GetNavalBase())
            risk += mod[31];
        const int32_t first = plat::Random() % 200;
        const int32_t second = plat::Random() % 200;
        const int32_t third = plat::Random() % 200;
        if (first < risk && second < risk && third < risk)
            RaisePartisans(id);
    }
}

int32_t CCountry::CheckRevolts(uint8_t forced)
{
    const CGameDate now = Today();
    // The creation hands provinces to the new country: walk a copy of the owned list.
    std::vector<uint32_t> owned;
    for (const CLinkedListNode<uint32_t>* n = owned_provinces.head; n; n = n->next)
        owned.push_back(n->value);
    for (uint32_t id : owned) {
        CProvince* p = ProvinceAt(int32_t(id));
        if (!p || !IsHeldByRebels(p->controller))
            continue;
        std::vector<uint32_t> candidates;
        for (const CLinkedListNode<uint32_t>* n = p->revolt_candidates.head; n; n = n->next)
            candidates.push_back(n->value);
        for (uint32_t c : candidates) {
            if (!MayRevoltNow(c, now))
                continue;
            if (!forced) {
                CGameDate due = p->control_date;
                due.AddDays(GameConstants.ai.integer[29]);
                const bool waited = now.IsAfter(due);
                // One draw for every candidate that gets this far, whether or not it waited long enough.
                const bool chance = plat::Random() % 100 <= 33;
                if (!waited || !chance)
                    continue;
            }
            const CRevoltDefinition& def = RevoltDefinitions[c];
            std::vector<uint32_t> provinces;
            CollectRebelHeld(def.minimum, provinces);
            CollectRebelHeld(def.extra, provinces);
            CollectRebelHeld(def.claims, provinces);
            const uint32_t ownerId = p->owner ? p->owner->GetIndex() : GetIndex();
            const uint8_t flags[4] = {0, 0, 0, 0};
            QueueEventBroadcast(new CCreateCountryEvent(*GetObjectId(), c, ownerId, flags, provinces));
            for (uint32_t q : provinces) {
                CProvince* province = ProvinceAt(int32_t(q));
                if (!province || !IsHeldByRebels(province->controller))
                    continue;
                SendRevoltControlChange(c, q);
                std::vector<CUnit*> standing;
                for (const CLinkedListNode<CUnit*>* n = province->units.head; n; n = n->next)
                    if (n->value && n->value->ownerId == kRebelCountryId)
                        standing.push_back(n->value);
                for (CUnit* unit : standing) {
                    auto* change = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, CObjectId(kKindCountry, c));
                    change->SetId(14, unit->GetId());
                    change->SetU8(20, 0);
                    change->SetU8(21, 1);
                    change->SetU32(22, 0);
                    change->SetId(26, kNullId);
                    QueueEventBroadcast(change);
                }
            }
            if (!forced)
                SendRevoltWar(c, ownerId);
            return 1;
        }
        if (!p->HasUnits()) {
            CGameDate span;
            now.Difference(span, p->control_date);
            if (RebelSpanMonths(span) >= GameConstants.mod.integer[32] && p->owner && p->owner != p->controller)
                SendRevoltControlChange(p->owner->GetIndex(), id);
        }
    }
    return 0;
}

void CCountry::RaisePartisans(uint32_t provinceId)
{
    CCountry* rebels = CountryTable[kRebelCountryId];
    CProvince* p = ProvinceAt(int32_t(provinceId));
    if (NoRevoltsSwitch || provinceId == 0 || !p || !rebels)
        return;
    const CObjectId divisionId = NewDynamicId();
    const CObjectId unitId = NewDynamicId();
    const int32_t* mod = GameConstants.mod.integer;
    const uint8_t type = plat::Random() % 100 < mod[16] ? 0 : 11;
    int32_t model = 0;
    if (p->controller && mod[17] >= 0) {
        const int32_t latest = p->controller->GetLatestDivisionModel(type);
        model = mod[17] == 0 ? latest : latest - mod[17] + plat::Random() % (mod[17] + 1);
        if (model < 0)
            model = 0;
    }
    rebels->SendCreateDivision(divisionId, type, 0, uint8_t(model > 255 ? 255 : model), "");
    CDivision* division = dynamic_cast<CDivision*>(FindDynamicObject(divisionId));
    if (!division)
        return;
    rebels->SendCreateArmy(unitId, provinceId, kNullId, "");
    rebels->SendAddDivision(unitId, division);
    const float maximum = division->max_strength;
    const int32_t whole = maximum >= 1.0f ? (maximum < 32768.0f ? int32_t(maximum) : 32768) : 0;
    // A maximum below one point leaves nothing to draw from: the partisans start at 0.
    float strength = whole > 0 ? float(plat::Random() % whole) : 0.0f;
    if (strength < GameConstants.mod.value[18])
        strength = GameConstants.mod.value[18];
    if (strength > GameConstants.mod.value[19])
        strength = GameConstants.mod.value[19];
    if (strength > division->max_strength)
        strength = division->max_strength;
    auto* event = new CKVEvent24J(_CKVEVT_DIVISION_LOSSES_, divisionId);
    event->SetF32(14, strength);
    event->SetF32(18, division->organisation);
    event->SetU8(22, 1);
    event->SetU8(23, 1);
    SendEventNow(event);
}
