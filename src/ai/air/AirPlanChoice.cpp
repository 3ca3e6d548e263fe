// The air commander's choice of a plan for one air unit: every kind the situation allows, placed
// at every usable allied air base and, for strikes, at sampled provinces in range; the best wins.
#include "country/prefs/AIPrefsSections.h"
#include "ai/air/AirCommander.h"
#include "ai/air/AirPlans.h"
#include "database/GlobalData.h"
#include "map/Building.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

void DropAllBut(CLinkedList<CAIAirPlan*>& plans, CAIAirPlan* kept)
{
    for (CLinkedListNode<CAIAirPlan*>* n = plans.head; n; n = n->next)
        if (n->value && n->value != kept)
            delete n->value;
    plans.RemoveAll();
}

bool AnyStrategicBomber(const CCountry* country, const CAirUnit* unit)
{
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && country->CanStrategicallyBomb(n->value))
            return true;
    return false;
}

// The provinces weighed next are known before this one is: each candidate's value draws a known
// number of times from the target's air records (ValueDraws), so the draws that step to the next
// samples can be read ahead and the next provinces' data asked of memory while this one is
// scored. It only prefetches: a wrong guess would cost time, never change a draw or a value.
class CTargetLookahead {
public:
    CTargetLookahead(const CLinkedList<CAIAirPlan*>& candidates, CForceMemory* memory, const CAIStrikeChoice& choice)
        : memory(memory), choice(choice)
    {
        on = candidates.head != nullptr;
        for (const CLinkedListNode<CAIAirPlan*>* c = candidates.head; c && on; c = c->next) {
            const auto* strike = static_cast<const CAIAirStrikePlan*>(c->value);
            const int32_t none = strike->ValueDraws(0), one = strike->ValueDraws(1);
            on = none >= 0 && one >= none;
            // ValueDraws is linear in the records.
            fixed += uint32_t(none);
            perRecord += uint32_t(one - none);
        }
    }

    /** A new base's samples: the first comes now. */
    void Begin(const int32_t* ids, int32_t n)
    {
        prefetched = -1;
        if (on && n > 0)
            Prefetch(ids[0]);
    }

    /** Before sample i is weighed: the next sample's province is here a step ahead, the one after
     *  two steps ahead, and the next one's anti-air building, read from its province, one. */
    void Step(const int32_t* ids, int32_t n, int32_t i)
    {
        if (!on)
            return;
        const uint32_t here = DrawsAt(ids[i]);
        const int32_t next = i + 1 + plat::PeekRandom(here) % 10;
        if (next >= n)
            return;
        if (prefetched != next)
            Prefetch(ids[next]);
        if (const CProvince* p = ProvinceAt(ids[next]))
            __builtin_prefetch(&p->buildings[kBuildingAntiAir]->current_size);
        const int32_t after = next + 1 + plat::PeekRandom(here + 1 + DrawsAt(ids[next])) % 10;
        if (after < n) {
            Prefetch(ids[after]);
            prefetched = after;
        }
    }

private:
    /** What the candidates draw at the province (nothing without one). */
    uint32_t DrawsAt(int32_t id) const
    {
        if (!ProvinceAt(id))
            return 0;
        const CForceMemoryEntry* entry = memory ? memory->GetEntry(id) : nullptr;
        return fixed + perRecord * uint32_t(entry ? entry->air.GetCount() : 0);
    }

    /** The province's id, owner and anti-air slot, its memory entry, and its picture's stamp and
     *  kept picture. Kept inline: out of line the compiler sees a call without effects and drops
     *  it. */
    [[gnu::always_inline]] void Prefetch(int32_t id) const
    {
        const CProvince* p = ProvinceAt(id);
        if (!p)
            return;
        __builtin_prefetch(&p->identifier);
        __builtin_prefetch(&p->owner);
        __builtin_prefetch(&p->buildings[kBuildingAntiAir]);
        if (const CForceMemoryEntry* entry = memory ? memory->GetEntry(id) : nullptr) {
            __builtin_prefetch(entry);
            __builtin_prefetch(&entry->land);
            __builtin_prefetch(&entry->land.date);
        }
        if (size_t(id) < choice.pictures.stamps.size()) {
            __builtin_prefetch(&choice.pictures.stamps[size_t(id)]);
            const CForceBalance* kept = &choice.pictures.balances[size_t(id)];
            __builtin_prefetch(kept, 1);
            __builtin_prefetch(&kept->own.date, 1);
            __builtin_prefetch(&kept->enemy.date, 1);
        }
    }

