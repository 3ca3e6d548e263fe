// The country's block of economic statistics in the country log, and the transports and escorts
// counts that the convoy window and the triggers read.
#include <clocale>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <string>

#include "core/Log.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "map/Convoy.h"

namespace {

// The log's columns: energy, metal, rare materials, oil, supplies, money.
constexpr int32_t kColumns[6] = {kResourceEnergy, kResourceMetal, kResourceRareMaterials, kResourceOil,
                                 kResourceSupplies, kResourceMoney};

// Any nonzero byte counts as set, not just 1.
const char* YesNo(uint8_t flag) { return flag ? "Yes" : "No"; }

// Appends in the "C" number format, so that the log reads alike whatever the player's locale.
class CLogText {
public:
    // The zero base gives a fresh locale in which the numeric category is asked for as "C", so a
    // decimal point stays a point: 1.5 prints as 1.50 and never as 1,50. The call can fail and
    // give null, which the other members have to check for.
    CLogText() : c_locale_(newlocale(LC_NUMERIC_MASK, "C", locale_t(0))) {}
    ~CLogText()
    {
        // Freeing a null locale is undefined, so a failed creation is skipped here.
        if (c_locale_)
            freelocale(c_locale_);
    }
    // A copy would hold the same locale handle, and both destructors would free it.
    CLogText(const CLogText&) = delete;
    CLogText& operator=(const CLogText&) = delete;

    // Formats twice, first to measure and then to write at the end of `text`. The arguments must
    // not point into `text` itself, because the resize between the two passes may move its buffer.
    // The positions 2 and 3 count the hidden object pointer as argument 1.
    void Add(const char* format, ...) QV_PRINTF(2, 3)
    {
        // uselocale switches the calling thread alone, so other threads keep their own number
        // format while this one prints.
        const locale_t previous = c_locale_ ? uselocale(c_locale_) : locale_t(0);
        va_list args, again;
        va_start(args, format);
        // The measuring pass uses up `args`, so the writing pass needs a copy taken before it.
        va_copy(again, args);
        // A name given by an event may be long: the text is sized to it.
        const int needed = std::vsnprintf(nullptr, 0, format, args);
        // A negative result is a formatting error and zero is an empty text; in both cases `text`
        // stays as it was.
        if (needed > 0) {
            const size_t used = text.size();
            // The extra byte is for the terminating null that vsnprintf insists on writing. With
            // 10 characters held and 5 needed, the string grows to 16, is written from position
            // 10, and is then cut to 15 so that the null does not end up inside the text.
            text.resize(used + size_t(needed) + 1);
            std::vsnprintf(&text[used], size_t(needed) + 1, format, again);
            text.resize(used + size_t(needed));
        }
        va_end(again);
        va_end(args);
        // Null here means the locale was never switched, or the switch failed, so there is nothing
        // to put back.
        if (previous)
            uselocale(previous);
    }
    std::string text;

private:
    // Owned by this object; null if creation failed, and Add then prints in whatever locale the
    // thread has.
    locale_t c_locale_;
};

// `flags` is indexed by resource number, not by column, hence the detour through kColumns.
void FlagRow(CLogText& out, const char* label, const uint8_t* flags)
{
    out.Add("%s;%s;%s;%s;%s;%s;%s;\n", label, YesNo(flags[kColumns[0]]), YesNo(flags[kColumns[1]]),
            YesNo(flags[kColumns[2]]), YesNo(flags[kColumns[3]]), YesNo(flags[kColumns[4]]), YesNo(flags[kColumns[5]]));
}

// A row of six values in column order; `count` of them printed, the rest empty.
template <class F>
void ValueRow(CLogText& out, const char* label, bool sign, int32_t count, F value)
{
    // `value` is called with a resource number, not a column position. Since columns are cut from
    // the right, a count of 5 leaves money empty, 4 also supplies and 3 also oil. The empty cells
    // still get their semicolon, so that the rows stay aligned.
    out.Add("%s;", label);
    for (int32_t c = 0; c < 6; ++c) {
        if (c < count)
            out.Add(sign ? "%+.02f;" : "%.02f;", double(value(kColumns[c])));
        else
            out.Add(";");
    }
    out.Add("\n");
}

// Oil and supplies only, in their columns.
void OilSuppliesRow(CLogText& out, const char* label, float oil, float supplies)
{
    // Three empty cells stand for energy, metal and rare materials, and the last one for money.
    out.Add("%s;;;;%.02f;%.02f;;\n", label, double(oil), double(supplies));
}

// Clamps instead of wrapping: 2147483650 becomes 2147483647, where a plain cast would usually turn
// it negative.
int32_t SaturateToInt32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

}  // namespace

