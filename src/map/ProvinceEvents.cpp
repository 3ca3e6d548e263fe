// The province's event handler: its hours, days and months, and the changes addressed to it.
#include <algorithm>
#include <cmath>
#include <string>

#include "combat/Battles.h"
#include "core/DynamicReceiver.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "graphics/Sprite.h"
#include "map/Building.h"
#include "map/Construction.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "map/ProvinceEventReach.h"
#include "map/WeatherPattern.h"
#include "map/WorldMap.h"

namespace {

constexpr uint32_t kWeatherOnTerrainFlag = 0x80000u;

float RevoltCeiling() { return GameConstants.economy.value[43]; }

// Keeps the risk between 0 and the ceiling. The ceiling is applied last, so it has the final word.
void ClampRevoltRisk(float& risk)
{
    if (risk < 0.0f)
        risk = 0.0f;
    if (risk > RevoltCeiling())
        risk = RevoltCeiling();
}

// Reads through the slot without a null test, so each slot must hold an object; an empty one is
// told by its type.
bool HasBuilding(const CProvince& p, int32_t type) { return p.buildings[type]->type != kBuildingNone; }

float WithinLevels(float value, int32_t type) { return std::clamp(value, 0.0f, GetBuildingMaxLevel(type)); }

// A missing list means no battles, since the list is created with the first one. Battles of other
// kinds do not count and so do not stop the daily repair.
bool HasLandBattle(const CProvince& p)
{
    if (!p.combats)
        return false;
    for (const CLinkedListNode<Combat*>* n = p.combats->head; n; n = n->next)
        if (n->value->kind == kCombatLand)
            return true;
    return false;
}

/** Day + 30 x (month + 12 x year), as the occupied-province return counts days. */
int32_t DayIndex(const CGameDate& date) { return date.day + 30 * (date.month + 12 * date.year); }

// Does nothing for a province without an air base.
void RecountAirBase(CProvince& p)
{
    if (CBuilding* base = p.GetAirBase())
        if (CAirBase* air = dynamic_cast<CAirBase*>(base))
            air->RecountDivisions();
}

// Indexed by building slot, so the order must follow the building types exactly.
const char* const kBombKeys[kBuildingSlotCount] = {"BOMB_NONE", "BOMB_IC",   "BOMB_COAST", "BOMB_LAND",
                                                    "BOMB_AA",   "BOMB_INFRA", "BOMB_AIRB", "BOMB_NAVB",
                                                    "BOMB_RAD",  "BOMB_NUC",  "BOMB_ROC"};

// The text found for the key is used as a format for one number, so the amount has to be passed as
// a double. The comma is added only between parts, never before the first.
void AppendPart(std::string& text, const char* key, double amount)
{
    char part[512];
    FormatText(part, sizeof part, TextDB.GetText(key), amount);
    if (!text.empty())
        text += ", ";
    text += part;
}

}  // namespace

// Every type of the switch below, with the provinces that act on it; a new case goes here too.
ProvinceEventReach GetProvinceEventReach(uint16_t type)
{
    switch (type) {
    case _CKVEVT_TIMER_HOUR_:
        return ProvinceEventReach::kOwned;
    case _CKVEVT_TICK_ANIMATIONS_:
        return ProvinceEventReach::kBuilding;
    case _CKVEVT_TIMER_DAY_:
    case _CKVEVT_TIMER_MONTH_:
    case _CKVEVT_TIMER_TICK_LOOP_:
    case _CKVEVT_COMBAT_CREATE_:
    case _CKVEVT_COMBAT_DELETE_:
    case _CKVEVT_FORTRESS_DAMAGE_:
    case _CKVEVT_GAME_STARTED_:
    case _CKVEVT_EXPIRE_CONSTRUCTION_:
    case _CKVEVT_BOMBARD_DAMAGE_:
    case _CKVEVT_CHANGE_MANPOWER_PROVINCE_:
    case _CKVEVT_CHANGE_PROVINCE_RRISK_:
    case _CKVEVT_SET_CAPITAL_:
    case _CKVEVT_START_PATTERN_:
    case _CKVEVT_ADD_TO_PATTERN_:
    case _CKVEVT_END_PATTERN_:
    case _CKVEVT_SET_GROUND_:
        return ProvinceEventReach::kAll;
    default:
        return ProvinceEventReach::kNone;
    }
}

