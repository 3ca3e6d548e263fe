// The country's automation pass: which routine tasks run now, and for whom. The tasks post events;
// the pass itself changes nothing.
#include <cstdint>
#include <cstdio>

#include "country/automation/AutomationObserver.h"
#include "country/automation/AutoLeaders.h"
#include "country/automation/AutomationOptions.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "scenario/GameSession.h"

namespace {

// Picks the routine tasks for one country by who controls it and which machine is running. The
// host first rolls leader deaths, then a country not led by the local player gets a short fixed
// list on the host alone, governed by game rules. The local player's country goes through its
// automation options as well, followed by trade, budget, policy sliders and espionage. Nearly
// every task is reported through NoteAutomationTask before it starts, so the observer sees the
// order in which they run.
constexpr int32_t kMessagePolicyMoved = 235;    // PSMOVED
constexpr int32_t kMessagePolicyInvalid = 236;  // PSINVALID
constexpr int32_t kMessagePolicyAllowed = 237;  // PSALLOWED

bool AutomationRule(GameRule rule) { return GameRuleSwitches[rule] != 0; }
bool AutomationOptionOn(int offset) { return GetAutomationOption(offset) != 0; }
// Differs from AutomationOptionOn for negative settings, which count as on there but not here.
bool AutomationOptionAbove0(int offset) { return GetAutomationOption(offset) > 0; }

// Each task is named to the observer before it runs.
void RunAutomationTask(CCountry& country, void (CCountry::*task)(), const char* name)
{
    NoteAutomationTask(country, name);
    (country.*task)();
}

void AutomationAttachBrigades(CCountry& country, bool naval, bool land, bool air)
{
    // Packs the three choices into bits for the observer: naval and air together give 1 + 4 = 5.
    NoteAutomationTask(country, "AutoAttachBrigades", (naval ? 1u : 0u) | (land ? 2u : 0u) | (air ? 4u : 0u));
    country.AutoAttachBrigades(naval, land, air);
}

}  // namespace

void (*AutomationObserver)(const CCountry& country, const char* task, uint32_t flags) = nullptr;

