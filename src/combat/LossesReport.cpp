// What the battle windows, the game messages and the computer opponent read of a battle: the
// balance of the two sides, whether both sides are proper ones, whether the player takes part, and
// the report of the equipment destroyed and lost.
#include "combat/Combat.h"

#include <string>

#include "combat/GrowingText.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/MiscConstants.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "units/Equipment.h"
#include "units/EquipmentListText.h"
#include "units/Unit.h"

namespace {

// The colour marks of the game's texts (CP-1252 section sign).
#define QV_MARK "\xA7"

// Never returns null, because the result is passed on as a string argument for formatted text.
const char* LossKindName(int32_t kind)
{
    const char* name = GetEquipmentName(kind);
    return name ? name : "";
}

// A missing text becomes an empty string; several callers use the result as the format itself, so
// null must not get through.
const char* LossText(const char* key)
{
    const char* text = TextDB.GetText(key);
    return text ? text : "";
}

bool LossCountsForPlayer(const CCountry* country)
{
    return country && (country->IsHumanControlled() || country->GetPlayerMilitaryControl());
}

bool LossSideHasPlayer(const CCombatSide* side)
{
    for (const auto* n = side->countries.head; n; n = n->next)
        if (LossCountsForPlayer(GetCountry(n->value)))
            return true;
    return false;
}

// Null entries are skipped. Passing kNoCountryId finds the tally that holds the totals of the
// whole battle.
const Combat::EquipmentTally* FindLossTally(const CLinkedList<Combat::EquipmentTally*>& tallies, uint32_t country)
{
    for (const auto* n = tallies.head; n; n = n->next)
        if (n->value && n->value->country == country)
            return n->value;
    return nullptr;
}

}  // namespace

// The attacker's share of the combined power, where power is strength times average organisation.
// Powers of 15 and 5 give 0.75. A missing or powerless side counts as 0.001, so the divisor is
// never zero and two such sides give 0.5.
float Combat::GetBalance() const
{
    auto power = [](const CCombatSide* side) {
        const float p = side ? side->GetTotalStrength() * side->GetAverageOrganisation() : 0.0f;
        return p < 0.001f ? 0.001f : p;
    };
    const float a = power(attacker);
    return a / (a + power(defender));
}

bool Combat::HasBothSides() const
{
    if (!attacker || !attacker->commander || !attacker->GetCountry())
        return false;
    // Strategic bombing and the naval strikes hit a place, not a force: no defender is needed.
    if (kind == kCombatStrategic || kind == kCombatBombardNavalB || kind == kCombatBombardNavalC)
        return true;
    return defender && defender->commander && defender->GetCountry();
}

// Differs from HasBothSides in asking that a side's country list is not empty, rather than that
// GetCountry finds a country.
bool Combat::IsActive() const
{
    if (!attacker || !attacker->commander || attacker->countries.IsEmpty())
        return false;
    if (kind == kCombatStrategic || kind == kCombatBombardNavalB || kind == kCombatBombardNavalC)
        return true;
    return defender && defender->commander && !defender->countries.IsEmpty();
}

bool Combat::IsPlayerInvolved() const
{
    return LossSideHasPlayer(defender) || LossSideHasPlayer(attacker);
}

