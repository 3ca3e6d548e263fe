// The resource bar's tooltips: the day's balance of a good, the IC, the transport capacity and the
// daily dissent, one localised format text a line.
#include <cmath>
#include <cstdint>
#include <string>

#include "combat/GrowingText.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/economy/StockpileLimits.h"
#include "country/ResourceIndex.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"

namespace {

// One text per kind: a build overwrites only its own kind's text.
std::string gResourceBreakdown;
std::string gICBreakdown;
std::string gTransportBreakdown;
std::string gDissentText;

// The localised text is itself the format, so the arguments must agree with it in number, order
// and type. Adding or reordering one here means changing the text under that key too.
template <typename... Args>
void BreakdownLine(std::string& out, const char* key, const Args&... args)
{
    AppendFormattedText(out, TextDB.GetText(key), args...);
}

void BreakdownBreak(std::string& out) { out += '\n'; }

// Shows the level and how far the stock lies from it. For a level of 500, a stock of 320 gives "-"
// and 180, a stock of 700 gives "+" and 200; a stock exactly at the level gives "+" and 0.
void BreakdownLevel(std::string& out, const char* key, float level, float stock)
{
    BreakdownLine(out, key, double(level), level > stock ? "-" : "+", double(std::fabs(level - stock)));
}

/** b and its share of the provinces' IC in percent; no provinces' IC gives 0 %. */
bool BreakdownPercent(std::string& out, const char* key, float b, float w)
{
    // A zero share prints nothing and returns false, which lets the caller tell whether a part was
    // listed.
    if (b == 0.0f)
        return false;
    // With b 12 and w 80 the share is 15. The later isfinite test keeps an infinite or undefined
    // quotient out of the text by printing 0 instead.
    const double share = w != 0.0f ? double(b) * 100.0 / double(w) : 0.0;
    BreakdownLine(out, key, double(b), std::isfinite(share) ? share : 0.0);
    return true;
}

}  // namespace

