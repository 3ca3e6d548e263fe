// Air wings and ship groups: their values from models and brigades, their fire in a battle round,
// their strength estimate and value summary, and the queries every kind shares.
#include <string>

#include "country/prefs/AIPrefs.h"
#include "combat/Combat.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

float AirNavalFloor(float value) { return value < 0.0f ? 0.0f : value; }

// The model value plus the modifier's, never below 0.
float AirNavalSum(float model, const CDivisionModel* mods, float CDivisionModel::*field)
{
    // The member pointer picks from the modifier record the same field that the caller read from
    // the model. No record adds nothing; a model value of 5 with a modifier of -7 gives 0.
    return AirNavalFloor(model + (mods ? mods->*field : 0.0f));
}

// A random range from data: a held range of 0 or less draws from one value.
int32_t AirNavalDraw(int32_t range) { return plat::Random() % (range > 0 ? range : 1); }

bool AirNavalIsKind78(const Combat* combat) { return combat && (combat->kind == 7 || combat->kind == 8); }

// The owner's modifier record that a model record's values take: the record's division type, or for
// a stand-alone brigade the type of its one brigade. The stand-alone mark decides, not the type: a
// model is applied before the division takes the model's type, so a new division still reads 140.
const CDivisionModel* AirNavalModifiersFor(const CDivision& d, const CDivisionModel* record)
{
    if (!d.owner)
        return nullptr;
    if (d.IsStandAloneBrigade()) {
        // Brigade type 0 counts as no brigade here, whereas division type 0 below is looked up
        // like any other. Without a record the model's bare values stand.
        const int32_t bt = d.brigade_types[0];
        return bt > 0 && bt < kNoDivisionType ? d.owner->GetBrigadeTypeModifiers(static_cast<uint32_t>(bt)) : nullptr;
    }
    return record->type >= 0 && record->type < kNoDivisionType
               ? d.owner->GetDivisionTypeModifiers(static_cast<uint32_t>(record->type))
               : nullptr;
}

// The organisation curve of the air and naval estimates.
float AirNavalOrganisationCurve(float o)
{
    // The curve goes in steps, so it jumps at each bound: 9.9 gives 3.3 but 10 gives 5, and 24
    // gives 20. From 30 upwards organisation counts in full.
    if (o < 5.0f)
        return o * 0.2f;
    if (o < 10.0f)
        return o * 0.33333334f;
    if (o < 15.0f)
        return o * 0.5f;
    if (o < 20.0f)
        return o * 0.6666667f;
    if (o < 25.0f)
        return o * 0.8333333f;
    if (o < 30.0f)
        return o * 0.9090909f;
    return o;
}

float AirNavalCombatValue(const CDivision& d, bool byOrganisation, float attack, float defence)
{
    float o = d.organisation;
    // The threshold is tested on the raw organisation, before the curve. Without byOrganisation
    // both are skipped, but the raw figure still scales the result.
    if (byOrganisation) {
        if (!(o > GameConstants.ai.value[35]))
            return 0.0f;
        o = AirNavalOrganisationCurve(o);
    }
    const float s = d.strength * 0.01f;
    // ai[36] is held as a fraction already.
    if (!(s > GameConstants.ai.value[36]))
        return 0.0f;
    const float v = o * 0.01f * s;
    if (GameConstants.combat.on[262]) {
        float damp = (100.0f - defence) / 100.0f;
        // A defence of 100 or more would bring the factor to 0 or below, so one per cent of the
        // attack is kept.
        if (damp < 0.01f)
            damp = 0.01f;
        return v * damp * attack;
    }
    return v * (defence + attack);
}

// Under the equipment rules the growth of the target's pending strength loss is booked to the
// shooter's responsible country.
void AirNavalBookInflicted(const CDivision& shooter, CDivision* target, float before)
{
    if (!GameConstants.mod.on2[7])
        return;
    // The caller passes the pending loss from before its first shot, so a whole volley is booked
    // as one amount.
    const float inflicted = target->pending_strength_loss - before;
    if (inflicted > 0.0f) {
        // Without a controller the loss is booked to the owner.
        const CCountry* c = shooter.GetController();
        target->AddDamageBy(c ? c->GetIndex() : shooter.GetOwnerIndex(), inflicted);
    }
}

