// The cabinet: its review, the modifier block the ministers make, what the ideology allows, and
// the government, budget and domestic events.
#include <cmath>
#include <vector>

#include "combat/Combat.h"
#include "core/DynamicReceiver.h"
#include "core/ObjectRegistry.h"
#include "core/Log.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Building.h"
#include "map/Province.h"
#include "scenario/ScenarioInfo.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Yields 0 while there is no current date. Ministers with a later start year then count as not yet
// in service.
int32_t GovernmentYear()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? now->year : 0;
}

float ClampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Null for an empty id, for an id that finds no object and for an object that is not a minister,
// so callers need a single check.
CMinister* MinisterById(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CMinister*>(FindDynamicObject(id));
}

// A minister without a personality is not untied and stays bound to the post he is recorded for.
bool IsUntied(const CMinister* m) { return m->personality && m->personality->post == kAnyGovernmentPosition; }

// The three ranges split categories 0 to 9 without gap or overlap: right 0 to 2, centre 3 to 6,
// left 7 to 9.
bool IsCentreCategory(int32_t c) { return c >= 3 && c <= 6; }
bool IsLeftCategory(int32_t c) { return c >= 7 && c <= 9; }
bool IsRightCategory(int32_t c) { return c >= 0 && c <= 2; }

// Effect codes of the personality commands.
enum : int32_t {
    // The values follow from the position in the list, so a new code belongs at the end; one put
    // in the middle would change the meaning of the codes after it.
    kFxResearch, kFxResource, kFxProduction, kFxProvince, kFxUnit, kFxExtra, kFxDiplomacyChances,
    kFxDiplomacyCost, kFxIntelligenceChances, kFxIntelligenceCost, kFxIntelligenceReport, kFxIntelligenceNetwork,
    kFxLeaderSkill, kFxDissent, kFxTcMod, kFxDetection, kFxBelligerence, kFxPopulationGrowth,
    kFxSupplyConsumption, kFxStockpile
};
// TypeFactorColumn subtracts kWhenTime from the codes kWhenTime to kWhenDefence, so those six have
// to stay together and in the order of the row's columns.
enum : int32_t {
    kWhenWeakTarget, kWhenSameAlignment, kWhenOppositeAlignment, kWhenDemocracies, kWhenDictatorships,
    kWhenCloseGovernment, kWhenNonNational, kWhenNational, kWhenAll, kWhenTime, kWhenCost, kWhenOrganisation,
    kWhenMorale, kWhenAttack, kWhenDefence, kWhenSpeed, kWhenWar, kWhenPeace
};
// Several of these are the ends of runs that are turned into array indices by subtraction, such as
// 15 to 19 for resources or 25 to 34 for buildings. The enumerators are not in numeric order, and
// a number such as 10 is read according to the effect type of its command.
enum : int32_t {
    kWhichAll = 0, kWhichLand = 1, kWhichNavy = 2, kWhichAir = 3, kWhichConvoy = 4, kWhichPeace = 6,
    kWhichWar = 7, kWhichNaval = 8, kWhichAirDoctrines = 14, kWhichIndustry = 10, kWhichOil = 15,
    kWhichMoney = 19, kWhichConsumer = 20, kWhichProduction = 21, kWhichSupplies = 22, kWhichUpgrading = 24,
    kWhichIc = 25, kWhichRocketTest = 34, kWhichInfantry = 35, kWhichArmor = 40, kWhichLastDivision = 174,
    kWhichFirstBrigade = 175, kWhichLastBrigade = 313, kWhichAlliance = 314, kWhichDeclareWar = 315,
    kWhichFirstSpy = 341, kWhichLastSpy = 349, kWhichSendSpy = 350, kWhichDailyMaintenance = 352,
    kWhichNotGiven = 353
};

/** The column of a type factor row for a when code; -1 none, 6 time and cost. */
int32_t TypeFactorColumn(int32_t when)
{
    // 6 is one past the row's last column. AddToTypeRow treats it as a request for both time and
    // cost and does not use it as an index.
    if (when == kWhenAll)
        return 6;
    if (when >= kWhenTime && when <= kWhenDefence)
        return when - kWhenTime;
    return -1;
}

// A column of -1 leaves the row alone, so a command with an unsuitable when code has no effect.
void AddToTypeRow(float* row, int32_t column, float v)
{
    if (column == 6) {
        row[0] += v;
        row[1] += v;
    } else if (column >= 0) {
        row[column] += v;
    }
}

// The group codes compare the base type, while a single code names the type itself: 35 selects
// type 0, 40 type 5 and 174 type 139. The caller keeps type within the known division types.
bool DivisionSelected(int32_t which, int32_t type)
{
    const int32_t base = DivisionBaseTypes[type];
    switch (which) {
    case kWhichAll: return true;
    case kWhichLand: return base < 12;
    // Base type 140 is numbered above the naval range but counts as air, so it is left out here
    // and added in the air case.
    case kWhichNavy: return base > 20 && base != 140;
    case kWhichAir: return (base >= 12 && base <= 20) || base == 140;
    default: return which >= kWhichInfantry && which <= kWhichLastDivision && type == which - kWhichInfantry;
    }
}

bool BrigadeSelected(int32_t which, int32_t type)
{
    const int32_t kind = BrigadeKinds[type];
    switch (which) {
    case kWhichAll: return true;
    case kWhichLand: return kind == 0;
    case kWhichNavy: return kind == 2;
    case kWhichAir: return kind == 1;
    // Subtracts 174, not 175, so the first brigade code selects type 1. This fits the caller,
    // whose loop starts at 1 and leaves type 0 untouched.
    default: return which >= kWhichFirstBrigade && which <= kWhichLastBrigade && type == which - 174;
    }
}

