// What climate, terrain and weather take from the land divisions in a province.
#include <cmath>
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "core/ObjectRegistry.h"

namespace {

constexpr uint32_t kRebelCountry = 343;

// May return null, which AttritionTermsOf takes as no attrition; the division itself must not be
// null.
const CUnit* AttritionUnitOf(const CDivision* division)
{
    return division->unit;
}

// A trait counts only while the leader is within the command limit: with a limit of 6, a unit of 6
// divisions benefits and one of 7 does not.
bool LeaderQualifies(const CUnit* unit, uint32_t traitBit)
{
    const CLeader* leader = unit->leader;
    return leader && (leader->traits & traitBit) && unit->divisions.GetCount() <= leader->GetCommandLimit();
}

/** Every term of the rate, so that the rate and its explanation make the same decision. */
struct AttritionTerms {
    bool applies = false;  // false: the rate is 0 and the text empty
    bool jungle = false;
    float climate = 0.0f;
    float winter = 0.0f;
    bool winterLeader = false;
    bool logistics = false;
    bool friendNear = false;
    bool noFuel = false;
    // Divides the rate, so a higher value means less attrition.
    float mod = 1.0f;
    float combat = 0.0f;
    float rate = 0.0f;
};

// Adds climate and winter, then scales the sum by leader, ground, fuel, country modifier and the
// game constant. An early return leaves the rate at 0 but may already have set some of the flags,
// so applies has to be checked before the other fields are used.
AttritionTerms AttritionTermsOf(const CProvince& p, const CDivision* d, const CUnit* u)
{
    AttritionTerms terms;
    const CCountry* x = u ? u->GetOwner() : nullptr;
    if (!d || !u || !x || !u->IsLandUnit() || !p.owner || u->carrier || p.IsWater() || p.area >= kLakeArea ||
        x->GetIndex() == kRebelCountry)
        return terms;
    const uint32_t owner = p.owner->GetIndex();
    const bool friendly = p.owner == x || x->IsAlliedWith(owner) ||
                          (x->GetDiplomacy() && x->GetDiplomacy()->HasMilitaryAccess(owner));
    // The better the transport and infrastructure, the smaller 1 - t and with it the loss.
    // Efficiency 0.8 and infrastructure 0.5 give t = 0.4, used in the examples below.
    const float t = float(x->GetTransportEfficiency(0)) * p.GetInfrastructure();
    float c = 0.0f;
    // The climate range also keeps the index into kExtra within 0 to 2. With t = 0.4, climate 6
    // gives 0.6 + 0.25 = 0.85; a desert of another climate adds nothing.
    if (p.terrain == TERRAIN_DESERT && p.climate >= 5 && p.climate <= 7) {
        static constexpr float kExtra[3] = {0.12f, 0.25f, 0.5f};
        c = 1.0f - t + kExtra[p.climate - 5];
    } else if (p.terrain == TERRAIN_JUNGLE) {
        terms.jungle = true;
        // With t = 0.4 this is 0.12, raised to 0.14 by weather 2 or to 0.22 by weather 4.
        c = (1.0f - t) * 0.2f;
        if (p.weather == 2)
            c += 0.02f;
        else if (p.weather == 4)
            c += 0.1f;
    }
    // With t = 0.4, weather 1, 3 and 5 give 0.06, 0.12 and 0.6.
    float w = 0.0f;
    if (p.weather == 1)
        w = (1.0f - t) * 0.1f;
    else if (p.weather == 3)
        w = (1.0f - t) * 0.2f;
    else if (p.weather == 5)
        w = 1.0f - t;
    // Applied before the sum, so this trait eases only the winter part; the one below halves both
    // parts.
    if (LeaderQualifies(u, 8)) {
        w *= 0.25f;
        terms.winterLeader = true;
    }
    float r = c + w;
    if (LeaderQualifies(u, 1)) {
        r *= 0.5f;
        terms.logistics = true;
    }
    // On own, allied or accessible ground there is attrition only in wartime and next to a
    // province controlled by an enemy that the unit could move into, and then at a tenth of the
    // rate.
    if (friendly) {
        if (!x->IsAtWar())
            return terms;
        bool enemyNear = false;
        for (const CNeighbourRecord& record : p.neighbours) {
            CProvince* n = NeighbourOf(record);
            if (n && record.kind != kConnectionImpassable && n->IsLand() && n->controller &&
                x->IsAtWarWith(n->controller->GetIndex()) && u->CanMoveTo(n)) {
                enemyNear = true;
                break;
            }
        }
        if (!enemyNear)
            return terms;
        r *= 0.1f;
        terms.friendNear = true;
    }
    if (d->fuel * d->max_strength * 0.01f == 0.0f) {
        r *= 0.5f;
        terms.noFuel = true;
    }
    // A modifier of 0 or below (or none at all) would divide by nothing: it counts as 1.
    terms.mod = x->attrition_mod > 0.0f ? x->attrition_mod : 1.0f;
    terms.combat = GameConstants.combat.value[6];
    // For example, climate 0.12 and winter 0.06 with no reductions, a modifier of 1.2 and a
    // constant of 1 give 0.18 / 1.2 = 0.15.
    r = r * (1.0f / terms.mod) * terms.combat;
    if (!std::isfinite(r)) {
        LogDebug("Province %u: attrition of country %u is not a number; none taken.", p.identifier, x->GetIndex());
        // Fresh terms drop the flags set so far, so the text stays empty as well.
        return AttritionTerms{};
    }
    terms.applies = true;
    terms.climate = c;
    terms.winter = w;
    // A t above 1 can make the sum negative; attrition never gives strength back.
    terms.rate = r < 0.0f ? 0.0f : r;
    return terms;
}

// The text stored under key is the format that value is put into, so it has to expect one
// floating-point number.
void AppendAttritionLine(std::string& out, const char* key, float value)
{
    char line[1024];
    FormatText(line, sizeof line, TextDB.GetText(key), double(value));
    if (!out.empty())
        out += '\n';
    out += line;
}

}  // namespace

