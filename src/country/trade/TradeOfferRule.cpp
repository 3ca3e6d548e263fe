/*
 * Decides whether a proposed deal may stand and returns the first reason against it, or null. The
 * checks run from cheap to broad: action and target, then the amounts, then the lists each side
 * gives, and last the diplomatic rules. The same list check runs twice, with the proposer and then
 * the target as giver, on different lists of the one block. Nothing is changed in the block.
 */
#include "country/trade/TradeOfferRule.h"

#include <cmath>

#include "core/ObjectId.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/Technology.h"
#include "engine/commands/CountryCommands.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

constexpr int kRuleEntries = 5;
constexpr uint16_t kRuleTechnologyKind = 17;
// The block's lists, in its order: provinces, technologies, divisions and their kinds, each first
// for the receiver (given by the proposer) and then for the proposer.
constexpr int kProvincesToTarget = 0;
constexpr int kProvincesToProposer = 1;
constexpr int kTechsToTarget = 2;
constexpr int kTechsToProposer = 3;
constexpr int kDivisionsToTarget = 4;
constexpr int kDivisionsToProposer = 6;

int32_t Entry(const CDiplomaticOffer& offer, int list, int i)
{
    // The cast brings an empty slot stored as 0xFFFFFFFF back to -1, which the callers' tests for
    // above 0 then pass over.
    return static_cast<int32_t>(offer.block[list * kRuleEntries + i]);
}

bool HoldsDivision(const CCountry& giver, uint32_t number, uint32_t kind)
{
    // Must come before the 16-bit cast, which would turn 0x10011 into 17 and could match a
    // division of another kind.
    if (kind > 0xFFFFu)
        return false;
    const CObjectId wanted(static_cast<uint16_t>(kind), number);
    for (const CLinkedListNode<CUnit*>* n = giver.units.head; n; n = n->next) {
        // Nodes marked removed can still be linked in the list, so they are passed over here and
        // for the divisions below.
        if (n->removed || !n->value)
            continue;
        for (const CLinkedListNode<CDivision*>* m = n->value->divisions.head; m; m = m->next)
            if (!m->removed && m->value && m->value->GetId() == wanted)
                return true;
    }
    return false;
}

// An entry of 0 or less is an empty slot; the filled ones are distinct.
bool Repeats(const CDiplomaticOffer& offer, int list, int i, int kindList)
{
    // Looks only at earlier entries, so the second of a pair is the one reported. For divisions
    // the kind must match too: number 7 of two different kinds is no repeat.
    for (int j = 0; j < i; ++j)
        if (Entry(offer, list, j) == Entry(offer, list, i) &&
            (kindList < 0 || Entry(offer, kindList, j) == Entry(offer, kindList, i)))
            return true;
    return false;
}

const char* ListFault(const CDiplomaticOffer& offer, const CCountry& giver, int provinces, int techs, int divisions)
{
    // Empty slots may lie between filled ones, so all five are visited.
    for (int i = 0; i < kRuleEntries; ++i) {
        if (const int32_t p = Entry(offer, provinces, i); p > 0) {
            const CProvince* province = ProvinceAt(p);
            if (!province || province->owner != &giver)
                return "a province the giving side does not own";
            if (Repeats(offer, provinces, i, -1))
                return "a province twice";
        }
        if (const int32_t t = Entry(offer, techs, i); t > 0) {
            const CObjectId id(kRuleTechnologyKind, static_cast<uint32_t>(t));
            // An unregistered id and an object of another class both end as null here, provided
            // the lookup gives null for an unknown id.
            if (!dynamic_cast<CTechApplication*>(FindRegisteredObject(id)))
                return "no such technology";
            if (Repeats(offer, techs, i, -1))
                return "a technology twice";
        }
        if (const int32_t d = Entry(offer, divisions, i); d > 0) {
            // The kinds stand in the list right after the numbers: numbers in list 4 have their
            // kinds in list 5, those in list 6 in list 7.
            if (!HoldsDivision(giver, static_cast<uint32_t>(d), offer.block[(divisions + 1) * kRuleEntries + i]))
                return "a division the giving side does not hold";
            if (Repeats(offer, divisions, i, divisions + 1))
                return "a division twice";
        }
    }
    return nullptr;
}

}  // namespace

const char* TradeOfferFault(CCountry& proposer, uint32_t target, uint32_t action, const CDiplomaticOffer& offer)
{
    if (action != 18 && action != 21)
        return "not a deal";
    // The range test comes first so that GetCountry sees only indexes inside the table.
    CCountry* other = target < uint32_t(kCountryTableSize) ? GetCountry(target) : nullptr;
    if (!other || other == &proposer)
        return "no country to trade with";
    for (const float amount : offer.amounts)
        if (!std::isfinite(amount) || std::fabs(amount) > kTradeOfferGoodCap)
            return "an amount beyond the cap";
    if (const char* why = ListFault(offer, proposer, kProvincesToTarget, kTechsToTarget, kDivisionsToTarget))
        return why;
    if (const char* why = ListFault(offer, *other, kProvincesToProposer, kTechsToProposer, kDivisionsToProposer))
        return why;
    if (!proposer.CanPerformDiploAction(action, 0, target, kNullId))
        return "the rules do not allow trade between the two now";
    return nullptr;
}