int32_t DiplomacyCostColumn(int32_t when)
{
    switch (when) {
    case kWhenAll: return 0;
    case kWhenWeakTarget: return 1;
    case kWhenSameAlignment: return 2;
    case kWhenOppositeAlignment: return 3;
    case kWhenCloseGovernment: return 4;
    case kWhenDictatorships: return 5;
    case kWhenDemocracies: return 6;
    case kWhenNational: return 7;
    default: return -1;
    }
}

// Chances share the row with costs: columns 0 to 7 hold costs and 8 to 14 chances. Cost column 2,
// for instance, has its chance in column 10. The national case, column 7, has no chance column.
int32_t DiplomacyChanceColumn(int32_t when)
{
    const int32_t cost = DiplomacyCostColumn(when);
    return cost < 0 || cost == 7 ? -1 : cost + 8;
}

/** Only eight actions have a chance row. */
int32_t DiplomacyChanceRow(int32_t which)
{
    switch (which) {
    case kWhichAlliance: return 1;
    case 321: return 6;   // influence_nation
    case 322: return 8;   // ask_for_military_access
    case 325: return 11;  // assume_military_control
    case 330: return 17;  // demand_territory
    case 331: return 18;  // trade
    case 332: return 19;  // offer_non_aggression
    case 337: return 24;  // sue_for_peace
    default: return -1;
    }
}

// Infantry and armour take categories 0 and 1, and the run 8 to 14 maps to 2 to 8, so the naval
// code 8 becomes category 2.
int32_t ResearchCategory(int32_t which)
{
    if (which == kWhichInfantry)
        return 0;
    if (which == kWhichArmor)
        return 1;
    if (which >= kWhichNaval && which <= kWhichAirDoctrines)
        return which - kWhichNaval + 2;
    return -1;
}

// Copies the live values so that the caller can remove entries, directly or through the calls it
// makes, without standing on a node that disappears.
template <typename T>
std::vector<T> GovernmentSnapshot(const CLinkedList<T>& list)
{
    std::vector<T> out;
    for (const CLinkedListNode<T>* n = list.head; n; n = n->next)
        if (!n->removed)
            out.push_back(n->value);
    return out;
}

// Removes each record of the minister, duplicates included. The list holds bare pointers, so a
// record is unlinked first and then freed.
void DropRecords(CLinkedList<CMinisterRecord*>& list, const CObjectId& id)
{
    for (CMinisterRecord* record : GovernmentSnapshot(list))
        if (record && record->minister == id) {
            list.Remove(record);
            delete record;
        }
}

/** The position check at decode: a bad index changes nothing and is logged. */
bool GovernmentIndexOk(uint32_t value, uint32_t limit, const char* what, const CCountry* country)
{
    if (value < limit)
        return true;
    LogDebug("\tERROR : %s %u out of range in a government event for %s; ignored.\n", what, value,
             country->GetName());
    return false;
}

}  // namespace

// --- The modifier block ---

void CCountry::ResetMinisterModifiers()
{
    for (auto& row : research_factors)
        row[0] = row[1] = 1.0f;
    for (float& f : resource_factors)
        f = 1.0f;
    for (auto& row : building_factors)
        row[0] = row[1] = 1.0f;
    for (float& f : production_factors)
        f = 1.0f;
    // Time and cost are factors and start at 1. The other four columns are plain additions and
    // start at 0.
    static const float kTypeRow[6] = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (auto& row : division_type_factors)
        for (int i = 0; i < 6; ++i)
            row[i] = kTypeRow[i];
    for (auto& row : brigade_type_factors)
        for (int i = 0; i < 6; ++i)
            row[i] = kTypeRow[i];
    for (auto& row : diplomacy_factors)
        for (float& f : row)
            f = 0.0f;
    for (auto& row : espionage_factors)
        for (float& f : row)
            f = 0.0f;
    leader_skill_factor = 1.0f;
    speed_factor = 1.0f;
    foreign_production_bonus = 0.0f;
    dissent_factor = 1.0f;
    tc_factor = 1.0f;
    supply_consumption_factor = 1.0f;
    national_network_bonus = 0.0f;
    foreign_network_bonus = 0.0f;
    // The two yearless changes start at a negative value, not at zero, so a cabinet without any
    // belligerence command still yields -0.25.
    peace_belligerence_change = -0.25f;
    war_belligerence_change = -0.25f;
    war_declaration_belligerence_factor = 1.0f;
    national_growth_factor = 1.0f;
    foreign_growth_bonus = 0.0f;
    land_detection = 0.0f;
    naval_detection = 1.0f;
    convoy_detection = 0.0f;
    land_report = 0.0f;
    naval_report = 0.0f;
    production_report = 0.0f;
    war_industry_stockpile = 1.0f;
    peace_industry_stockpile = 1.0f;
    war_supply_stockpile = 1.0f;
    peace_supply_stockpile = 1.0f;
}