float CProvince::GetAttrition(const CDivision* division) const
{
    return division ? AttritionTermsOf(*this, division, AttritionUnitOf(division)).rate : 0.0f;
}

// The plain mean over the divisions, whatever their size: rates of 0.2 and 0.4 give 0.3. The test
// for an empty list also prevents a division by zero.
float CProvince::GetUnitAttrition(const CUnit* unit) const
{
    if (!unit || !unit->IsLandUnit() || unit->divisions.IsEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        sum += AttritionTermsOf(*this, n->value, unit).rate;
    return sum / float(unit->divisions.GetCount());
}

std::string CProvince::GetAttritionText(const CDivision* division) const
{
    std::string text;
    if (!division)
        return text;
    const AttritionTerms terms = AttritionTermsOf(*this, division, AttritionUnitOf(division));
    // Nothing to explain when neither climate nor winter takes anything.
    if (!terms.applies || (terms.climate == 0.0f && terms.winter == 0.0f))
        return text;
    if (terms.climate != 0.0f)
        AppendAttritionLine(text, terms.jungle ? "ATTR_JUNGLE" : "ATTR_CLIMATE", terms.climate);
    if (terms.winter != 0.0f)
        AppendAttritionLine(text, terms.winterLeader ? "ATTR_WINTER_L" : "ATTR_WINTER", terms.winter);
    // The factors 0.5, 0.1 and 0.5 shown here repeat those in AttritionTermsOf and have to be
    // changed together with them.
    if (terms.logistics)
        AppendAttritionLine(text, "ATTR_LOGIST", 0.5f);
    if (terms.friendNear)
        AppendAttritionLine(text, "ATTR_FRIEND", 0.1f);
    if (terms.noFuel)
        AppendAttritionLine(text, "ATTR_FUEL", 0.5f);
    // Shown even when it is 1, and as the divisor it is, not as its inverse.
    AppendAttritionLine(text, "ATTR_TECH", terms.mod);
    if (terms.combat != 0.0f)
        AppendAttritionLine(text, "ATTR_MOD", terms.combat);
    return text;
}