// Answers 0 to let an event go on to other provinces and 3 to end its journey. Timers answer 0
// because the remaining provinces need them too, while most changes meant for one province answer
// 3, even when their content is rejected. Values are read at fixed byte offsets of the event.
int32_t CProvince::HandleEventOfType(CKVEvent* event, uint16_t type)
{
    switch (type) {
    case _CKVEVT_TIMER_HOUR_:
        OnHour();
        return 0;
    case _CKVEVT_TIMER_DAY_:
        OnDay();
        return 0;
    case _CKVEVT_TIMER_MONTH_:
        revolt_risk -= GameConstants.economy.value[45];
        ClampRevoltRisk(revolt_risk);
        return 0;
    case _CKVEVT_TIMER_TICK_LOOP_:
        // Ticks other than the world's belong to the construction orders. On the world's own tick
        // a control date later than the present is pulled back to it; without a current date
        // nothing happens.
        if (!IsWorldTick(event)) {
            constructions.BroadcastEvent(event);
            return 0;
        }
        if (const CGameDate* now = GetCurrentGameDate())
            if (control_date.IsAfter(*now))
                control_date = *now;
        return 0;
    case _CKVEVT_TICK_ANIMATIONS_:
        // Most provinces have no orders: nothing to walk.
        constructions.BroadcastEvent(event);
        return 0;
    case _CKVEVT_COMBAT_CREATE_:
        CreateCombat(event->GetDate(24), static_cast<int32_t>(event->GetU32(14)), event->GetId(18));
        return 0;
    case _CKVEVT_COMBAT_DELETE_:
        DeleteCombat(event->GetId(18));
        return 0;
    case _CKVEVT_FORTRESS_DAMAGE_: {
        // The order of the two damages matches the order of the types. Only the current size
        // falls, so OnDay can rebuild the fort up to its full size.
        const int32_t damage[2] = {event->GetI32(14), event->GetI32(18)};
        const int32_t types[2] = {kBuildingLandFort, kBuildingCoastalFort};
        for (int i = 0; i < 2; ++i)
            if (HasBuilding(*this, types[i])) {
                CBuilding* fort = buildings[types[i]];
                fort->current_size = WithinLevels(fort->current_size - static_cast<float>(damage[i]), types[i]);
            }
        return 0;
    }
    case _CKVEVT_GAME_STARTED_:
        // At the start a province with only one of the two countries gets the same one for both.
        // The quiet setters are used so that this causes no revolt risk, belligerence or notices.
        // A province with neither stays that way.
        if (owner && !controller)
            SetControllerQuiet(owner);
        else if (controller && !owner)
            SetOwnerQuiet(controller);
        RecountAirBase(*this);
        return 0;
    case _CKVEVT_EXPIRE_CONSTRUCTION_: {
        CConstruction* order = dynamic_cast<CConstruction*>(FindDynamicObject(event->GetId(14)));
        // Only an order of this province's own list is removed; any other id is logged and ignored.
        // Handled either way, so the expiry goes no further.
        if (!order || !constructions.Remove(order)) {
            LogDebug("Province %u: no construction order to expire.", identifier);
            return 3;
        }
        // The order has already left the list, so no freed pointer remains in it.
        delete order;
        return 3;
    }
    case _CKVEVT_BOMBARD_DAMAGE_:
        OnBombingDamage(event);
        return 0;
    case _CKVEVT_CHANGE_MANPOWER_PROVINCE_: {
        const float amount = event->GetF32(14);
        // A non-finite amount from a peer would make the integer part undefined.
        if (!std::isfinite(amount)) {
            LogDebug("Province %u: manpower change that is not a number ignored.", identifier);
            return 3;
        }
        // The fraction is cut after the addition: 12 changed by -2.5 gives 9.5 and is stored as 9.
        // The maximum moves by the same amount, and neither falls below 0.
        manpower = std::max(0, TruncateToInt(static_cast<double>(static_cast<float>(manpower) + amount)));
        max_manpower = std::max(0, TruncateToInt(static_cast<double>(static_cast<float>(max_manpower) + amount)));
        return 3;
    }
    case _CKVEVT_CHANGE_PROVINCE_RRISK_: {
        const float amount = event->GetF32(14);
        if (!std::isfinite(amount)) {
            LogDebug("Province %u: revolt risk change that is not a number ignored.", identifier);
            return 3;
        }
        revolt_risk += amount;
        ClampRevoltRisk(revolt_risk);
        return 3;
    }
    case _CKVEVT_SET_CAPITAL_:
        if (owner) {
            // Both fields are set, so the fallback never points to a former capital. Without an
            // owner nothing is changed, yet the event still counts as handled.
            owner->capital = static_cast<int32_t>(identifier);
            owner->fallback_capital = static_cast<int32_t>(identifier);
        }
        return 3;
    case _CKVEVT_START_PATTERN_:
        StartWeatherPattern(event->GetId(14), event->GetI32(20), event->GetI32(24));
        return 3;
    case _CKVEVT_ADD_TO_PATTERN_:
        AddToWeatherPattern(event->GetId(14), event->GetI32(20), event->GetI32(24));
        return 3;
    case _CKVEVT_END_PATTERN_:
        // Patterns are never ended during play: the weather update starts an empty one elsewhere.
        return 3;
    case _CKVEVT_SET_GROUND_: {
        const float value = event->GetF32(18);
        // The limits fit the truncation that follows: values above -1 and below 7 become 0 to 6,
        // so -0.4 gives 0 and 6.9 gives 6. The test for a finite value must come first, since
        // comparisons with NaN are false and would let it through.
        if (!std::isfinite(value) || value <= -1.0f || value >= 7.0f) {
            LogDebug("Province %u: weather %g outside the weather types ignored.", identifier, double(value));
            return 3;
        }
        weather = TruncateToInt(static_cast<double>(value));
        return 3;
    }
    default:
        return CRegisteredReceiver::HandleEvent(event);
    }
}

