// A country's military scores and its judgement of wars: coalitions, confidence, occupation,
// the most hated country and the wish for a war with a given one.
#include <cstdlib>

#include "core/Rounding.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "scenario/ScenarioInfo.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// The coalition and war-desire loops stop below this id, so the country that carries it is not
// scanned there. GetWarConfidence treats a province whose controller has this id as held by
// rebels.
constexpr uint32_t kStrengthRebelId = 343;

// Null counts as 0. After RecountMilitaryScores a country without divisions still totals about
// 0.3, which keeps the strength ratio in GetWarDesire away from a zero divisor.
float StrengthTotal(const CCountry* c)
{
    return c ? c->army_score + c->naval_score + c->air_score : 0.0f;
}

/** The totals of the alliance's members other than the country itself. */
float StrengthOfPartners(const CCountry* c)
{
    float s = 0.0f;
    if (!c || !c->GetAlliance())
        return s;
    for (auto* m = c->GetAlliance()->members.head; m; m = m->next) {
        const CCountry* member = GetCountry(m->value);
        // The country itself is skipped because GetCoalitionStrength adds its own total
        // separately; counting it here would double it.
        if (member && member != c)
            s += StrengthTotal(member);
    }
    return s;
}

// The range is inclusive: categories 3 and 6 pass, 2 and 7 do not.
bool StrengthIsDemocratic(const CCountry* c)
{
    const int32_t k = c->GetIdeologyCategory();
    return k >= 3 && k <= 6;
}

// Without diplomacy or a relation record the value is 0, so such a pair neither raises nor lowers
// a score. Unlike StrengthAtWar, the country must not be null.
float StrengthRelationValue(const CCountry* c, uint32_t other)
{
    CRelation* r = c->GetDiplomacy() ? c->GetDiplomacy()->GetRelation(other) : nullptr;
    return r ? r->GetValue() : 0.0f;
}

/** The at-war flag of the country's relation toward the other. */
bool StrengthAtWar(const CCountry* c, uint32_t other)
{
    // A null country, no diplomacy or no relation record all read as peace. Only this country's
    // own record is consulted, so the order of the arguments matters.
    CRelation* r = c && c->GetDiplomacy() ? c->GetDiplomacy()->GetRelation(other) : nullptr;
    return r && r->at_war;
}

/** Years x 12 + months from the date to today. */
int32_t StrengthMonthsSince(const CGameDate& since)
{
    CGameDate span;
    Today().Difference(span, since);
    // A span of 1 year and 2 months gives 14; anything short of a full month is dropped.
    return int32_t(span.month) + 12 * int32_t(span.year);
}

/** A war with `first` on the attacking side and `second` on the defending one. */
bool StrengthFirstSideWar(uint32_t first, uint32_t second)
{
    // Direction counts: a war in which `second` attacks `first` does not match. GetWarDesire
    // relies on this to pick out the countries its target is attacking.
    for (auto* w = GlobalData.wars.head; w; w = w->next) {
        const CWar* war = w->value;
        if (war && war->attackers && war->defenders && war->attackers->IsMember(first) &&
            war->defenders->IsMember(second))
            return true;
    }
    return false;
}

}  // namespace

