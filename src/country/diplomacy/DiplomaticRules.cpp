// Whether each diplomatic action is available toward a country: pure tests that change nothing.
#include <cstdlib>
#include <vector>

#include "core/Rounding.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/war/RevoltDefinition.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "scenario/ScenarioInfo.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Index passed to PlayerGameOption by CanDeclareWarOn. While the option reads 0, the belligerence
// and relation tests apply; any other value skips both.
constexpr int32_t kOptionDemocracyWar = 4;


// Compares whole hours and counts equality as passed, so an action whose wait ends at this very
// hour is already open.
bool NotBefore(const CGameDate& waitUntil) { return Today().TotalHours() >= waitUntil.TotalHours(); }

// Gives one direction only: how `from` sees `to`. A missing country or a country without diplomacy
// yields null, so callers must treat null as having no relation.
const CRelation* RuleRecordOf(const CCountry* from, uint32_t to)
{
    return from && from->diplomacy ? from->diplomacy->GetRelation(to) : nullptr;
}

// Reads a missing record as not at war. The flag belongs to the first country, so swapping the
// arguments asks a different record.
bool AtWarFlag(const CCountry* from, uint32_t to)
{
    const CRelation* r = RuleRecordOf(from, to);
    return r && r->at_war;
}

// Uses the country-wide war flag instead of scanning the relation records; a null country counts
// as being at peace.
bool AtWarWithAnybody(const CCountry* c) { return c && c->diplomacy && c->diplomacy->at_war; }

/** The policy's war threshold; the owner's war declaration factor scales it. */
float WarThreshold(const CCountry* c, float extra)
{
    // Effect 30 works as a switch: below 1 the threshold is zero and both `extra` and the factor
    // are ignored.
    if (PolicyEffect(c, 30) < 1.0f)
        return 0.0f;
    // With `extra` 0, effect 31 at 20 and a factor of 0.5 the threshold is 10. CanDeclareWarOn
    // then refuses a target whose belligerence is below 10.
    return (extra + PolicyEffect(c, 31)) * c->war_declaration_belligerence_factor;
}

/** Some existing member of the alliance is at war with the country, as its own record says. */
bool MemberAtWarWith(CAlliance* a, uint32_t target)
{
    // Asks each member's own record about the target. A member id without a country gives a null
    // lookup, which AtWarFlag reads as no war.
    for (CLinkedListNode<uint32_t>* n = a->GetParticipantList().head; n; n = n->next)
        if (AtWarFlag(GetCountry(n->value), target))
            return true;
    return false;
}

// The reverse view of MemberAtWarWith: it reads this country's own records about the members, and
// skips member ids that name no existing country.
bool SelfAtWarWithMember(const CCountry* self, CAlliance* a)
{
    for (CLinkedListNode<uint32_t>* n = a->GetParticipantList().head; n; n = n->next)
        if (GetCountry(n->value) && AtWarFlag(self, n->value))
            return true;
    return false;
}

// Adds up divisions, not units, so one land unit holding three divisions counts three. Units that
// are not land units add nothing, and null entries are skipped.
int32_t CountLandDivisionsOf(const CCountry* c)
{
    int32_t count = 0;
    for (const CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next)
        if (n->value && n->value->IsLandUnit())
            count += n->value->divisions.GetCount();
    return count;
}

/** The leader of the country's alliance when another existing country leads it; else the country. */
uint32_t SideLeader(const CCountry* c, uint32_t id)
{
    // Without a country or an alliance, the id speaks for itself.
    if (!c || !c->GetAlliance())
        return id;
    const uint32_t leader = c->GetAlliance()->GetLeader();
    // Falls back to the country's own id when it leads the alliance itself or when the leader's id
    // names no country, so the result can be used to look up a pact.
    return leader != id && GetCountry(leader) ? leader : id;
}

// Two countries without any alliance do not match, because the null pointer is ruled out before
// the comparison. `other` may be null, `self` may not.
bool SameAllianceAs(const CCountry* self, const CCountry* other)
{
    return other && self->GetAlliance() && other->GetAlliance() == self->GetAlliance();
}