// Handles two separate cases: land held by someone other than its owner may go back, and
// undefended land without infrastructure may pass to a neighbour. Changes made here are not
// conquests, so they cause no belligerence and no building damage. Provinces without an owner do
// nothing, which is why GetProvinceEventReach can limit this event to owned ones.
void CProvince::OnHour()
{
    if (!owner)
        return;
    if (controller && controller != owner) {
        // The holder asks on its own behalf: if the capture rules would award the land to the
        // owner, it is returned. During a war between the two this never happens.
        if (!controller->IsAtWarWith(owner->GetIndex()) && DetermineCapturer(controller) == owner)
            SetController(owner, 0);
    } else if (controller == owner && buildings[kBuildingInfrastructure]->size < 0.01f && !HasUnits()) {
        bool friendNoted = false;
        CCountry* candidate = nullptr;
        for (const CNeighbourRecord& record : neighbours) {
            const CProvince* nb = NeighbourOf(record);
            if (!nb || !nb->controller || nb->buildings[kBuildingInfrastructure]->size <= 0.01f)
                continue;
            // One friendly neighbour is enough to keep the province. Among hostile neighbours the
            // last one met is taken, because each overwrites the candidate before it.
            if (nb->controller->IsFriendly(owner->GetIndex()))
                friendNoted = true;
            if (nb->controller->IsAtWarWith(owner->GetIndex()))
                candidate = nb->controller;
        }
        if (!friendNoted && candidate)
            SetController(candidate, 0);
    }
    RecountAirBase(*this);
}