// Rebuilds the three scores from nothing by walking the units and their divisions. The judgements
// below read the stored scores, so they see the forces as of the last call. Divisions in
// division_pool are not visited and add nothing.
void CCountry::RecountMilitaryScores()
{
    // The small start value keeps a country without forces from scoring zero, because the scores
    // end up as divisors.
    army_score = naval_score = air_score = 0.1f;
    for (CLinkedListNode<CUnit*>* u = units.head; u; u = u->next) {
        if (!u->value)
            continue;
        for (CLinkedListNode<CDivision*>* d = u->value->divisions.head; d; d = d->next) {
            const CDivision* div = d->value;
            if (!div)
                continue;
            float v = 0.0f;
            // A type outside the table adds no base value, but the model and the brigades still
            // count.
            if (div->type >= 0 && div->type < kUnitTypeSlots)
                v += DivisionMilitaryValues[div->type];
            // A base value of 6 with model 3, plus one brigade of value 2 with model 3, gives 6 +
            // 1 + 2 + 0.5 = 9.5.
            v += float(div->model) / 3.0f;
            for (int32_t b = 0; b < kBrigadeSlotCount; ++b) {
                const int32_t t = div->brigade_types[b];
                // Type 0 is an empty slot, and the upper bound protects the table lookup below.
                if (t <= 0 || t >= kUnitTypeSlots)
                    continue;
                v += BrigadeMilitaryValues[t] + float(div->brigade_models[b]) / 6.0f;
            }
            // Whatever is neither land nor naval falls through to the air score.
            if (div->IsLandDivision())
                army_score += v;
            else if (div->IsNavalDivision())
                naval_score += v;
            else
                air_score += v;
        }
    }
}

// Adds up this country, its alliance partners, its guarantors with their partners (unless
// noGuarantors is set) and the countries already fighting the enemy. The enemy may be null, which
// drops the last group.
float CCountry::GetCoalitionStrength(bool noGuarantors, const CCountry* enemy) const
{
    const uint32_t self = GetIndex();
    float s = StrengthTotal(this) + StrengthOfPartners(this);
    for (uint32_t i = 0; i < kStrengthRebelId; ++i) {
        const CCountry* c = CountryTable[i];
        if (!c || i == self || c == enemy)
            continue;
        // Alliance partners are already in the sum, so they are passed over here.
        if (c->IsAlliedWith(self))
            continue;
        if (!noGuarantors && c->GetDiplomacy() && c->GetDiplomacy()->HasGuarantee(self)) {
            s += StrengthTotal(c) + StrengthOfPartners(c);
            // Leaving early keeps a guarantor that is also fighting the enemy from being added a
            // second time.
            continue;
        }
        // Only the country's own total goes in, since its partners get their own turn in the loop
        // if they are at war with the enemy too.
        if (enemy && StrengthAtWar(c, enemy->GetIndex()))
            s += StrengthTotal(c);
    }
    return s;
}

// Compares army scores over the wars this country takes part in, then deducts for rebel-held
// provinces. The result lies between 0 and 100.
int32_t CCountry::GetWarConfidence() const
{
    const uint32_t self = GetIndex();
    const CProvince* cap = ProvinceAt(capital);
    // A capital held by someone else halves the starting point; a missing capital province leaves
    // it at 100.
    const float base = cap && cap->controller != this ? 50.0f : 100.0f;
    float ours = 0.0f, theirs = 0.0f;
    for (auto* w = GlobalData.wars.head; w; w = w->next) {
        const CWar* war = w->value;
        if (!war || !war->attackers || !war->defenders)
            continue;
        const CAlliance* own = war->attackers->IsMember(self)   ? war->attackers
                               : war->defenders->IsMember(self) ? war->defenders
                                                                : nullptr;
        if (!own)
            continue;
        const CAlliance* other = own == war->attackers ? war->defenders : war->attackers;
        // Only this country's own army counts in full, partners count a fifth. On the other side,
        // armies of bordering countries count in full and the rest a fifth.
        for (auto* m = own->members.head; m; m = m->next)
            if (const CCountry* c = GetCountry(m->value))
                ours += c == this ? c->army_score : c->army_score * 0.2f;
        for (auto* m = other->members.head; m; m = m->next)
            if (const CCountry* c = GetCountry(m->value))
                theirs += border_countries[m->value] ? c->army_score : c->army_score * 0.2f;
    }
    // The 10 on both sides avoids a zero divisor and gives 1 when there is no war. With 40 against
    // 90 the ratio is 50 / 100 = 0.5, so confidence is 50, or 25 with the capital lost.
    float r = (ours + 10.0f) / (theirs + 10.0f);
    r = r < 0.34f ? 0.34f : (r > 3.0f ? 3.0f : r);
    int32_t conf = RoundHalfEven(double(base * r));
    // This must come before the rebel deduction, which divides by the same count.
    if (controlled_provinces.count <= 0)
        return 0;
    int32_t rebels = 0;
    for (auto* n = owned_provinces.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(int32_t(n->value));
        if (p && p->controller && p->controller->GetIndex() == kStrengthRebelId)
            ++rebels;
    }
    // Five rebel-held provinces against 50 controlled ones cost 10 points.
    if (rebels >= 1)
        conf -= RoundHalfEven(double(float(rebels) * 100.0f / float(controlled_provinces.count)));
    // Limiting to 100 only after the deduction lets superiority absorb rebels: a ratio of 1.5
    // gives 150, and losing 20 still leaves 100.
    return conf < 0 ? 0 : (conf > 100 ? 100 : conf);
}