    bool on = true;
    uint32_t fixed = 0;
    uint32_t perRecord = 0;
    CForceMemory* memory;
    const CAIStrikeChoice& choice;
    /** The sample whose province was asked for last; -1 for none. */
    int32_t prefetched = -1;
};

}  // namespace

CAIAirPlan* CAIAirCommander::ChoosePlan(CAIUnitTaskForce& group)
{
    const CAirUnit* u = group.GetUnit();
    if (!u)
        return nullptr;
    const CHeldAirCommander held(country);
    // Both choices try the same bases: weighing and building plans changes no province's
    // controller, building or base threat, nor the alliance.
    const std::vector<CAirBase*> bases = GetAlliedAirBases();
    CAIAirPlan* strike = u->divisions.IsEmpty() ? nullptr : ChooseStrikePlan(group, &bases);
    CAIAirPlan* support = ChooseSupportPlan(group, &bases);
    if (!support)
        return strike;
    const float strikeValue = strike ? strike->GetValue() : -9999999.0f;
    if (!(strikeValue > support->GetValue())) {
        delete strike;
        return support;
    }
    delete support;
    return strike;
}

CAIAirPlan* CAIAirCommander::ChooseStrikePlan(CAIUnitTaskForce& group, const std::vector<CAirBase*>* bases)
{
    CAirUnit* u = group.GetUnit();
    CAIAgent* king = GetOwner();
    if (!u || !country)
        return nullptr;
    const bool atWar = country->IsAtWar();
    CLinkedList<CAIAirPlan*> candidates;
    // Only the kinds the unit's mission type allows are made, in the same order: the others would
    // be made only for the type's filter to drop them, and making a plan draws nothing, takes no
    // id and subscribes to nothing.
    const CAIMissionTypePrefs* type = group.GetMissionType();
    auto offer = [&](int32_t planType, auto make) {
        if (!type || type->AllowsPlanType(planType))
            candidates.AddTail(make());
    };
    if (!atWar) {
        offer(kAirPlanGroundAttack, [&] { return new CAIAirGroundAttackPlan(king); });
        offer(kAirPlanAirSupply, [&] { return new CAIAirSupplyPlan(king); });
    } else {
        offer(kAirPlanSupremacy, [&] { return new CAIAirSupremacyPlan(king); });
        offer(kAirPlanGroundAttack, [&] { return new CAIAirGroundAttackPlan(king); });
        offer(kAirPlanInterdiction, [&] { return new CAIAirInterdictionPlan(king); });
        offer(kAirPlanLogisticalStrike, [&] { return new CAIAirLogisticalStrikePlan(king); });
        offer(kAirPlanRunwayCratering, [&] { return new CAIAirRunwayCrateringPlan(king); });
        offer(kAirPlanStrategicStrike, [&] { return new CAIAirStrategicStrikePlan(king); });
        offer(kAirPlanInstallationStrike, [&] { return new CAIAirInstallationStrikePlan(king); });
        offer(kAirPlanNavalStrike, [&] { return new CAIAirNavalStrikePlan(king); });
        offer(kAirPlanPortStrike, [&] { return new CAIAirPortStrikePlan(king); });
        offer(kAirPlanBombConvoys, [&] { return new CAIAirBombConvoysPlan(king); });
        offer(kAirPlanAirSupply, [&] { return new CAIAirSupplyPlan(king); });
    }
    if (atWar && country->nuke > 0 && country->ai_nuke && AnyStrategicBomber(country, u) &&
        int64_t(country->nuke) > int64_t(CommittedNukePlans))
        candidates.AddTail(new CAIAirNukeStrikePlan(king));

    // Nothing the values read changes while one unit chooses, so what does not depend on the
    // candidate is worked out once: the unit's force, each province's picture without air
    // records, and each base's load and distance factors.
    thread_local CAIStrikeChoice choice;
    choice.unit = u;
    choice.own = AirGroupForce(u);
    int32_t kinds = 0;
    for (CLinkedListNode<CAIAirPlan*>* c = candidates.head; c; c = c->next) {
        auto* strike = static_cast<CAIAirStrikePlan*>(c->value);
        strike->choice = &choice;
        strike->choice_kind = kinds++;
    }
    choice.Begin(country, kinds);

    float bestValue = 0.0f;
    CAIAirStrikePlan* best = nullptr;
    CAirBase* bestBase = nullptr;
    CProvince* bestProvince = nullptr;
    const float range = group.GetRange();
    {
        const CHeldAirCommander held(country);
        CTargetLookahead ahead(candidates, GlobalData.GetForceMemory(), choice);
        const std::vector<CAirBase*> looked = bases ? std::vector<CAirBase*>() : GetAlliedAirBases();
        for (CAirBase* b : bases ? *bases : looked) {
            int32_t n = 0;
            const int32_t* ids = b->GetProvincesInRange(range, n);
            bool factors = false;
            // Weighing changes neither the group nor a plan's copy of it: once every candidate
            // was set at the base's first target, only the target is new.
            bool based = false;
            ahead.Begin(ids, n);
            for (int32_t i = 0; i < n;) {
                ahead.Step(ids, n, i);
                CProvince* p = ProvinceAt(ids[i]);
                if (p) {
                    for (CLinkedListNode<CAIAirPlan*>* c = candidates.head; c; c = c->next) {
                        auto* strike = static_cast<CAIAirStrikePlan*>(c->value);
                        if (based)
                            strike->target = p;
                        else
                            strike->SetTarget(group, b, p);
                        if (!factors) {
                            choice.base = b;
                            choice.load = strike->GetLoadFactor();
                            choice.distance = strike->GetDistanceFactor();
                            factors = true;
                        }
                        const float v = strike->GetValue();
                        if (v > bestValue) {
                            bestValue = v;
                            best = strike;
                            bestBase = b;
                            bestProvince = p;
                        }
                    }
                    based = true;
                }
                i = i + 1 + plat::Random() % 10;
            }
        }
    }
    for (CLinkedListNode<CAIAirPlan*>* c = candidates.head; c; c = c->next) {
        auto* strike = static_cast<CAIAirStrikePlan*>(c->value);
        strike->choice = nullptr;
        strike->choice_kind = -1;
    }
    choice.base = nullptr;
    choice.unit = nullptr;
    if (best)
        best->SetTarget(group, bestBase, bestProvince);
    DropAllBut(candidates, best);
    if (best && bestProvince)
        best->Commit(bestProvince->identifier);
    return best;
}

