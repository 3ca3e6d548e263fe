// The local player's automatic budget: the five shares of the IC worked out from the country's
// needs, then asked of the host like a player's own change.
#include <algorithm>

#include "country/automation/AutomationOptions.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"

namespace {

// Manual takes a slider out of the sharing passes, auto lets it take its turn, and priority also
// reserves IC for it in an earlier pass.
enum class BudgetMode { kManual, kAuto, kPriority };

// An option value of 1 gives priority, a negative value gives manual, and the rest, such as 0 or
// 2, give auto.
BudgetMode ReadBudgetMode(int offset)
{
    const int32_t mode = GetAutomationOption(offset);
    if (mode == 1)
        return BudgetMode::kPriority;
    return mode >= 0 ? BudgetMode::kAuto : BudgetMode::kManual;
}

// True for priority as well, so a priority slider also takes part in the later automatic passes.
bool IsAuto(BudgetMode mode) { return mode != BudgetMode::kManual; }
bool IsPriority(BudgetMode mode) { return mode == BudgetMode::kPriority; }

/** Clamped to 0 .. free. */
float WithinFree(float share, float free) { return std::min(std::max(share, 0.0f), free); }

}  // namespace

// Shares are taken one after another out of free, which starts at 1. Priority sliders reserve
// their part early; a later pass hands that part back to free and takes it again, so no IC is
// counted twice. The order of the blocks therefore decides who goes short when the IC does not
// cover every need.
void CCountry::AutoBudget()
{
    if (!IsLocalHuman() || GetAutomationOption(kOptAutoBudget) == 0)
        return;

    const BudgetMode consumerMode = ReadBudgetMode(kOptBudgetModeConsumer);
    const BudgetMode suppliesMode = ReadBudgetMode(kOptBudgetModeSupplies);
    const BudgetMode productionMode = ReadBudgetMode(kOptBudgetModeProduction);
    const BudgetMode upgradeMode = ReadBudgetMode(kOptBudgetModeUpgrade);
    const BudgetMode reinforcementMode = ReadBudgetMode(kOptBudgetModeReinforcement);

    // Every division by the IC takes at least 1.
    const float icf = std::max(float(ic), 1.0f);
    // The tiny addition keeps rounding in the division from leaving the share just under what the
    // queue needs.
    const float queueShare = GetProductionQueueIC() / icf + 0.000001f;
    const float reinforcementShare = reinforce_ic_need / icf;
    const float upgradeShare = upgrade_ic_need / icf;

    float research = 0.0f;
    for (const CLinkedListNode<CTechProject*>* n = research_projects.head; n; n = n->next)
        if (n->value && n->value->team)
            research += n->value->team->skill;
    // Money going out less money coming in, so a positive value is a shortfall and a negative one
    // a surplus.
    const float moneyDeficit = research + GetSpyUpkeep() - GetLine(kLineTradeIn, kResourceMoney) +
                               GetLine(kLineTradeOut, kResourceMoney) - GetLine(kLineFromPuppets, kResourceMoney) -
                               free_resources.GetResource(kResourceMoney);
    // The margin of 5 reacts before the money runs out: with a deficit of 10, a stockpile of 14
    // counts as short and one of 15 does not.
    const bool moneyShort = moneyDeficit + 5.0f > stockpile[kResourceMoney];
    // Without any consumer-goods output there is nothing to measure the money wanted by.
    const float fullOutput = GetConsumerGoodsOutput(1.0f);
    // The second test also protects the divisions by fullOutput below.
    const bool canRaiseForMoney = moneyShort && fullOutput != 0.0f;
    const float overLimitLoss = GetLine(kLineOverLimitLoss, kResourceSupplies);

    float c = 0.0f, s = 0.0f, p = 0.0f, r = 0.0f, u = 0.0f;
    float free = 1.0f;
    // The raised supplies level, granted after the priority sliders have taken their part.
    float sMax = 0.0f;

    if (IsAuto(consumerMode)) {
        c = GetConsumerGoodsDemand() + 0.000001f;
        if (IsPriority(consumerMode) && canRaiseForMoney)
            c = std::max(c, moneyDeficit / fullOutput);
        c = WithinFree(c, free);
        free -= c;
    }

    if (IsAuto(suppliesMode)) {
        const float need = StartupPeriodFlag ? supplies_need : daily_supplies_expense;
        const float stock = stockpile[kResourceSupplies];
        const float desired = GetLine(kLineDesiredStockpile, kResourceSupplies);
        const float critical = GetLine(kLineCriticalStockpile, kResourceSupplies);
        // Below two days of need the request is doubled whatever the other settings. With a need
        // of 10, a stock of 15 asks for 20; a stock of 25 under a critical level of 30 asks for 12
        // and may later rise to 15.
        if (stock < 2.0f * need) {
            s = 2.0f * need;
        } else {
            s = need;
            if (dissent < 10.0f && !IsPriority(consumerMode)) {
                if (stock < critical) {
                    sMax = 1.5f * need;
                    s = 1.2f * need;
                } else if (stock < desired) {
                    sMax = 1.2f * need;
                }
            }
        }
        // Supplies arriving without IC are deducted from both levels, so the share covers just the
        // remainder.
        const float income = free_resources.GetResource(kResourceSupplies) +
                             GetLine(kLineConvoyedFromPuppets, kResourceSupplies) +
                             GetLine(kLineFromPuppets, kResourceSupplies) + GetLine(kLineTradeIn, kResourceSupplies) -
                             GetLine(kLineTradeOut, kResourceSupplies);
        s = std::max(s - income, 0.0f);
        sMax = std::max(sMax - income, 0.0f);
        if (stock >= desired) {
            // Stocked enough: no base share; only the raised level may come back later.
            sMax = s;
            s = 0.0f;
        }
        // Turns amounts of supplies into shares of the IC. The floor of 1 avoids a division by
        // zero.
        const float perShare = std::max(GetSuppliesFromIC(1.0f, false), 1.0f);
        s /= perShare;
        sMax /= perShare;
        s = WithinFree(s, free);
        // While supplies are being lost over the limit, producing more is pointless, so both
        // levels are dropped.
        if (overLimitLoss > 0.0f) {
            s = 0.0f;
            sMax = 0.0f;
        }
        free -= s;
    }

    if (IsPriority(productionMode)) {
        p = std::min(queueShare, free);
        free -= p;
    }

    // Second round for consumer goods, now after priority production. With c at 0.20, free at 0.50
    // and some dissent, free goes back to 0.70, c becomes 0.24 and 0.46 is left.
    if (IsAuto(consumerMode)) {
        free += c;
        if (dissent > 0.0f)
            c = WithinFree(1.2f * c, free);
        if (canRaiseForMoney)
            c = std::max(c, moneyDeficit / fullOutput);
        c = WithinFree(c, free);
        free -= c;
    }

    if (IsPriority(reinforcementMode)) {
        r = std::min(reinforcementShare, free);
        free -= r;
    }
    if (IsPriority(upgradeMode)) {
        u = std::min(upgradeShare, free);
        free -= u;
    }

    // The base share is returned before the raised one is taken: s 0.05, sMax 0.12 and free 0.04
    // give s 0.09 and leave nothing.
    if (IsAuto(suppliesMode) && sMax > s) {
        free += s;
        s = std::min(sMax, free);
        free -= s;
    }

    if (IsAuto(productionMode)) {
        free += p;
        p = std::min(queueShare, free);
        free -= p;
    }

    // Dissent sends everything left to consumer goods, so the two blocks below can then keep no
    // more than their priority reservations.
    if (IsAuto(consumerMode) && !IsPriority(suppliesMode) && dissent > 0.0f) {
        c += free;
        free = 0.0f;
    }

    if (IsAuto(reinforcementMode)) {
        free += r;
        r = std::min(reinforcementShare, free);
        free -= r;
    }
    if (IsAuto(upgradeMode)) {
        free += u;
        u = std::min(upgradeShare, free);
        free -= u;
    }

    // The remainder goes to one slider. Supplies may take it only when nothing is being lost over
    // the limit; otherwise it goes to automatic consumer goods or stays unassigned.
    if (overLimitLoss == 0.0f) {
        if (IsPriority(suppliesMode) || !IsAuto(consumerMode))
            s += free;
        else
            c += free;
    } else if (IsAuto(consumerMode)) {
        c += free;
    }

    // The host applies the shares; there is no production window with budget sliders to update here.
    SendInvestmentChange(c, s, p, r, u);
}