// Both kinds' tail of a hit: the reserve rule of the last 0.1, the carrier-group rule, the losses.
void AirNavalAddHitDamage(CDivision* target, float k, float g, float kFactor, float gFactor, bool carrierRule)
{
    // Losses gather in the pending fields while strength and organisation stay as they are, so
    // what is left has to be worked out for each hit. A target with no strength left takes no
    // further loss of either kind.
    const float left = target->strength - target->pending_strength_loss;
    if (!(left > 0.0f))
        return;
    k *= kFactor;
    g *= gFactor;
    const float leftOrg = target->organisation - target->pending_organisation_loss;
    // A hit that would leave under 0.1 strength takes everything, organisation included: with 3
    // left, a loss of 2.95 becomes 3. The same test caps a loss larger than what is left.
    if (left - k < 0.1f) {
        k = left;
        g = leftOrg;
    }
    // This comes after the finishing rule and overrides it: no strength is lost, and organisation
    // is not pushed below the floor. With 12 left, a loss of 5 and a floor of 10, only 2 is taken;
    // at 8 left, nothing is.
    if (carrierRule) {
        const float floor = GameConstants.combat.value[110];
        if (leftOrg - g < floor)
            g = leftOrg > floor ? leftOrg - floor : 0.0f;
        k = 0.0f;
    }
    target->pending_strength_loss += k;
    target->pending_organisation_loss += g;
}

// Both attachment texts are built in this one buffer, so a pointer returned by either function
// holds only until the next call of either.
std::string AirNavalAttachmentText;

}  // namespace

// Any division needs 0.5 organisation. Beyond that only ships are asked for a weapon: air attack
// in mode 1, sea attack in every other mode.
bool CDivision::CanFight(int32_t mode) const
{
    if (organisation < 0.5f)
        return false;
    const auto* ship = dynamic_cast<const CNavalDivision*>(this);
    if (!ship)
        return true;
    return mode == 1 ? air_attack > 0.0f : ship->sea_attack > 0.0f;
}

// The count is not stored: each call walks the whole list of sunk ships and compares ids. Ships
// with no recorded sinker are passed over before the comparison.
int32_t CDivision::CountShipsSunk() const
{
    int32_t n = 0;
    for (const CLinkedListNode<CDivision*>* node = GlobalData.sunk_ships.head; node; node = node->next)
        if (!node->removed && node->value && !node->value->sunk_by.IsNull() && node->value->sunk_by == GetId())
            ++n;
    return n;
}

// Entries are appended without merging, so the same code given twice stands in the list twice.
void CDivision::AddCombatModifier(int32_t code, float value) { combat_modifier_list.push_back({code, value}); }

// --- Air wings ---

void CAirDivision::SetAirLimit(float limit) { air_limit = limit < 0.0f ? 0.0f : limit; }

// The sign decides whether the record's values are added or taken away. As each result is floored
// at 0, the two need not cancel out: 2 less 3 is stored as 0, and adding 3 again gives 3. The
// change is noted even when there is no record.
void CAirDivision::AddBrigadeValues(const CDivisionModel* record, float sign)
{
    NoteForceInputChange();
    if (!record)
        return;
    CDivision::AddBrigadeValues(record, sign);
    surface_defence = AirNavalFloor(surface_defence + sign * record->surface_defence);
    strategic_attack = AirNavalFloor(strategic_attack + sign * record->strategic_attack);
    soft_attack = AirNavalFloor(soft_attack + sign * record->soft_attack);
    hard_attack = AirNavalFloor(hard_attack + sign * record->hard_attack);
    naval_attack = AirNavalFloor(naval_attack + sign * record->naval_attack);
    transport_capability = AirNavalFloor(transport_capability + sign * record->transport_capability);
    surface_detection = AirNavalFloor(surface_detection + sign * record->surface_detection);
    air_detection = AirNavalFloor(air_detection + sign * record->air_detection);
}