// Walks the global treaty list from the head and returns the first entry with this id, or null
// when there is none.
CTreaty* FindTreatyById(const CObjectId& treatyId)
{
    for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next)
        if (n->value && n->value->GetId() == treatyId)
            return n->value;
    return nullptr;
}

}  // namespace

// The shared last gate of most diplomatic actions: the target must be a real, existing, different
// country, and the waiting date kept for it must have arrived.
bool CCountry::CanReachCountry(uint32_t target) const
{
    // The table size test has to come before the date lookup, since `target` indexes
    // diplomatic_dates.
    return IsRealCountryId(target) && GetCountry(target) && target != GetIndex() && target < uint32_t(kCountryTableSize) &&
           NotBefore(diplomatic_dates[target]);
}

// Same gate as CanReachCountry but with the trade dates, so waiting after a diplomatic action does
// not hold up trade, nor the other way round.
bool CCountry::CanSendTradeOffer(uint32_t target) const
{
    return IsRealCountryId(target) && GetCountry(target) && target != GetIndex() && target < uint32_t(kCountryTableSize) &&
           NotBefore(trade_dates[target]);
}

bool CCountry::IsInSameAlliance(uint32_t target) const { return SameAllianceAs(this, GetCountry(target)); }

// Looks only at this country's own records, and passes over ids in the list that name no existing
// country. An empty list gives false.
bool CCountry::IsAtWarWithAnyOf(const CLinkedList<uint32_t>& countries) const
{
    for (const CLinkedListNode<uint32_t>* n = countries.head; n; n = n->next)
        if (GetCountry(n->value) && AtWarFlag(this, n->value))
            return true;
    return false;
}

// Having no record of the target also counts as not being at war.
bool CCountry::IsNotAtWarWith(uint32_t target, uint32_t) const { return !AtWarFlag(this, target); }

// Tells only that some country in the table is marked, not which one; the marks are indexed by
// country id.
bool CCountry::HasGivenMilitaryControl() const
{
    for (uint8_t mark : military_control)
        if (mark)
            return true;
    return false;
}

// Works in stages: relation tests that hold in every case, then the rules that `skipRules`
// bypasses, then extra limits under an AI constant, and last the waiting date.
bool CCountry::CanDeclareWarOn(uint32_t target, bool skipRules)
{
    const uint32_t self = GetIndex();
    if (target == 0 || target == 343)
        return false;
    // Only this country's record is consulted here. Without a record no war can be declared.
    const CRelation* r = RuleRecordOf(this, target);
    if (!r || r->allied || r->military_access || target == self || r->at_war || r->same_side)
        return false;
    // From here on nothing is checked for a `skipRules` caller: neither the non-aggression pact,
    // nor the thresholds, nor the waiting date.
    if (skipRules)
        return true;
    if (r->non_aggression)
        return false;
    CCountry* other = GetCountry(target);
    // A master cannot declare war on its own puppet.
    if (!other || MasterIdOf(other) == self)
        return false;
    if (PlayerGameOption(kOptionDemocracyWar) == 0) {
        // The target must be belligerent enough: with a threshold of 10, a belligerence of 4 is
        // refused while exactly 10 passes.
        if (WarThreshold(this, 0.0f) > other->belligerence)
            return false;
        // Relations must also be bad enough: a value above effect 32 refuses, an equal one passes.
        if (r->GetValue() > PolicyEffect(this, 32))
            return false;
    }
    // Every machine must agree: a player-led country on any machine is spared, not just this one's.
    if (GameConstants.ai.on[19] && (GameConstants.ai.on2[19] || !IsPlayerControlled())) {
        // Under this limit a country that has a master starts no wars of its own.
        if (MasterIdOf(this) != 0)
            return false;
        // A puppet may be attacked only when this country is already at war with the puppet's
        // master; a target without a master passes.
        const uint32_t master = MasterIdOf(other);
        if (master != 0 && !AtWarFlag(this, master))
            return false;
        // The pact is looked up between the heads of both sides, so members are bound by what
        // their leaders signed. If A follows L and B follows M, a pact in L's record of M stops A
        // from attacking B.
        const uint32_t leader = SideLeader(this, self);
        const uint32_t defender = SideLeader(other, target);
        const CRelation* pact = RuleRecordOf(GetCountry(leader), defender);
        if (pact && pact->non_aggression)
            return false;
    }
    if (target == 163 || target == self)
        return false;
    // The waiting date is tested directly because the target's existence and difference from this
    // country are settled by now.
    return NotBefore(diplomatic_dates[target]);
}