// Rebuilds the whole block from the ministers in office. Commands are summed first and limited
// once at the end, so a strong bonus and a strong penalty can cancel out before a limit cuts
// either of them.
void CCountry::RecalculateMinisterModifiers()
{
    // Without the reset each call would add the same ministers' effects on top of the previous
    // result.
    ResetMinisterModifiers();
    // The counts come from the database and the factor arrays have kUnitTypeSlots rows, so the
    // smaller of the two bounds the loops.
    const int32_t divisionTypes = DivisionTypeCount < kUnitTypeSlots ? DivisionTypeCount : kUnitTypeSlots;
    const int32_t brigadeTypes = BrigadeTypeCount < kUnitTypeSlots ? BrigadeTypeCount : kUnitTypeSlots;

    for (uint32_t position = 0; position < uint32_t(kMinisterPositions); ++position) {
        const CMinister* minister = MinisterById(ministers[position]);
        // A vacant post, an id that finds no minister and a minister without a personality
        // contribute nothing.
        if (!minister || !minister->personality)
            continue;
        for (const CLinkedListNode<MinisterCommand*>* n = minister->personality->commands.head; n; n = n->next) {
            const MinisterCommand* c = n->value;
            if (!c)
                continue;
            const int32_t which = c->which, when = c->when;
            const float v = c->value;
            switch (c->type) {
            case kFxResearch: {
                // Column 0 is time. Any other when code goes to column 1.
                const int32_t column = when == kWhenTime ? 0 : 1;
                if (which == kWhichAll) {
                    for (auto& row : research_factors)
                        row[column] += v;
                } else if (const int32_t cat = ResearchCategory(which); cat >= 0) {
                    research_factors[cat][column] += v;
                }
                break;
            }
            case kFxResource:
                if (which == kWhichAll) {
                    for (int i = 0; i < 5; ++i)
                        resource_factors[i] += v;
                } else if (which >= kWhichOil && which <= kWhichMoney) {
                    resource_factors[which - kWhichOil] += v;
                }
                break;
            case kFxProduction:
                if (which == kWhichConsumer)
                    production_factors[0] += v;
                else if (which == kWhichProduction) {
                    if (when == kWhenNational)
                        production_factors[1] += v;
                    else
                        foreign_production_bonus += v;
                } else if (which >= kWhichSupplies && which <= kWhichUpgrading)
                    production_factors[which - kWhichSupplies + 2] += v;
                break;
            case kFxProvince: {
                // With first left at -1 the loop below does not run, so an unknown building code
                // changes nothing. Code 25 selects row 1 and code 34 row 10, while the code for
                // all starts at row 0.
                int32_t first = -1, last = -1;
                if (which == kWhichAll) {
                    first = 0;
                    last = kBuildingKindCount - 1;
                } else if (which >= kWhichIc && which <= kWhichRocketTest) {
                    first = last = which - kWhichIc + 1;
                }
                const bool time = when == kWhenAll || when == kWhenTime;
                const bool cost = when == kWhenAll || when == kWhenCost;
                for (int32_t t = first; t >= 0 && t <= last; ++t) {
                    if (time)
                        building_factors[t][0] += v;
                    if (cost)
                        building_factors[t][1] += v;
                }
                break;
            }
            case kFxUnit:
                // Speed is one factor for the whole country, so the division types named by the
                // command are ignored.
                if (when == kWhenSpeed) {
                    speed_factor += v;
                    break;
                }
                for (int32_t t = 0; t < divisionTypes; ++t)
                    if (DivisionSelected(which, t))
                        AddToTypeRow(division_type_factors[t], TypeFactorColumn(when), v);
                break;
            case kFxExtra:
                for (int32_t t = 1; t < brigadeTypes; ++t)
                    if (BrigadeSelected(which, t))
                        AddToTypeRow(brigade_type_factors[t], TypeFactorColumn(when), v);
                break;
            case kFxDiplomacyCost: {
                const int32_t column = DiplomacyCostColumn(when);
                if (column < 0)
                    break;
                if (which == kWhichAll) {
                    // Adds to the cost column of each row; a single action goes through
                    // GetDiplomaticActionIndex instead, whose result is checked against the 28
                    // rows before use.
                    for (auto& row : diplomacy_factors)
                        row[column] += v;
                } else if (const int32_t row = GetDiplomaticActionIndex(which); row >= 0 && row < 28) {
                    diplomacy_factors[row][column] += v;
                }
                break;
            }
            // Unlike costs, chances have no form for all actions: DiplomacyChanceRow gives -1 for
            // that code and the command is skipped.
            case kFxDiplomacyChances: {
                const int32_t column = DiplomacyChanceColumn(when);
                const int32_t row = DiplomacyChanceRow(which);
                if (column >= 0 && row >= 0)
                    diplomacy_factors[row][column] += v;
                break;
            }
            case kFxIntelligenceCost:
            case kFxIntelligenceChances: {
                // Cost uses columns 0 and 1, chances 2 and 3, and the second of each pair is the
                // national one. A national chance command therefore lands in column 3.
                const int32_t column = (c->type == kFxIntelligenceCost ? 0 : 2) + (when == kWhenNational ? 1 : 0);
                if (which == kWhichAll) {
                    for (int r = 0; r <= 8; ++r)
                        espionage_factors[r][column] += v;
                } else if (which >= kWhichFirstSpy && which <= kWhichLastSpy) {
                    espionage_factors[which - kWhichFirstSpy][column] += v;
                }
                break;
            }
            case kFxIntelligenceNetwork:
                if (which == kWhichAll) {
                    // Rows 9 to 11 follow the nine spy missions and use column 0. Code 350 maps to
                    // row 9 and 352 to row 11.
                    for (int r = 9; r <= 11; ++r)
                        espionage_factors[r][0] += v;
                } else if (which >= kWhichSendSpy && which <= kWhichDailyMaintenance) {
                    espionage_factors[which - kWhichSendSpy + 9][0] += v;
                } else if (which == kWhichNotGiven) {
                    if (when == kWhenNational || when == kWhenAll)
                        national_network_bonus += v;
                    if (when == kWhenNonNational || when == kWhenAll)
                        foreign_network_bonus += v;
                }
                break;
            case kFxIntelligenceReport:
                if (which == kWhichLand || which == kWhichAll)
                    land_report += v;
                if (which == kWhichNavy || which == kWhichAll)
                    naval_report += v;
                if (which == kWhichProduction || which == kWhichAll)
                    production_report += v;
                break;
            case kFxLeaderSkill: leader_skill_factor += v; break;
            case kFxDissent: dissent_factor += v; break;
            case kFxTcMod: tc_factor += v; break;
            case kFxSupplyConsumption: supply_consumption_factor += v; break;
            case kFxDetection:
                if (which == kWhichLand)
                    land_detection += v;
                else if (which == kWhichNavy)
                    naval_detection += v;
                else if (which == kWhichConvoy)
                    convoy_detection += v;
                break;
            case kFxBelligerence:
                if (which == kWhichPeace)
                    peace_belligerence_change += v;
                else if (which == kWhichWar)
                    war_belligerence_change += v;
                else if (which == kWhichDeclareWar)
                    war_declaration_belligerence_factor += v;
                break;
            case kFxPopulationGrowth:
                if (when == kWhenNational)
                    national_growth_factor *= 1.0f + v;
                else
                    foreign_growth_bonus += v;
                break;
            case kFxStockpile: {
                // The flags exclude instead of select, so a command that names neither industry
                // nor supplies affects both, and one that names neither war nor peace applies to
                // both.
                const bool industry = which != kWhichSupplies;
                const bool supplies = which != kWhichIndustry;
                const bool war = when != kWhenPeace;
                const bool peace = when != kWhenWar;
                if (industry && war)
                    war_industry_stockpile += v;
                if (industry && peace)
                    peace_industry_stockpile += v;
                if (supplies && war)
                    war_supply_stockpile += v;
                if (supplies && peace)
                    peace_supply_stockpile += v;
                break;
            }
            default:
                break;
            }
        }
    }

    // Keeps the multipliers positive, so penalties that add up to less than zero cannot turn a
    // cost or time negative. A factor of 1 with -1.5 added ends at 0.01.
    auto mult = [](float& f) { f = ClampTo(f, 0.01f, 10.0f); };
    for (auto& row : research_factors)
        for (float& f : row)
            mult(f);
    for (float& f : resource_factors)
        mult(f);
    for (auto& row : building_factors)
        for (float& f : row)
            mult(f);
    for (float& f : production_factors)
        mult(f);
    // Limits time and cost alone. The other four columns are additions for which zero and negative
    // values are normal.
    for (auto& row : division_type_factors) {
        mult(row[0]);
        mult(row[1]);
    }
    for (auto& row : brigade_type_factors) {
        mult(row[0]);
        mult(row[1]);
    }
    for (auto& row : espionage_factors)
        for (float& f : row)
            f = ClampTo(f, -100.0f, 100.0f);
    for (float* f : {&leader_skill_factor, &speed_factor, &dissent_factor, &tc_factor, &supply_consumption_factor,
                     &war_declaration_belligerence_factor, &national_growth_factor, &naval_detection,
                     &war_industry_stockpile, &peace_industry_stockpile, &war_supply_stockpile,
                     &peace_supply_stockpile})
        mult(*f);
    national_network_bonus = ClampTo(national_network_bonus, 0.0f, 5.0f);
    foreign_network_bonus = ClampTo(foreign_network_bonus, 0.0f, 5.0f);
    foreign_growth_bonus = ClampTo(foreign_growth_bonus, 0.0f, 10.0f);
    for (float* f : {&peace_belligerence_change, &war_belligerence_change, &land_detection, &convoy_detection,
                     &land_report, &naval_report, &production_report})
        *f = ClampTo(*f, -100.0f, 100.0f);
}