// The order of the tasks is part of the behaviour, since each acts on the country as the earlier
// ones left it. With at_game_start set, only the budget task is held back.
void CCountry::RunAutomation(bool at_game_start)
{
    if (IsHost())
        RunAutomationTask(*this, &CCountry::RollLeaderDeaths, "RollLeaderDeaths");

    if (!IsLocalHuman()) {
        // Another player's country, or a computer country seen from a client: its own machine acts.
        // Country 163 is computer-led on every machine; only the host decides for it.
        if (!IsAI() || !IsHost())
            return;
        if (AutomationRule(kRuleConvoy))
            RunAutomationTask(*this, &CCountry::AutoSupplyConvoys, "AutoSupplyConvoys");
        if (AutomationRule(kRuleProduction))
            RunAutomationTask(*this, &CCountry::AutoResourceConvoys, "AutoResourceConvoys");
        if (AutomationRule(kRuleConvoy))
            RunAutomationTask(*this, &CCountry::BalanceConvoyShips, "BalanceConvoyShips");
        AutoAssignAndPromoteLeaders(*this);
        RunAutomationTask(*this, &CCountry::CancelInvalidConvoys, "CancelInvalidConvoys");
        AutomationAttachBrigades(*this, true, true, true);
        return;
    }

    if (AutomationOptionOn(kOptAutoSupplyConvoys) && AutomationRule(kRuleConvoy))
        RunAutomationTask(*this, &CCountry::AutoSupplyConvoys, "AutoSupplyConvoys");
    if (AutomationOptionOn(kOptAutoResourceConvoys) && AutomationRule(kRuleProduction))
        RunAutomationTask(*this, &CCountry::AutoResourceConvoys, "AutoResourceConvoys");
    if (AutomationOptionOn(kOptConvoyShipBalancing) && AutomationRule(kRuleConvoy))
        RunAutomationTask(*this, &CCountry::BalanceConvoyShips, "BalanceConvoyShips");
    if (AutomationOptionOn(kOptAutoAssignLeaders))
        RunAutomationTask(*this, &CCountry::AutoAssignLeaders, "AutoAssignLeaders");
    const bool naval = AutomationOptionAbove0(kOptNavalBrigades);
    const bool land = AutomationOptionAbove0(kOptLandBrigades);
    const bool air = AutomationOptionAbove0(kOptAirBrigades);
    // A negative option still brings about the call but leaves its flag false: naval at -1 with
    // the others at 0 calls the task with three false flags. Only when all three are 0 is it
    // skipped.
    if (GetAutomationOption(kOptNavalBrigades) != 0 || GetAutomationOption(kOptLandBrigades) != 0 ||
        GetAutomationOption(kOptAirBrigades) != 0)
        AutomationAttachBrigades(*this, naval, land, air);
    if (AutomationOptionOn(kOptAutoPromoteLeaders))
        RunAutomationTask(*this, &CCountry::AutoPromoteLeaders, "AutoPromoteLeaders");
    RunAutomationTask(*this, &CCountry::CancelInvalidConvoys, "CancelInvalidConvoys");

    const bool anyTrade = AutomationOptionOn(kOptTradeOffer) || AutomationOptionOn(kOptTradeCancel) || AutomationOptionOn(kOptTradeHelpAllies) ||
                          AutomationOptionOn(kOptTradeGiveBlueprints);
    if (StartupPeriodFlag && AutomationRule(kRuleDiplomacy) && anyTrade) {
        const CGameDate* now = GetCurrentGameDate();
        const int32_t day = now ? int32_t(now->day) : 0;
        // Without a panic the trade tasks rest every third day: days 0 and 1 run, day 2 does not,
        // 3 and 4 run again. A missing date counts as day 0 and so lets them run.
        if (trade_panic_any || (day + 1) % 3 != 0) {
            if (AutomationOptionOn(kOptTradeCancel))
                RunAutomationTask(*this, &CCountry::AutoCancelTradeAgreements, "AutoCancelTradeAgreements");
            if (trade_flag && AutomationOptionOn(kOptTradeOffer))
                RunAutomationTask(*this, &CCountry::AutoOfferTradeAgreement, "AutoOfferTradeAgreement");
            if (AutomationOptionOn(kOptTradeHelpAllies))
                RunAutomationTask(*this, &CCountry::AutoHelpAllies, "AutoHelpAllies");
            if (AutomationOptionOn(kOptTradeGiveBlueprints))
                RunAutomationTask(*this, &CCountry::AutoGiveBlueprints, "AutoGiveBlueprints");
        }
    }

    if (!at_game_start && AutomationOptionOn(kOptAutoBudget))
        RunAutomationTask(*this, &CCountry::AutoBudget, "AutoBudget");

    if (policy && policy->IsChangeAllowed() && AutomationRule(kRuleDiplomacy) && !IsTutorialGame()) {
        const int32_t target = GetAutomationOption(kOptPolicyTarget);
        const bool report = GetAutomationOption(kOptPolicyReport) == 1;
        if (target == 0) {
            if (report)
                CGameMessages::Post1(kMessagePolicyAllowed, GetIndex(), "");
        } else if (target >= 1 && target <= 14) {
            // Targets 1 to 7 raise sliders 0 to 6, targets 8 to 14 lower the same sliders: 3 means
            // slider 2 up, 10 means slider 2 down. Each run asks for a single step.
            const bool up = target <= 7;
            const int32_t slider = up ? target - 1 : target - 8;
            const int32_t current = int32_t(GetPolicySlider(uint32_t(slider)));
            const int32_t wanted = up ? current + 1 : current - 1;
            char number[16];
            std::snprintf(number, sizeof number, "%d", current + 1);
            const char* end = up ? GetPolicySliderLeftName(slider) : GetPolicySliderRightName(slider);
            if (!end)
                end = "";
            // A move is always announced, while an impossible one is mentioned only if reports are
            // switched on. Without that option a slider at its end stays silent.
            if (CanSetPolicySlider(slider, wanted)) {
                SendChangePolicyRequest(uint32_t(slider), uint32_t(wanted));
                CGameMessages::Post2(kMessagePolicyMoved, GetIndex(), end, number);
            } else if (report) {
                CGameMessages::Post2(kMessagePolicyInvalid, GetIndex(), end, number);
            }
        }
    }

    if (AutomationOptionOn(kOptAutoEspionage) && AutomationRule(kRuleIntelligence)) {
        // Noted by hand because RecruitSpiesAtHome returns a result, which RunAutomationTask has
        // no way to pass on. A spy mission is started only when the recruiting reports false.
        NoteAutomationTask(*this, "RecruitSpiesAtHome");
        if (!RecruitSpiesAtHome())
            RunAutomationTask(*this, &CCountry::AutoSpyMission, "AutoSpyMission");
    }

    RunAutomationTask(*this, &CCountry::RemindNewDecisions, "RemindNewDecisions");
}
