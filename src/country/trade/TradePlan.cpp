// The daily trade plan: for each good what the country wants to gain or can spare, the stockpile it
// aims at and the level of danger, and what one unit is worth to it. Every machine makes it alike.
#include <algorithm>
#include <cstdint>

#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/economy/StockpileLimits.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "platform/SharedRandom.h"

namespace {

// Counts every month as 30 days, so the result is for spacing log days and not for exact date
// differences: day 31 of one month gives the same number as day 1 of the next.
int32_t TradePlanLogDay(const CGameDate& d) { return (int32_t(d.year) * 12 + d.month) * 30 + d.day; }

// "Total Produced" keeps oil, metal, energy and rare materials in that order.
float TradePlanTotalProduced(const CCountry& c, int32_t good)
{
    // Money and supplies have no total here and give 0; the plan asks only for the four raw goods.
    switch (good) {
    case kResourceOil: return c.province_output_totals[0];
    case kResourceMetal: return c.province_output_totals[1];
    case kResourceEnergy: return c.province_output_totals[2];
    case kResourceRareMaterials: return c.province_output_totals[3];
    default: return 0.0f;
    }
}

}  // namespace

void CCountry::DailyEconomicUpdate() { UpdateTradePlan(); }

void CCountry::UpdateTradePlan()
{
    const auto& trade = GameConstants.trade.value;
    const auto& economy = GameConstants.economy;
    // The flags start afresh on each run, since the loop below only ever raises the first two and
    // clears the third.
    trade_panic_any = 0;
    trade_flag = 0;
    help_allies_flag = 1;
    const bool puppet = diplomacy && diplomacy->GetMasterId() != 0;
    // Matters for puppets only: set, their stock targets follow need; clear, the fixed amount t21
    // bounds them.
    const bool proportional = GameConstants.trade.on[21] != 0;
    const float t21 = trade[21];

    const float base = (1.0f + float(GetDifficultyModifier(this, kDifficultyStockpiles))) * GetProductionPolicyEffect(29);
    const bool atWar = IsAtWar();
    const float w = atWar ? trade[9] : 1.0f;
    // Two scales for the stockpile limit: fi for energy, metal and rare materials, fo for oil,
    // supplies and money. Each has a war and a peace form.
    const float fi = atWar ? base * war_industry_stockpile * wartime_stockpile_industry
                           : base * peace_industry_stockpile * peacetime_stockpile_industry;
    const float fo = atWar ? base * war_supply_stockpile * wartime_stockpile_oil_and_supplies
                           : base * peace_supply_stockpile * peacetime_stockpile_oil_and_supplies;
    // Carries a shortage from one pass of the loop to later ones. Money and supplies come after
    // the raw goods in index order, so they see it complete; reordering the resources would break
    // that.
    bool rawShort = false;

    auto troop = [this](int32_t kind) {
        const float* u = unit_consumption[kind];
        // Takes the larger of what was drawn and what was used, so a day on which the two differ
        // does not understate the need.
        return std::max(u[kDrawnFromDepots] + u[kDrawnFromHome], u[kUsedByAlliedTroops] + u[kUsedByOwnTroops]);
    };
    const float troopOil = troop(0), troopSupplies = troop(1);
    auto line = [this](int32_t l, int32_t g) { return GetLine(l, g); };
    auto inflow = [&](int32_t g) {
        const float home = line(kLineProduction, g);
        return free_resources.GetResource(g) + line(kLineConverted, g) + home +
               std::min(TradePlanTotalProduced(*this, g) - home, line(kLineConvoyIn, g)) +
               line(kLineConvoyedFromPuppets, g) + line(kLineFromPuppets, g) + line(kLineTradeIn, g);
    };
    const float demand = GetConsumerGoodsDemand();

    for (int32_t i = 0; i < kResourceCount; ++i) {
        trade_panic[i] = 0;
        resource_value[i] = GetResourceTradeValue(i);
        const bool marked = stockpile_flags[i] != 0;
        // A marked good raises its desired stock by the factor k and, for an independent country,
        // its reserve by s15.
        const float k = marked ? 1.0f + trade[15] : 1.0f;
        const float s15 = marked ? trade[15] : 0.0f;
        const float stock = stockpile[i];
        const bool raw = i <= kResourceRareMaterials;
        // b is the daily balance, above 0 to spare and below 0 wanted; d is the desired stock, c
        // the critical one, and r the unscaled base of the stockpile limit.
        float b = 0.0f, d = 0.0f, c = 0.0f, r = 0.0f;

        // An independent country's import wish: keep the reserve d on top of the balance.
        auto importWish = [&](float reserve, bool clearsHelp) {
            // Works on d and c by reference, so both must be set before the call. A stock at its
            // target cancels any wish to import.
            if (stock >= d) {
                b = std::max(b, 0.0f);
                return;
            }
            b -= reserve;
            if (stock < c) {
                // Below the critical stock, a balance that was not negative before the reserve
                // only halves the wish: 4 with a reserve of 10 gives -6, then -3. A balance of -2
                // gives -12 and counts as panic.
                if (b >= 0.0f || reserve + b >= 0.0f) {
                    b *= 0.5f;
                } else {
                    trade_panic[i] = 1;
                    // Only this path sets trade_panic_any, which later spares the country the
                    // random draw.
                    trade_panic_any = 1;
                    if (clearsHelp)
                        help_allies_flag = 0;
                }
            }
        };

        if (puppet) {
            if (i == kResourceOil) {
                b = inflow(i) - line(kLineTradeOut, i) - troopOil;
                r = trade[3] * military_tally_a;
                if (proportional) {
                    d = std::max(r * k * w, 250.0f);
                    c = std::max(trade[4] * military_tally_a, 100.0f);
                } else {
                    // With t21 at 300 this gives 250 and 60; the floor for raw goods further down
                    // then makes it 250 and 100.
                    d = std::min(t21, 250.0f);
                    c = std::min(0.2f * t21, 100.0f);
                }
            } else if (raw) {
                const float n = line(kLineFullICNeed, i);
                b = inflow(i) - n;
                r = trade[7] * n;
                d = trade[7] * k * w * n;
                c = trade[8] * n;
                if (!proportional) {
                    d = std::min(d, t21);
                    c = std::min(c, 0.2f * t21);
                }
            } else if (i == kResourceMoney) {
                d = 1.0f;
                c = 0.0f;
                b = free_resources.GetResource(i) + GetConsumerGoodsOutput(demand) * trade[14] +
                    line(kLineTradeIn, i) - line(kLineTradeOut, i) + line(kLineFromPuppets, i);
            } else {
                r = trade[5] * military_tally_b;
                d = std::max(r * k * w, 250.0f);
                c = std::max(trade[6] * military_tally_b, 100.0f);
                // Below the critical stock the puppet counts actual production less its need;
                // otherwise it counts what the industry left after consumer goods could make.
                if (stock < c)
                    b = free_resources.GetResource(i) + line(kLineTradeIn, i) + line(kLineProduction, i) -
                        line(kLineTradeOut, i) - military_tally_b;
                else
                    b = free_resources.GetResource(i) + line(kLineTradeIn, i) +
                        GetSuppliesFromIC(1.0f - demand, false) * trade[13] - line(kLineTradeOut, i) +
                        line(kLineConvoyedFromPuppets, i) + line(kLineFromPuppets, i);
            }
            if (raw) {
                // Small needs get a fixed pair of levels; both are replaced together, so the
                // critical level stays below the desired one.
                if (c < 100.0f) {
                    c = 100.0f;
                    d = 250.0f;
                }
                if (stock < c && b <= 0.0f) {
                    // The extra half unit turns even an exact balance into a request: 0 becomes
                    // -0.5.
                    b -= 0.5f;
                    trade_panic[i] = 1;
                }
            }
        } else {
            if (i == kResourceOil) {
                b = inflow(i) - line(kLineTradeOut, i) - troopOil;
                const float g = atWar ? trade[11] : trade[10];
                r = trade[3] * military_tally_a;
                d = std::max(r * k * w, 250.0f);
                c = std::max(trade[4] * military_tally_a, 100.0f);
                if (import_wanted[i])
                    importWish((g + s15 + trade[12]) * troopOil, false);
            } else if (raw) {
                const float n = line(kLineFullICNeed, i);
                b = inflow(i) - line(kLineTradeOut, i) - n;
                r = trade[7] * n;
                d = trade[7] * k * w * n;
                c = trade[8] * n;
                if (import_wanted[i])
                    importWish((trade[12] + s15) * n, true);
            } else if (i == kResourceMoney) {
                d = 1.0f;
                c = 0.0f;
                // When a raw good is short, money becomes a means of payment: the balance is what
                // consumer goods could earn, never below 0. Otherwise spy upkeep and research
                // spending are set against trade, with a reserve on top.
                if (rawShort && !stockpile_flags[i])
                    b = std::max(0.0f, GetConsumerGoodsOutput(demand) * trade[14] + line(kLineTradeIn, i) -
                                           line(kLineTradeOut, i));
                else
                    b = line(kLineTradeIn, i) - line(kLineTradeOut, i) -
                        (trade[12] + s15 + 1.0f) * (GetSpyUpkeep() + money_on_tech);
            } else {
                r = trade[5] * military_tally_b;
                d = std::max(r * k * w, 250.0f);
                c = std::max(trade[6] * military_tally_b, 100.0f);
                // The same switch for supplies: in a raw shortage they are valued at what spare
                // industry could make, so they can be offered in exchange.
                if (rawShort && !stockpile_flags[i])
                    b = std::max(0.0f, GetSuppliesFromIC(1.0f - demand, false) * trade[13] + line(kLineTradeIn, i) -
                                           line(kLineTradeOut, i));
                else
                    b = line(kLineTradeIn, i) - (trade[12] + s15 + 1.0f) * troopSupplies - line(kLineTradeOut, i);
                if (stock > d) {
                    // Stock above the target never asks for more; below the critical level a
                    // surplus is held back instead of sold, unless raw goods are needed in return.
                    b = std::max(b, 0.0f);
                } else if (stock < c && b > 0.0f && !rawShort) {
                    b = 0.0f;
                    trade_panic[i] = 1;
                }
            }
        }

        if (puppet) {
            // A puppet raises the trade flag only below its critical stock; between critical and
            // desired the wish stays in the balance without the flag.
            if (b < 0.0f && stock < c)
                trade_flag = 1;
            if (stock > d && b < 0.0f)
                b = 0.0f;
        }
        const bool industryGood = i == kResourceEnergy || i == kResourceMetal || i == kResourceRareMaterials;
        if (StockpileLimitOn(i)) {
            const float factor = industryGood ? economy.value[54] : economy.value[55];
            const float lowest = industryGood ? (puppet ? 500.0f : 200.0f) : 500.0f;
            // With a product of 450 an industry good is limited to 450; a product of 150 is lifted
            // to 200, or 500 for a puppet. Money leaves r at 0 and so always starts from the
            // lowest value.
            float m = std::max(factor * r * (industryGood ? fi : fo), lowest);
            if (puppet && !proportional)
                m = std::max(m, 1.2f * t21);
            SetLine(kLineStockpileLimit, i, m);
            // Keeps the target under the limit, or the country would seek goods it has no room
            // for: a limit of 200 caps the desired stock at 180.
            d = std::min(d, 0.9f * m);
            if (stock > m) {
                if (b < 0.0f)
                    b = 0.0f;
                if (!puppet)
                    resource_value[i] *= 0.5f;
            }
        }
        // Comes after the limit has had its say, so a wish cancelled there raises neither the
        // trade flag nor the raw shortage.
        if (!puppet) {
            if (b < 0.0f && !import_wanted[i]) {
                b = 0.0f;
            } else if (b > 0.0f && !export_allowed[i]) {
                b = 0.0f;
            } else if (b < 0.0f) {
                trade_flag = 1;
                if (raw && import_wanted[i])
                    rawShort = true;
            }
        }
        // The sign turns here: a balance of -12 is stored as 12 to gain, a surplus as a negative
        // number.
        desired_correction[i] = -b;
        SetLine(kLineDesiredStockpile, i, d);
        SetLine(kLineCriticalStockpile, i, c);
        if (!puppet && i != kResourceMoney) {
            if (trade_panic[i])
                resource_value[i] *= 1.1f;
            else
                resource_value[i] *= 0.9f + (stock == 0.0f ? 0.1f : std::min(d / stock, 0.1f));
        }
    }

    const CGameDate* now = GetCurrentGameDate();
    // Waits until the loop is done, since any good may still raise either flag. Puppets and
    // countries in panic skip the draw.
    if (trade_flag && !trade_panic_any && !puppet) {
        // Shared state only: the same half chance on every machine.
        plat::CSharedRandom draw(now ? uint32_t(now->TotalHours()) : 0u, GetIndex(), 0u);
        if (draw.Next() % 100 >= 50)
            trade_flag = 0;
    }

    // 0 writes no log, -1 writes one at each run for the local human's country, and a positive
    // number spaces the logs in days.
    const int32_t period = TruncateToInt(GlobalData.misc.mod[1]);
    if (period == 0)
        return;
    const uint32_t self = GetIndex();
    if (period == -1) {
        if (self < uint32_t(kCountryTableSize) && CountryControllerKind[self] == kControllerLocalHuman)
            WriteStatisticsLog();
        return;
    }
    // A period of 30 logs when the day of the month divides by 30, because months count as 30
    // days. Negative periods other than -1 write nothing.
    if (period > 0 && now && TradePlanLogDay(*now) % period == 0)
        WriteStatisticsLog();
}