// Judges the offer from both sides: policy or war must allow it for each country, the alliances
// they already have must fit together, and the target must be reachable.
bool CCountry::CanOfferAlliance(uint32_t target)
{
    // Being at war with anybody replaces the policy requirement, so a country whose effect 0 is
    // below 1 can still look for allies in wartime.
    if (!AtWarWithAnybody(this) && PolicyEffect(this, 0) < 1.0f)
        return false;
    if (target == MasterIdOf(this) || AtWarFlag(this, target))
        return false;
    CCountry* other = GetCountry(target);
    if (!other)
        return false;
    // The target gets the same wartime exemption, except when it already belongs to a faction.
    if (PolicyEffect(other, 0) < 1.0f) {
        if (!AtWarWithAnybody(other))
            return false;
        if (other->GetAlliance() && other->GetAlliance()->IsFaction())
            return false;
    }
    // A target that already has an alliance can be approached only by a faction member, and only
    // if the target's own alliance is not a faction.
    if (other->GetAlliance()) {
        if (!alliance || !alliance->IsFaction() || other->GetAlliance()->IsFaction())
            return false;
    }
    // A country already in an alliance must lead it to make offers, and no member may be at war
    // with the newcomer. Without an alliance this block is skipped.
    if (alliance) {
        if (alliance->GetLeader() != GetIndex() || alliance->IsMember(target) || MemberAtWarWith(alliance, target))
            return false;
    }
    return CanReachCountry(target);
}

// Tests the inviting side only. CanPerformDiploAction pairs it with CanJoinAlliance on the target,
// which covers the target's policy and its view of the members.
bool CCountry::CanInviteToAlliance(CAlliance* a, uint32_t target)
{
    CCountry* other = GetCountry(target);
    // Only the leader invites, and a leader that is itself a puppet may not.
    if (!a || a->GetLeader() != GetIndex() || !other || MasterIdOf(this) != 0)
        return false;
    // An alliance that is not a faction cannot draw in a country that already has one; a faction
    // can, unless the country is in another faction.
    if (other->GetAlliance() && (!a->IsFaction() || other->GetAlliance()->IsFaction()))
        return false;
    if (a->IsMember(target) || SelfAtWarWithMember(this, a))
        return false;
    return CanReachCountry(target);
}

// The joiner's side of the test. It does not look at waiting dates, so callers that need them add
// CanReachCountry themselves.
bool CCountry::CanJoinAlliance(CAlliance* a)
{
    if (!a)
        return false;
    // As with offers, a war stands in for the missing policy, but not for a country that is
    // already in a faction.
    if (PolicyEffect(this, 0) < 1.0f) {
        if (!AtWarWithAnybody(this))
            return false;
        if (alliance && alliance->IsFaction())
            return false;
    }
    // Changing alliances works in one direction only: from an ordinary alliance into a faction.
    if (alliance && (!a->IsFaction() || alliance->IsFaction()))
        return false;
    if (a->IsMember(GetIndex()))
        return false;
    const uint32_t leader = a->GetLeader();
    // Rejects these three ids as leaders, and an alliance led by the joiner itself.
    if (leader == 0 || leader == 163 || leader == 343 || leader == GetIndex())
        return false;
    // The joiner must not be at war with an existing member by its own records.
    if (SelfAtWarWithMember(this, a))
        return false;
    return GetCountry(leader) != nullptr;
}

