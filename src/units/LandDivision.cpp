// The land kind of division: its values, speed, fire, strength estimate and value summary.
#include <cmath>

#include "combat/Combat.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Bounds a value from below only. The modifiers and brigade deductions added further down can be
// negative, so 3 less 5 ends at the floor 0 and not at -2.
float LandFloorAt(float value, float floor) { return value < floor ? floor : value; }

// The estimate's combat modifier rows by weather and terrain, attacking then defending; -1 none.
constexpr int32_t kWeatherModifierIndex[2][7] = {{0, 3, 4, 2, 5, 1, 6}, {19, 22, 23, 21, 24, 20, 25}};
// Columns follow the province's own weather and terrain values, and each defending entry is the
// attacking one plus 19. Terrain 2, for example, reads modifier 10 for the attacker and 29 for the
// defender. There is no bounds check here, so GetCombatValue tests the range before it indexes.
constexpr int32_t kTerrainModifierIndex[2][8] = {{8, 12, 10, 9, 14, 11, 13, 15}, {27, 31, 29, 28, 33, 30, 32, 34}};

// The leader commands no more divisions than its limit.
bool LeaderWithinLimit(CUnit* unit, CLeader* leader)
{
    // A missing leader counts as not within the limit; a count exactly at the limit still passes.
    // The unit is not tested, so the caller must do that first.
    return leader && unit->divisions.GetCount() <= leader->GetCommandLimit();
}

}  // namespace

// Sets the land values afresh from the model record plus the owner's modifiers. These are
// assignments, so whatever AddBrigadeValues had put into the same fields is gone afterwards and
// has to be added again.
void CLandDivision::RecalculateValues(const CDivisionModel* record)
{
    // Noted before the null test, so a call without a record still reports a change.
    NoteForceInputChange();
    if (!record)
        return;
    // The base goes first because the assignments below must have the last word on the land
    // fields.
    CDivision::RecalculateValues(record);
    // A stand-alone brigade takes its brigade type's modifiers; no owner, no modifiers.
    const CDivisionModel* mods = nullptr;
    if (owner) {
        if (IsStandAloneBrigade()) {
            const int32_t bt = brigade_types[0];
            // Brigade type 0 is left out here, while division type 0 is accepted below.
            if (bt > 0 && bt < kNoDivisionType)
                mods = owner->GetBrigadeTypeModifiers(static_cast<uint32_t>(bt));
        } else if (record->type >= 0 && record->type < kNoDivisionType) {
            mods = owner->GetDivisionTypeModifiers(static_cast<uint32_t>(record->type));
        }
    }
    // Adds one field of both records, chosen by member pointer; without modifiers the record's
    // value stands alone. A record value of 10 with a modifier of -12 gives -2, which the floor
    // turns into 0.
    auto sum = [mods, record](float CDivisionModel::*field) {
        return (mods ? mods->*field : 0.0f) + record->*field;
    };
    defensiveness = LandFloorAt(sum(&CDivisionModel::defensiveness), 0.0f);
    toughness = LandFloorAt(sum(&CDivisionModel::toughness), 0.0f);
    suppression = LandFloorAt(sum(&CDivisionModel::suppression), 0.0f);
    air_defence = LandFloorAt(sum(&CDivisionModel::air_defence), 0.0f);
    soft_attack = LandFloorAt(sum(&CDivisionModel::soft_attack), 0.0f);
    hard_attack = LandFloorAt(sum(&CDivisionModel::hard_attack), 0.0f);
    weight = LandFloorAt(sum(&CDivisionModel::transport_weight), 0.0f);
    air_attack = LandFloorAt(sum(&CDivisionModel::air_attack), 0.0f);
    speed_cap_art = LandFloorAt(sum(&CDivisionModel::speed_cap_art), 0.0f);
    speed_cap_at = LandFloorAt(sum(&CDivisionModel::speed_cap_at), 0.0f);
    speed_cap_aa = LandFloorAt(sum(&CDivisionModel::speed_cap_aa), 0.0f);
    speed_cap_eng = LandFloorAt(sum(&CDivisionModel::speed_cap_eng), 0.0f);
    // Softness has a configured floor in place of 0, and AddBrigadeValues must use the same one.
    softness = LandFloorAt(sum(&CDivisionModel::softness), GameConstants.combat.value[226]);
}