// Weighs owned core provinces by industry and returns the part held by enemies; at peace it is 0.
// With the capital lost the result can reach 1.1, so callers must not assume a limit of 1.
float CCountry::GetOccupiedCoreShare() const
{
    if (!IsAtWar())
        return 0.0f;
    const CProvince* cap = ProvinceAt(capital);
    const CGraphNode* capNode = cap ? cap->graph_node : nullptr;
    int32_t total = 0, held = 0;
    for (auto* n = core_provinces.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(int32_t(n->value));
        if (!p || p->owner != this || !p->graph_node || !capNode)
            continue;
        // The capital province counts by itself; any other needs an edge from the capital's node.
        if (p->graph_node != capNode) {
            CGraphEdgeList::Node* edge = nullptr;
            capNode->edges.FindByTarget(edge, p->graph_node);
            if (!edge)
                continue;
        }
        const CCountry* holder = p->controller;
        // A province held by a third country that is not at war with this one is left out of both
        // sums, so it does not look like a loss.
        if (!holder || (holder != this && !StrengthAtWar(holder, GetIndex())))
            continue;
        const float industry = p->GetIndustrySize();
        total = int32_t(float(total) + industry);
        if (holder == this)
            held = int32_t(float(held) + industry);
    }
    // When no province qualifies, the divisor becomes 1 and held stays 0, so the share comes out
    // as 1.
    if (total < 1)
        total = 1;
    // With 20 in total and 15 held the share is 0.25, or 0.35 once the capital is lost.
    float share = 1.0f - float(held) / float(total);
    if (!cap || cap->controller != this)
        share += 0.1f;
    return share;
}

// Gives each existing country a score and returns the id of the highest; 164 comes back only if
// nothing scores above the starting minimum.
int32_t CCountry::GetMostHatedCountry() const
{
    const int32_t mine = GetIdeologyCategory();
    const bool democratic = StrengthIsDemocratic(this);
    int32_t best = -100000, result = 164;
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        const CCountry* c = CountryTable[i];
        if (!c)
            continue;
        // A relation of -100 and ideologies two categories apart give 500 + 300 = 800.
        int32_t s = int32_t(-5.0f * StrengthRelationValue(this, i)) + 150 * std::abs(mine - c->GetIdeologyCategory());
        const bool theirs = StrengthIsDemocratic(c);
        // The adjustment applies only when this country is democratic; for others the target's
        // democracy changes nothing beyond the ideology distance.
        if (democratic && !theirs)
            s += 500;
        else if (democratic && theirs)
            s -= 3000;
        if (StrengthAtWar(this, i))
            s += c->units.SumDivisionCounts() + 1000;
        if (!border_countries[i])
            s -= IsMajorPower() ? 1500 : 3000;
        s += 30 * ai_prefs.GetCombatValue(i);
        // The strict comparison leaves a tie with the lower id.
        if (s > best) {
            best = s;
            result = int32_t(i);
        }
    }
    return result;
}