bool CCountry::CanLeaveAlliance(CAlliance* a)
{
    // Nobody leaves while at war with anyone, and only a member can leave.
    if (!a || AtWarWithAnybody(this) || !a->IsMember(GetIndex()))
        return false;
    const bool leads = a->GetLeader() == GetIndex();
    // A faction cannot lose its leader this way, whatever its open offers.
    if (leads && a->IsFaction())
        return false;
    // An ordinary alliance holds its leader until its open offers are down to zero; other members
    // are not held by them.
    if (a->open_offers > 0 && leads)
        return false;
    // A puppet stays as long as its master is in the same alliance.
    const uint32_t master = MasterIdOf(this);
    return !(master != 0 && a->IsMember(master));
}

bool CCountry::CanBanFromAlliance(CAlliance* a, uint32_t target)
{
    // A member marked as being on the same side cannot be expelled, and a missing relation record
    // blocks the ban as well.
    const CRelation* r = RuleRecordOf(this, target);
    return a && a->IsMember(target) && a->GetLeader() == GetIndex() && r && !r->same_side && CanReachCountry(target);
}

// Annexation needs a war, the target's capital in this country's own hands, and no victory points
// left under the target's control.
bool CCountry::CanAnnex(uint32_t target) const
{
    const CCountry* other = GetCountry(target);
    if (!other || !AtWarFlag(this, target))
        return false;
    const CProvince* capitalProvince = ProvinceAt(other->GetCapitalId());
    // An ally holding the capital is not enough; the controller must be this country itself.
    if (!capitalProvince || capitalProvince->controller != this)
        return false;
    // Sums the provinces the target still controls, not those it owns. Provinces worth 0 do not
    // stand in the way, but a single one worth 1 does.
    int32_t points = 0;
    for (const CLinkedListNode<uint32_t>* n = other->controlled_provinces.head; n; n = n->next)
        if (const CProvince* p = ProvinceAt(int32_t(n->value)))
            points += p->victory_points;
    return points < 1;
}

// Weighs the target's owned provinces by victory points and compares the part held by this side
// with the whole, then looks at the capital and the armies.
bool CCountry::CanPuppet(uint32_t target) const
{
    const CCountry* other = GetCountry(target);
    if (!other)
        return false;
    float total = 0.0f, held = 0.0f;
    for (const CLinkedListNode<uint32_t>* n = other->owned_provinces.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(int32_t(n->value));
        if (!p)
            continue;
        total += float(p->victory_points);
        const CCountry* holder = p->controller;
        // Provinces held by members of this country's alliance count as held, unlike the capital
        // below, which this country must control itself.
        if (holder == this || (holder && alliance && alliance->IsMember(holder->GetIndex())))
            held += float(p->victory_points);
    }
    const CProvince* capitalProvince = ProvinceAt(other->GetCapitalId());
    if (!capitalProvince || capitalProvince->controller != this)
        return false;
    // Integer division rounds the half down: with 7 divisions of its own this country tolerates 3
    // on the other side and is refused at 4.
    if (CountLandDivisionsOf(other) > CountLandDivisionsOf(this) / 2)
        return false;
    // Without this a target worth no points would need 0 and pass with nothing held.
    if (total < 1.0f)
        return false;
    // Two thirds of the total: with 30 points the needed amount is 20, so holding 20 passes and 19
    // does not.
    const float needed = (total + total) * 0.33333334f;
    return needed <= held;
}

bool CCountry::CanOfferAnnexation(uint32_t target) const
{
    const CCountry* other = GetCountry(target);
    // The table size test precedes both lookups indexed by `target`. The target must be at peace,
    // border this country and belong to an alliance.
    return IsRealCountryId(target) && other && !AtWarWithAnybody(other) && target < uint32_t(kCountryTableSize) &&
           border_countries[target] && other->GetAlliance() && target != GetIndex() &&
           NotBefore(diplomatic_dates[target]);
}

// Returns effect 14 of the aggressor's policy, or zero when this country is already at war with an
// existing country for which the aggressor's diplomacy holds a guarantee. An unknown aggressor
// gives zero.
float CCountry::GetWarDeclarationDissent(uint32_t aggressor) const
{
    const CCountry* g = GetCountry(aggressor);
    if (!g)
        return 0.0f;
    // The scan of the whole table is skipped in peacetime, when no record could match.
    if (AtWarWithAnybody(this))
        for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i)
            if (GetCountry(i) && AtWarFlag(this, i) && g->diplomacy && g->diplomacy->HasGuarantee(i))
                return 0.0f;
    return PolicyEffect(g, 14);
}

