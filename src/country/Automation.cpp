// The country's automation pass: which routine tasks run now, and for whom. The tasks post events;
// the pass itself changes nothing.
#include <cstdint>
#include <cstdio>

#include "country/AutomationOptions.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "gamescreen/GameMessages.h"
#include "scenario/GameSession.h"

namespace {

constexpr int32_t kMessagePolicyMoved = 235;    // PSMOVED
constexpr int32_t kMessagePolicyInvalid = 236;  // PSINVALID
constexpr int32_t kMessagePolicyAllowed = 237;  // PSALLOWED

bool Rule(GameRule rule) { return GameRuleSwitches[rule] != 0; }
bool OptionOn(int offset) { return GetAutomationOption(offset) != 0; }
// A negative option passes OptionOn but not this test; the brigade options below rely on the
// difference.
bool OptionAbove0(int offset) { return GetAutomationOption(offset) > 0; }

}  // namespace

// Splits by who controls the country: a computer country on this machine follows the game rules
// alone, while the local player's tasks also need their option switched on. The calls run in a
// fixed order.
void CCountry::RunAutomation(bool at_game_start)
{
    // Comes before the early returns below, so the host also rolls for countries of other players.
    if (IsHost())
        RollLeaderDeaths();

    if (!IsLocalHuman()) {
        // Another player's country, or a computer country seen from a client: its own machine acts.
        if (!IsAI())
            return;
        if (Rule(kRuleConvoy))
            AutoSupplyConvoys();
        if (Rule(kRuleProduction))
            AutoResourceConvoys();
        if (Rule(kRuleConvoy))
            BalanceConvoyShips();
        AutoAssignLeaders();
        AutoPromoteLeaders();
        CancelInvalidConvoys();
        // No option is read in this branch, so all three kinds of brigade are attached.
        AutoAttachBrigades(true, true, true);
        return;
    }

    if (OptionOn(kOptAutoSupplyConvoys) && Rule(kRuleConvoy))
        AutoSupplyConvoys();
    if (OptionOn(kOptAutoResourceConvoys) && Rule(kRuleProduction))
        AutoResourceConvoys();
    if (OptionOn(kOptConvoyShipBalancing) && Rule(kRuleConvoy))
        BalanceConvoyShips();
    if (OptionOn(kOptAutoAssignLeaders))
        AutoAssignLeaders();
    const bool naval = OptionAbove0(kOptNavalBrigades);
    const bool land = OptionAbove0(kOptLandBrigades);
    const bool air = OptionAbove0(kOptAirBrigades);
    // The call is made if any option is nonzero, but only positive ones pass true: naval 1, land
    // -1 and air 0 give (true, false, false).
    if (GetAutomationOption(kOptNavalBrigades) != 0 || GetAutomationOption(kOptLandBrigades) != 0 ||
        GetAutomationOption(kOptAirBrigades) != 0)
        AutoAttachBrigades(naval, land, air);
    if (OptionOn(kOptAutoPromoteLeaders))
        AutoPromoteLeaders();
    CancelInvalidConvoys();

    const bool anyTrade = OptionOn(kOptTradeOffer) || OptionOn(kOptTradeCancel) || OptionOn(kOptTradeHelpAllies) ||
                          OptionOn(kOptTradeGiveBlueprints);
    if (StartupPeriodFlag && Rule(kRuleDiplomacy) && anyTrade) {
        const CGameDate* now = GetCurrentGameDate();
        const int32_t day = now ? int32_t(now->day) : 0;
        // Skips each day where day + 1 divides by 3, such as 2, 5 and 8, unless trade_panic_any is
        // set. Without a date, day 0 is used, which is not skipped.
        if (trade_panic_any || (day + 1) % 3 != 0) {
            if (OptionOn(kOptTradeCancel))
                AutoCancelTradeAgreements();
            if (trade_flag && OptionOn(kOptTradeOffer))
                AutoOfferTradeAgreement();
            if (OptionOn(kOptTradeHelpAllies))
                AutoHelpAllies();
            if (OptionOn(kOptTradeGiveBlueprints))
                AutoGiveBlueprints();
        }
    }

    // The only task here that the pass at game start leaves out.
    if (!at_game_start && OptionOn(kOptAutoBudget))
        AutoBudget();

    if (policy && policy->IsChangeAllowed() && Rule(kRuleDiplomacy) && !IsTutorialGame()) {
        const int32_t target = GetAutomationOption(kOptPolicyTarget);
        const bool report = GetAutomationOption(kOptPolicyReport) == 1;
        // Target 0 means no slider is chosen, so the player is at most told that a change is
        // allowed.
        if (target == 0) {
            if (report)
                CGameMessages::Post1(kMessagePolicyAllowed, GetIndex(), "");
        } else if (target >= 1 && target <= 14) {
            // Targets 1 to 7 raise sliders 0 to 6 and 8 to 14 lower the same ones: 3 moves slider
            // 2 up a step, 10 moves it down. Other values do nothing.
            const bool up = target <= 7;
            const int32_t slider = up ? target - 1 : target - 8;
            const int32_t current = int32_t(GetPolicySlider(uint32_t(slider)));
            const int32_t wanted = up ? current + 1 : current - 1;
            char number[16];
            std::snprintf(number, sizeof number, "%d", current + 1);
            const char* end = up ? GetPolicySliderLeftName(slider) : GetPolicySliderRightName(slider);
            if (!end)
                end = "";
            // A move is always announced, a refused one only if the report option is exactly 1.
            // The slider is changed by request, not here.
            if (CanSetPolicySlider(slider, wanted)) {
                SendChangePolicyRequest(uint32_t(slider), uint32_t(wanted));
                CGameMessages::Post2(kMessagePolicyMoved, GetIndex(), end, number);
            } else if (report) {
                CGameMessages::Post2(kMessagePolicyInvalid, GetIndex(), end, number);
            }
        }
    }

    if (OptionOn(kOptAutoEspionage) && Rule(kRuleIntelligence)) {
        // A mission is tried only when no spies were recruited in this pass.
        if (!RecruitSpiesAtHome())
            AutoSpyMission();
    }

    // Reached only for the local player, since the other branch has returned.
    RemindNewDecisions();
}