// --- Ministers and the cabinet ---

CMinister* CCountry::GetMinisterRecord(uint32_t position) const
{
    // The position is compared before the array is read, so callers may pass an unchecked one and
    // get null.
    return position < uint32_t(kMinisterPositions) ? MinisterById(ministers[position]) : nullptr;
}

bool CCountry::HoldsPosition(const CMinister* minister) const
{
    if (!minister)
        return false;
    // Compares ids, so no minister object has to be looked up for the posts.
    for (const CObjectId& id : ministers)
        if (!id.IsNull() && id == minister->GetId())
            return true;
    return false;
}

// Gives the first live record with that id. Code that adds to the pool calls this first to avoid
// listing a minister twice.
CMinisterRecord* CCountry::FindPoolRecord(const CObjectId& minister) const
{
    for (const CLinkedListNode<CMinisterRecord*>* n = minister_pool.head; n; n = n->next)
        if (!n->removed && n->value && n->value->minister == minister)
            return n->value;
    return nullptr;
}

// Tests the person first (in service, not dormant), then the distance between his ideology
// category and the country's. It does not look at the pool; ReplacementCandidates and
// CanMinisterStay do that.
bool CCountry::CanMinisterServe(const CMinister* m, uint32_t position) const
{
    if (!m || m->start_year > GovernmentYear() || m->dormant)
        return false;
    // A minister who fits any post could otherwise be offered a second one while he holds the
    // first.
    if (IsUntied(m) && HoldsPosition(m))
        return false;
    const int32_t country = GetIdeologyCategory();
    const int32_t own = static_cast<int32_t>(m->primary_category);
    const int32_t difference = own > country ? own - country : country - own;
    // Posts 1 to 4 allow a difference of one category, the others three. In a country of category
    // 5, a minister of category 7 passes for post 6 but not for post 2.
    const int32_t tolerance = position >= 1 && position <= 4 ? 1 : 3;
    const bool countryExtreme = country < 2 || country >= 8;
    if (position != 0) {
        // A centre country refuses the outermost categories even within the tolerance: country 4
        // and minister 1 differ by 3, which post 6 would otherwise allow.
        if (IsCentreCategory(country) && (own < 2 || own >= 8))
            return false;
        return difference <= tolerance;
    }
    // For post 0 the camp counts more than the distance. A centrist is shut out of an extreme
    // country and must also be within three categories in the others.
    if (IsCentreCategory(own))
        return !countryExtreme && difference <= tolerance;
    // A left or right minister needs a country of the same camp, with one step across the border
    // allowed on each side: 7 in a country of 6, and 2 in a country of 3.
    if (IsLeftCategory(own))
        return IsLeftCategory(country) || (own == 7 && country == 6);
    return IsRightCategory(country) || (own == 2 && country == 3);
}