// Builds the complete candidate list just to see whether it is empty, so the answer agrees with
// GetLiberationCandidates by construction.
bool CCountry::CanLiberate()
{
    CLinkedList<uint32_t> candidates;
    GetLiberationCandidates(candidates);
    return candidates.GetCount() > 0;
}

// Collects every revolt definition that fits today's situation, then thins the list by ideology
// and by related ids. Results are appended to `out`, which is not cleared first.
void CCountry::GetLiberationCandidates(CLinkedList<uint32_t>& out)
{
    const CGameDate today = Today();
    CGameDate cutoff = today;
    // Moves the date back by the constant: with 30, a computer-led country cannot use provinces
    // whose control date falls within the last 30 days.
    cutoff.AddDays(-GameConstants.ai.integer[29]);
    const bool ignoreBorders = GameConstants.ai.on[28] != 0;
    // Controller kind, not the class: every machine must find the same candidates.
    const bool computerLed = GetIndex() < uint32_t(kCountryTableSize) &&
                             CountryControllerKind[GetIndex()] == kControllerComputer;
    const uint32_t self = GetIndex();
    // Gathered here instead of in `out`, because the filters below compare candidates with each
    // other before any is final.
    std::vector<uint32_t> found;
    for (uint32_t i = 1; i < uint32_t(kCountryTableSize); ++i) {
        const CRevoltDefinition& r = RevoltDefinitions[i];
        // The definition's country must not exist yet, and today must lie between the two dates,
        // both ends included.
        if (GetCountry(i) || !r.may_liberate || r.date.TotalHours() > today.TotalHours() ||
            r.expiry_date.TotalHours() < today.TotalHours())
            continue;
        // Skips definitions tied to this country: those whose regular id is this country or its
        // own regular id, and the one that is this country's regular id.
        if ((r.regular_id != 0 && (r.regular_id == self || r.regular_id == regular_id)) || regular_id == i)
            continue;
        // One existing country from the not_list is enough to rule the definition out.
        bool blocked = false;
        for (const CLinkedListNode<uint32_t>* n = r.not_list.head; n && !blocked; n = n->next)
            blocked = GetCountry(n->value) != nullptr;
        // An empty `countries` list admits everyone; otherwise this country has to be named in it.
        if (blocked || r.no_list.Contains(self) || (r.countries.GetCount() > 0 && !r.countries.Contains(self)))
            continue;
        // Shared by all calls of the lambda for this definition, so one unsuitable province ends
        // the counting and drops the whole candidate.
        bool rejected = false;
        // Counts the listed provinces this country controls, leaving out its capitals, cores and
        // claims. It also reports through `capitalAmong` whether the definition's capital is one
        // of those counted.
        auto qualifying = [&](const CLinkedList<int32_t>& list, bool& capitalAmong) {
            int32_t count = 0;
            for (const CLinkedListNode<int32_t>* n = list.head; n && !rejected; n = n->next) {
                const CProvince* p = ProvinceAt(n->value);
                if (!p || n->value == capital || n->value == GetEffectiveCapitalId() || p->controller != this ||
                    p->IsCoreOf(this) || claimed_provinces.Contains(uint32_t(n->value)))
                    continue;
                // Only computer-led countries are held back by recent control or an enemy border.
                // A human-led one keeps such provinces in the count.
                if (computerLed && (p->control_date.TotalHours() > cutoff.TotalHours() ||
                                    (!ignoreBorders && p->graph_node && p->graph_node->BordersEnemy()))) {
                    rejected = true;
                    break;
                }
                ++count;
                if (n->value == r.capital)
                    capitalAmong = true;
            }
            return count;
        };
        bool capitalAmong = false;
        bool candidate = false;
        // The value -1 selects plain counts instead of a share. A required count below 1 switches
        // its test off, so with both below 1 no province is examined.
        if (r.value == -1.0f) {
            candidate = true;
            if (r.min_count >= 1 && qualifying(r.minimum, capitalAmong) < r.min_count)
                candidate = false;
            if (candidate && !rejected && r.min_extra >= 1 && qualifying(r.extra, capitalAmong) < r.min_extra)
                candidate = false;
        } else {
            // The share is taken of the whole list, and an empty list never qualifies, which also
            // avoids dividing by zero.
            const int32_t n = r.minimum.GetCount();
            if (n > 0) {
                // With 4 provinces listed and 2 qualifying the share is 0.5; if the definition's
                // capital is one of the two it becomes 0.75, enough for a value of 0.75.
                float share = float(qualifying(r.minimum, capitalAmong)) / float(n);
                if (capitalAmong)
                    share += 0.25f;
                candidate = share >= r.value;
            }
        }
        // `rejected` is tested again because a count can reach its minimum before a later province
        // spoils the candidate.
        if (candidate && !rejected)
            found.push_back(i);
    }
    // Mode 1 runs only the ideology filter, mode 2 only the one for related ids, mode 3 neither,
    // and any other value both.
    const int32_t mode = MiscTruncate(GameConstants.diplomacy.value[14]);
    const bool ideologyFilter = mode != 2 && mode != 3;
    const bool tagsFilter = mode != 1 && mode != 3;
    if (ideologyFilter) {
        const uint32_t ownGroup = GetIdeologyGroup();
        std::vector<uint32_t> kept;
        for (uint32_t id : found) {
            // The leading `::` picks the free function that takes a government, not the member
            // used for this country above.
            const uint32_t group = ::GetIdeologyGroup(int32_t(RevoltDefinitions[id].intrinsic_gov));
            // Group 2 is kept whatever this country's own group is.
            if (group == 2 || group == ownGroup)
                kept.push_back(id);
        }
        found.swap(kept);
    }
    if (tagsFilter) {
        const int32_t category = GetIdeologyCategory();
        // Marks run parallel to `found`; a marked candidate has lost to a related one and takes no
        // part in later pairs.
        std::vector<uint8_t> marked(found.size(), 0);
        for (size_t x = 0; x < found.size(); ++x)
            for (size_t y = 0; y < found.size(); ++y) {
                const uint32_t a = found[x], b = found[y];
                if (a == b || marked[x] || marked[y])
                    continue;
                const uint32_t ra = RevoltDefinitions[a].regular_id, rb = RevoltDefinitions[b].regular_id;
                // Two candidates are related when one is the other's regular id, or when both
                // share the same nonzero regular id.
                if (!(rb == a || ra == b || (ra != 0 && ra == rb)))
                    continue;
                // The candidate nearer to this country's category stays: with category 3 and
                // governments 1 and 4 the distances are 2 and 1, so the first is dropped.
                const int32_t da = std::abs(category - int32_t(RevoltDefinitions[a].intrinsic_gov));
                const int32_t db = std::abs(category - int32_t(RevoltDefinitions[b].intrinsic_gov));
                // On a tie `y` is dropped. The outer loop meets each pair first with the lower
                // position as `x`, so the lower id survives.
                if (da > db)
                    marked[x] = 1;
                else
                    marked[y] = 1;
            }
        for (size_t x = 0; x < found.size(); ++x)
            if (!marked[x])
                out.AddTail(found[x]);
        return;
    }
    for (uint32_t id : found)
        out.AddTail(id);
}