CAIAirPlan* CAIAirCommander::ChooseSupportPlan(CAIUnitTaskForce& group, const std::vector<CAirBase*>* bases)
{
    if (!group.GetUnit())
        return nullptr;
    CAIAgent* king = GetOwner();
    CLinkedList<CAIAirPlan*> candidates;
    // As for the strikes: only the kinds the mission type allows are made.
    const CAIMissionTypePrefs* type = group.GetMissionType();
    auto offer = [&](int32_t planType, auto make) {
        if (!type || type->AllowsPlanType(planType))
            candidates.AddTail(make());
    };
    offer(kAirPlanIdle, [&] { return new CAIAirIdlePlan(king); });
    offer(kAirPlanReorganize, [&] { return new CAIAirReorganizePlan(king); });
    offer(kAirPlanAirborneAssault, [&] { return new CAIAirborneAssaultPlan(king); });
    float bestValue = 0.0f;
    CAIAirPlan* best = nullptr;
    CAirBase* bestBase = nullptr;
    const std::vector<CAirBase*> looked = bases ? std::vector<CAirBase*>() : GetAlliedAirBases();
    for (CAirBase* b : bases ? *bases : looked)
        for (CLinkedListNode<CAIAirPlan*>* c = candidates.head; c; c = c->next) {
            c->value->SetAirGroup(group, b);
            const float v = c->value->GetValue();
            if (v > bestValue) {
                bestValue = v;
                best = c->value;
                bestBase = b;
            }
        }
    if (best)
        best->SetAirGroup(group, bestBase);
    DropAllBut(candidates, best);
    return best;
}