// These are assignments, so whatever AddBrigadeValues had put into these fields is lost and has to
// be added again afterwards. Without a record the old values stay.
void CAirDivision::RecalculateValues(const CDivisionModel* record)
{
    NoteForceInputChange();
    if (!record)
        return;
    const CDivisionModel* m = AirNavalModifiersFor(*this, record);
    surface_detection = AirNavalSum(record->surface_detection, m, &CDivisionModel::surface_detection);
    air_detection = AirNavalSum(record->air_detection, m, &CDivisionModel::air_detection);
    surface_defence = AirNavalSum(record->surface_defence, m, &CDivisionModel::surface_defence);
    air_defence = AirNavalSum(record->air_defence, m, &CDivisionModel::air_defence);
    air_attack = AirNavalSum(record->air_attack, m, &CDivisionModel::air_attack);
    strategic_attack = AirNavalSum(record->strategic_attack, m, &CDivisionModel::strategic_attack);
    soft_attack = AirNavalSum(record->soft_attack, m, &CDivisionModel::soft_attack);
    hard_attack = AirNavalSum(record->hard_attack, m, &CDivisionModel::hard_attack);
    naval_attack = AirNavalSum(record->naval_attack, m, &CDivisionModel::naval_attack);
    transport_capability = AirNavalSum(record->transport_capability, m, &CDivisionModel::transport_capability);
    range[0] = AirNavalSum(record->range, m, &CDivisionModel::range);
}

// Only the air figures count towards this estimate; the attacks on ground and naval targets play
// no part in it.
float CAirDivision::GetCombatValue(bool attacking, bool byOrganisation, uint32_t provinceId, bool withModifier16)
{
    (void)attacking, (void)provinceId, (void)withModifier16;
    return AirNavalCombatValue(*this, byOrganisation, air_attack, air_defence);
}

const DivisionValueSummary* CAirDivision::GetValueSummary()
{
    DivisionValueSummary* r = ResetDivisionValueSummary();
    // The five attack values shrink with the wing's strength, while the transport capability
    // further down is entered unscaled.
    const float f = GetStrengthFactor();
    r->values[0] = air_attack * f;
    r->values[1] = soft_attack * f;
    r->values[2] = hard_attack * f;
    r->values[3] = strategic_attack * f;
    r->values[4] = naval_attack * f;
    const float w = GetSummaryWorth();
    // A lower defence gives a higher value: defence 0 doubles the worth, 1 gives 1.5 times and 9
    // gives 1.1 times. The added 1 keeps a defence of 0 from dividing by zero.
    r->values[6] = w * (1.0f + 1.0f / (air_defence + 1.0f));
    r->values[7] = w * (1.0f + 1.0f / (surface_defence + 1.0f));
    r->values[11] = transport_capability;
    r->marks[0] = 1;
    r->date = Today();
    return r;
}

