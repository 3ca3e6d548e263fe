// The chance, 0 to 100, that a country accepts a proposal or that an action against it succeeds;
// the dialogs show it and the computer opponent answers by it. Nothing here posts an event.
#include <cstdlib>

#include "core/Rounding.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/espionage/Espionage.h"
#include "country/war/War.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/Province.h"

namespace {

constexpr uint32_t kChanceRebelId = 343;

bool ChanceComputerLed(uint32_t id)
{
    // The range test comes first, as it guards the table lookup.
    return id < uint32_t(kCountryTableSize) && CountryControllerKind[id] == kControllerComputer;
}

bool ChanceAcceptAll(uint32_t proposer)
{
    // The override leaves out proposals from computer-led countries, which are still weighed.
    return EspionageAcceptAll != 0 && !ChanceComputerLed(proposer);
}

// A chance settled before any weighing: none without the proposer's country, certain while every
// offer is taken; -1 leaves it to the weighing.
int32_t ChanceSettled(const CCountry* p, uint32_t proposer)
{
    if (!p)
        return 0;
    return ChanceAcceptAll(proposer) ? 100 : -1;
}

bool ChanceDemocratic(const CCountry* c)
{
    const int32_t k = c->GetIdeologyCategory();
    return k >= 3 && k <= 6;
}

float ChanceRelation(const CCountry* c, uint32_t other)
{
    // A missing diplomacy or relation counts as a neutral 0.
    CRelation* r = c->GetDiplomacy() ? c->GetDiplomacy()->GetRelation(other) : nullptr;
    return r ? r->GetValue() : 0.0f;
}

uint32_t ChanceMaster(const CCountry* c)
{
    // 0 stands for having no master, so callers test for it before comparing ids.
    return c->GetDiplomacy() ? c->GetDiplomacy()->GetMasterId() : 0;
}

int32_t ChanceIdeologyGap(const CCountry* a, const CCountry* b)
{
    return std::abs(a->GetIdeologyCategory() - b->GetIdeologyCategory());
}

int32_t ChanceClamp(int32_t v)
{
    return v < 0 ? 0 : (v > 100 ? 100 : v);
}

float ChanceTotal(const CCountry* c)
{
    return c->army_score + c->naval_score + c->air_score;
}

/** The alliance proposals' common rule; `join` selects the joining variant's terms. */
int32_t ChanceAlliance(const CCountry* e, uint32_t proposer, bool join, plat::CRandomSource& rng)
{
    const uint32_t self = e->GetIndex();
    const CCountry* p = GetCountry(proposer);
    // These refusals come before the accept-all override, so even that cannot ally a country with
    // itself, an enemy or a present ally.
    if (!p || p == e || proposer == kChanceRebelId || e->IsAlliedWith(proposer) || e->IsAtWarWith(proposer))
        return 0;
    if (ChanceAcceptAll(proposer))
        return 100;
    const float neutrality = e->ai_prefs.neutrality;
    const int32_t hated = e->GetMostHatedCountry();
    const uint32_t master = ChanceMaster(e);
    // Only an invitation is barred by a neutrality of 150 or more. Both variants need a befriend
    // value of at least 1 or a neutrality below 100, and a country with a master listens to that
    // master alone.
    if ((!join && !(neutrality < 150.0f)) || int32_t(proposer) == hated ||
        !(e->ai_prefs.GetBefriendValue(proposer) >= 1 || neutrality < 100.0f) || (master != 0 && master != proposer))
        return 0;

    const float v = ChanceRelation(e, proposer);
    float c = join ? v * 0.5f : v * 2.0f / 3.0f;
    // The cast turns a negative id into a huge one, so a single comparison rejects both ends
    // before the lookup. Sharing a border with the most hated country makes the proposer more
    // welcome.
    if (uint32_t(hated) < uint32_t(kCountryTableSize) && p->border_countries[hated])
        c += 50.0f;
    const int32_t d = ChanceIdeologyGap(e, p);
    // With a gap of 3, joining loses 30, while an invitation loses 45 plus a further 15.
    if (join) {
        c -= float(10 * d);
    } else {
        c -= float(15 * d);
        if (d > 2)
            c -= float(5 * d);
    }

    float w = 0.0f;
    for (auto* node = GlobalData.wars.head; node; node = node->next) {
        const CWar* war = node->value;
        if (!war || !war->attackers || !war->defenders)
            continue;
        // Picks the side facing the proposer; wars the proposer takes no part in do not count.
        const CAlliance* other = war->attackers->IsMember(proposer)   ? war->defenders
                                 : war->defenders->IsMember(proposer) ? war->attackers
                                                                      : nullptr;
        if (!other)
            continue;
        float sum = 0.0f;
        int32_t counted = 0;
        for (auto* m = other->members.head; m; m = m->next) {
            const uint32_t x = m->value;
            // One friend among the proposer's enemies is enough to refuse the whole proposal.
            if (e->IsAlliedWith(x))
                return 0;
            if (x < uint32_t(kCountryTableSize)) {
                CGameDate span;
                Today().Difference(span, e->war_dates[x]);
                // A war date less than 18 months old refuses as well: 1 year and 5 months counts
                // as 17 and fails, 1 year and 6 months passes.
                if (int32_t(span.month) + 12 * int32_t(span.year) < 18)
                    return 0;
            }
            if (e->IsAtWarWith(x)) {
                w += 200.0f;
            } else {
                sum += e->GetWarDesire(x, rng);
                ++counted;
            }
        }
        // A quarter of the mean desire for war against the enemies not yet fought: desires of 100
        // and 60 average 80 and give 20.
        if (counted > 0)
            w = sum / float(counted) * 0.25f;
    }
    // Without land divisions the country will not be drawn into the proposer's wars, whichever
    // sign the weight has.
    if (w != 0.0f && e->units.CountLandDivisions(false) == 0)
        return 0;
    // Bounded so that the wars alone cannot decide the outcome: a weight of 200 counts as 80.
    w = w < -50.0f ? -50.0f : (w > 80.0f ? 80.0f : w);
    c += w;
    if (join && e->IsAtWar() && w >= 0.0f)
        c += 50.0f;

    if (ChanceDemocratic(e))
        c -= 2.0f * p->belligerence;
    if (master == proposer)
        c += 50.0f;
    c -= (join ? 0.1f : 0.75f) * neutrality;
    if (ChanceMaster(p) == self)
        c += 90.0f;
    c += float(p->GetDiplomaticActionBias(1, self));
    if (!join) {
        // Only slider positions below 5 cost anything: 2 takes 36 off, 5 or more takes nothing.
        const float slider = (5.0f - float(e->GetPolicySlider(6))) * 12.0f;
        c -= slider > 0.0f ? slider : 0.0f;
    }
    return ChanceClamp(RoundHalfEven(double(c)));
}

}  // namespace

