// The country's handlers of cores, claims, construction cancels and key points, and the two-sided
// relation adjustments.
#include <algorithm>
#include <cstdint>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/Construction.h"
#include "map/Province.h"
#include "core/ObjectRegistry.h"

namespace {

/** A claim on a province held by a country at peace with the claimant moves the claimant's belligerence. */
bool ClaimCountsAgainstOwner(const CProvince* province, uint32_t claimant)
{
    // A null province or an owner without diplomacy data gives false, so claims on unowned land
    // move no belligerence.
    const CCountry* owner = province ? province->owner : nullptr;
    if (!owner || !owner->diplomacy)
        return false;
    // The record read is the one the owner holds toward the claimant, not the claimant's own.
    const CRelation* toward = owner->diplomacy->GetRelation(claimant);
    return toward && !toward->at_war;
}

// The total stops at zero: 3 with an amount of -5 becomes 0, not -2.
void AddBelligerence(CCountry* country, float amount)
{
    country->belligerence += amount;
    if (country->belligerence < 0.0f)
        country->belligerence = 0.0f;
}

}  // namespace

int32_t CCountry::OnAddCore(CKVEvent* event)
{
    const int32_t provinceId = event->GetI32(14);
    // An invalid id or a core already listed changes nothing, so a repeated event adds no second
    // entry.
    if (IsValidProvinceId(provinceId) && !core_provinces.Contains(uint32_t(provinceId)))
        core_provinces.AddTail(uint32_t(provinceId));
    return 3;
}

int32_t CCountry::OnRemoveCore(CKVEvent* event)
{
    core_provinces.Remove(event->GetU32(14));
    return 3;
}

int32_t CCountry::OnAddClaim(CKVEvent* event)
{
    const int32_t provinceId = event->GetI32(14);
    const CProvince* province = ProvinceAt(provinceId);
    if (!province || claimed_provinces.Contains(uint32_t(provinceId)))
        return 3;
    // The claim is listed before the tests below, which decide only the belligerence. A duplicate
    // has already returned above, so it is not charged twice.
    claimed_provinces.AddTail(uint32_t(provinceId));
    // A nonzero byte here keeps the claim but skips the belligerence, as it does in OnRemoveClaim.
    if (event->GetU8(18))
        return 3;
    if (core_provinces.Contains(uint32_t(provinceId)) || owned_provinces.Contains(uint32_t(provinceId)))
        return 3;
    if (!ClaimCountsAgainstOwner(province, GetIndex()))
        return 3;
    AddBelligerence(this, GameConstants.diplomacy.value[9]);
    return 3;
}

// Asks without changing anything. Land without an owner can be claimed. OnAddClaim itself checks
// only that the province exists and is not yet claimed, so the water, owner and core rules hold
// only where this is asked first.
bool CCountry::CanClaimProvince(int32_t provinceId) const
{
    const CProvince* province = ProvinceAt(provinceId);
    if (!province || province->IsWater() || province->owner == this)
        return false;
    return !core_provinces.Contains(uint32_t(provinceId)) && !claimed_provinces.Contains(uint32_t(provinceId));
}

int32_t CCountry::OnRemoveClaim(CKVEvent* event)
{
    const int32_t provinceId = event->GetI32(14);
    const CProvince* province = ProvinceAt(provinceId);
    // The result of Remove gates the rest: removing a claim that was not listed must not move the
    // belligerence.
    if (!province || !claimed_provinces.Remove(uint32_t(provinceId)))
        return 3;
    if (event->GetU8(18))
        return 3;
    // Only owned provinces spare the change here; cores do not.
    if (owned_provinces.Contains(uint32_t(provinceId)))
        return 3;
    if (!ClaimCountsAgainstOwner(province, GetIndex()))
        return 3;
    AddBelligerence(this, GameConstants.diplomacy.value[10]);
    return 3;
}

int32_t CCountry::OnCancelConstruction(CKVEvent* event)
{
    const CObjectId orderId = event->GetId(14);
    // The cast gives null both for an id that finds no object and for an object of another type,
    // so a stale id ends here.
    const CConstruction* order = dynamic_cast<CConstruction*>(FindDynamicObject(orderId));
    if (!order || !IsValidProvinceId(order->province))
        return 3;
    const uint32_t provinceId = static_cast<uint32_t>(order->province);
    // The order is not taken apart here. The expiry event is addressed to the province and carries
    // the order's id, and its handling does the rest.
    auto* expiry = new CKVEvent24E(_CKVEVT_EXPIRE_CONSTRUCTION_, CObjectId(kKindProvince, provinceId));
    expiry->SetIdAt14(orderId);
    expiry->SetU32At20(provinceId);
    RouteEventNow(expiry);
    return 3;
}

// The amount is added to the present points, not set. The sum is made in 64 bits before the clamp:
// 2147483640 plus 100 gives 2147483647.
int32_t CCountry::OnProvinceKeypoints(CKVEvent* event)
{
    // Saturated: a peer's amount must not overflow the points.
    if (CProvince* province = ProvinceAt(event->GetI32(14)))
        province->victory_points = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t(province->victory_points) + event->GetI32(18), INT32_MIN, INT32_MAX));
    return 3;
}

// The delta is applied once, to this country's record, and the result is copied to the other side.
// Values of 10 and 30 with a delta of 5 therefore aim at 15 for both, not 15 and 35.
void CCountry::AddRelationValue(uint32_t otherId, float delta)
{
    CRelation* mine = diplomacy ? diplomacy->GetRelation(otherId) : nullptr;
    if (!mine)
        return;
    mine->SetValue(mine->value + delta);
    CCountry* other = GetCountry(otherId);
    if (other && other->diplomacy)
        if (CRelation* theirs = other->diplomacy->GetRelation(GetIndex()))
            theirs->SetValue(mine->GetValue());
}

// Mirrors the result in the same way as AddRelationValue; without a record on this side neither
// side changes.
void CCountry::AddFrustration(uint32_t otherId, float delta)
{
    CRelation* mine = diplomacy ? diplomacy->GetRelation(otherId) : nullptr;
    if (!mine)
        return;
    mine->SetFrustration(mine->frustration + delta);
    CCountry* other = GetCountry(otherId);
    if (other && other->diplomacy)
        if (CRelation* theirs = other->diplomacy->GetRelation(GetIndex()))
            theirs->SetFrustration(mine->GetFrustration());
}