// Adds a brigade's record scaled by sign, so 1 attaches and -1 takes away. The floor is applied at
// each call, so a step that hits it is not undone by the opposite sign: 3 less 5 is held at 0, and
// adding 5 back gives 5.
void CLandDivision::AddBrigadeValues(const CDivisionModel* record, float sign)
{
    NoteForceInputChange();
    if (!record)
        return;
    CDivision::AddBrigadeValues(record, sign);
    defensiveness = LandFloorAt(defensiveness + sign * record->defensiveness, 0.0f);
    toughness = LandFloorAt(toughness + sign * record->toughness, 0.0f);
    softness = LandFloorAt(softness + sign * record->softness, GameConstants.combat.value[226]);
    suppression = LandFloorAt(suppression + sign * record->suppression, 0.0f);
    soft_attack = LandFloorAt(soft_attack + sign * record->soft_attack, 0.0f);
    hard_attack = LandFloorAt(hard_attack + sign * record->hard_attack, 0.0f);
    weight = LandFloorAt(weight + sign * record->transport_weight, 0.0f);
    speed_cap_art = LandFloorAt(speed_cap_art + sign * record->speed_cap_art, 0.0f);
    speed_cap_at = LandFloorAt(speed_cap_at + sign * record->speed_cap_at, 0.0f);
    speed_cap_aa = LandFloorAt(speed_cap_aa + sign * record->speed_cap_aa, 0.0f);
    speed_cap_eng = LandFloorAt(speed_cap_eng + sign * record->speed_cap_eng, 0.0f);
}

// Starts from the division's own speed and lets each attached brigade's cap lower it, never raise
// it. The result feeds CLandUnit::GetSpeed, which takes the slowest division.
float CLandDivision::GetMaxSpeed() const
{
    float v = max_speed;
    // A cap of 0 or less means no cap. With speed 8, a cap of 6 gives 6, while caps of 0 or 10
    // leave 8.
    auto cap = [&v](float c) {
        if (c > 0.0f && c < v)
            v = c;
    };
    // Bounded by the slot count as well, so a larger brigade_count cannot read past the array.
    for (int32_t i = 0; i < brigade_count && i < kBrigadeSlotCount; ++i) {
        // Each of these brigade types has its own cap field. Two brigades of one type apply the
        // same cap twice, which changes nothing.
        switch (brigade_types[i]) {
        case 1:
            cap(speed_cap_art);
            break;
        case 5:
            cap(speed_cap_at);
            break;
        case 11:
            cap(speed_cap_aa);
            break;
        case 13:
            cap(speed_cap_eng);
            break;
        default:
            break;
        }
    }
    cap(brigade_speed_cap);
    // Below 1 the caps no longer decide. A stand-alone brigade takes its speed from its brigade
    // model, and another division is lifted to 1 if it can move at all: 0.5 becomes 1, while 0
    // stays 0.
    if (v < 1.0f) {
        if (IsStandAloneBrigade()) {
            const int32_t bt = brigade_types[0];
            if (bt <= 0 || bt >= kNoDivisionType)
                return 0.0f;
            const CCountry* c = GetController();
            // The controller's record comes first; the global one serves when there is no
            // controller.
            const CDivisionModel* m = c ? c->GetBrigadeModelRecord(static_cast<uint32_t>(bt), brigade_models[0])
                                        : GlobalData.GetBrigadeModel(static_cast<uint32_t>(bt), brigade_models[0]);
            return m ? m->max_speed : 0.0f;
        }
        return max_speed > 0.0f ? 1.0f : 0.0f;
    }
    return v;
}