std::vector<CMinister*> CCountry::ReplacementCandidates(uint32_t position) const
{
    std::vector<CMinister*> out;
    if (position >= uint32_t(kMinisterPositions))
        return out;
    const CMinister* holder = GetMinisterRecord(position);
    for (auto* n = minister_pool.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        CMinister* m = MinisterById(n->value->minister);
        if (!m || m == holder)
            continue;
        // The record's own post decides whom it is listed for, unless the minister is untied. The
        // pool record and the ideology test both have to agree.
        if ((n->value->value == position || IsUntied(m)) && CanMinisterServe(m, position))
            out.push_back(m);
    }
    return out;
}

// Checks the record alone; ideology and start year are not considered here.
bool CCountry::PoolServesPost(const CObjectId& minister, uint32_t position) const
{
    const CMinisterRecord* record = FindPoolRecord(minister);
    if (!record)
        return false;
    if (record->value == position)
        return true;
    const CMinister* m = MinisterById(minister);
    return m && IsUntied(m);
}

bool CCountry::CanReplaceMinister(uint32_t position) const
{
    // Posts 0 and 1 follow a configured rule: 1 opens post 1, 2 opens post 0, and 3 opens both.
    // The pool is not consulted for them.
    const int32_t rule = MiscTruncate(GameConstants.diplomacy.value[12]);
    if (position == 0)
        return rule == 2 || rule == 3;
    if (position == 1)
        return rule == 1 || rule == 3;
    return !ReplacementCandidates(position).empty();
}

bool CCountry::CanMinisterStay(const CMinister* m, uint32_t position) const
{
    if (!m)
        return false;
    const bool untied = IsUntied(m);
    bool found = false;
    // Scans the records itself instead of using FindPoolRecord, because a minister may have
    // several records and a later one may be for this post.
    for (const CLinkedListNode<CMinisterRecord*>* n = minister_pool.head; n && !found; n = n->next)
        if (!n->removed && n->value && n->value->minister == m->GetId() && (untied || n->value->value == position))
            found = true;
    return found && CanMinisterServe(m, position);
}

// Goes through the posts and replaces a holder who may not stay when a minister closer to the
// country's ideology is free. The lower the distance, the better the candidate. Each replacement
// takes effect at once, so a minister chosen for one post is no longer free for the next.
void CCountry::ReviewCabinet(float minimumDistance)
{
    const int32_t ideology = GetIdeologyCategory();
    const int32_t year = GovernmentYear();
    const bool personalityFormula = GlobalData.misc.At(MiscSection::Diplomacy, 3) == 1.0f;
    for (uint32_t i = 0; i < uint32_t(kMinisterPositions); ++i) {
        CMinister* current = GetMinisterRecord(i);
        const bool active = current && current->start_year <= year && !current->dormant;
        if (active && CanMinisterStay(current, current->position))
            continue;
        CMinister* best = nullptr;
        float bestDistance = 1000.0f;
        // A holder still in service competes with his real distance. One who is dormant or not yet
        // in service leaves the limit at 1000, so nearly any candidate beats him.
        if (active) {
            best = current;
            bestDistance = std::fabs(float(int32_t(current->primary_category) - ideology));
        }
        bool listed = false;
        for (const CLinkedListNode<CMinisterRecord*>* n = minister_pool.head; n; n = n->next) {
            if (n->removed || !n->value)
                continue;
            CMinister* m = MinisterById(n->value->minister);
            if (!m)
                continue;
            if (m == current) {
                listed = true;
                // The holder does not compete again as a candidate. The walk just notes that the
                // pool already lists him.
                continue;
            }
            // A minister whose personality serves in any post stands for every post.
            const bool forPost = m->position == i || IsUntied(m);
            if (!forPost || HoldsPosition(m) || m->start_year > year || m->dormant)
                continue;
            float base = std::fabs(float(int32_t(m->primary_category) - ideology));
            // The minimum applies to candidates and not to the holder. With 2, a holder at
            // distance 1 keeps his post even against a perfect match, because 2 is not below 1.
            // With 0 the closest candidate wins.
            if (base < minimumDistance)
                base = minimumDistance;
            float d = base;
            // For a vacant post, a member of the ruling cabinet gets a bonus large enough to pass
            // ordinary candidates: a base of 4 becomes -6. With the personality formula and a
            // personality value of 5, the same base gives -5 * 1.6 = -8.
            if (!current && m->cabinets.Contains(uint32_t(kCabinetRuling)) && CanMinisterServe(m, m->position)) {
                d = base - 10.0f;
                if (m->personality && personalityFormula)
                    d = -float(m->personality->value) * (1.0f - 0.1f * (base - 10.0f));
            }
            // Strictly less, so at equal distance the holder stays, and among candidates the one
            // listed first wins.
            if (d < bestDistance) {
                best = m;
                bestDistance = d;
            }
        }
        if (!best || best == current)
            continue;
        // The outgoing minister is put back into the pool when it does not list him, so he can
        // still be found for a later review.
        if (current && !listed)
            minister_pool.AddTail(new CMinisterRecord{current->GetId(), i});
        SetMinister(i, best->GetId());
        // Each replacement takes away a twentieth of the present dissent: 40 becomes 38, and a
        // second one in the same review gives 36.1.
        dissent = ClampTo(dissent - dissent * 0.05f, 0.0f, 100.0f);
    }
}

