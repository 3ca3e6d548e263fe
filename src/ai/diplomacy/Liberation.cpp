// Now and then the minister sets free a nation whose lands it holds, or lets one of its puppets go.
#include "ai/diplomacy/DiplomacyMinister.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/RevoltDefinition.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Province.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kReleasePuppet = 25;

// The remainder is below n, so R(100) < 100 always passes. A zero or negative n gives 0 without a
// draw, which keeps the division away from zero.
int32_t R(int32_t n) { return n > 0 ? plat::Random() % n : 0; }

// Removed nodes can still hang in the list with their flag set, so a walk must test the flag
// before it trusts the value.
bool Holds(const CLinkedList<uint32_t>& list, uint32_t id)
{
    for (auto* n = list.head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}

// An id that names no province counts as not colonial, so callers then keep their ordinary chance.
bool ColonialProvince(int32_t id)
{
    const CProvince* p = ProvinceAt(id);
    return p && p->IsColonial();
}

/** The nation's recorded capital is none of our cores or claims, and we are no variant of it. */
bool MayLiberate(const CCountry* us, uint32_t c)
{
    // The range test has to come before the table is indexed below, because c comes straight from
    // a candidate list.
    if (!Holds(us->ai_prefs.liberate, c) || c >= uint32_t(kCountryTableSize))
        return false;
    const uint32_t capital = uint32_t(RevoltDefinitions[c].capital);
    return !Holds(us->core_provinces, capital) && !Holds(us->claimed_provinces, capital) && !us->SharesMasterWith(c);
}

void QueueRelease(const CCountry* us, uint32_t puppet)
{
    // The release is posted as an event, not carried out here. The action code is the same one
    // ReleaseAffordable prices, so the two must stay in step.
    QueueEventBroadcast(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(3, puppet), kReleasePuppet, 2,
                                        us->GetIndex(), puppet, 0, kNullId));
}

bool ReleaseAffordable(const CCountry* us, uint32_t c)
{
    // Written as a negated "greater than", so a cost equal to the money in stock still passes.
    return !(float(us->diplomacy->GetDiploActionCost(kReleasePuppet, 0, c)) > us->GetStockpile(kResourceMoney));
}

}  // namespace

// Takes one of two routes. With the setting on, the preference lists decide, in war or peace, and
// one call frees at most one nation and one puppet. Otherwise it acts only in peace, filters by
// government, and weighs each puppet by a formula.
void CAIDiplomacyMinister::UpdateLiberations()
{
    CCountry* us = country;
    if (!us || !us->diplomacy)
        return;
    const uint32_t self = us->GetIndex();
    const bool atWar = us->IsAtWar();
    CLinkedList<uint32_t> nations;

    if (GlobalData.misc.ai[22] == 1.0f) {
        us->GetLiberationCandidates(nations);
        for (auto* n = nations.head; n; n = n->next) {
            const uint32_t c = n->value;
            if (!MayLiberate(us, c))
                continue;
            // The colonial chance replaces both the war and the peace chance. Candidates are
            // rolled in turn until one succeeds, so three eligible non-colonial nations in peace
            // give about 39% (1 - 0.85^3) that one is freed.
            int32_t chance = atWar ? 10 : 15;
            if (ColonialProvince(RevoltDefinitions[c].capital))
                chance = 5;
            if (R(100) < chance) {
                us->SendLiberateVassal(c, 0, 0, 0);
                break;
            }
        }
        for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
            const CCountry* puppet = CountryTable[c];
            if (!puppet || MasterIdOf(puppet) != self || !ReleaseAffordable(us, c) || !Holds(us->ai_prefs.liberate_nation, c))
                continue;
            int32_t chance = atWar ? 10 : 15;
            if (ColonialProvince(puppet->GetCapitalId()))
                chance = 5;
            if (R(100) < chance) {
                QueueRelease(us, c);
                break;
            }
        }
        return;
    }

    if (atWar || (GlobalData.axis && GlobalData.axis->members.GetCount() > 0))
        return;
    us->GetLiberationCandidates(nations);
    for (auto* n = nations.head; n; n = n->next) {
        const uint32_t c = n->value;
        if (!MayLiberate(us, c))
            continue;
        const uint32_t ideo = RevoltDefinitions[c].intrinsic_gov;
        // Governments 3 to 6 and 10 upwards pass; 0 to 2 and 7 to 9 are skipped.
        if (!((ideo >= 3 && ideo <= 6) || ideo > 9))
            continue;
        const int32_t chance = ColonialProvince(RevoltDefinitions[c].capital) ? 1 : 15;
        if (R(100) < chance) {
            us->SendLiberateVassal(c, 0, 0, 0);
            break;
        }
    }
    const int32_t ideo = us->GetIdeologyCategory();
    if (ideo < 3 || ideo > 6)
        return;
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        const CCountry* puppet = CountryTable[c];
        if (!puppet || MasterIdOf(puppet) != self || !ReleaseAffordable(us, c) || ColonialProvince(puppet->GetCapitalId()))
            continue;
        CRelation* r = us->diplomacy->GetRelation(c);
        // A missing relation counts as 0. With relation 100, protect 50, befriend 30 and sliders
        // 7, 8 and 4, k is 10 - 20 + 25 + 15 + 2 + 6 + 1 = 39.
        const double k = 0.1 * double(r ? r->GetValue() : 0.0f) - 20.0 + 0.5 * double(us->ai_prefs.GetProtectValue(c)) +
                         0.5 * double(us->ai_prefs.GetBefriendValue(c)) + (double(us->GetPolicySlider(0)) - 5.0) +
                         2.0 * (double(us->GetPolicySlider(2)) - 5.0) - (double(us->GetPolicySlider(5)) - 5.0);
        // The draw is out of 300, so k = 39 means 13%. There is no break, so one call can release
        // several puppets.
        if (R(300) < RoundHalfEven(k))
            QueueRelease(us, c);
    }
}