// The pointer returned is into gResourceBreakdown, so it holds only until the next call, even one
// for another good or another country. Copy the text to keep it.
const char* CCountry::GetResourceBreakdownText(int32_t good) const
{
    std::string& out = gResourceBreakdown;
    out.clear();
    // An unknown good yields an empty text, not null, and never reaches the arrays indexed by good
    // below.
    if (good < 0 || good >= kResourceCount)
        return out.c_str();
    auto line = [this, good](int32_t which) { return GetLine(which, good); };
    const float overLimitLoss = line(kLineOverLimitLoss);
    // Income 10, expense 7 and a loss of 1 over the limit show as 2: the loss is taken off on top
    // of the expense.
    BreakdownLine(out, "RES_DRO", double(GetDailyIncome(good) - GetDailyExpense(good) - overLimitLoss));
    struct Flow {
        const char* key;
        int32_t line;
    };
    // The order of this table is the order of the lines in the tooltip. A flow is listed only when
    // it is above zero.
    static constexpr Flow kIncoming[] = {
        {"RES_DRO_PROD", kLineProduction},
        {"RES_DRO_CONVOY_IN", kLineConvoyIn},
        {"RES_DRO_CONVOYED_FROM_PUPPETS", kLineConvoyedFromPuppets},
        {"RES_DRO_PUPPET", kLineFromPuppets},
        {"RES_DRO_PUPPET_TO_PROVINCIAL_DEPOTS", kLinePuppetToDepots},
        {"RES_DRO_TRADE_IN", kLineTradeIn},
    };
    for (const Flow& flow : kIncoming)
        if (line(flow.line) > 0.0f)
            BreakdownLine(out, flow.key, double(line(flow.line)));
    // Tested against zero rather than for a positive amount, because a conversion can add to a
    // good or take from it; the sign is shown as it stands.
    if (line(kLineConverted) != 0.0f)
        BreakdownLine(out, "RES_DRO_CONVERTED", double(line(kLineConverted)));
    // Outgoing trade and convoys are held as positive amounts and turned negative only for
    // display.
    if (line(kLineTradeOut) > 0.0f)
        BreakdownLine(out, "RES_DRO_TRADE_OUT", double(-line(kLineTradeOut)));
    if (line(kLineConvoyOut) > 0.0f)
        BreakdownLine(out, "RES_DRO_CONVOY_OUT", double(-line(kLineConvoyOut)));
    if (line(kLineToMaster) < 0.0f)
        BreakdownLine(out, "RES_DRO_MASTER", double(-line(kLineToMaster)));

    // Captures nothing and names the global text directly; it is the same string that out refers
    // to, so its lines follow those already written.
    auto usage = [](float own, float allied) {
        std::string& text = gResourceBreakdown;
        if (own > 0.0f)
            BreakdownLine(text, "RES_DRO_USAGE", double(-own));
        if (allied > 0.0f)
            BreakdownLine(text, "RES_DRO_ALLIED_USAGE", double(-allied));
    };
    // Oil and supplies list their own and allied use. Money shows its two spending lines even when
    // they are zero.
    switch (good) {
    case kResourceOil: usage(oil_usage, oil_allied_usage); break;
    case kResourceSupplies: usage(supplies_usage, supplies_allied_usage); break;
    case kResourceMoney:
        BreakdownBreak(out);
        BreakdownLine(out, "RES_MONEY_ON_TECH", double(-money_on_tech));
        BreakdownBreak(out);
        BreakdownLine(out, "RES_MONEY_ON_SPY", double(-GetSpyUpkeep()));
        break;
    default: break;
    }
    const float offMap = free_resources.GetResource(good);
    if (offMap != 0.0f) {
        BreakdownBreak(out);
        BreakdownLine(out, "RES_OFFMAP", double(offMap));
    }
    // Industry's use of the raw materials, as the day's expense counts it.
    float used = 0.0f;
    // daily_expense has an order of its own (0 energy, 1 rare materials, 2 metal), so the entry is
    // picked by case instead of by good. For other goods used stays 0, which keeps oil and
    // supplies from getting a second usage line below.
    switch (good) {
    case kResourceEnergy: used = daily_expense[0]; break;
    case kResourceMetal: used = daily_expense[2]; break;
    case kResourceRareMaterials: used = daily_expense[1]; break;
    default: break;
    }
    if (used > 0.0f)
        BreakdownLine(out, "RES_DRO_USAGE", double(-used));
    // Asked once for both uses: the loss line here and the limit line among the stockpile levels.
    const bool limitOn = StockpileLimitOn(good);
    if (limitOn && overLimitLoss > 0.0f)
        BreakdownLine(out, "RES_DRO_OVER_STOCKPILE_LIMIT_LOSS", double(-overLimitLoss));
    if (StartupPeriodFlag && good != kResourceMoney) {
        // The literal is split after \xA7 because a hex escape takes every hex digit that follows;
        // joined, the B would become part of the number.
        AppendFormattedText(out, "\n\xA7" "B%s\xA7\xA7\n", TextDB.GetText("STOCKPILE_LEVELS_LABEL"));
        const float stock = stockpile[good];
        BreakdownLevel(out, "RES_DRO_CRITICAL_STOCKPILE", line(kLineCriticalStockpile), stock);
        BreakdownLevel(out, "RES_DRO_DESIRED_STOCKPILE", line(kLineDesiredStockpile), stock);
        if (limitOn)
            BreakdownLevel(out, "RES_DRO_STOCKPILE_LIMIT", line(kLineStockpileLimit), stock);
    }
    return out.c_str();
}