// The attack value that suits the target, times shotFactor, becomes a number of shots. Each shot
// must pass its rolls, then draws an organisation loss g and a strength loss k, which are scaled
// by data factors and added to the target's pending losses.
void CAirDivision::Fire(float shotFactor, float defenceFactor, CDivision* target, bool targetDefends,
                        const Combat* combat)
{
    if (!target)
        return;
    const auto& c = GameConstants.combat;
    const auto& mission = GameConstants.mission;
    auto* landTarget = dynamic_cast<CLandDivision*>(target);
    auto* airTarget = dynamic_cast<CAirDivision*>(target);
    auto* navalTarget = dynamic_cast<CNavalDivision*>(target);
    const bool sub = target->flags[kFlagSubmarine] != 0;
    const bool kind78 = AirNavalIsKind78(combat);
    // A carrier group counts as such only in combat kinds 7 and 8 and when it is not the defender.
    // It is then shot at with air attack, and its hits follow the carrier rule in
    // AirNavalAddHitDamage.
    const bool carrierTarget = !targetDefends && kind78 && target->HasCarrierAirGroup();

    float x = 0.0f;
    if (airTarget) {
        x = air_attack;
    } else if (landTarget) {
        const float s = landTarget->softness;
        // Softness is a percentage that mixes the two attacks: at 80, soft attack 10 and hard
        // attack 5 give (800 + 100) * 0.01 = 9.
        x = (s * soft_attack + (100.0f - s) * hard_attack) * 0.01f;
        if (CUnit* u = landTarget->unit) {
            // A leader with trait bit 4 halves the attack on his troops, but only while the unit
            // has no more divisions than his command limit.
            CLeader* leader = u->GetLeader();
            if (leader && (leader->traits & (1u << 4)) && u->divisions.GetCount() <= leader->GetCommandLimit())
                x *= 0.5f;
        }
    } else if (navalTarget) {
        x = carrierTarget ? air_attack : naval_attack;
    }
    int32_t n = RoundStochastically(x * shotFactor);
    const float before = target->pending_strength_loss;
    // The shooter's strength is taken once for the volley. It scales the loss of each hit, not the
    // number of shots.
    const float strengthFactor = GetStrengthFactor();
    // Firing goes on while either strength or organisation is left after the pending losses, so
    // running out of one alone does not stop it.
    while (n > 0 && (target->strength - target->pending_strength_loss > 0.0f ||
                     target->organisation - target->pending_organisation_loss > 0.0f)) {
        // The shot is spent before any roll, so one that finds or hits nothing is still used up.
        --n;
        if (sub) {
            const float seen = navalTarget ? navalTarget->visibility : 0.0f;
            // A submarine has to be found first. Visibility 10 gives a chance of 20, and draws
            // from 0 to 20 pass, which is 21 in 100; the lower bound of 2 leaves 3 in 100 even at
            // visibility 0.
            int32_t chance = static_cast<int32_t>(RoundHalfEven(2.0f * seen));
            if (chance < 2)
                chance = 2;
            if (plat::Random() % 100 > chance)
                continue;
        }
        if (!target->RollHit(target->air_defence * defenceFactor))
            continue;
        // The draw runs from 0 to one below the range, so a base of 2 with a range of 5 gives 2 to
        // 6.
        float g = c.value[95] + static_cast<float>(AirNavalDraw(c.integer[96]));
        float k = c.value[97] + static_cast<float>(AirNavalDraw(c.integer[98]));
        if (navalTarget) {
            // A percentage chance to multiply the strength loss alone; organisation loss is
            // unaffected. Draws run from 0 to 99, so a setting of 0 never applies and 100 always
            // does.
            if (static_cast<float>(plat::Random() % 100) < c.value[113])
                k *= c.value[114];
        } else if (landTarget) {
            // The unit asked here is the shooter's own. Any other mission, or no unit at all,
            // takes the second pair of factors.
            if (unit && unit->mission.GetKind() == MISSION_GROUND_ATTACK) {
                g *= mission.value[30];
                k *= mission.value[31];
            } else {
                g *= mission.value[34];
                k *= mission.value[35];
            }
        }
        if (sub) {
            g *= c.value[132];
            k *= c.value[133];
        }
        g *= strengthFactor;
        k *= strengthFactor;
        if (airTarget) {
            // In these calls the factor with the higher index goes to strength and the one below
            // it to organisation; swapping them would exchange the two losses.
            AirNavalAddHitDamage(target, k, g, c.value[127], c.value[126], false);
        } else if (landTarget) {
            // Entrenched troops are harder to hurt from the air; a divisor of 0 or less from data is skipped.
            if (c.value[99] > 0.0f)
                if (CUnit* u = landTarget->unit)
                    if (CLandUnit* lu = u->AsLandUnit()) {
                        // Only whole multiples and beyond count: dig-in 60 with a divisor of 20
                        // cuts the strength loss to a third, while a quotient below 1 changes
                        // nothing. Organisation loss is not reduced.
                        const float q = lu->dig_in / c.value[99];
                        if (q >= 1.0f)
                            k /= q;
                    }
            AirNavalAddHitDamage(target, k, g, c.value[129], c.value[128], false);
        } else {
            AirNavalAddHitDamage(target, k, g, c.value[131], c.value[130], carrierTarget);
        }
        // One entry is added for each hit, so the same shooter can appear several times.
        target->hit_by.push_back(GetId());
    }
    AirNavalBookInflicted(*this, target, before);
}

// --- Ship groups ---

void CNavalDivision::AddBrigadeValues(const CDivisionModel* record, float sign)
{
    NoteForceInputChange();
    if (!record)
        return;
    CDivision::AddBrigadeValues(record, sign);
    surface_detection = AirNavalFloor(surface_detection + sign * record->surface_detection);
    air_detection = AirNavalFloor(air_detection + sign * record->air_detection);
    sub_detection = AirNavalFloor(sub_detection + sign * record->sub_detection);
    visibility = AirNavalFloor(visibility + sign * record->visibility);
    sea_defence = AirNavalFloor(sea_defence + sign * record->sea_defence);
    sea_attack = AirNavalFloor(sea_attack + sign * record->sea_attack);
    sub_attack = AirNavalFloor(sub_attack + sign * record->sub_attack);
    convoy_attack = AirNavalFloor(convoy_attack + sign * record->convoy_attack);
    shore_bombardment = AirNavalFloor(shore_bombardment + sign * record->shore_bombardment);
    transport_capability = AirNavalFloor(transport_capability + sign * record->transport_capability);
    range[0] = AirNavalFloor(range[0] + sign * record->range);
    // Unlike the fields above, distance is not floored, so it can go below 0.
    distance += sign * record->distance;
}