// Runs recovery, supply, unrest, the loss of abandoned land, and the periodic return to the owner,
// in that order. The later steps see the ownership left by the earlier ones, so moving them can
// change who ends up with the province.
void CProvince::OnDay()
{
    const CGameDate* now = GetCurrentGameDate();
    if (IsLand()) {
        if (!HasLandBattle(*this)) {
            // The added 0.1 lets recovery go on even where infrastructure is 0. The factor is
            // taken once, before the repairs, so infrastructure rebuilt in the loop speeds up work
            // only from the next day.
            const float f = buildings[kBuildingInfrastructure]->current_size + 0.1f;
            const float r = GameConstants.economy.value[53] * f;
            const float repair = GameConstants.economy.value[52];
            // Restores output lost to conquest or bombing, but stops at the ceiling.
            base_oil = std::min(base_oil + r, max_oil);
            base_energy = std::min(base_energy + r, max_energy);
            base_rare_materials = std::min(base_rare_materials + r, max_rare_materials);
            base_metal = std::min(base_metal + r, max_metal);
            // Slot 0 is left out, as are empty slots and buildings already at full size.
            for (int32_t type = 1; type < kBuildingSlotCount; ++type) {
                CBuilding* b = buildings[type];
                if (!HasBuilding(*this, type) || !(b->current_size < b->size))
                    continue;
                // A thirtieth of the full size is repaired each day, scaled by the constant and
                // the factor. A size of 10 with a constant of 1 and a factor of 0.6 gains 0.2. The
                // next test cuts off what goes beyond the full size.
                b->current_size = WithinLevels(b->current_size + b->size * (1.0f / 30.0f) * repair * f, type);
                if (b->current_size > b->size)
                    b->current_size = WithinLevels(b->size, type);
            }
        }
        // Besides the changes that trigger it directly, the supply entry is refreshed on days of
        // the month divisible by 7, such as 7 and 14.
        if (now && now->day % 7 == 0)
            RecomputeSupplyEntry();
        UpdateUnrest();
        // Stricter than the hourly rule: the current infrastructure must be exactly 0, and the
        // neighbours are compared with the controller, not the owner. The first hostile neighbour
        // is kept, and a friendly one ends the search and saves the province.
        if (buildings[kBuildingInfrastructure]->current_size == 0.0f && !HasUnits() && controller) {
            bool friendly = false;
            CCountry* enemy = nullptr;
            for (const CNeighbourRecord& record : neighbours) {
                const CProvince* nb = NeighbourOf(record);
                if (!nb || !nb->controller)
                    continue;
                if (nb->controller->IsFriendly(controller->GetIndex())) {
                    friendly = true;
                    break;
                }
                if (!enemy && nb->controller->IsAtWarWith(controller->GetIndex()))
                    enemy = nb->controller;
            }
            if (!friendly && enemy) {
                // The capture rules may name someone other than the hostile neighbour, or nobody,
                // hence the null test. This replaces the owner; control follows inside SetOwner
                // only if the old owner held the province.
                if (CCountry* taker = DetermineCapturer(enemy))
                    SetOwner(taker, 0);
            }
        }
    }

    if ((MapDisplayFlags & kWeatherOnTerrainFlag) && CurrentMapMode == 1)
        GetWeatherTerrainSprite()->SetFrame(weather == 1 ? 1 : (weather == 6 ? 2 : 0));

    // The test for a positive period also protects the remainder from a division by zero. Months
    // count as 30 days, so a period of 30 comes due when the day number is divisible by 30. The
    // land is returned only in peace, and only if the holder is friendly to the owner or the
    // province borders no enemy. Without a graph node only friendship counts.
    const int32_t period = GameConstants.diplomacy.integer[15];
    if (owner && controller && owner != controller && period > 0 && now && DayIndex(*now) % period == 0 &&
        !controller->IsAtWarWith(owner->GetIndex()) &&
        (controller->IsFriendly(owner->GetIndex()) || (graph_node && !graph_node->BordersEnemy()))) {
        if (ValidationSwitch)
            LogDebug("RETURN PROVINCE: [%s] returns [%s][%d] to its legal owner [%s]\n", controller->tag, GetName(),
                     static_cast<int32_t>(identifier), owner->tag);
        SetController(owner, 0);
    }
}

// Returns null and leaves the province unchanged if no battle of that kind can be made. The list
// is created with the first battle and released by DeleteCombat with the last.
Combat* CProvince::CreateCombat(const CGameDate& date, int32_t battleKind, const CObjectId& battleId)
{
    Combat* battle = CreateBattle(battleKind, this, battleId);
    if (!battle) {
        LogDebug("Province %u: no battle of kind %d.", identifier, battleKind);
        return nullptr;
    }
    battle->startDate = date;
    if (!combats)
        MakeBattleList();
    combats->AddTail(battle);
    // Counts battles ever created here; DeleteCombat does not lower it.
    ++combats_created;
    return battle;
}

