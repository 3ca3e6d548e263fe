// Merging force summaries, and what one division adds to its unit's summary.
#include "ai/ForceSummary.h"

#include "ai/AIPrefsSections.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "units/Division.h"
#include "units/DivisionModel.h"

namespace {

// The mean of two weighted values in the order the opponent has always computed it.
void ForceMergeMean(float& mine, float theirs, int32_t mineCount, int32_t total)
{
    if (total == 0)
        return;
    const float w = static_cast<float>(mineCount) / static_cast<float>(total);
    mine = (1.0f - w) * theirs + w * mine;
}

const CAIAirMarshalPrefs& ForceMarshalOf(const CDivision& d)
{
    static const CAIAirMarshalPrefs defaults;
    return d.owner ? d.owner->ai_prefs.air_marshal : defaults;
}

// What losing the division costs: its manpower and the factory days it took, by the owner's
// weights, worth more the less it can defend itself.
float ForceLossValue(const CDivision& d, const CDivisionModel* model, float defence)
{
    if (!model)
        return 0.0f;
    const CAIAirMarshalPrefs& prefs = ForceMarshalOf(d);
    const float cost = model->manpower * prefs.manpowercostfactor +
                       model->cost * static_cast<float>(model->build_time) * prefs.icxdayscostfactor;
    // A negative defence from a file would divide by zero or turn the factor around.
    const float guard = defence > 0.0f ? defence : 0.0f;
    return cost * 0.001f * (1.0f + 1.0f / (1.0f + guard));
}

}  // namespace

CForceSummary& CForceSummary::Add(const CForceSummary& o)
{
    if (country_id == 164)
        country_id = o.country_id;
    air_attack += o.air_attack;
    soft_attack += o.soft_attack;
    hard_attack += o.hard_attack;
    strategic_attack += o.strategic_attack;
    naval_attack += o.naval_attack;
    anti_air_fire += o.anti_air_fire;
    transport_capacity += o.transport_capacity;
    int32_t n = air_count + o.air_count;
    ForceMergeMean(air_loss_value, o.air_loss_value, air_count, n);
    ForceMergeMean(ground_fire_loss_value, o.ground_fire_loss_value, air_count, n);
    air_count = n;
    n = land_count + o.land_count;
    ForceMergeMean(hard_loss_value, o.hard_loss_value, land_count, n);
    ForceMergeMean(soft_loss_value, o.soft_loss_value, land_count, n);
    land_count = n;
    n = naval_count + o.naval_count;
    ForceMergeMean(naval_loss_value, o.naval_loss_value, naval_count, n);
    naval_count = n;
    return *this;
}

CForceSummary GetDivisionForceRecord(const CDivision& d)
{
    CForceSummary r;
    const float f = d.GetStrengthFactor();
    const CDivisionModel* model = d.type >= 0 ? GlobalData.GetDivisionModel(uint32_t(d.type), d.model) : nullptr;
    if (d.IsAirDivision()) {
        r.air_attack = d.air_attack * f;
        // Air divisions keep only their air attack; the other attacks come from their model.
        if (model) {
            r.soft_attack = model->soft_attack * f;
            r.hard_attack = model->hard_attack * f;
            r.strategic_attack = model->strategic_attack * f;
            r.naval_attack = model->naval_attack * f;
        }
        const auto* plane = dynamic_cast<const CAirDivision*>(&d);
        r.air_loss_value = ForceLossValue(d, model, d.air_defence);
        r.ground_fire_loss_value = ForceLossValue(d, model, plane ? plane->surface_defence : 0.0f);
        r.transport_capacity = d.transport_capability;
        r.air_count = 1;
    } else if (d.IsLandDivision()) {
        const auto* land = dynamic_cast<const CLandDivision*>(&d);
        const float softness = land ? land->softness : 0.0f;
        const float loss = ForceLossValue(d, model, d.air_defence);
        r.anti_air_fire = d.air_attack * f;
        r.hard_loss_value = loss * (1.0f - softness / 100.0f);
        r.soft_loss_value = loss * softness / 100.0f;
        r.land_count = 1;
    } else if (d.IsNavalDivision()) {
        r.anti_air_fire = d.air_attack * f;
        r.naval_loss_value = ForceLossValue(d, model, d.air_defence);
        r.naval_count = 1;
    }
    return r;
}
