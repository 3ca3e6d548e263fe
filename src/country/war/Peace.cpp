// Peace proposals: their point value and the lookups that find one pending.
#include "country/war/Peace.h"

#include "core/Rounding.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/PeaceConference.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "map/Province.h"

// Keeps a proposal's province lists and point value, and decides whether a country may send
// another proposal. The three Find functions scan the pending offers of one war, divided by who
// acts alone: neither party, exactly one, or both. IsPeaceProposalPending combines them according
// to sender and recipient, where 0 stands for a whole side. CanSendPeaceProposal adds a
// reachability test, and CanSueForPeace first derives the two sides from the war.
bool CPeace::AddProvince(uint32_t province, uint32_t newOwner)
{
    if (provinces.size() >= size_t(kPeaceProvinceLimit))
        return false;
    // The two vectors are parallel: entry i of new_owners belongs to entry i of provinces, so they
    // have to grow together.
    provinces.push_back(province);
    new_owners.push_back(newOwner);
    return true;
}

void CPeace::ComputePoints()
{
    // Starting from 0 lets the total be computed again after the terms change. Access and
    // disarmament without provinces give 20 + 50 = 70, as much as a puppet term alone.
    points = 0;
    for (size_t i = 0; i < provinces.size(); ++i) {
        const CProvince* p = ProvinceAt(static_cast<int32_t>(provinces[i]));
        if (!p)
            continue;
        const CCountry* valuer = demanding ? p->owner : GetCountry(new_owners[i]);
        // Each estimate is cut before it is added, so worths of 3.9 and 2.9 count 3 + 2 = 5, not
        // 6.
        points += TruncateToInt(double(p->EstimateValue(valuer)));
    }
    if (access_term)
        points += 20;
    if (puppet_term)
        points += 70;
    if (disarm_term)
        points += 50;
}

CLinkedList<uint32_t>* CPeace::ListCandidateProvinces(uint32_t loser) const
{
    CPeaceChoice choice;
    // The lookup reads only the country of the choice, so mode, side and scores can keep their
    // defaults.
    choice.country = loser;
    return GetAvailableDemandProvinces(this, choice);
}

namespace {

uint32_t LeaderOf(CAlliance* side) { return side ? side->GetLeader() : 0; }

bool ListHas(const CLinkedList<uint32_t>& list, uint32_t id) { return list.Contains(id); }

}  // namespace

bool FindSidesPeace(CAlliance* sideA, CAlliance* sideB, const CObjectId& warId)
{
    const uint32_t a = LeaderOf(sideA), b = LeaderOf(sideB);
    for (const CLinkedListNode<CPeace*>* n = GlobalData.peaceOffers.head; n; n = n->next) {
        const CPeace* p = n->value;
        if (!p || p->war != warId || p->separate_from || p->separate_to)
            continue;
        // Both directions match, so an offer made by either leader counts.
        if ((p->from == a && p->to == b) || (p->from == b && p->to == a))
            return true;
    }
    return false;
}

bool FindCountrySidePeace(const CLinkedList<uint32_t>& countries, CAlliance* side, const CObjectId& warId)
{
    const uint32_t leader = LeaderOf(side);
    for (const CLinkedListNode<CPeace*>* n = GlobalData.peaceOffers.head; n; n = n->next) {
        const CPeace* p = n->value;
        if (!p || p->war != warId)
            continue;
        // The flag must be set at the listed country's end and clear at the leader's; the next
        // test is the same with the offer running the other way.
        if (p->separate_from && !p->separate_to && ListHas(countries, p->from) && p->to == leader)
            return true;
        if (!p->separate_from && p->separate_to && ListHas(countries, p->to) && p->from == leader)
            return true;
    }
    return false;
}

bool FindSeparatePeace(const CLinkedList<uint32_t>& listA, const CLinkedList<uint32_t>& listB, const CObjectId& warId)
{
    for (const CLinkedListNode<CPeace*>* n = GlobalData.peaceOffers.head; n; n = n->next) {
        const CPeace* p = n->value;
        if (!p || p->war != warId || !p->separate_from || !p->separate_to)
            continue;
        if ((ListHas(listA, p->from) && ListHas(listB, p->to)) || (ListHas(listA, p->to) && ListHas(listB, p->from)))
            return true;
    }
    return false;
}

// True means that no new proposal may go out, which covers more than a pending offer: a missing
// side, a country that speaks for its side without leading it, and a sender that is neither 0 nor
// this country.
bool CCountry::IsPeaceProposalPending(uint32_t s, uint32_t r, CAlliance* ownSide, CAlliance* otherSide,
                                      const CObjectId& warId)
{
    if (!ownSide || !otherSide)
        return true;
    CLinkedList<uint32_t>& ours = ownSide->GetParticipantList();
    CLinkedList<uint32_t>& theirs = otherSide->GetParticipantList();
    CLinkedList<uint32_t> sender, recipient;
    sender.AddTail(s);
    recipient.AddTail(r);
    if (s == 0) {
        // Only the side's leader may speak for it.
        if (ownSide->GetLeader() != GetIndex())
            return true;
        if (r == 0)
            return FindSidesPeace(ownSide, otherSide, warId) || FindCountrySidePeace(theirs, ownSide, warId) ||
                   FindCountrySidePeace(ours, otherSide, warId) || FindSeparatePeace(ours, theirs, warId);
        // An offer between this side and some other single enemy does not block: with recipient 7,
        // one to country 8 alone is passed over.
        return FindCountrySidePeace(recipient, ownSide, warId) || FindSidesPeace(ownSide, otherSide, warId) ||
               FindCountrySidePeace(ours, otherSide, warId) || FindSeparatePeace(ours, theirs, warId);
    }
    if (s == GetIndex()) {
        if (r == 0)
            return FindCountrySidePeace(sender, otherSide, warId) || FindSidesPeace(ownSide, otherSide, warId) ||
                   FindCountrySidePeace(theirs, ownSide, warId) || FindCountrySidePeace(ours, otherSide, warId) ||
                   FindSeparatePeace(ours, theirs, warId);
        // Between two single countries, an ally's separate offer to the same enemy does not block.
        return FindSeparatePeace(sender, recipient, warId) || FindCountrySidePeace(recipient, ownSide, warId) ||
               FindSidesPeace(ownSide, otherSide, warId);
    }
    return true;
}

bool CCountry::CanSendPeaceProposal(uint32_t s, uint32_t r, CAlliance* ownSide, CAlliance* otherSide,
                                    const CObjectId& warId)
{
    if (IsPeaceProposalPending(s, r, ownSide, otherSide, warId))
        return false;
    // otherSide cannot be null here, because the pending test answers true for a missing side.
    return CanReachCountry(r != 0 ? r : otherSide->GetLeader());
}

bool CCountry::CanSueForPeace(uint32_t target)
{
    if (target == 0 || !diplomacy)
        return false;
    const CRelation* rel = diplomacy->GetRelation(target);
    if (!rel || !rel->at_war)
        return false;
    CWar* war = diplomacy->FindWarWith(target);
    if (!war || !war->HasBothSides())
        return false;
    CAlliance* own = war->attackers->IsMember(target) ? war->defenders : war->attackers;
    CAlliance* other = own == war->attackers ? war->defenders : war->attackers;
    // The own side was derived from where the target stands, so this country's membership still
    // has to be confirmed.
    if (!own->IsMember(GetIndex()))
        return false;
    return CanSendPeaceProposal(GetIndex(), target, own, other, war->GetId());
}
