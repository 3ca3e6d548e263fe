// The small questions the combat code, the computer opponent and the windows ask of a unit about
// its divisions.
#include <cmath>

#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

/** Size points of a base type. */
int32_t SizePointsOfBaseType(int32_t baseType)
{
    switch (baseType) {
    case 19: case 20: return 0;
    case 0: case 25: return 2;
    case 1: return 3;
    case 2: return 4;
    case 6: case 7: case 8: return 5;
    case 3: case 4: case 17: case 22: case 28: return 6;
    case 5: case 12: case 13: case 15: case 16: case 23: case 27: case 29: case 30: return 8;
    case 14: case 24: return 12;
    case 10: case 21: return 16;
    case 26: return 64;
    // Types without a case, such as 9, 11 and 18, still weigh 1 point; a type that should weigh
    // nothing needs its own case, as 19 and 20 have.
    default: return 1;
    }
}

// Stops at the first match and skips null entries. An empty list gives false, which matters to
// callers that negate the answer.
template <typename Test>
bool AnyDivision(const CLinkedList<CDivision*>& list, Test test)
{
    for (const CLinkedListNode<CDivision*>* n = list.head; n; n = n->next)
        if (n->value && test(*n->value))
            return true;
    return false;
}

/** (most − value) × 100 / most, the product in single precision; a maximum of 0 counts 0. */
double QueryShareLost(float most, float value)
{
    if (!(most > 0.0f))
        return 0.0;
    // With a maximum of 60 and a value of 45 this is 1500, so the share lost is 25. A value above
    // the maximum gives a negative share.
    const float product = (most - value) * 100.0f;
    return static_cast<double>(product / most);
}

}  // namespace

bool CUnit::HasOnlyFlyingBombs() const
{
    // Needed because the negated search below would answer true for a unit without divisions.
    if (divisions.IsEmpty())
        return false;
    return !AnyDivision(divisions, [](const CDivision& d) { return !d.flags[kFlagRocket]; });
}

bool CUnit::HasDivisionOutOfSupplies() const
{
    // Units of this country never report a shortage, whatever flags their divisions carry.
    if (ownerId == kHighestCountryId)
        return false;
    return AnyDivision(divisions, [](const CDivision& d) { return d.flags[kFlagNoSupplies] != 0; });
}

bool CUnit::HasAnyParatrooperDivision() const
{
    return AnyDivision(divisions, [](const CDivision& d) { return d.base_type == 6; });
}

bool CUnit::HasBomberDivision() const
{
    return AnyDivision(divisions, [](const CDivision& d) { return d.base_type >= 14 && d.base_type <= 16; });
}

// Counts divisions of base types 2 to 5 against all others and allows at most one other for every
// four.
bool CUnit::IsMechanisedForce() const
{
    int32_t m = 0, o = 0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        if (!n->value)
            continue;
        if (n->value->base_type >= 2 && n->value->base_type <= 5)
            ++m;
        else
            ++o;
    }
    // Also keeps the division below from dividing by zero.
    if (m == 0)
        return false;
    // Four counted and one other give 0.25 and pass; three and one give about 0.33 and fail.
    return static_cast<float>(o) / static_cast<float>(m) <= 0.25f;
}

// Two vetoes come first: a division of base type 26, then three or more ships of role 0. What
// remains needs a ship with some sub_attack and no more ships of role 0 than of role 2, so two of
// each pass while two against one fail.
bool CUnit::IsSuitedForASW() const
{
    if (!IsNavalUnit() || divisions.IsEmpty())
        return false;
    int32_t c0 = 0, c2 = 0;
    bool subAttack = false;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        if (d->base_type == 26)
            return false;
        const int32_t role = d->GetNavalRole();
        if (role == 0)
            ++c0;
        else if (role == 2)
            ++c2;
        // The cast gives null for a division that isn't naval, which then adds no attack but was
        // still counted by role.
        if (const auto* ship = dynamic_cast<const CNavalDivision*>(d))
            if (ship->sub_attack != 0.0f)
                subAttack = true;
    }
    if (c0 >= 3 || !subAttack)
        return false;
    return c0 <= c2;
}

// The flag chooses which number is compared, base_type or type; the two aren't interchangeable, so
// callers must pass a value from the matching range.
int32_t CUnit::CountDivisionsOfType(uint32_t value, bool byBaseType) const
{
    int32_t count = 0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && static_cast<uint32_t>(byBaseType ? n->value->base_type : n->value->type) == value)
            ++count;
    return count;
}

int32_t CUnit::GetSizePoints() const
{
    float total = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        // Naval divisions add one point per brigade, others a single point for having brigades at
        // all. Three brigades on a naval division of base type 12 make 3 + 8 = 11; on a non-naval
        // one of base type 0 they make 1 + 2 = 3.
        if (d->flags[kFlagNaval])
            total += static_cast<float>(d->brigade_count);
        else if (d->brigade_count > 0)
            total += 1.0f;
        total += static_cast<float>(SizePointsOfBaseType(d->base_type));
    }
    return static_cast<int32_t>(total);
}

int32_t CUnit::GetPathAttrition() const
{
    int32_t total = 0;
    for (const CLinkedListNode<uint32_t>* n = movePath.head; n; n = n->next) {
        if (n->removed || !IsProvinceIdInMap(static_cast<int32_t>(n->value)))
            continue;
        // The fraction is dropped at each province and not once at the end: two steps of 1.6 give
        // 1, then 2, where a plain sum would give 3.
        total = static_cast<int32_t>(static_cast<float>(total) + GetAttritionIn(::GetProvince(n->value)));
    }
    return total;
}

CDivision* CUnit::GetMostDisorganisedDivision() const
{
    CDivision* best = nullptr;
    double most = 0.0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        if (!n->value)
            continue;
        const double d = QueryShareLost(n->value->GetMaxOrganisation(), n->value->organisation);
        // The first division is taken whatever its share, so null comes back just when there is
        // none. A tie keeps the earlier division.
        if (!best || d > most) {
            best = n->value;
            most = d;
        }
    }
    return best;
}

double CUnit::GetMeanDisorganisation() const
{
    const int32_t count = divisions.GetCount();
    if (count < 1)
        return 0.0;
    double sum = 0.0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            sum += QueryShareLost(n->value->GetMaxOrganisation(), n->value->organisation);
    // Divisions with a maximum of 0 add nothing but still count in the divisor: one at 50 and one
    // such division average 25.
    return sum / count;
}

// Works as GetMeanDisorganisation does, on strength against max_strength, and returns a
// percentage.
double CUnit::GetMeanStrengthLoss() const
{
    const int32_t count = divisions.GetCount();
    if (count < 1)
        return 0.0;
    double sum = 0.0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            sum += QueryShareLost(n->value->max_strength, n->value->strength);
    return sum / count;
}

int32_t CUnit::GetOffensiveDaysLeft() const
{
    const CGameDate now = Today();
    int32_t best = 0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        // Offensives that have run out are skipped, so a unit with none running gets 0.
        if (!n->value || !n->value->offensive_until.IsAfter(now))
            continue;
        CGameDate span;
        n->value->offensive_until.Difference(span, now);
        // Uses months of 30 days and years of 360: a span of one month and five days is 35 days.
        const int32_t days = span.day + 30 * (span.month + 12 * span.year);
        if (days > best)
            best = days;
    }
    return best;
}

// Overwrites the caller's date with the last active date plus a configured number of hours; the
// unit itself isn't changed.
void CUnit::GetReadyDate(CGameDate& out) const
{
    out = lastActiveDate;
    out.AddHours(GameConstants.combat.integer[56]);
}
