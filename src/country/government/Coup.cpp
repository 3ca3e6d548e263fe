// The result of a spy coup, on the target's object on every machine: a failure costs relations
// and a spy; a success gives the target the actor's policies, a new government, cuts its foreign
// ties and may turn it into a dormant TAG. Every player hears of it either way.
#include <cstdlib>
#include <string>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/espionage/EspionageEvents.h"
#include "country/war/RevoltDefinition.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"

namespace {

// The action number GetSpyActionCost needs to price a coup.
constexpr uint32_t kCoupAction = 3;
constexpr uint32_t kCoupCancelPact = 20;  // DIP_CANCEL_NA
// The first index is 0 for success and 1 for failure; the second is who reads it: 0 the actor's
// player, 1 the target's player, 2 a bystander. A failed coup seen by the target's player is
// therefore message 51.
constexpr int32_t kCoupMessages[2][3] = {{47, 48, 49}, {50, 51, 52}};

// Removed nodes can still be linked in these lists, so each walk has to test the removed flag
// before it trusts a value.
bool CoupListed(const CLinkedList<uint32_t>& list, uint32_t id)
{
    for (const CLinkedListNode<uint32_t>* n = list.head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}

// Asks whether a listed id has a country in play now, not whether a particular id is listed.
bool CoupAnyExists(const CLinkedList<uint32_t>& list)
{
    for (const CLinkedListNode<uint32_t>* n = list.head; n; n = n->next)
        if (!n->removed && GetCountry(n->value))
            return true;
    return false;
}

// The dates and lists of the full rule.
bool CoupCandidateAllowed(const CRevoltDefinition& def, uint32_t actor)
{
    const CGameDate today = Today();
    // The period includes both its ends: a candidate is open on its start date and still open on
    // its expiry date.
    if (def.date.IsAfter(today) || today.IsAfter(def.expiry_date))
        return false;
    // The two lists block differently: not_list as soon as one of its countries exists, no_list
    // only when it names the actor.
    if (CoupAnyExists(def.not_list) || CoupListed(def.no_list, actor))
        return false;
    // An empty list sets no condition, so any actor passes.
    return def.countries.IsEmpty() || CoupListed(def.countries, actor);
}

/** The TAG a successful coup turns the target into: its own id when no dormant one is closer. */
uint32_t ChooseCoupTag(const CCountry& target, const CCountry& actor)
{
    const uint32_t t = target.GetIndex();
    const uint32_t a = actor.GetIndex();
    const int32_t category = actor.GetIdeologyCategory();
    const bool middle = category >= 3 && category <= 6;
    uint32_t best = t;
    // The target's present government sets the distance to beat. With an actor of category 7 and a
    // target at 2 the start is 5; a candidate at 5 has distance 2 and takes over, and a later one
    // that also has distance 2 does not, because compare asks for strictly less.
    int32_t bestDist = std::abs(category - int32_t(target.gov_type));
    auto compare = [&](uint32_t c) {
        const int32_t d = std::abs(category - int32_t(RevoltDefinitions[c].intrinsic_gov));
        if (d < bestDist) {
            best = c;
            bestDist = d;
        }
    };
    // Only an id without a country that a tag change would take counts.
    auto dormant = [](uint32_t c) { return c < uint32_t(kCountryTableSize) && IsRealCountryId(c) && !CountryTable[c]; };
    // With this switch on, candidates must also pass CoupCandidateAllowed; with it off, the loop
    // at the end uses neither dates nor lists.
    if (GameConstants.diplomacy.on[13]) {
        const CLinkedList<uint32_t>& coups = RevoltDefinitions[t].coup_list;
        // A filled coup_list decides alone. When none of its entries qualifies, the target keeps
        // its own id and the search through related tags is not tried.
        if (!coups.IsEmpty()) {
            // The dormant test stands first because it checks the id's range before that id
            // indexes RevoltDefinitions.
            for (const CLinkedListNode<uint32_t>* n = coups.head; n; n = n->next)
                if (!n->removed && dormant(n->value) && CoupCandidateAllowed(RevoltDefinitions[n->value], a))
                    compare(n->value);
            return best;
        }
        for (uint32_t c = 1; c < uint32_t(kCountryTableSize); ++c) {
            const CRevoltDefinition& def = RevoltDefinitions[c];
            // Related means that one is the other's regular country or that both share one. Zero
            // stands for no regular country, so without the test for it, all tags lacking one
            // would count as related to each other.
            const bool related = def.regular_id == t || target.regular_id == c ||
                                 (target.regular_id != 0 && target.regular_id == def.regular_id);
            if (related && dormant(c) && CoupCandidateAllowed(def, a))
                compare(c);
        }
        return best;
    }
    for (uint32_t c = 1; c < uint32_t(kCountryTableSize); ++c) {
        if (!dormant(c))
            continue;
        // Tags that split off from the target are considered only for an actor whose category lies
        // outside 3 to 6.
        if (RevoltDefinitions[c].regular_id == t && !middle)
            compare(c);
        // The target's own regular country wins outright for a middle actor, whatever its
        // distance; for other actors it competes like the rest.
        if (target.regular_id == c) {
            if (middle)
                return c;
            compare(c);
        }
    }
    return best;
}

}  // namespace

// Checks the event, charges the actor, then takes either the short failure path or the long
// success path. On success the order matters: tag change, new lookup of the actor, policies,
// alliance, foreign ties, and last the values and messages.
int32_t CCountry::OnSpyEvent461(CKVEvent* event)
{
    CSpyAction e;
    if (!event || !ReadSpyAction(*event, e))
        return 3;
    CCountry* t = this;
    CCountry* a = GetCountry(e.actor);
    // The event must name this object as its target, and a country cannot stage a coup against
    // itself.
    if (!a || a == t || e.target != t->GetIndex())
        return 3;
    // Kept as a number because it has to outlast the tag change, after which the actor is looked
    // up again.
    const uint32_t actorId = a->GetIndex();

    // The cost is due whether the coup succeeds or not, so it is charged before the result is
    // read, and while the target still has its old id.
    if (a->diplomacy)
        a->AddMoney(-a->diplomacy->GetSpyActionCost(kCoupAction, 0, t->GetIndex()));
    // Copies, not pointers: the success messages are posted after a possible tag change and should
    // still name the country as it was.
    const std::string targetName = t->GetName() ? t->GetName() : "";
    const std::string actorName = a->GetName() ? a->GetName() : "";
    char line[512];
    FormatText(line, sizeof line, TextDB.GetText("SPY_FOUND3"), targetName.c_str(), actorName.c_str());

    if (!e.success) {
        t->AddRelationValue(actorId, -50.0f);
        t->AddFrustration(actorId, 2.0f);
        a->RemoveSpy(t->GetIndex());
        // At most one of the three messages is posted on a machine, and the actor's player is
        // tested first.
        if (a->IsLocalHuman())
            CGameMessages::Post2(kCoupMessages[1][0], actorId, targetName.c_str(), line);
        else if (t->IsLocalHuman())
            CGameMessages::Post2(kCoupMessages[1][1], actorId, actorName.c_str(), line);
        else
            CGameMessages::Post3(kCoupMessages[1][2], actorId, actorName.c_str(), targetName.c_str(), line);
        return 3;
    }

    // The tag change runs here and now: from here on this object has its new id.
    const uint32_t best = ChooseCoupTag(*t, *a);
    // No event is sent when the choice is the target's present id, so a coup without a better tag
    // only changes the country's policies and ties.
    if (best != t->GetIndex()) {
        auto* change = new CKVEvent20C(_CKVEVT_CHANGE_TAG_, *t->GetObjectId());
        change->SetU32(14, best);
        change->SetU8(18, 1);
        change->SetU8(19, 0);
        SendEventNow(change);
    }
    // The pointer fetched before the tag change is not relied on afterwards; if the actor is gone,
    // the remaining effects are dropped.
    a = GetCountry(actorId);
    if (!a)
        return 3;
    // Taken after the tag change, so the membership and relation work below uses the new id.
    const uint32_t self = t->GetIndex();

    // Only sliders whose rule is marked open are copied from the actor; the others keep the
    // target's values.
    if (t->policy)
        for (int32_t i = 0; i < kPolicySliderCount; ++i)
            if (PolicySliderRule[i].open)
                t->policy->SetSlider(i, int32_t(a->GetPolicySlider(uint32_t(i))));
    t->ReviewCabinet(0.0f);

    // Stays null unless an alliance is really left; the loop below uses it to decide whether
    // puppets must leave too.
    CAlliance* former = nullptr;
    // An alliance shared with the actor is kept.
    if (t->alliance && t->alliance != a->alliance) {
        former = t->alliance;
        // Repeated until nothing is removed, so an id entered twice does not leave one entry
        // behind.
        while (former->members.Remove(self)) {
        }
        t->LeaveWarWith(a, true, false);
        t->SetAlliance(nullptr);
    }

    // Only the year moves: a day in 1941 becomes the same day in 1931. This date is written into
    // the relations on both sides.
    CGameDate lapsed = Today();
    lapsed.year = int16_t(lapsed.year - 10);
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        // This half clears the target's own view, and it runs for ids without a country as well.
        // The actor is left out here and below, so the ties between the two survive.
        if (i != actorId) {
            t->SetMilitaryControl(i, 0);
            if (CRelation* r = t->diplomacy ? t->diplomacy->GetRelation(i) : nullptr) {
                r->SetAccess(0);
                r->date = lapsed;
            }
        }
        CCountry* c = CountryTable[i];
        if (!c || c == a || c == t || !c->diplomacy)
            continue;
        if (CRelation* r = c->diplomacy->GetRelation(self)) {
            r->SetAccess(0);
            r->date = lapsed;
        }
        c->SetMilitaryControl(self, 0);
        // The pact is not cancelled in place but through a queued diplomatic event addressed to
        // the other country.
        if (c->diplomacy->HasNonAggressionPact(self))
            QueueEvent(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, *c->GetObjectId(), kCoupCancelPact, 2, self, i, 0,
                                       kNullId));
        // Puppets of the target that were members of the alliance it left go out with it; puppets
        // outside that alliance are not touched.
        if (former && c->diplomacy->puppet_master == self && CoupListed(former->members, i)) {
            auto* leave = new CKVEvent30(_CKVEVT_EXEC_LEAVE_ALLIANCE_, *c->GetObjectId());
            leave->SetIdAt18(former->GetId());
            leave->SetCountryAt24(i);
            leave->SetU8At28(0);
            RouteEventNow(leave);
        }
    }

    // Dissent is set to 20, not raised by it, so a higher earlier value is replaced too.
    t->SetDissent(20.0f);
    t->AddRelationValue(actorId, 400.0f);
    t->AddFrustration(actorId, -1.0f);
    if (a->IsLocalHuman())
        CGameMessages::Post1(kCoupMessages[0][0], actorId, targetName.c_str());
    else if (t->IsLocalHuman())
        CGameMessages::Post1(kCoupMessages[0][1], actorId, actorName.c_str());
    else
        CGameMessages::Post2(kCoupMessages[0][2], actorId, actorName.c_str(), targetName.c_str());
    return 3;
}
