// A country's stocks, the day's income and expense of each good, and the handlers that change
// stocks, pools, trade flags and production modifiers.
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/Province.h"

namespace {

// Positions of the fields in an event, four apart because each field is 32 bits wide. Position 14
// means something different in each event, so a constant is valid only for the handler it was made
// for.
constexpr int kAmountAt = 14, kProvinceAt = 18;
constexpr int kProvResourceProvinceAt = 14, kProvResourceGoodAt = 18, kProvResourceAmountAt = 22;
constexpr int kProdModTypeAt = 14, kProdModPercentAt = 18;
// Floor for the production modifiers, which repeated events could otherwise push to zero or below.
constexpr float kLowestProdMod = 0.1f;

// A province named by an event: 1 or more and on the map, else none.
CProvince* EventProvince(int32_t id) { return id >= 1 && IsProvinceIdInMap(id) ? GetProvince(uint32_t(id)) : nullptr; }

// Guards the arrays that are indexed by good; the handlers and queries below call it before
// touching them.
bool IsGood(int32_t good) { return good >= 0 && good < kResourceCount; }

}  // namespace

// A computer-led country cannot go into debt, others can: with 5 in stock, adding -8 leaves the
// computer at 0 and a player at -3.
void CCountry::AddMoney(float amount)
{
    // The host's computer-led class and a client's plain stand-in must floor alike: the test is the
    // controller kind, not the class.
    stockpile[kResourceMoney] += amount;
    // The index is checked against the table size before it is used to look up the controller
    // kind.
    const uint32_t self = GetIndex();
    if (self < uint32_t(kCountryTableSize) && CountryControllerKind[self] == kControllerComputer &&
        stockpile[kResourceMoney] < 0.0f)
        stockpile[kResourceMoney] = 0.0f;
}

// Money goes through AddMoney so that its floor applies; an unknown good is ignored.
void CCountry::AddToStockpile(int32_t good, float amount)
{
    if (!IsGood(good))
        return;
    if (good == kResourceMoney)
        AddMoney(amount);
    else
        AddToStock(good, amount);
}

// Off-map resources and conversion carry a sign. Only their positive part counts here and
// GetDailyExpense takes the negative part, so a flow lands on one side only: a conversion of -3
// leaves income alone and adds 3 to the expense.
float CCountry::GetDailyIncome(int32_t good) const
{
    if (!IsGood(good))
        return 0.0f;
    float income = GetLine(kLineProduction, good) + GetLine(kLineConvoyIn, good) +
                   GetLine(kLineConvoyedFromPuppets, good) + GetLine(kLineFromPuppets, good) +
                   GetLine(kLineTradeIn, good);
    const float offMap = free_resources.GetResource(good);
    if (offMap > 0.0f)
        income += offMap;
    const float converted = GetLine(kLineConverted, good);
    if (converted > 0.0f)
        income += converted;
    return income;
}

// The counterpart of GetDailyIncome. It does not include the loss above the stockpile limit, which
// callers subtract themselves if they want it.
float CCountry::GetDailyExpense(int32_t good) const
{
    if (!IsGood(good))
        return 0.0f;
    // The line to the master is negative when goods leave, so subtracting it raises the expense:
    // -4 adds 4.
    float expense = GetLine(kLineTradeOut, good) - GetLine(kLineToMaster, good) + GetLine(kLineConvoyOut, good);
    const float converted = GetLine(kLineConverted, good);
    if (converted < 0.0f)
        expense -= converted;
    const float offMap = free_resources.GetResource(good);
    if (offMap < 0.0f)
        expense -= offMap;
    // The indexes of `daily_expense` run energy, rare materials, metal, so metal is 2 and rare
    // materials 1.
    switch (good) {
    case kResourceEnergy: expense += daily_expense[0]; break;
    case kResourceMetal: expense += daily_expense[2]; break;
    case kResourceRareMaterials: expense += daily_expense[1]; break;
    case kResourceOil: expense += oil_usage + oil_allied_usage; break;
    case kResourceSupplies: expense += supplies_usage + supplies_allied_usage; break;
    case kResourceMoney: expense += money_on_tech + GetSpyUpkeep(); break;
    default: break;
    }
    return expense;
}

// Swaps the supplies actually used for those needed: an expense of 20 with 12 used and 15 needed
// gives 23.
float CCountry::GetSuppliesExpenseForecast() const
{
    return daily_supplies_expense - (supplies_allied_usage + supplies_usage) + supplies_need;
}

// Zero while the treasury is empty or in debt, so the upkeep shown and charged as expense
// disappears with the money. Otherwise it is the number of spies at home times the cost of one: 3
// spies at 2 each give 6.
float CCountry::GetSpyUpkeep() const
{
    if (stockpile[kResourceMoney] <= 0.0f || !diplomacy)
        return 0.0f;
    const uint32_t self = GetIndex();
    const uint32_t home = self < uint32_t(kCountryTableSize) ? spies[self] : 0;
    return float(home) * diplomacy->GetSpyActionCost(11, 0, self);
}

