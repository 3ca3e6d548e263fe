/*
 * Loads the action prices from two text files and works out what a country pays for a diplomatic
 * or espionage action. A number is tied to its action by its position alone, so the order in the
 * files has to follow the action codes. Pricing starts from the list entry and multiplies it by
 * country modifiers, policy effects and, for computer players, a constant. Both lists must be
 * loaded before a price is asked for, because a missing entry counts as 0 and makes the action
 * free.
 */
#include "country/diplomacy/DiplomaticCosts.h"

#include "country/CountryTable.h"
#include "core/Rounding.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "scenario/ScriptHelpers.h"

CLinkedList<float> DiploCostList;
CLinkedList<float> SpyCostList;

namespace {

// The order follows the action codes, so a key that is inserted or moved would rename every action
// after it.
const char* const kDiploActionKeys[kDiploActionCount] = {
    "DIP_DECLARE_WAR",
    "DIP_OFFER_ALLIANCE",
    "DIP_BRING_TO_ALLIANCE",
    "DIP_JOIN_ALLIANCE",
    "DIP_LEAVE_ALLIANCE",
    "DIP_BAN_FROM_ALLIANCE",
    "DIP_INFLUENCE_NATION",
    "DIP_COUP_NATION",
    "DIP_ASK_FOR_MILITARY_ACCESS",
    "DIP_CANCEL_MILITARY_ACCESS",
    "DIP_REVOKE_MILITARY_ACCESS",
    "DIP_ASSUME_MILITARY_CONTROL",
    "DIP_CANCEL_MILITARY_CONTROL",
    "DIP_SEND_EXPEDITIONARY_FORCE",
    "DIP_GUARANTEE_INDEPENDENCE",
    "DIP_ANNEX_NATION",
    "DIP_PUPPET_REGIME",
    "DIP_DEMAND_TERRITORY",
    "DIP_TRADE",
    "DIP_OFFER_NON_AGGRESSION",
    "DIP_CANCEL_NA",
    "DIP_OFFER_TA",
    "DIP_CANCEL_TA",
    "DIP_CANCEL_PT",
    "DIP_SUE_FOR_PEACE",
    "DIP_RELEASE_PUPPET",
    "LIBERATE_NATION",
    "DONTSENDFORCES",
};

// Only codes 0 to 9 have a key here; GetSpyActionName supplies the text for the rest.
const char* const kSpyActionKeys[10] = {
    "SPY_STEAL_TECH",
    "SPY_MINISTER_ASSASSINATION",
    "SPY_SMEAR_CAMPAIGN",
    "SPY_COUP",
    "SPY_SABOTAGE_INDUSTRY",
    "SPY_NUCLEAR_SABOTAGE",
    "SPY_FOUND_PARTISANS",
    "SPY_MASSMEDIA",
    "SPY_DISRUPT_TECHTEAM",
    "SPY_INCREASE_INTELLIGENCE_FOUNDING",
};

/** Inside a list's braces: numbers in order, commas skipped. The format allows nothing else, so any
 *  other token, or the end of the file, is reported and ends the list. */
void AppendCostNumbers(CStatementReader& reader, CLinkedList<float>& list, const char* report)
{
    for (;;) {
        const ScriptToken& t = reader.Peek();
        if (t.kind == kTokenCloseBrace) {
            reader.Next();
            return;
        }
        if (t.kind == kTokenComma) {
            reader.Next();
            continue;
        }
        if (t.kind == kTokenNumber) {
            // The text is converted before Next, because t refers to the token the reader is about
            // to leave. Numbers stored before a bad token stay in the list.
            list.AddTail(static_cast<float>(TextToReal(t.text)));
            reader.Next();
            continue;
        }
        reader.ReportError(report);
        // The rest of the list goes unread.
        if (t.kind != kTokenEnd)
            SkipScriptBlock(reader);
        return;
    }
}

void LoadCostFile(const char* path, int32_t listKey, CLinkedList<float>& list, const char* unknown,
                  const char* badList)
{
    CStatementReader reader(path, "r");
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            // A wrong key or a missing brace is reported and reading goes on, so one bad statement
            // does not cost the rest of the file. Several valid blocks are joined in file order.
            if (reader.lhs.kind == listKey && reader.rhs.kind == kTokenOpenBrace)
                AppendCostNumbers(reader, list, badList);
            else
                reader.ReportError(unknown);
            continue;
        }
        if (reader.Peek().kind == kTokenEnd)
            return;
        // Steps over a token that forms no statement, so that the loop moves forward.
        if (r == 0)
            reader.Next();
    }
}

float ListEntry(const CLinkedList<float>& list, int32_t index)
{
    // An unsigned action code past the signed range arrives here as a negative number and yields
    // 0, as does a position past the end.
    if (index < 0)
        return 0.0f;
    int32_t i = 0;
    for (const CLinkedListNode<float>* n = list.head; n; n = n->next, ++i)
        if (i == index)
            return n->value;
    return 0.0f;
}



}  // namespace

float PolicyEffect(const CCountry* country, int32_t row)
{
    return country && country->policy ? country->policy->GetEffect(row) : 0.0f;
}