// Turns the attack value into a number of shots, rolls each one against the target's defence and
// adds the damage to the target's pending losses. Strength and organisation are not changed here,
// so several divisions can fire at one target and each sees what the others have already
// inflicted.
void CLandDivision::Fire(float shotFactor, float defenceFactor, CDivision* target, bool targetDefends,
                         const Combat* combat)
{
    if (!target)
        return;
    const auto& c = GameConstants.combat;
    auto* landTarget = dynamic_cast<CLandDivision*>(target);
    auto* airTarget = dynamic_cast<CAirDivision*>(target);
    float a = 0.0f;
    if (airTarget)
        a = air_attack;
    else if (landTarget)
        a = ((100.0f - landTarget->softness) * hard_attack + soft_attack * landTarget->softness) * 0.01f;
    a *= shotFactor;
    int32_t n = RoundStochastically(a);
    // Earlier shooters may have left pending losses, so this mark lets the end of the method
    // credit just the damage of this call.
    const float before = target->pending_strength_loss;
    // The result is a divisor for the random number, so it must not be 0; a range of 1 leaves just
    // the fixed part of the damage.
    auto range = [](int32_t r) { return r > 0 ? r : 1; };
    const CProvince* where = combat ? ProvinceAt(static_cast<int32_t>(combat->provinceId)) : nullptr;
    const CombatEventRecord* event = combat ? combat->combatEvent : nullptr;
    // Firing goes on while the target has either strength or organisation left after its pending
    // losses.
    while (n > 0 && (target->strength - target->pending_strength_loss > 0.0f ||
                     target->organisation - target->pending_organisation_loss > 0.0f)) {
        int32_t ro = range(c.integer[90]);
        int32_t rs = range(c.integer[93]);
        // A firing division with softness below 50 uses other damage ranges against aircraft and
        // against land targets of softness 50 or more.
        if (softness < 50.0f && (airTarget || (landTarget && landTarget->softness >= 50.0f))) {
            ro = range(c.integer[91]);
            rs = range(c.integer[94]);
        }
        float d = airTarget ? airTarget->surface_defence
                            : landTarget ? (targetDefends ? landTarget->defensiveness : landTarget->toughness) : 0.0f;
        // The switch decides whether the factor divides or multiplies. Defence 40 with factor 0.8
        // gives 50 when dividing and 32 when multiplying; a zero factor leaves the defence as it
        // is, to avoid the division.
        if (c.on[262])
            d = defenceFactor != 0.0f ? d / defenceFactor : d;
        else
            d *= defenceFactor;
        if (!target->RollHit(d)) {
            // A shot that does not get through is still spent, otherwise the loop might not end.
            --n;
            continue;
        }
        float o = static_cast<float>(plat::Random() % ro) + c.value[89];
        float s = static_cast<float>(plat::Random() % rs) + c.value[92];
        // combat[261] = 1 protects headquarters (switch `on` is its "not 1").
        const bool protectionOn = !c.on[261];
        bool hqProtected = protectionOn;
        if (event) {
            s *= event->GetStrengthFactor(!targetDefends);
            o *= event->GetOrganisationFactor(!targetDefends);
            // During a combat event the protection holds unless the event has index 6.
            if (protectionOn)
                hqProtected = event->index != 6;
        }
        // Forts and urban ground weaken the organisation damage and leave the strength damage
        // alone. If both apply, the smaller factor counts and not the product: 0.8 and 0.6 give
        // 0.6. A factor of 1 or more is ignored.
        if (landTarget && where) {
            const bool urban = where->terrain == 7;
            if (c.value[122] < 1.0f && where->GetLandFortLevel() > c.value[123]) {
                const float f = (c.value[121] < 1.0f && urban) ? std::fmin(c.value[122], c.value[121]) : c.value[122];
                o *= f;
            } else if (c.value[121] < 1.0f && urban) {
                o *= c.value[121];
            }
        }
        const float f = GetStrengthFactor();
        s *= f;
        o *= f;
        // A protected target can still lose organisation.
        if (target->base_type == 10 && hqProtected)
            s = 0.0f;
        // Once the pending losses use up the strength, a hit adds no loss of either kind, though
        // it is still listed in hit_by.
        const float r = target->strength - target->pending_strength_loss;
        if (r > 0.0f) {
            if (airTarget) {
                // This setting picks how the firing division's organisation scales strength damage
                // against aircraft. Above 0 it is the divisor, so organisation 30 with a setting
                // of 60 gives half of value[119]; 0 applies value[119] flat; -1 divides by the
                // division's own maximum.
                const float k = c.value[117];
                if (k > 0.0f)
                    s *= organisation * c.value[119] / k;
                else if (k == 0.0f)
                    s *= c.value[119];
                else if (k == -1.0f) {
                    const float maxOrg = GetMaxOrganisation();
                    if (organisation > 0.0f && maxOrg > 0.0f)
                        s *= organisation * c.value[119] / maxOrg;
                    else
                        s = o = 0.0f;
                }
                o *= c.value[118];
            } else {
                s *= c.value[124];
                o *= c.value[120];
                const float floor = c.value[125];
                // A land target is held at a strength floor and loses all its remaining
                // organisation instead. With floor 5, strength 8 and damage 6, just 3 is taken.
                // Owner index 343 is exempt.
                if (r - s < floor && target->GetOwnerIndex() != 343) {
                    s = r <= floor ? 0.0f : r - floor;
                    o = target->organisation - target->pending_organisation_loss;
                }
            }
            // A remainder under 0.1 is taken along, so no sliver of strength survives: 10 left and
            // 9.95 damage removes the full 10.
            if (r - s < 0.1f) {
                s = r;
                o = target->organisation - target->pending_organisation_loss;
            }
            target->pending_strength_loss += s;
            target->pending_organisation_loss += o;
        }
        // One entry per hit, so the same id can appear several times.
        target->hit_by.push_back(GetId());
        --n;
    }
    if (GameConstants.mod.integer[7] >= 2) {
        const float inflicted = target->pending_strength_loss - before;
        if (inflicted > 0.0f)
            target->AddDamageBy(GetController() ? GetController()->GetIndex() : GetOwnerIndex(), inflicted);
    }
}