// Returns null when the setting is off, otherwise a pointer into one shared buffer. The next call
// overwrites that text, so a caller that keeps it must copy it. Both sides must exist, since their
// country lists are read directly.
const char* Combat::BuildLossesReport() const
{
    static std::string report;
    if (!GameConstants.mod.on2[7])
        return nullptr;
    report.clear();

    const CCountry* player = LocalPlayerCountry();
    // Decides whose eyes the report uses. A player among the defenders gives the defender's view,
    // even if another player attacks.
    bool defenderView = LossSideHasPlayer(defender);
    const bool involved = defenderView || LossSideHasPlayer(attacker);
    // An onlooker takes the defender's view when at war with one of the attackers or friendly with
    // one of the defenders; otherwise the attacker's view stays. Both loops stop at the first
    // match.
    if (!involved && player) {
        for (const auto* n = attacker->countries.head; n && !defenderView; n = n->next)
            defenderView = player->IsAtWarWith(n->value);
        for (const auto* n = defender->countries.head; n && !defenderView; n = n->next)
            defenderView = player->IsFriendly(n->value);
    }
    // A strategic attack may have no defending countries, so the controller of the province stands
    // in for them when choosing the view.
    if (!involved && kind == kCombatStrategic && defender->countries.IsEmpty() && province && province->controller) {
        const CCountry* controller = province->controller;
        if (LossCountsForPlayer(controller) || (player && player->IsFriendly(controller->GetIndex())))
            defenderView = true;
    }

    const int32_t style = GetEquipmentListStyle();
    // An unknown style gives an empty text, not null.
    if (style < 0 || style > 2)
        return report.c_str();

    // Style 2 lists each country with its own gains and losses, so the chosen view plays no part.
    // The totals tally is left out, as it belongs to no country.
    if (style == 2) {
        bool first = true;
        for (const auto* n = equipmentTallies.head; n; n = n->next) {
            const EquipmentTally* tally = n->value;
            if (!tally || tally->country == kNoCountryId)
                continue;
            bool countryStarted = false;
            for (int32_t k = 0; k < kEquipmentKinds; ++k) {
                if (tally->gained[k] <= 0 && tally->lost[k] <= 0)
                    continue;
                // The heading waits for the first kind with a count, so a country with nothing to
                // show leaves no name or divider. The main header is written once, and later
                // countries get a dividing line instead.
                if (!countryStarted) {
                    if (first)
                        AppendFormattedText(report, LossText("COMBAT_LOSSES_HEADER_STYLE_2"));
                    else
                        report += "--------------------------\n";
                    AppendFormattedText(report, "%s\n", GetCountryName(static_cast<int32_t>(tally->country)));
                    first = false;
                    countryStarted = true;
                }
                // The database text is the format here and receives a name and two integers, in
                // that order; a changed text must keep matching them.
                AppendFormattedText(report, LossText("COMBAT_LOSSES_TEXT_STYLE_2"), LossKindName(k), tally->gained[k],
                                 tally->lost[k]);
            }
        }
        return report.c_str();
    }

    static const EquipmentTally kNone;
    const EquipmentTally* totals = FindLossTally(equipmentTallies, kNoCountryId);
    const EquipmentTally& t = totals ? *totals : kNone;
    const EquipmentTally* own = player ? FindLossTally(equipmentTallies, player->GetIndex()) : nullptr;
    // The totals are counted from the attacker's side, so the defender's view swaps them. With 5
    // gained and 3 lost, the attacker reads 5 inflicted and 3 taken, the defender 3 inflicted and
    // 5 taken.
    const int32_t* inflicted = defenderView ? t.lost : t.gained;
    const int32_t* taken = defenderView ? t.gained : t.lost;
    // True only when the player's own figures equal the side's for every kind, meaning no ally
    // contributed. Without an own tally both stay false, as the loop does not run.
    bool allOwnInflicted = own != nullptr;
    bool allOwnTaken = own != nullptr;
    for (int32_t k = 0; own && k < kEquipmentKinds; ++k) {
        allOwnInflicted = allOwnInflicted && own->gained[k] == inflicted[k];
        allOwnTaken = allOwnTaken && own->lost[k] == taken[k];
    }

    if (style == 1) {
        const char* sideText = LossText(defenderView ? "COMBAT_DEFENDER" : "COMBAT_ATTACKER");
        // Writes one block of style 1, with its heading held back until a kind has a count. A row
        // shows the own number alone if the player did everything, such as 12; total and own if
        // shared, such as 12 / 5; or just the total if the player had no part.
        auto section = [&](const char* key, const int32_t* counts, const int32_t* ownCounts, bool allOwn,
                           const char* onlyOwn, const char* withOwn) {
            bool started = false;
            for (int32_t k = 0; k < kEquipmentKinds; ++k) {
                if (counts[k] <= 0)
                    continue;
                if (!started) {
                    AppendFormattedText(report, "%s %s\n", LossText(key), sideText);
                    started = true;
                }
                if (allOwn)
                    AppendFormattedText(report, onlyOwn, LossKindName(k), ownCounts[k]);
                else if (own && ownCounts[k] > 0)
                    AppendFormattedText(report, withOwn, LossKindName(k), counts[k], ownCounts[k]);
                else
                    AppendFormattedText(report, "%s : %d\n", LossKindName(k), counts[k]);
            }
        };
        // The empty tally only fills the parameter when the player has none; the lambda reads own
        // counts only if an own tally exists.
        section("COMBAT_LOSSES_INFLICTED_STYLE_1", inflicted, own ? own->gained : kNone.gained, allOwnInflicted,
                "%s : " QV_MARK "J%d" QV_MARK QV_MARK "\n", "%s : %d / " QV_MARK "J%d" QV_MARK QV_MARK "\n");
        section("COMBAT_LOSSES_TAKEN_STYLE_1", taken, own ? own->lost : kNone.lost, allOwnTaken,
                "%s : " QV_MARK "R%d" QV_MARK QV_MARK "\n", "%s : %d / " QV_MARK "R%d" QV_MARK QV_MARK "\n");
        return report.c_str();
    }

    // Style 0: the player's own country first, then the whole side when others fought with it.
    AppendFormattedText(report, LossText("COMBAT_LOSSES_HEADER_STYLE_0"));
    if (own) {
        AppendFormattedText(report, "%s\n", GetCountryName(static_cast<int32_t>(own->country)));
        for (int32_t k = 0; k < kEquipmentKinds; ++k)
            if (own->gained[k] > 0 || own->lost[k] > 0)
                AppendFormattedText(report, LossText("COMBAT_LOSSES_TEXT_STYLE_0"), LossKindName(k), own->gained[k],
                                 own->lost[k]);
        // The side's totals would repeat the rows just written, so the report ends here. If even
        // one of the two directions differs, the totals follow after a divider.
        if (allOwnInflicted && allOwnTaken)
            return report.c_str();
        report += "--------------------------\n";
    }
    // The labels name whose losses each column holds: the opposing side first, for what was
    // inflicted, then the viewed side for what was taken.
    AppendFormattedText(report, "%s : %s\n", LossText(defenderView ? "COMBAT_ATTACKER" : "COMBAT_DEFENDER"),
                     LossText(defenderView ? "COMBAT_DEFENDER" : "COMBAT_ATTACKER"));
    for (int32_t k = 0; k < kEquipmentKinds; ++k)
        if (inflicted[k] > 0 || taken[k] > 0)
            AppendFormattedText(report, LossText("COMBAT_LOSSES_TEXT_STYLE_0"), LossKindName(k), inflicted[k], taken[k]);
    return report.c_str();
}

#undef QV_MARK