const char* GetDiploActionName(int32_t index)
{
    if (index < 0 || index >= kDiploActionCount)
        return nullptr;
    return TextDB.GetText(kDiploActionKeys[index]);
}

const char* GetSpyActionName(int32_t index)
{
    return TextDB.GetText(index >= 0 && index <= 9 ? kSpyActionKeys[index] : "SPY_COUNTER_ESPIONAGE");
}

void LoadDiploCosts()
{
    LoadCostFile("db\\diplo_costs.txt", QV_KW("diplomacy"), DiploCostList, "Unknown Type in 'diplo_costs.txt'",
                 "Illegal token in 'diplo_costs.txt'");
}

void LoadSpyCosts()
{
    LoadCostFile("db\\spy_costs.txt", QV_KW("intelligence"), SpyCostList, "Unknown Type in 'spy_costs.txt'",
                 "Illegal token in 'spy_costs.txt'");
}

float GetDiploActionBaseCost(int32_t index) { return ListEntry(DiploCostList, index); }

// The sign is tested before the shift by 12; otherwise -3 would read entry 9, which is the price
// of another action.
float GetSpyActionSecondValue(int32_t index) { return index < 0 ? 0.0f : ListEntry(SpyCostList, index + 12); }

int32_t CDiplomacy::GetDiploActionCost(uint32_t action, uint32_t ignored, uint32_t target) const
{
    (void)ignored;
    CCountry* self = GetCountry(owner);
    if (!GetCountry(target) || !self)
        return 0;
    const bool computer = CountryControllerKind[owner] == kControllerComputer;
    // Trade costs a computer nothing: its price is not worked out (the modifier reads both countries).
    if (computer && (action == 17 || action == 18 || action == 21 || action == 22))
        return 0;
    const double base = GetDiploActionBaseCost(static_cast<int32_t>(action));
    const double m = self->GetDiplomaticActionCostModifier(action, target);
    // The product is truncated once, at the very end. With base 9, modifier 1.5 and effect 1 the
    // cost is 13.5, so a human pays 13, while a computer factor of 2 gives 27 and not 26. A
    // country without a policy has an effect of 0 and pays nothing.
    const double cost = m * base * static_cast<double>(PolicyEffect(self, 25));
    if (!computer)
        return TruncateToInt(cost);
    return TruncateToInt(cost * static_cast<double>(GameConstants.ai.value[17]));
}

float CDiplomacy::GetSpyActionCost(uint32_t action, uint32_t ignored, uint32_t target) const
{
    (void)ignored;
    CCountry* self = GetCountry(owner);
    CCountry* other = GetCountry(target);
    if (!other || !self)
        return 0.0f;
    double base = ListEntry(SpyCostList, static_cast<int32_t>(action));
    const double divisor = GameConstants.intelligence.value[9];
    // A divisor of 0 or less switches off the scaling by the target's industry.
    if (divisor > 0.0) {
        double f;
        // Actions 0 to 8 hold the industry between two limits before scaling. With a divisor of
        // 50, an industry of 120.7 within the limits counts as 120 and gives 120 / 50 + 1 = 3.4; a
        // divisor of 1 or less gives 120 itself.
        if (action <= 8) {
            double n = static_cast<double>(TruncateToInt(other->base_ic));
            if (n > GameConstants.intelligence.value[11])
                n = static_cast<double>(TruncateToInt(GameConstants.intelligence.value[11]));
            else if (n < GameConstants.intelligence.value[10])
                n = static_cast<double>(TruncateToInt(GameConstants.intelligence.value[10]));
            f = divisor > 1.0 ? n / divisor + 1.0 : n;
        } else {
            f = static_cast<double>(TruncateToInt(other->base_ic));
        }
        base *= f;
    }
    const double homeSpies = static_cast<double>(self->GetSpiesIn(owner));
    // The price grows with the spies at home: 4 spies multiply it by 5. From 10 spies on, a
    // positive constant replaces the whole amount, including the industry scaling.
    if (action == 9) {
        const double k = homeSpies + 1.0;
        if (k > 10.0 && GameConstants.intelligence.value[13] > 0.0f)
            base = GameConstants.intelligence.value[13];
        else
            base *= k;
    }
    const bool computer = CountryControllerKind[owner] == kControllerComputer;
    if (computer) {
        if (action == 11)
            return 0.0f;
        base *= static_cast<double>(GameConstants.ai.value[16]);
    } else if (action == 11 && homeSpies > 10.0) {
        // Above 10 spies the upkeep is an average per spy, with ten at the base price and the
        // others at the constant. For 15 spies, base 2 and constant 5 it is (5 * 5 + 2 * 10) / 15
        // = 3.
        if (GameConstants.intelligence.value[12] > 0.0f)
            base = ((homeSpies - 10.0) * GameConstants.intelligence.value[12] + base * 10.0) / homeSpies;
        return static_cast<float>(self->GetEspionageModifier(11, 0, owner) * PolicyEffect(self, 27) * base);
    }
    // Unlike the diplomatic cost, this one keeps its fraction.
    return static_cast<float>(self->GetEspionageModifier(action, 0, target) * PolicyEffect(self, 26) * base);
}