// Estimates fighting worth as firepower and protection, scaled by strength and organisation and
// then by a multiplier m for experience, dig-in, leader, ground and forts. Too little strength, or
// too little organisation when byOrganisation is set, gives 0 at once.
float CLandDivision::GetCombatValue(bool attacking, bool byOrganisation, uint32_t provinceId, bool withModifier16)
{
    const auto& c = GameConstants.combat.value;
    const auto& ai = GameConstants.ai;
    float o = organisation;
    if (byOrganisation) {
        if (o <= ai.value[35])
            return 0.0f;
        // Low organisation is discounted in bands, the more steeply the lower it is: 4 counts as
        // 0.08, 12 as 0.96 and 30 as 20. From 35 upwards it counts in full.
        if (o < 5.0f)
            o *= 0.02f;
        else if (o < 10.0f)
            o *= 0.04f;
        else if (o < 15.0f)
            o *= 0.08f;
        else if (o < 20.0f)
            o *= 0.14285715f;
        else if (o < 25.0f)
            o *= 0.22222222f;
        else if (o < 30.0f)
            o *= 0.5f;
        else if (o < 35.0f)
            o *= 0.6666667f;
    }
    o *= 0.01f;
    const float s = strength * 0.01f;
    // ai[36] is held as its fraction of 100 already.
    if (s <= ai.value[36])
        return 0.0f;
    // Either the product or a mean with organisation weighted three to one. Strength 0.8 and
    // organisation 0.4 give 0.32 by the first and 0.5 by the second.
    const float q = ai.on[33] ? s * o : (3.0f * o + s) * 0.25f;
    const float firepower = (2.0f * soft_attack + hard_attack) * 0.33333334f;
    float e = attacking ? toughness : defensiveness;
    // With the switch on, e is read as a percentage and scales firepower; the lower bound of 0.01
    // keeps an e of 100 or more from making the value zero or negative.
    if (GameConstants.combat.on[262])
        e = std::fmax(0.01f, (100.0f - e) / 100.0f) * firepower;
    else
        e = e + firepower;
    float v = e * q;
    float m = experience * c[62] * 0.01f + 1.0f;
    CLeader* leader = unit ? unit->GetLeader() : nullptr;
    // Dig-in helps a defending army and is ignored when attacking.
    if (unit && !attacking)
        if (const CLandUnit* army = unit->AsLandUnit())
            m *= army->dig_in * c[37] + 1.0f;
    if (unit && LeaderWithinLimit(unit, leader))
        m *= leader->GetEffectiveSkill() * c[85] + 1.0f;
    const CProvince* p = provinceId > 0 ? ProvinceAt(static_cast<int32_t>(provinceId)) : nullptr;
    if (p && !p->IsWater()) {
        const int32_t side = attacking ? 0 : 1;
        if (p->weather >= 0 && p->weather < 7)
            m *= 1.0f + combat_modifiers[kWeatherModifierIndex[side][p->weather]];
        if (p->terrain >= 0 && p->terrain < 8)
            m *= 1.0f + combat_modifiers[kTerrainModifierIndex[side][p->terrain]];
        const float level = p->GetLandFortLevel();
        // Forts count against the attacker alone. The effect is held between -0.99 and 0, so a
        // fort cannot help the attacker or turn the multiplier negative. Level 5, c[22] at -0.1,
        // modifier 0.2 and factor 1 give -0.4, so m is multiplied by 0.6.
        if (attacking && level > 0.0f) {
            const float factor = p->controller ? p->controller->land_fort_eff : 1.0f;
            float x = level * c[22] * (1.0f - combat_modifiers[18]) * factor;
            x = x < -0.99f ? -0.99f : (x > 0.0f ? 0.0f : x);
            m *= 1.0f + x;
        }
    }
    if (withModifier16) {
        float y = combat_modifiers[16];
        // The leader's trait offsets up to 0.2 of the penalty but cannot turn it into a bonus:
        // -0.3 becomes -0.1, and -0.1 becomes 0. The command limit is not asked here.
        if (leader && unit && (leader->traits & (1u << 5)))
            y += 0.2f;
        y = std::fmin(y, 0.0f);
        m *= 1.0f + y;
    }
    if (ai.on[34] && unit)
        v *= GetLandCombatFactor();
    m = std::fmax(m, -0.99f);
    return m * v;
}

// Fills the summary obtained from ResetDivisionValueSummary and stamps it with today's date. The
// worth is split by softness, so softness 30 puts 0.3 of it in values[9] and 0.7 in values[8].
const DivisionValueSummary* CLandDivision::GetValueSummary()
{
    DivisionValueSummary* r = ResetDivisionValueSummary();
    r->values[5] = air_attack * GetStrengthFactor();
    // The air defence term runs from 2 at no air defence towards 1 as it grows; air defence 3
    // gives 1.25.
    const float w = GetSummaryWorth() * (1.0f / (air_defence + 1.0f) + 1.0f);
    r->marks[1] = 1;
    r->values[9] = softness * 0.01f * w;
    r->values[8] = (1.0f - softness * 0.01f) * w;
    r->date = Today();
    return r;
}
