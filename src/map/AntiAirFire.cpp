// The province's anti-aircraft guns firing at the divisions that bomb in or over it.
#include <cmath>

#include "core/Log.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"

namespace {

/** The fire's target list holds this many divisions; later ones are not shot at. */
constexpr int32_t kAntiAirTargetLimit = 1024;
/** A shot count past any real battery: a file's factor may be huge, and every shot is a loop turn. */
constexpr float kAntiAirShotLimit = 100000.0f;

bool AntiAirTargetHasSomethingLeft(const CDivision* d)
{
    return d->strength - d->pending_strength_loss > 0.0f || d->organisation - d->pending_organisation_loss > 0.0f;
}

}  // namespace

void CProvince::FireAntiAir(const CLinkedList<CDivision*>& targets, bool organisationOnly)
{
    // The host decides the hits; the other machines learn them from the battle's loss events.
    if (!IsHost())
        return;
    CDivision* taken[kAntiAirTargetLimit];
    int32_t count = 0;
    for (CLinkedListNode<CDivision*>* n = targets.head; n && count < kAntiAirTargetLimit; n = n->next)
        if (n->value)
            taken[count++] = n->value;
    if (count == 0 || !controller)
        return;
    const auto& combat = GameConstants.combat;
    float shots = GetAALevel() * controller->AA_efficiency;
    if (combat.on[149] && DaylightTestNow())
        shots *= combat.value[149];
    if (combat.on[150] && buildings[kBuildingRadarStation]->current_size > 0.0f)
        shots *= 1.0f + controller->radar_eff * buildings[kBuildingRadarStation]->current_size * combat.value[150];
    if (!std::isfinite(shots)) {
        LogDebug("Province %u: anti-aircraft shots are not a number; no fire.", identifier);
        return;
    }
    if (shots <= 0.0f)
        return;
    if (shots > kAntiAirShotLimit) {
        LogDebug("Province %u: %g anti-aircraft shots cut to %g.", identifier, double(shots),
                 double(kAntiAirShotLimit));
        shots = kAntiAirShotLimit;
    }
    // A fraction of a shot is a whole shot.
    for (int32_t fired = 0; float(fired) < shots; ++fired) {
        CDivision* target = nullptr;
        for (int32_t draw = 0; draw < 3; ++draw) {
            target = taken[plat::Random() % count];
            if (draw == 2 || AntiAirTargetHasSomethingLeft(target))
                break;
        }
        ApplyAntiAirHit(target, organisationOnly);
    }
}

void CProvince::ApplyAntiAirHit(CDivision* d, bool organisationOnly)
{
    if (!d)
        return;
    const auto& combat = GameConstants.combat;
    int32_t missChance = combat.integer[79];
    if (d->IsAirDivision() || d->IsNavalDivision()) {
        const int32_t evasions = MiscTruncate(d->air_defence - float(d->hit_counter));
        if (evasions > 0) {
            ++d->hit_counter;
            missChance = combat.integer[75];
        }
    }
    if (plat::Random() % 100 < missChance)
        return;
    float o = combat.value[141] + float(MiscRandomPart(combat.integer[142]));
    float s = combat.value[143] + float(MiscRandomPart(combat.integer[144]));
    const float remainingOrg = d->organisation - d->pending_organisation_loss;
    if (d->IsNavalDivision()) {
        o *= combat.value[145];
        if (organisationOnly && d->KeepsOrganisationFloor() && remainingOrg - o < combat.value[110])
            o = remainingOrg > combat.value[110] ? remainingOrg - combat.value[110] : 0.0f;
    } else {
        o *= combat.value[146];
    }
    if (organisationOnly) {
        s = 0.0f;
    } else {
        const float remainingStrength = d->strength - d->pending_strength_loss;
        if (remainingStrength > 0.0f) {
            s *= combat.value[147];
            if (remainingStrength - s < 0.1f) {
                // Too little would be left: the division is destroyed.
                s = remainingStrength;
                o = remainingOrg;
            }
        }
    }
    if (!std::isfinite(s) || !std::isfinite(o)) {
        LogDebug("Province %u: anti-aircraft damage is not a number; the hit does nothing.", identifier);
        return;
    }
    d->pending_strength_loss += s;
    d->pending_organisation_loss += o;
    if (GameConstants.mod.on2[7] && s > 0.0f && controller)
        d->AddDamageBy(controller->GetIndex(), s);
}