// Checks what all targeted actions share (existing target, money, records in both directions) and
// then hands over to the rule of the single action.
bool CCountry::CanPerformDiploAction(uint32_t action, uint32_t costArgument, uint32_t target, const CObjectId& treatyId)
{
    // Answered before the target lookup, since liberation names no target here and is not tested
    // for cost.
    if (action == 26)
        return CanLiberate();
    CCountry* other = GetCountry(target);
    if (!other || !diplomacy)
        return false;
    const int32_t cost = diplomacy->GetDiploActionCost(action, costArgument, target);
    // Money is cut to whole units first: 9.8 covers a cost of 9 but not of 10. A cost of zero or
    // less is never refused, even with money below zero.
    if (cost > 0 && cost > TruncateToInt(double(stockpile[kResourceMoney])))
        return false;
    const CRelation* r = RuleRecordOf(this, target);
    // `theirs` is the target's view of this country, needed where the other side's access or
    // refusal decides.
    const CRelation* theirs = RuleRecordOf(other, GetIndex());
    if (!r || !theirs)
        return false;
    const uint32_t self = GetIndex();
    // A puppet on either side trades only with its own master; countries without a master are
    // free.
    const auto mastersAllowTrade = [&] {
        const uint32_t theirMaster = MasterIdOf(other), ownMaster = MasterIdOf(this);
        return (theirMaster == 0 || theirMaster == self) && (ownMaster == 0 || ownMaster == target);
    };
    switch (action) {
    case 0: return CanDeclareWarOn(target, false);
    case 1: return CanOfferAlliance(target);
    case 2:
        // Both sides must agree: this country may offer and invite, and the target may join.
        return alliance && CanOfferAlliance(target) && CanInviteToAlliance(alliance, target) &&
               other->CanJoinAlliance(alliance);
    case 3:
        // The request must go to the alliance's leader, not to just any member.
        return other->GetAlliance() && CanJoinAlliance(other->GetAlliance()) && CanReachCountry(target) &&
               other->GetAlliance()->GetLeader() == target;
    case 4: return alliance && CanLeaveAlliance(alliance) && CanReachCountry(target);
    case 5:
        return alliance && alliance->IsMember(target) && alliance->GetLeader() == self && !r->same_side &&
               CanReachCountry(target);
    case 6:
    case 7: return CanReachCountry(target);
    case 8: return !r->military_access && !r->at_war && CanReachCountry(target);
    case 9: {
        if (!r->military_access)
            return false;
        // Access cannot be given up while one of this country's units stands in a province the
        // target owns. Units without a province do not count.
        for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
            const CProvince* p = n->value ? n->value->GetProvince() : nullptr;
            if (p && p->owner == other)
                return false;
        }
        return CanReachCountry(target);
    }
    // Reads the target's record, because here it is the target's access that is being withdrawn.
    case 10: return theirs->military_access && CanReachCountry(target);
    case 11: return SameAllianceAs(this, other) && !other->military_control[self] && CanReachCountry(target);
    case 12: return true;
    case 13: return SameAllianceAs(this, other);
    case 14:
        return !r->at_war && !diplomacy->HasGuarantee(target) && PolicyEffect(this, 4) >= 1.0f &&
               CanReachCountry(target);
    case 15: return CanAnnex(target);
    case 16: return r->at_war && CanPuppet(target) && CanReachCountry(target);
    case 17:
        return core_claim_marks[target] && CanReachCountry(target) && PolicyEffect(this, 2) >= 1.0f &&
               !diplomacy->HasGuarantee(target);
    case 18: return !r->at_war && mastersAllowTrade() && CanSendTradeOffer(target);
    case 19: return !r->non_aggression && !r->at_war && CanReachCountry(target);
    case 20: return r->non_aggression && PolicyEffect(this, 3) >= 1.0f && CanReachCountry(target);
    case 21:
        // Refusals and embargoes are tested in both directions, so either country can block the
        // agreement on its own.
        return !r->at_war && mastersAllowTrade() && !r->refuse_trade && !theirs->refuse_trade &&
               !HasTradeEmbargoAgainst(target) && !other->HasTradeEmbargoAgainst(self) &&
               GlobalData.trade_agreements_available && CanSendTradeOffer(target);
    case 22: return r->trade && CanSendTradeOffer(target);
    case 23: {
        // The treaty id matters for this action only, and either of the two parties may act on the
        // treaty.
        const CTreaty* treaty = FindTreatyById(treatyId);
        return treaty && (treaty->countries[0] == self || treaty->countries[1] == self) && CanReachCountry(target);
    }
    case 24: return r->at_war && CanReachCountry(target);
    case 25: return MasterIdOf(other) == self && CanReachCountry(target);
    case 27: return SameAllianceAs(this, other);
    // An action number without a case of its own passes once the shared tests above have.
    default: return true;
    }
}