// Adds the ships serving in convoys to those waiting in the pool. The pool is made whole before
// the sum, so its fraction never counts as a ship. An unknown country has 0.
int32_t GetTotalTransports(uint32_t countryId)
{
    const CCountry* c = GetCountry(countryId);
    if (!c)
        return 0;
    // A pool read from a peer or a file may stand at the limit: the sum saturates.
    int64_t total = TruncateToInt(c->transport_pool);
    for (const CLinkedListNode<CConvoy*>* n = c->convoys.head; n; n = n->next)
        if (n->value)
            total += n->value->transports;
    return SaturateToInt32(total);
}

// Same sum as GetTotalTransports, over the escorts.
int32_t GetTotalEscorts(uint32_t countryId)
{
    const CCountry* c = GetCountry(countryId);
    if (!c)
        return 0;
    // A pool read from a peer or a file may stand at the limit: the sum saturates.
    int64_t total = TruncateToInt(c->escort_pool);
    for (const CLinkedListNode<CConvoy*>* n = c->convoys.head; n; n = n->next)
        if (n->value)
            total += n->value->escorts;
    return SaturateToInt32(total);
}

// Builds two texts and logs each in one call: first the economy table, then units, manpower and
// convoys. It only reads the country's state, so the figures are those standing at the moment of
// the call.
void CCountry::WriteStatisticsLog()
{
    CLogText out;
    // A null name is replaced by an empty one, since %s must not be given null.
    out.Add(";%s;IC: %d;Trade: %s;Help Allies: %s;Trade Panic: %s;Dissent: %.02f;\n", GetName() ? GetName() : "",
            GetIC(), YesNo(trade_flag), YesNo(help_allies_flag), YesNo(trade_panic_any), double(dissent));
    out.Add("IC Distribution;CG: %.02f;Prod: %.02f;Sup.: %.02f;Reinf.: %.02f;Upgr.: %.02f;;\n", double(consumer),
            double(production), double(supply), double(reinforcement), double(upgrading));
    out.Add("Resource;Energy;Metal;Rares;Oil;Supplies;Money;\n");
    FlagRow(out, "Import", import_wanted);
    FlagRow(out, "Export", export_allowed);
    FlagRow(out, "Stockpile", stockpile_flags);
    // Makes a row's value function from a line number. The inner lambda copies `l`, because the
    // outer call has returned by the time ValueRow uses it.
    auto line = [this](int32_t l) { return [this, l](int32_t g) { return GetLine(l, g); }; };
    ValueRow(out, "Value", false, 6, [this](int32_t g) { return resource_value[g]; });
    ValueRow(out, "Current Stockpile", false, 6, [this](int32_t g) { return stockpile[g]; });
    ValueRow(out, "Desired Stockpile", false, 6, line(kLineDesiredStockpile));
    ValueRow(out, "Critical Stockpile", false, 6, line(kLineCriticalStockpile));
    ValueRow(out, "Max Stockpile", false, 5, line(kLineStockpileLimit));
    // GetDailyExpense leaves out what is lost above the stockpile limit, so it is taken off here.
    // Income 10, expense 4 and loss 1 print as +5.00. Money has no limit and skips that step.
    ValueRow(out, "Current Income", true, 6, [this](int32_t g) {
        const float net = GetDailyIncome(g) - GetDailyExpense(g);
        return g == kResourceMoney ? net : net - GetLine(kLineOverLimitLoss, g);
    });
    ValueRow(out, "Desired Correction", true, 6, [this](int32_t g) { return desired_correction[g]; });
    // The totals are stored as oil, metal, energy, rare materials, which is neither the column
    // order nor safe to index by `g`. With a count of 4 the default case is reached by rare
    // materials alone.
    ValueRow(out, "Total Produced", false, 4, [this](int32_t g) {
        switch (g) {
        case kResourceOil: return province_output_totals[0];
        case kResourceMetal: return province_output_totals[1];
        case kResourceEnergy: return province_output_totals[2];
        default: return province_output_totals[3];
        }
    });
    ValueRow(out, "Home Produced", false, 6, line(kLineProduction));
    ValueRow(out, "Free Resource", true, 6, [this](int32_t g) { return free_resources.GetResource(g); });
    ValueRow(out, "Convoyed In", false, 5, line(kLineConvoyIn));
    ValueRow(out, "Converted", false, 6, line(kLineConverted));
    ValueRow(out, "Traded For", false, 6, line(kLineTradeIn));
    ValueRow(out, "From Puppet", false, 6, line(kLineFromPuppets));
    ValueRow(out, "To depots from Puppet", false, 6, line(kLinePuppetToDepots));
    ValueRow(out, "Conv. from Puppet", false, 6, line(kLineConvoyedFromPuppets));
    ValueRow(out, "To Master", true, 6, line(kLineToMaster));
    // The line holds outgoing trade as a positive amount, as GetDailyExpense adds it; the log
    // shows it negated.
    ValueRow(out, "Traded Away", false, 6, [this](int32_t g) { return -GetLine(kLineTradeOut, g); });
    ValueRow(out, "Over stockpile loss", true, 5, [this](int32_t g) { return -GetLine(kLineOverLimitLoss, g); });
    ValueRow(out, "Convoyed Out", false, 5, line(kLineConvoyOut));
    // Computed once, for both the money cell of the Usage row and the Intelligence row.
    const float upkeep = GetSpyUpkeep();
    // Oil and supplies show the need here, while GetDailyExpense counts the amounts used; the two
    // can differ. In `daily_expense`, rare materials come before metal.
    ValueRow(out, "Usage", false, 6, [this, upkeep](int32_t g) {
        switch (g) {
        case kResourceEnergy: return daily_expense[0];
        case kResourceMetal: return daily_expense[2];
        case kResourceRareMaterials: return daily_expense[1];
        case kResourceOil: return oil_need;
        case kResourceSupplies: return supplies_need;
        default: return money_on_tech + upkeep;
        }
    });
    ValueRow(out, "Daily IC Need", false, 3, line(kLineFullICNeed));
    OilSuppliesRow(out, "Max Daily Need", max_daily_oil_need, max_daily_supplies_need);
    OilSuppliesRow(out, "Home Usage", oil_usage, supplies_usage);
    OilSuppliesRow(out, "Allied Usage", oil_allied_usage, supplies_allied_usage);
    out.Add("Research;;;;;;%+.02f;\n", double(money_on_tech));
    out.Add("Intelligence;;;;;;%+.02f;\n", double(upkeep));
    // The first index picks the good, 0 for oil and 1 for supplies; the second picks who used it
    // or where it was drawn from.
    const float* oil = unit_consumption[0];
    const float* sup = unit_consumption[1];
    OilSuppliesRow(out, "UsedByOwnTroops", oil[kUsedByOwnTroops], sup[kUsedByOwnTroops]);
    OilSuppliesRow(out, "UsedByAlliedTroops", oil[kUsedByAlliedTroops], sup[kUsedByAlliedTroops]);
    OilSuppliesRow(out, "UsedFromHome", oil[kDrawnFromHome], sup[kDrawnFromHome]);
    OilSuppliesRow(out, "UsedFromDepots", oil[kDrawnFromDepots], sup[kDrawnFromDepots]);
    // TotalUsed1 adds consumption up by user, TotalUsed2 by source, so that the two can be
    // compared in the log.
    OilSuppliesRow(out, "TotalUsed1", oil[kUsedByOwnTroops] + oil[kUsedByAlliedTroops],
                   sup[kUsedByOwnTroops] + sup[kUsedByAlliedTroops]);
    OilSuppliesRow(out, "TotalUsed2", oil[kDrawnFromHome] + oil[kDrawnFromDepots],
                   sup[kDrawnFromHome] + sup[kDrawnFromDepots]);
    out.Add("Trade Panic;%s;%s;%s;%s;%s;%s;", YesNo(trade_panic[kColumns[0]]), YesNo(trade_panic[kColumns[1]]),
            YesNo(trade_panic[kColumns[2]]), YesNo(trade_panic[kColumns[3]]), YesNo(trade_panic[kColumns[4]]),
            YesNo(trade_panic[kColumns[5]]));
    // Passed through "%s" because the text contains a country name, and a percent sign in it would
    // otherwise be read as a format.
    LogCountry("%s", out.text.c_str());

    int32_t landReady = 0, landBuilding = 0, airReady = 0, airBuilding = 0, navalReady = 0, navalBuilding = 0;
    // The smaller of the two counts, so that the loops below stay within the tally slots even if
    // the database defines more types.
    const int32_t types = DivisionTypeCount < kUnitTypeSlots ? DivisionTypeCount : kUnitTypeSlots;
    for (int32_t t = 0; t < types; ++t) {
        const int32_t ready = int32_t(division_tally_a[t]), building = int32_t(division_tally_b[t]);
        // Types 0 to 11 are land, 12 to 20 and also 140 are air, and all others are naval: 20
        // counts as air, 21 as naval.
        if (t < 12) {
            landReady += ready;
            landBuilding += building;
        } else if (t <= 20 || t == 140) {
            airReady += ready;
            airBuilding += building;
        } else {
            navalReady += ready;
            navalBuilding += building;
        }
    }
    CLogText units;
    units.Add(";Units\nType;Ready;In prod;\nTot. Land;%d;%d;\nTot. Air;%d;%d;\nTot. Naval;%d;%d;\n", landReady,
              landBuilding, airReady, airBuilding, navalReady, navalBuilding);
    for (int32_t t = 0; t < types; ++t)
        if (division_tally_a[t] > 0 || division_tally_b[t] > 0) {
            // Reached only by types with at least one unit ready or in production; a type without
            // a short name gets an empty cell.
            const char* name = GetDivisionTypeShortName(t);
            units.Add("%s;%d;%d;\n", name ? name : "", int32_t(division_tally_a[t]), int32_t(division_tally_b[t]));
        }
    const uint32_t self = GetIndex();
    units.Add("ManPower: %.02f;ConvoyT.: %d;ConvoyE: %d;Total TC: %d;Used TC: %d;;\n", double(manpower),
              GetTotalTransports(self), GetTotalEscorts(self), transport_capacity, transport_load);
    units.Add("Reinf IC N.: %.02f;Reinf MP N.: %.02f;Reinf MP Used: %.02f;Upgr. IC N.: %.02f;Upgr. Divs.: %d;"
              "Upgr. Brig.: %d;\n",
              double(reinforce_ic_need), double(reinforce_manpower_need), double(reinforce_manpower_used),
              double(upgrade_ic_need), upgrade_divisions, upgrade_brigades);
    LogCountry("%s", units.text.c_str());
}