void CCountry::TakeUpMinisters()
{
    const bool saved = GlobalData.scenario && GlobalData.scenario->saved;
    const CLinkedList<CObjectId>* dormant = GlobalData.GetDormantMinisters();
    // Fills the pool from the global list with the ministers of this country. The dormant marks
    // are set in this pass, before the review, which passes over dormant ministers.
    for (const CLinkedListNode<CMinister*>* n = GlobalData.ministers.head; n; n = n->next) {
        CMinister* m = n->value;
        if (n->removed || !m || m->country != GetIndex())
            continue;
        // A saved game marks its dormant objects itself.
        if (!saved && dormant && dormant->Contains(m->GetId()))
            m->dormant = 1;
        // Leaves existing records alone, so a second call does not create duplicates.
        if (!FindPoolRecord(m->GetId()))
            minister_pool.AddTail(new CMinisterRecord{m->GetId(), m->position});
    }
    // A loaded game keeps the cabinet it was saved with. In a new one the minimum of 4 keeps each
    // active holder who is within four categories.
    if (!saved)
        ReviewCabinet(4.0f);
}

// Checks the range first, then whether the slider is open, then the limits of the ideology, and
// last whether enough time has passed since the previous change.
bool CCountry::CanSetPolicySlider(int32_t slider, int32_t position) const
{
    if (position < 0 || position > 9 || slider < 0 || slider >= kPolicySliderCount)
        return false;
    if (!PolicySliderRule[slider].open)
        return false;
    // {above, below} of sliders 2 and 3 per ideology category; -1 is no limit.
    static const int8_t kLimits[10][2][2] = {
        {{1, -1}, {5, -1}}, {{2, -1}, {5, -1}}, {{4, -1}, {5, 1}},  {{7, 2}, {8, 2}},   {{-1, 7}, {-1, 5}},
        {{-1, 7}, {7, 3}},  {{8, 4}, {5, -1}},  {{5, -1}, {5, -1}}, {{2, -1}, {3, -1}}, {{1, -1}, {1, -1}},
    };
    const int32_t category = GetIdeologyCategory();
    if ((slider == 2 || slider == 3) && category >= 0 && category <= 9) {
        const int32_t now = static_cast<int32_t>(GetPolicySlider(uint32_t(slider)));
        const int8_t above = kLimits[category][slider - 2][0];
        const int8_t below = kLimits[category][slider - 2][1];
        // A slider already outside its limit may still move back towards it. With a limit of 1
        // above and the slider at 6, position 5 is allowed although it exceeds 1, while 7 is
        // refused.
        if (above >= 0 && position > above && !(now > position))
            return false;
        // The mirror case: below the lower limit, a move upwards is allowed even if it does not
        // reach the limit yet.
        if (below >= 0 && position < below && !(now < position))
            return false;
    }
    // The switch lifts the waiting time. Without it a country that has no policy object cannot
    // change a slider.
    return PolicyFreedomSwitch || (policy && policy->nextChange.HasPassed());
}

// Unlinks the minister from the places that refer to him and frees him last. The search covers
// each country, since pools, shadow lists and posts hold ids that would otherwise outlive the
// object.
void DestroyMinister(CMinister* minister)
{
    if (!minister)
        return;
    const CObjectId id = minister->GetId();
    // Remove takes the minister out until it reports nothing left, so a duplicate entry does not
    // keep a pointer to freed memory.
    while (GlobalData.ministers.Remove(minister)) {
    }
    if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantMinisters())
        while (dormant->Remove(id)) {
        }
    for (CCountry* country : CountryTable) {
        if (!country)
            continue;
        DropRecords(country->minister_pool, id);
        for (auto& list : country->shadow_ministers)
            DropRecords(list, id);
        for (uint32_t p = 0; p < uint32_t(kMinisterPositions); ++p)
            if (country->ministers[p] == id)
                country->SetMinister(p, kNullId);
    }
    delete minister;
}

// Leaders are held as pointers, so each list that can contain this one has to let go before the
// delete. Units are searched in each country, not just in the leader's own.
void DestroyLeader(CLeader* leader)
{
    if (!leader)
        return;
    for (CCountry* country : CountryTable) {
        if (!country)
            continue;
        while (country->leaders.Remove(leader)) {
        }
        // A table owns its leaders and would free this one again.
        if (country->leader_table)
            while (country->leader_table->Remove(leader)) {
            }
        for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
            CUnit* unit = n->value;
            if (!unit || unit->leader != leader)
                continue;
            // Battles are adjusted while the unit still has its leader; he is detached afterwards.
            // The combat list is copied because the call may alter it.
            for (Combat* battle : GovernmentSnapshot(unit->combats))
                if (battle)
                    battle->ClampSideCounts(leader);
            unit->SetLeader(nullptr);
        }
    }
    while (GlobalData.leaders.Remove(leader)) {
    }
    if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantLeaders())
        while (dormant->Remove(leader->GetId())) {
        }
    delete leader;
}

// --- Government and budget events ---

int32_t CCountry::OnChangeMinister(CKVEvent* event)
{
    const uint32_t position = event->GetU32(14);
    if (!GovernmentIndexOk(position, uint32_t(kMinisterPositions), "position", this))
        return 3;
    const CObjectId incoming = event->GetId(18);
    if (GetMinister(position) && !FindPoolRecord(ministers[position]))
        minister_pool.AddTail(new CMinisterRecord{ministers[position], position});
    // An unknown new minister is stored as it is; the post then reads vacant.
    SetMinister(position, incoming);
    if (event->GetU8(24) == 0)
        return 3;
    const int32_t category = GetIdeologyCategory();
    // A change costs 2 points in a country of the centre for posts 0 to 5, and 1 point otherwise.
    // The sum is limited to 100.
    const float rise = category >= 3 && category <= 6 && position < 6 ? 2.0f : 1.0f;
    dissent = ClampTo(dissent + rise, 0.0f, 100.0f);
    return 3;
}