int32_t CCountry::GetAllianceInviteChance(uint32_t proposer, plat::CRandomSource& rng) const
{
    return ChanceAlliance(this, proposer, false, rng);
}

int32_t CCountry::GetAllianceJoinChance(uint32_t proposer, plat::CRandomSource& rng) const
{
    return ChanceAlliance(this, proposer, true, rng);
}

int32_t CCountry::GetNonAggressionChance(uint32_t proposer) const
{
    const CCountry* p = GetCountry(proposer);
    // Any value from 0 up is final; past this point the proposer's country is known to exist.
    if (const int32_t settled = ChanceSettled(p, proposer); settled >= 0)
        return settled;
    const uint32_t master = ChanceMaster(this);
    // A country with another master, one that hates the proposer most, or a faction member refuses
    // outright. Membership of any other alliance only costs 20 points below.
    if ((master != 0 && master != proposer) || GetMostHatedCountry() == int32_t(proposer) ||
        (alliance && alliance->IsFaction()))
        return 0;
    float c = 0.1f * ChanceRelation(this, proposer);
    if (master == proposer)
        c += 100.0f;
    // Relation, protect and befriend values each count a tenth: 80, 30 and 20 give 8 + 3 + 2 = 13.
    c += 0.1f * float(ai_prefs.GetProtectValue(proposer)) + 0.1f * float(ai_prefs.GetBefriendValue(proposer));
    if (alliance)
        c -= 20.0f;
    c += float(p->GetDiplomaticActionBias(19, GetIndex()));
    return ChanceClamp(RoundHalfEven(double(c)));
}

int32_t CCountry::GetTerritoryDemandChance(uint32_t proposer) const
{
    const uint32_t self = GetIndex();
    const CCountry* p = GetCountry(proposer);
    if (const int32_t settled = ChanceSettled(p, proposer); settled >= 0)
        return settled;
    const uint32_t master = ChanceMaster(this);
    if (master != 0 && master != proposer)
        return 0;
    int32_t n = 0;
    for (auto* node = owned_provinces.head; node; node = node->next) {
        const CProvince* province = ProvinceAt(int32_t(node->value));
        // Counts the owned provinces the proposer has a core on or claims; a province that is both
        // counts once.
        if (province && (province->IsCoreOf(p) || province->IsClaimedBy(p)))
            ++n;
    }
    float c = master == proposer ? 50.0f : 0.0f;
    // Only a stronger proposer gains: a ratio of 1.4 adds 20, while one below 1 takes nothing
    // away.
    const float r = p->GetCoalitionStrength(true, this) / GetCoalitionStrength(false, p);
    if (r > 1.0f)
        c += (r - 1.0f) * 50.0f;
    if (!border_countries[proposer])
        c -= 50.0f;
    // Position 4 is neutral: 6 costs 20 points and 2 adds 20.
    c -= (float(GetPolicySlider(5)) - 4.0f) * 10.0f;
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        const CCountry* g = CountryTable[i];
        // Each third country guaranteeing this one takes 10 off; the two parties themselves are
        // skipped.
        if (g && i != self && i != proposer && g->GetDiplomacy() && g->GetDiplomacy()->HasGuarantee(self))
            c -= 10.0f;
    }
    c = c - float(n) + float(p->GetDiplomaticActionBias(17, self));
    // The cap applies before the country's own claim acceptance is added, so that value can still
    // lift the result above 50: 70 is cut to 50, and an acceptance of 20 brings it back to 70.
    if (c > 50.0f)
        c = 50.0f;
    // A demand for the whole country is never easy to grant.
    if (n == owned_provinces.count && c > 10.0f)
        c = 10.0f;
    return ChanceClamp(RoundHalfEven(double(float(ai_prefs.claim_acceptance) + c)));
}