// As with the other texts, the pointer returned holds until the next call of this method for
// whichever country.
const char* CCountry::GetICBreakdownText() const
{
    std::string& out = gICBreakdown;
    out.clear();
    BreakdownLine(out, "IC_DRO", GetAvailableIC(), GetIC(), RoundHalfEven(base_ic));
    // Tracks whether a part was listed. It is updated with |= because that evaluates the right
    // side each time; with || the first printed line would suppress the calls after it.
    bool any = false;
    if (GameRuleSwitches[kRuleProduction] != 0 && offmap_ic != 0.0f) {
        BreakdownLine(out, "RES_OFFMAP", double(offmap_ic));
        any = true;
    }
    // The base for every percentage below, so the shares refer to the provinces' IC and not to the
    // total.
    const float w = province_ic_sum;
    any |= BreakdownPercent(out, "ROL_IC_MINISTER", ic_breakdown[kICMinister], w);
    any |= BreakdownPercent(out, "ROL_IC_DISSENT", ic_breakdown[kICDissent], w);
    any |= BreakdownPercent(out, "ROL_IC_POLICY", ic_breakdown[kICPolicy], w);
    any |= BreakdownPercent(out, "ROL_IC_TECH", ic_breakdown[kICTechnology], w);
    any |= BreakdownPercent(out, "ROL_IC_DIFF", ic_breakdown[kICDifficulty], w);
    // One of the two is considered, never both, so a leftover figure for the other state cannot
    // show.
    if (IsAtWar())
        any |= BreakdownPercent(out, "ROL_IC_WARTIME", ic_breakdown[kICWartime], w);
    else
        any |= BreakdownPercent(out, "ROL_IC_PEACETIME", ic_breakdown[kICPeacetime], w);
    if (diplomacy && diplomacy->GetMasterId() != 0)
        any |= BreakdownPercent(out, "ROL_IC_IS_PUPPET", ic_breakdown[kICPuppet], w);
    any |= BreakdownPercent(out, "ROL_IC_RESOURCE", ic_breakdown[kICResource], w);
    // Free IC is given as a plain amount, without a share of the provinces' IC.
    if (ic_breakdown[kICFree] != 0.0f) {
        BreakdownLine(out, "ROL_FREE_IC", double(ic_breakdown[kICFree]));
        any = true;
    }
    // A sum with no parts above it would only repeat the heading, so it is left out.
    if (any)
        BreakdownLine(out, "ROL_IC_SUM", GetIC());
    return out.c_str();
}

const char* CCountry::GetTransportCapacityBreakdownText() const
{
    std::string& out = gTransportBreakdown;
    out.clear();
    BreakdownLine(out, "TC_DRO", double(GlobalData.misc.economy[0]), transport_load, transport_capacity);
    // Factors are shown as a change from 1 in percent: 1.25 becomes 25 and 0.75 becomes -25. Both
    // lines appear even when the change is 0.
    BreakdownLine(out, "ROL_TC_TECHMOD", double((tc_mod - 1.0f) * 100.0f));
    BreakdownLine(out, "ROL_TC_MINMOD", double((tc_minister_factor - 1.0f) * 100.0f));
    struct Part {
        const char* key;
        int32_t part;
    };
    // Pairs each text key with its index into tc_breakdown; the lines appear in this order,
    // without the parts that are not above zero.
    static constexpr Part kParts[] = {
        {"ROL_TC_SUPPLY", kLoadUnits},     {"ROL_TC_OCCUPIED", kLoadOccupied}, {"ROL_TC_UNDEP", kLoadUndeployed},
        {"ROL_TC_PARTISANS", kLoadPartisans}, {"ROL_TC_BASES", kLoadBases},   {"ROL_TC_DEVS", kLoadDevelopments},
    };
    for (const Part& part : kParts)
        if (tc_breakdown[part.part] > 0.0f)
            BreakdownLine(out, part.key, double(tc_breakdown[part.part]));
    // The efficiency is a fraction, so 0.85 is shown as 85.
    BreakdownLine(out, "ROL_TC_EFF", GetTransportEfficiency(0) * 100.0);
    return out.c_str();
}

const char* CCountry::GetDailyDissentText() const
{
    std::string& out = gDissentText;
    out.clear();
    // Worked out at the time of the call for the current value of consumer, not taken from a
    // stored daily figure.
    BreakdownLine(out, "DAILY_DISSENT", double(GetDissentChangeForShare(consumer)));
    return out.c_str();
}