// Builds a score from relations, strength, ideology and AI preferences, with -1 for a refusal; an
// ordinary score may be negative too. The random source is drawn from once, and again only if the
// target has a combat preference, so moving or adding a draw shifts the sequence for later users.
float CCountry::GetWarDesire(uint32_t target, plat::CRandomSource& rng) const
{
    const uint32_t self = GetIndex();
    const CCountry* t = GetCountry(target);
    // The final test rules out a target that is subject to anyone, not just to this country. A
    // country with no land divisions counted wants no war.
    if (!t || !const_cast<CCountry*>(this)->CanDeclareWarOn(target, false) || MasterIdOf(t) == self ||
        units.CountLandDivisions(false) == 0 || MasterIdOf(t) != 0)
        return -1.0f;
    if (GlobalData.HasPeaceTreatyBetween(self, target))
        return -1.0f;

    // A draw of 10 gives -60, and a relation of -200 adds 100, so the score starts at 40.
    float s = -float(rng.Next() % 60 + 50) - 0.5f * StrengthRelationValue(this, target);
    if (s > 0.0f && t->IsAtWar())
        s += 10.0f;
    // Below 1 this country's side is the stronger. Guarantors count for the target but not for
    // this country, and each side leaves the other out of its coalition.
    const float r = t->GetCoalitionStrength(false, this) / GetCoalitionStrength(true, t);
    const bool democratic = StrengthIsDemocratic(this);
    const float slider5 = float(GetPolicySlider(5));
    if (democratic) {
        if (StrengthIsDemocratic(t))
            s -= 150.0f;
        // The target's belligerence is weighted by the smaller of 1/r and slider5 - 4. With r =
        // 0.5 and slider 7 that is min(2, 3) = 2 for a major power, cut to 1 for others. A slider
        // below 4 turns the weight negative, so belligerence then lowers the score.
        float k = 1.0f / r;
        if (slider5 - 4.0f < k)
            k = slider5 - 4.0f;
        if (!IsMajorPower() && k >= 1.0f)
            k = 1.0f;
        s += t->belligerence * k;
    } else if (t->army_score < 0.2f && r < 1.0f) {
        s += 50.0f;
    }
    if (alliance && alliance->GetLeader() != self)
        s -= democratic ? 300.0f : 75.0f;
    if (!border_countries[target])
        s -= IsMajorPower() && t->IsMajorPower() ? 50.0f : 200.0f;
    const int32_t mine = GetIdeologyCategory();
    s += 10.0f * float(std::abs(mine - t->GetIdeologyCategory()));
    if (mine == 0)
        s += 20.0f;
    else if (mine == 1)
        s += 10.0f;

    // `marked` spares the score from being quartered at the end. `guaranteeCall` lifts the season,
    // war preference and shared enemy checks. `sharedEnemy` blocks a war that no guarantee calls
    // for.
    bool marked = false, guaranteeCall = false, sharedEnemy = false;
    const int32_t g = ai_prefs.GetCombatValue(target);
    if (g >= 1) {
        // With g at least 1 the bound is at least 2, so the modulo cannot divide by zero.
        const int32_t bound = RoundHalfEven(2.0 * double(g));
        s += float(rng.Next() % bound);
        if (g >= 30)
            marked = true;
    }
    s -= float(ai_prefs.GetProtectValue(target));
    s -= float(ai_prefs.GetBefriendValue(target));

    const int32_t aggressiveness = PlayerGameOption(0);
    for (uint32_t i = 1; i < kStrengthRebelId; ++i) {
        const CCountry* c = CountryTable[i];
        if (!c || !StrengthAtWar(t, i))
            continue;
        if (StrengthAtWar(this, i))
            sharedEnemy = true;
        // From here on only countries that the target fights from the attacking side matter; its
        // own attackers merely set sharedEnemy.
        if (!StrengthFirstSideWar(target, i))
            continue;
        const int32_t protect = ai_prefs.GetProtectValue(i);
        s += float(protect);
        if (diplomacy && diplomacy->HasGuarantee(i) && StrengthMonthsSince(c->lastpeace) < 3 && !c->GetAlliance()) {
            marked = guaranteeCall = true;
            // Belligerence 30, distance 40 and aggressiveness 2 add 60 - 40 + 40 + 25 = 85. The
            // sum is added for each victim that qualifies.
            s += 2.0f * t->belligerence - float(GetProvinceDistance(uint32_t(capital), uint32_t(t->capital))) +
                 20.0f * float(aggressiveness) + 25.0f;
        }
        if (protect >= 30)
            marked = true;
    }

    if (!guaranteeCall) {
        const CProvince* cap = ProvinceAt(capital);
        int32_t centre[2] = {0, 0};
        if (cap)
            cap->GetCenter(centre);
        const int32_t month = Today().month;
        // If the capital's second coordinate is below 3300, war is wanted only in months 3 to 5.
        // Without a capital province the check is passed over.
        if (cap && centre[1] < 3300 && month != 3 && month != 4 && month != 5)
            return -1.0f;
        if (ai_prefs.war < 1 || sharedEnemy)
            return -1.0f;
        s += float(ai_prefs.war - 50);
    }
    // A strong target divides the score steeply: r = 2 gives q = 12, so 60 becomes 5. A weak one
    // at most doubles it, since q does not fall below 0.5.
    const float q = r < 0.5f ? 0.5f : (r <= 1.0f ? r : r + 10.0f * (r - 1.0f));
    s = (s + 5.0f * (slider5 - 5.0f)) / q;
    // Added after the division so that the target's strength does not shrink it.
    if (guaranteeCall)
        s += 100.0f * float(aggressiveness);
    if (!marked)
        s *= 0.25f;
    if (IsAtWar())
        s *= 0.5f;
    // A subject below the neutrality limit joins its master's war at full desire. Otherwise the
    // only target left to it is the master. Being last, this applies only when no earlier check
    // has refused.
    if (const uint32_t master = MasterIdOf(this)) {
        if (StrengthAtWar(t, master) && ai_prefs.neutrality < GameConstants.ai.value[20])
            return 100.0f;
        if (master != target)
            return -1.0f;
    }
    return s;
}