int32_t CCountry::GetMilitaryAccessChance(uint32_t proposer) const
{
    const CCountry* p = GetCountry(proposer);
    if (p && ChanceAcceptAll(proposer))
        return 100;
    const uint32_t master = ChanceMaster(this);
    // A master always gets access from its puppet; the next test makes a puppet refuse everyone
    // else.
    if (master != 0 && master == proposer)
        return 100;
    if (master != 0 || !p)
        return 0;
    const float base = IsAlliedWith(proposer) ? 20.0f : 0.0f;
    // A computer-led proposer starts from a flat 50, whatever the relation or alliance. Otherwise
    // an ally with a relation of 100 starts from 20 + 25 = 45.
    float c = ChanceComputerLed(proposer) ? 50.0f : base + 0.25f * ChanceRelation(this, proposer);
    float r = ChanceTotal(p) / ChanceTotal(this);
    // With the ratio held to 5, superior forces add at most 25 points.
    if (r > 5.0f)
        r = 5.0f;
    c += 5.0f * r;
    c -= float(5 * ChanceIdeologyGap(this, p));
    c -= 0.75f * ai_prefs.neutrality;
    if (ChanceDemocratic(this))
        c -= 2.0f * p->belligerence;
    c += float(p->GetDiplomaticActionBias(8, GetIndex()));
    return ChanceClamp(RoundHalfEven(double(c)));
}

// Here this country is the one acting, and its own dissent and belligerence lower the chance while
// the target's dissent raises it.
int32_t CCountry::GetCoupChance(uint32_t target) const
{
    const CCountry* t = GetCountry(target);
    if (!t)
        return 0;
    float c = 0.75f * t->dissent - belligerence - dissent +
              33.0f * float(GetDifficultyModifier(this, 8) - GetDifficultyModifier(t, 8));
    // Cut to a whole number towards zero: 80 IC more gives 3.2, counted as 3. The bounds are
    // uneven, so an advantage adds at most 10 but a deficit can cost 50.
    int32_t i = int32_t(0.04f * float(GetIC() - t->GetIC()));
    i = i < -50 ? -50 : (i > 10 ? 10 : i);
    c += float(i);
    if (t->IsAtWar())
        c -= 50.0f;
    if (t->alliance) {
        c -= 33.0f;
        // The leader of an alliance loses both amounts, 99 in all.
        if (t->alliance->GetLeader() == target)
            c -= 66.0f;
    }
    // This bias is read as a factor around 1, unlike the proposals' biases, which are added as
    // points: 1.1 adds 10.
    c += float((GetDiplomaticActionBias(7, target) - 1.0) * 100.0);
    if (ChanceComputerLed(target))
        c -= 9.0f * float(t->ai_prefs.GetResistanceValue(GetIndex()));
    c = c < 0.0f ? 0.0f : (c > 100.0f ? 100.0f : c);
    // The fraction is dropped rather than rounded, so 49.9 becomes 49.
    return int32_t(c);
}

int32_t CCountry::GetInfluenceChance(uint32_t target) const
{
    const CCountry* t = GetCountry(target);
    if (!t)
        return 0;
    // The override looks at the target here: influence is certain only against a computer-led
    // country.
    if (EspionageAcceptAll != 0 && ChanceComputerLed(target))
        return 100;
    // The base IC gap is divided as integers: 103 against 95 gives 8 / 5 = 1 point.
    float c = 100.0f * float(GetDifficultyModifier(this, 8) - GetDifficultyModifier(t, 8)) + t->dissent + 2.0f -
              belligerence + float((int32_t(base_ic) - int32_t(t->base_ic)) / 5);
    if (t->IsAtWarWith(GetIndex()))
        c -= 85.0f;
    else if (t->IsAtWar())
        c -= 10.0f;
    if (t->alliance) {
        // Sharing the alliance helps; membership of another costs 99, or 150 when the target leads
        // it.
        if (t->alliance == alliance)
            c += 20.0f;
        else
            c -= t->alliance->GetLeader() == target ? 150.0f : 99.0f;
    }
    // A gap of 4 is neutral: identical categories add 40, and a gap of 6 takes 20.
    c += float(10 * (4 - ChanceIdeologyGap(this, t))) + float(GetDiplomaticActionBias(6, target));
    if (ChanceComputerLed(target))
        c -= 9.0f * float(t->ai_prefs.GetResistanceValue(GetIndex()));
    return RoundHalfEven(double(c));
}
