// The country's handlers of relation changes, trade merges and alliance leadership and names.
#include <vector>

#include "country/diplomacy/Alliance.h"
#include "country/CountryTable.h"
#include "country/Country.h"
#include "country/LocalPlayer.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "engine/KVEvent.h"

namespace {


}  // namespace

int32_t CCountry::OnExecRelation(CKVEvent* event)
{
    const float change = event->GetF32(14);
    const uint32_t otherId = event->GetU32(26);
    CCountry* other = GetCountry(otherId);
    // Both records are written: a country that is not there changes nothing.
    if (!other || !diplomacy || !other->diplomacy)
        return 3;
    CRelation* mine = diplomacy->GetRelation(otherId);
    mine->SetValue(mine->value + change);  // the stored value, not the clamped one
    // The other side's old value is replaced, not shifted, so both records end equal. A stored 230
    // with a change of -10 gives 220, is clamped to 200, and 200 is copied across; starting from
    // the clamped value would have given 190.
    other->diplomacy->GetRelation(GetIndex())->SetValue(mine->GetValue());
    return 3;
}

// Folds the matching trade treaties into one per counterpart: the first in list order survives and
// absorbs the later ones. When the partner id names no existing country, the partner filter is
// dropped.
int32_t CCountry::OnMergeTrade(CKVEvent* event)
{
    const uint32_t partnerId = event->GetU32(14);
    const uint32_t firstId = event->GetU32(18);
    const CCountry* partner = GetCountry(partnerId);
    const uint32_t self = GetIndex();
    CTreaty* kept[kCountryTableSize] = {};
    std::vector<CTreaty*> removals;
    for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next) {
        CTreaty* t = n->value;
        if (!t || !t->mergeable || !t->cancellable || t->type != kTreatyTrade)
            continue;
        const bool hasFirst = t->countries[0] == firstId || t->countries[1] == firstId;
        const bool hasPartner = !partner || t->countries[0] == partnerId || t->countries[1] == partnerId;
        if (!hasFirst || !hasPartner)
            continue;
        // The slot is the party that is not this country: with self 5, the pairs (5, 9) and (9, 5)
        // both land in slot 9.
        const uint32_t key = t->countries[0] == self ? t->countries[1] : t->countries[0];
        if (key >= static_cast<uint32_t>(kCountryTableSize))
            continue;
        if (!kept[key]) {
            kept[key] = t;
        } else {
            kept[key]->MergeFrom(*t);
            // Deletion waits until the walk is over, because the loop still needs this node to
            // reach the next.
            removals.push_back(t);
        }
    }
    for (CTreaty* t : removals)
        GlobalData.treaties.RemoveAndDelete(t);
    return 3;
}

int32_t CCountry::OnExecAllianceLeader(CKVEvent* event)
{
    CAlliance* alliance = FindAlliance(event->GetId(18));
    const uint32_t leader = event->GetU32(24);
    // An unknown alliance or leader changes nothing, and the answer is 0 either way.
    if (alliance && GetCountry(leader))
        alliance->SetLeader(leader);
    return 0;
}

int32_t CCountry::OnSetAlliancePicture(CKVEvent* event)
{
    // A bounded copy of the 64-byte field.
    const char* name = event->GetText(14, 64);
    if (CAlliance* alliance = FindAlliance(event->GetId(78)))
        alliance->SetKeys(name);
    // Comes after the keys are set, so the sidebar pages receive the event when the alliance
    // already has them.
    OnAllianceRenamed(event);
    return 0;
}

void CCountry::OnAllianceRenamed(CKVEvent* event)
{
    if (this != LocalPlayerCountry())
        return;
    if (CPlayerView* view = LocalPlayerView()) {
        view->OfferToSidebarPage(22, event);
        view->OfferToSidebarPage(23, event);
    }
}