// As with the wings, the values are replaced, not added to, so brigade shares have to be applied
// after this. Distance again takes the plain sum, without the floor.
void CNavalDivision::RecalculateValues(const CDivisionModel* record)
{
    NoteForceInputChange();
    if (!record)
        return;
    const CDivisionModel* m = AirNavalModifiersFor(*this, record);
    surface_detection = AirNavalSum(record->surface_detection, m, &CDivisionModel::surface_detection);
    air_detection = AirNavalSum(record->air_detection, m, &CDivisionModel::air_detection);
    sub_detection = AirNavalSum(record->sub_detection, m, &CDivisionModel::sub_detection);
    visibility = AirNavalSum(record->visibility, m, &CDivisionModel::visibility);
    sea_defence = AirNavalSum(record->sea_defence, m, &CDivisionModel::sea_defence);
    air_defence = AirNavalSum(record->air_defence, m, &CDivisionModel::air_defence);
    sea_attack = AirNavalSum(record->sea_attack, m, &CDivisionModel::sea_attack);
    sub_attack = AirNavalSum(record->sub_attack, m, &CDivisionModel::sub_attack);
    convoy_attack = AirNavalSum(record->convoy_attack, m, &CDivisionModel::convoy_attack);
    shore_bombardment = AirNavalSum(record->shore_bombardment, m, &CDivisionModel::shore_bombardment);
    air_attack = AirNavalSum(record->air_attack, m, &CDivisionModel::air_attack);
    transport_capability = AirNavalSum(record->transport_capability, m, &CDivisionModel::transport_capability);
    range[0] = AirNavalSum(record->range, m, &CDivisionModel::range);
    distance = record->distance + (m ? m->distance : 0.0f);
}

// Ships are judged by sea attack and sea defence alone, whatever their air or submarine attack.
float CNavalDivision::GetCombatValue(bool attacking, bool byOrganisation, uint32_t provinceId, bool withModifier16)
{
    (void)attacking, (void)provinceId, (void)withModifier16;
    return AirNavalCombatValue(*this, byOrganisation, sea_attack, sea_defence);
}

const DivisionValueSummary* CNavalDivision::GetValueSummary()
{
    DivisionValueSummary* r = ResetDivisionValueSummary();
    // A ship group enters only its air attack and its weakness against aircraft; the other values
    // stay as the reset left them.
    r->values[5] = air_attack * GetStrengthFactor();
    r->values[10] = GetSummaryWorth() * (1.0f + 1.0f / (air_defence + 1.0f));
    r->marks[2] = 1;
    r->date = Today();
    return r;
}