// Fills a vacant post and leaves a held one alone. The minister must exist and be in service;
// neither ideology nor pool is checked, and no dissent is added.
int32_t CCountry::OnInitMinister(CKVEvent* event)
{
    const uint32_t position = event->GetU32(14);
    if (!GovernmentIndexOk(position, uint32_t(kMinisterPositions), "position", this))
        return 3;
    const CMinister* minister = MinisterById(event->GetId(18));
    if (!minister || minister->dormant || minister->start_year > GovernmentYear() || GetMinister(position))
        return 3;
    SetMinister(position, minister->GetId());
    return 3;
}

int32_t CCountry::OnAddMinister(CKVEvent* event)
{
    const uint32_t position = event->GetU32(14);
    if (!GovernmentIndexOk(position, uint32_t(kMinisterPositions), "position", this))
        return 3;
    const CObjectId minister = event->GetId(18);
    // A minister who already has a record keeps it, even when the event names another post.
    if (!FindPoolRecord(minister))
        minister_pool.AddTail(new CMinisterRecord{minister, position});
    return 3;
}

int32_t CCountry::OnShadowMinister(CKVEvent* event)
{
    const uint32_t position = event->GetU32(14);
    const uint32_t list = event->GetU32(24);
    // Both indices are checked before either is used, as the list number selects one of five
    // shadow lists.
    if (!GovernmentIndexOk(position, uint32_t(kMinisterPositions), "position", this) ||
        !GovernmentIndexOk(list, 5, "shadow list", this))
        return 3;
    // Adds without looking for an existing record, so the same minister can be listed twice;
    // DropRecords removes each of them when he is destroyed.
    shadow_ministers[list].AddTail(new CMinisterRecord{event->GetId(18), position});
    return 3;
}

int32_t CCountry::OnExecChangePolicy(CKVEvent* event)
{
    const uint32_t slider = event->GetU32(14);
    if (!GovernmentIndexOk(slider, uint32_t(kPolicySliderCount), "slider", this) || !policy)
        return 3;
    policy->SetSlider(int32_t(slider), event->GetI32(18));
    // A zero byte starts the waiting time that CanSetPolicySlider tests. Any other value changes
    // the slider and leaves the earlier date in place.
    if (event->GetU8(26) == 0)
        policy->nextChange.SetFromNow();
    // Sliders 0 and 1 are followed by a review, after the new position is stored, so that it sees
    // the new policy. The minimum of 2 spares holders who are within two categories.
    if (slider <= 1)
        ReviewCabinet(2.0f);
    return 3;
}

// Replaces the five shares together with the values as received; they are neither limited nor
// brought to a common sum here.
int32_t CCountry::OnInvestmentChange(CKVEvent* event)
{
    consumer = event->GetF32(18);
    production = event->GetF32(22);
    supply = event->GetF32(26);
    reinforcement = event->GetF32(30);
    upgrading = event->GetF32(34);
    return 3;
}

// --- Domestic events ---

int32_t CCountry::OnPurge(CKVEvent* event)
{
    const int32_t ministerCount = event->GetI32(14);
    const int32_t leaderCount = event->GetI32(18);
    // Each round looks for the least loyal leader afresh, because the previous round destroyed one
    // and changed the lists.
    for (int32_t k = 0; k < leaderCount; ++k) {
        CLeader* chosen = nullptr;
        CUnit* holder = nullptr;
        for (const CLinkedListNode<CLeader*>* n = leaders.head; n; n = n->next)
            if (!n->removed && n->value && (!chosen || n->value->loyalty < chosen->loyalty))
                chosen = n->value;
        for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
            CUnit* unit = n->value;
            if (n->removed || !unit || !unit->leader)
                continue;
            // A leader in command is taken only if he is strictly less loyal than the best find so
            // far, so at equal loyalty the one from the country's list goes first.
            if (!chosen || unit->leader->loyalty < chosen->loyalty) {
                chosen = unit->leader;
                holder = unit;
            }
        }
        if (!chosen)
            break;  // nobody is left: a peer's count of two billion must not spin here
        // Clears the leader's link to the unit; DestroyLeader clears the unit's link to him.
        if (holder)
            chosen->unit = nullptr;
        DestroyLeader(chosen);
    }
    for (int32_t k = 0; k < ministerCount; ++k) {
        CMinister* chosen = nullptr;
        uint32_t post = 0;
        bool fromPool = false;
        // Starts at 2, so the holders of posts 0 and 1 are not candidates.
        for (uint32_t p = 2; p < uint32_t(kMinisterPositions); ++p) {
            CMinister* m = GetMinisterRecord(p);
            if (m && (!chosen || m->loyalty < chosen->loyalty)) {
                chosen = m;
                post = p;
            }
        }
        for (const CLinkedListNode<CMinisterRecord*>* n = minister_pool.head; n; n = n->next) {
            if (n->removed || !n->value)
                continue;
            CMinister* m = MinisterById(n->value->minister);
            // Office holders were weighed above; the two heads are never purged through the pool.
            if (!m || HoldsPosition(m))
                continue;
            // A pool minister has to be strictly less loyal than the office holder found above. If
            // one is, the post found above keeps its holder and no change event is sent.
            if (!chosen || m->loyalty < chosen->loyalty) {
                chosen = m;
                fromPool = true;
            }
        }
        if (!chosen)
            break;
        if (!fromPool) {
            // With an empty pool the post is handed the null minister and stays vacant.
            const CObjectId successor = minister_pool.head && minister_pool.head->value
                                            ? minister_pool.head->value->minister
                                            : kNullId;
            // Sent before the minister is destroyed, so the change starts while the post still
            // names an existing object. DestroyMinister then removes the pool records that refer
            // to him.
            SendEventNow(new CKVEvent26B(_CKVEVT_CHANGE_MINISTER_, GetId(), post, successor, 0));
        }
        DestroyMinister(chosen);
    }
    return 3;
}