// The three trade handlers keep one rule: a good being stockpiled is imported and not exported.
// Switching stockpiling off leaves the other two flags as they are.
int32_t CCountry::OnSetStockpile(int32_t good, uint8_t on)
{
    if (!IsGood(good))
        return 0;
    stockpile_flags[good] = on;
    if (on) {
        export_allowed[good] = 0;
        import_wanted[good] = 1;
    }
    return 0;
}

// Allowing export ends stockpiling, but import may stay on beside it.
int32_t CCountry::OnSetExport(int32_t good, uint8_t on)
{
    if (!IsGood(good))
        return 0;
    export_allowed[good] = on;
    if (on)
        stockpile_flags[good] = 0;
    return 0;
}

// Stockpiling depends on import, so switching import off ends it too; switching import on changes
// nothing else.
int32_t CCountry::OnSetImport(int32_t good, uint8_t on)
{
    if (!IsGood(good))
        return 0;
    import_wanted[good] = on;
    if (!on)
        stockpile_flags[good] = 0;
    return 0;
}

// Opens each good to trade in both directions, which requires stockpiling to be off.
int32_t CCountry::OnAutoTradeReset()
{
    for (int32_t good = 0; good < kResourceCount; ++good) {
        stockpile_flags[good] = 0;
        export_allowed[good] = 1;
        import_wanted[good] = 1;
    }
    return 0;
}

// A province id of 0 or below means the national stock, and a valid one means that province's
// depot.
int32_t CCountry::OnChangeResourceStock(CKVEvent* event)
{
    if (!event)
        return 3;
    const float amount = event->GetF32(kAmountAt);
    const int32_t provinceId = event->GetI32(kProvinceAt);
    // A province id past the map names nothing that could take the amount.
    if (provinceId >= 1 && !IsProvinceIdInMap(provinceId))
        return 3;
    CProvince* depot = EventProvince(provinceId);
    // Only supplies and oil can go to a depot; the other goods reach the national stock even if a
    // province is named.
    switch (event->GetType()) {
    case _CKVEVT_SUPPLIES_:
        if (depot)
            depot->AddSupplyPool(amount);
        else
            AddSupplies(amount);
        break;
    case _CKVEVT_OIL_:
        if (depot)
            depot->AddOilPool(amount, 0);
        else
            AddOil(amount);
        break;
    case _CKVEVT_ENERGY_: AddEnergy(amount); break;
    case _CKVEVT_METAL_: AddMetal(amount); break;
    case _CKVEVT_RARE_MATERIALS_: AddRareMaterials(amount); break;
    case _CKVEVT_MONEY_: AddMoney(amount); break;
    default: break;
    }
    return 3;
}

// The pool keeps fractions; GetTotalTransports drops them only when it counts.
int32_t CCountry::OnConvoyPool(CKVEvent* event)
{
    if (event)
        transport_pool += event->GetF32(kAmountAt);
    return 3;
}

// The amount is read as an integer, though OnConvoyPool reads a float from the same position.
// Capacity is recomputed after the change, since it would otherwise stay at the old value.
int32_t CCountry::OnExtraTc(CKVEvent* event)
{
    if (event)
        extra_tc += float(event->GetI32(kAmountAt));
    ComputeTransportCapacity();
    return 3;
}

// A positive percentage lowers the modifier: 1.0 with 25 becomes 0.75, and 0.3 with 50 stops at
// 0.1. A negative one raises it, without an upper bound.
int32_t CCountry::OnBuildingProdMod(CKVEvent* event)
{
    if (!event)
        return 3;
    const uint32_t type = event->GetU32(kProdModTypeAt);
    // Being unsigned, a negative type turns into a huge number and fails this same test.
    if (type >= uint32_t(kBuildingKindCount))
        return 3;
    float& mod = building_prod_mod[type];
    mod -= event->GetF32(kProdModPercentAt) * 0.01f;
    if (mod < kLowestProdMod)
        mod = kLowestProdMod;
    return 3;
}

// Same arithmetic and floor as OnBuildingProdMod, on an array of two entries.
int32_t CCountry::OnConvoyProdMod(CKVEvent* event)
{
    if (!event)
        return 3;
    const uint32_t type = event->GetU32(kProdModTypeAt);
    if (type >= 2u)
        return 3;
    float& mod = convoy_prod_mod[type];
    mod -= event->GetF32(kProdModPercentAt) * 0.01f;
    if (mod < kLowestProdMod)
        mod = kLowestProdMod;
    return 3;
}

// Changes a province's output rather than a stock, so without a valid province nothing happens;
// there is no national fallback as in OnChangeResourceStock.
int32_t CCountry::OnAddProvResource(CKVEvent* event)
{
    if (!event)
        return 3;
    CProvince* p = EventProvince(event->GetI32(kProvResourceProvinceAt));
    const uint32_t good = event->GetU32(kProvResourceGoodAt);
    const float amount = event->GetF32(kProvResourceAmountAt);
    if (!p)
        return 3;
    // The event has its own numbering of goods, which must not be mixed with the kResource
    // constants. Numbers above 3 are ignored.
    switch (good) {
    case 0: p->AddOilOutput(amount); break;
    case 1: p->AddEnergyOutput(amount); break;
    case 2: p->AddMetalOutput(amount); break;
    case 3: p->AddRareMaterialsOutput(amount); break;
    default: break;
    }
    return 3;
}