// Works shot by shot like the wings' version, with two differences: a submarine target needs no
// finding roll, and the shooter's own strength does not scale the losses.
void CNavalDivision::Fire(float shotFactor, float defenceFactor, CDivision* target, bool targetDefends,
                          const Combat* combat)
{
    if (!target)
        return;
    const auto& c = GameConstants.combat;
    auto* landTarget = dynamic_cast<CLandDivision*>(target);
    auto* airTarget = dynamic_cast<CAirDivision*>(target);
    auto* navalTarget = dynamic_cast<CNavalDivision*>(target);
    const bool sub = target->flags[kFlagSubmarine] != 0;
    const bool kind78 = AirNavalIsKind78(combat);
    const bool ownCag = HasCarrierAirGroup();
    const bool carrierTarget = !targetDefends && kind78 && target->HasCarrierAirGroup();

    float x;
    // The first match wins, so the order matters. A defender in a convoy battle is met with convoy
    // attack whatever its kind, and a submarine is met with submarine attack before the carrier
    // test is reached.
    if (targetDefends && combat && combat->convoy)
        x = convoy_attack;
    else if (airTarget)
        x = air_attack;
    else if (landTarget)
        x = shore_bombardment;
    else if (sub)
        x = sub_attack;
    else if (carrierTarget)
        x = air_attack;
    else
        x = sea_attack;
    int32_t n = RoundStochastically(x * shotFactor);
    const float before = target->pending_strength_loss;
    while (n > 0 && (target->strength - target->pending_strength_loss > 0.0f ||
                     target->organisation - target->pending_organisation_loss > 0.0f)) {
        --n;
        float h;
        // A shooter with its own carrier air group is met by the target's air defence. Without
        // one, aircraft answer with surface defence and ships with sea defence. Land troops use
        // defensiveness in both cases.
        if (airTarget)
            h = ownCag ? airTarget->air_defence : airTarget->surface_defence;
        else if (landTarget)
            h = landTarget->defensiveness;
        else
            h = ownCag ? target->air_defence : (navalTarget ? navalTarget->sea_defence : 0.0f);
        if (!target->RollHit(h * defenceFactor))
            continue;
        float g = c.value[100] + static_cast<float>(AirNavalDraw(c.integer[101]));
        float k = c.value[102] + static_cast<float>(AirNavalDraw(c.integer[103]));
        if (sub) {
            g *= c.value[138];
            k *= c.value[139];
        }
        if (navalTarget && static_cast<float>(plat::Random() % 100) < c.value[115])
            k *= c.value[116];
        // In combat kinds 7 and 8 an attacking target loses organisation only. When the carrier
        // rule does not apply, AirNavalAddHitDamage can still take a last remainder below 0.1
        // strength. A defender loses strength by a data factor if the shooter has a carrier air
        // group.
        if (kind78 && !targetDefends)
            k = 0.0f;
        else if (kind78 && targetDefends && ownCag)
            k *= c.value[112];
        if (airTarget)
            AirNavalAddHitDamage(target, k, g, c.value[135], c.value[134], false);
        else
            AirNavalAddHitDamage(target, k, g, c.value[137], c.value[136], carrierTarget);
        target->hit_by.push_back(GetId());
    }
    // Booked once, after the last shot, from the growth of the pending loss since before the
    // first.
    AirNavalBookInflicted(*this, target, before);
}

// --- Brigade attachment texts ---

const char* GetAttachableBrigadesText(int32_t divisionType)
{
    // The heading comes first, then one line for each allowed brigade. Types start at 1, since 0
    // stands for no brigade, and both the number of loaded types and the table size bound the
    // loop.
    AirNavalAttachmentText = TextDB.GetText("ATTACHTOTHIS");
    bool any = false;
    if (divisionType >= 0 && divisionType < kUnitTypeSlots)
        for (int32_t b = 1; b < BrigadeTypeCount && b < kUnitTypeSlots; ++b)
            if (AllowedBrigades[divisionType][b]) {
                const char* name = GetBrigadeTypeName(b);
                AirNavalAttachmentText += " - ";
                AirNavalAttachmentText += name ? name : "";
                AirNavalAttachmentText += "\n";
                any = true;
            }
    // With nothing to list, also for a division type out of range, the heading is replaced, not
    // followed, by the other text.
    if (!any)
        AirNavalAttachmentText = TextDB.GetText("NOPOSSBRIGADE");
    return AirNavalAttachmentText.c_str();
}

// The same table read the other way round, starting at division type 0. There is no substitute
// text here: a brigade that fits nowhere, or a type out of range, gives the heading alone.
const char* GetDivisionsForBrigadeText(int32_t brigadeType)
{
    AirNavalAttachmentText = TextDB.GetText("ATTACHTHIS");
    if (brigadeType >= 0 && brigadeType < kUnitTypeSlots)
        for (int32_t d = 0; d < DivisionTypeCount && d < kUnitTypeSlots; ++d)
            if (AllowedBrigades[d][brigadeType]) {
                const char* name = GetDivisionTypeName(d);
                AirNavalAttachmentText += " - ";
                AirNavalAttachmentText += name ? name : "";
                AirNavalAttachmentText += "\n";
            }
    return AirNavalAttachmentText.c_str();
}

CCombatValues CAirDivision::GetCombatValues()
{
    // The slot numbers have to match those GetValueSummary fills above. Slots 5 and 8 to 10 are
    // not set for wings, so they are not copied; a new value needs a line in both methods.
    const DivisionValueSummary* summary = GetValueSummary();
    CCombatValues v;
    v.air_attack = summary->values[0];
    v.soft_attack = summary->values[1];
    v.hard_attack = summary->values[2];
    v.strategic_attack = summary->values[3];
    v.naval_attack = summary->values[4];
    v.air_vulnerability = summary->values[6];
    v.surface_vulnerability = summary->values[7];
    v.transport_capacity = summary->values[11];
    return v;
}