// Fills the list with other friendly countries' land units that this country controls. Earlier
// contents are dropped, and the units remain in their owners' lists.
void CCountry::CollectControlledForeignUnits(CLinkedList<CUnit*>& out) const
{
    out.RemoveAll();
    const uint32_t self = GetIndex();
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        const CCountry* c = CountryTable[i];
        if (!c || c == this || !c->IsFriendly(self))
            continue;
        for (auto* u = c->units.head; u; u = u->next)
            if (u->value && u->value->IsLandUnit() && u->value->GetController() == this)
                out.AddTail(u->value);
    }
}

// Wider than the unit version: it takes air divisions as well, searches the division pools and can
// include unfriendly countries.
void CCountry::CollectControlledForeignDivisions(CLinkedList<CDivision*>& out, bool includeUnfriendly) const
{
    out.RemoveAll();
    const uint32_t self = GetIndex();
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        const CCountry* c = CountryTable[i];
        if (!c || c == this || (!includeUnfriendly && !c->IsFriendly(self)))
            continue;
        for (auto* u = c->units.head; u; u = u->next) {
            const CUnit* unit = u->value;
            if (!unit || unit->IsNavalUnit() || unit->GetController() != this)
                continue;
            for (auto* d = unit->divisions.head; d; d = d->next)
                if (d->value)
                    out.AddTail(d->value);
        }
        // Pool divisions belong to no unit here, so each is judged by its own controller.
        for (auto* d = c->division_pool.head; d; d = d->next)
            if (d->value && d->value->GetController() == this)
                out.AddTail(d->value);
    }
}