// A review without a minimum distance: a holder who may not stay can be replaced by any closer
// candidate, even one who is a single category better.
int32_t CCountry::OnRegimeFalls(CKVEvent*)
{
    ReviewCabinet(0.0f);
    return 3;
}

int32_t CCountry::OnSetLeaderSkill(CKVEvent* event)
{
    if (CLeader* leader = FindLeaderById(event->GetId(14)))
        leader->SetSkill(event->GetI32(20));
    return 3;
}

int32_t CCountry::OnSetMinisterSkill(CKVEvent* event)
{
    (void)MinisterById(event->GetId(14));
    return 3;
}

int32_t CCountry::OnSetLeaderLoyalty(CKVEvent* event)
{
    if (CLeader* leader = FindLeaderById(event->GetId(14))) {
        // The event carries a change, not a new value. The sum is formed in 64 bits so that a
        // large change cannot wrap around before it is limited to 0 and the largest 32-bit number.
        const int64_t sum = int64_t(leader->loyalty) + event->GetI32(20);
        leader->loyalty = sum < 0 ? 0 : (sum > INT32_MAX ? INT32_MAX : int32_t(sum));
    }
    return 3;
}

int32_t CCountry::OnSetMinisterLoyalty(CKVEvent* event)
{
    if (CMinister* minister = MinisterById(event->GetId(14))) {
        const int64_t sum = int64_t(minister->loyalty) + event->GetI32(20);
        // Minister loyalty has the narrow range 0 to 4: 3 with a change of 5 gives 4.
        minister->SetLoyalty(sum < 0 ? 0 : (sum > 4 ? 4 : int32_t(sum)));
    }
    return 3;
}

int32_t CCountry::OnDissent(CKVEvent* event)
{
    dissent = ClampTo(dissent + event->GetF32(14), 0.0f, 100.0f);
    return 3;
}

// Keeps apart the share of dissent that came this way, so that a later reduction takes back no
// more than was added.
int32_t CCountry::OnNukeDissent(CKVEvent* event)
{
    float change = event->GetF32(14);
    // With a share of 3, a change of -5 becomes -3, which leaves the share at 0 and dissent from
    // other causes untouched.
    if (change < 0.0f && -change > nuclear_dissent)
        change = -nuclear_dissent;
    dissent = ClampTo(dissent + change, 0.0f, 100.0f);
    nuclear_dissent += change;
    return 3;
}

int32_t CCountry::OnPastElection(CKVEvent* event)
{
    const uint32_t election = event->GetU32(14);
    // Each election is recorded once, so a repeated event does not lengthen the list.
    if (!past_elections.Contains(election))
        past_elections.AddTail(election);
    return 3;
}

int32_t CCountry::OnRevealLeaderLoyalty(CKVEvent*) { return 3; }
int32_t CCountry::OnRevealMinisterLoyalty(CKVEvent*) { return 3; }
int32_t CCountry::OnHoldElection(CKVEvent*) { return 3; }

int32_t CCountry::OnDoubleNukeProd(CKVEvent*)
{
    double_nuke_prod = 1;
    return 3;
}

// Adds levels to a building in a province, or takes them away with a negative amount. A missing
// building is created first and one reduced to nothing is removed, with infrastructure exempt from
// removal.
int32_t CCountry::OnAddBuilding(CKVEvent* event)
{
    const uint32_t type = event->GetU32(14);
    CProvince* province = ProvinceAt(static_cast<int32_t>(event->GetU32(22)));
    if (type < 1 || type > 10 || !province)
        return 3;
    float amount = event->GetF32(18);
    // Infrastructure arrives as a percentage and is stored as a fraction: 25 becomes 0.25.
    if (type == uint32_t(kBuildingInfrastructure))
        amount *= 0.01f;
    CBuilding* building = province->buildings[type];
    // EmptyBuilding is one shared object that stands for no building in a slot. It must not be
    // grown or deleted, so the slot gets an object of its own first. A reduction creates nothing.
    if ((!building || building == &EmptyBuilding || building->type == kBuildingNone) && amount > 0.0f) {
        building = CreateBuilding(int32_t(type));
        province->SetBuilding(int32_t(type), building);
    }
    // The slot is read again, since what it holds after SetBuilding is what has to grow. If it is
    // still empty, there is nothing to change.
    building = province->buildings[type];
    if (!building || building == &EmptyBuilding || building->type == kBuildingNone)
        return 3;
    const float most = GetBuildingMaxLevel(int32_t(type));
    // Limits the level at both ends. It runs separately for the full and the current size, so a
    // damaged building keeps its difference unless one of the two meets a limit: 4 and 2 with 3
    // added become 7 and 5.
    auto grow = [&](float& level) {
        level += amount;
        if (level > most)
            level = most;
        if (level < 0.0f)
            level = 0.0f;
    };
    grow(building->size);
    grow(building->current_size);
    if (building->size <= 0.0f && type != uint32_t(kBuildingInfrastructure)) {
        // The slot is pointed back at the shared empty building before the delete, so the province
        // does not keep a pointer to freed memory.
        province->buildings[type] = &EmptyBuilding;
        ++CBuilding::air_base_changes;
        delete building;
    }
    return 3;
}