void CProvince::DeleteCombat(const CObjectId& battleId)
{
    if (!combats)
        return;
    Combat* battle = FindCombat(battleId);
    // Only a battle of this province's own list is deleted.
    if (!battle || !combats->Contains(battle)) {
        LogDebug("Province %u: no battle to delete.", identifier);
        return;
    }
    // The battle leaves the list before it is deleted, so that the list never holds a dead
    // pointer. Only then is the list tested for being empty.
    combats->Remove(battle);
    delete battle;
    if (combats->IsEmpty())
        FreeBattleList(combats);
}

// One event type carries two messages, told apart by the byte at 78. With 0 the damage is applied;
// with another value nothing changes and the result is reported to a human player.
void CProvince::OnBombingDamage(CKVEvent* event)
{
    const float rare = event->GetF32(18), energy = event->GetF32(22), metal = event->GetF32(26), oil = event->GetF32(30);
    float damage[kBuildingSlotCount];
    for (int32_t t = 0; t < kBuildingSlotCount; ++t)
        damage[t] = event->GetF32(34 + 4 * t);
    if (event->GetU8(78) == 0) {
        // A damage that is not a number would poison the stocks for good.
        bool finite = std::isfinite(rare) && std::isfinite(energy) && std::isfinite(metal) && std::isfinite(oil);
        for (float d : damage)
            finite = finite && std::isfinite(d);
        if (!finite) {
            LogDebug("Province %u: bombing damage that is not a number ignored.", identifier);
            return;
        }
        // The ceilings and the full building sizes are left alone, so the daily recovery can make
        // good the loss.
        base_rare_materials = std::max(base_rare_materials - rare, 0.0f);
        base_oil = std::max(base_oil - oil, 0.0f);
        base_metal = std::max(base_metal - metal, 0.0f);
        base_energy = std::max(base_energy - energy, 0.0f);
        for (int32_t t = 0; t < kBuildingSlotCount; ++t)
            if (HasBuilding(*this, t))
                buildings[t]->current_size = WithinLevels(buildings[t]->current_size - damage[t], t);
        return;
    }

    // A report needs both sides: without a known attacker or a controller there is nothing to
    // post.
    CCountry* attacker = GetCountry(event->GetU32(14));
    if (!attacker || !controller)
        return;
    std::string text;
    // Infrastructure is stored as a fraction and shown as a percentage, so a damage of 0.05 reads
    // as 5.
    for (int32_t t = 0; t < kBuildingSlotCount; ++t)
        if (damage[t] != 0.0f)
            AppendPart(text, kBombKeys[t], t == kBuildingInfrastructure ? double(damage[t]) * 100.0 : double(damage[t]));
    const std::pair<const char*, float> goods[] = {
        {"BOMB_OIL", oil}, {"BOMB_RARE_MATERIALS", rare}, {"BOMB_METAL", metal}, {"BOMB_ENERGY", energy}};
    for (const auto& [key, amount] : goods)
        if (amount != 0.0f)
            AppendPart(text, key, double(amount));
    // Without any damage the player still gets a message, with its own text.
    if (text.empty())
        text = TextDB.GetText("NODAMAGE");

    const CObjectId target(kKindProvince, identifier);
    const uint32_t attackerId = attacker->GetIndex();
    const char* provinceName = GetName();
    // At most one message is posted on this machine, and the attacker's view comes first. A player
    // who is neither side is told only if the province is lit on the map.
    if (attacker->IsLocalHuman())
        CGameMessages::PostSplit3WithTarget(174, attackerId, "", provinceName, text.c_str(), target);
    else if (controller->IsLocalHuman())
        CGameMessages::PostSplit4WithTarget(176, attackerId, "", attacker->GetName(), provinceName, text.c_str(),
                                            target);
    else if (map_lit)
        CGameMessages::PostSplit4WithTarget(175, attackerId, "", attacker->GetName(), provinceName, text.c_str(),
                                            target);
}
