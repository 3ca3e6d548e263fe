// Joining an ally's wars: the leave-war and join-war events that follow a new alignment.
#include <vector>

#include "combat/DiplomacyServer.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"

namespace {

// The range test comes before the index into relations, and a country without diplomacy counts as
// at peace with all.
bool JoinWarsAtWar(const CCountry* country, uint32_t other)
{
    const CDiplomacy* diplomacy = country->GetDiplomacy();
    return diplomacy && other < uint32_t(kCountryTableSize) && diplomacy->relations[other].at_war;
}

bool JoinWarsHasParticipants(const CAlliance* side) { return side && !side->members.IsEmpty(); }

// The side must not be null: JoinWarsFind has checked that for the wars passed here. An empty
// country list gives false.
bool JoinWarsHoldsAny(CAlliance* side, const std::vector<uint32_t>& countries)
{
    for (uint32_t c : countries)
        if (side->IsMember(c))
            return true;
    return false;
}

// The wars by id: leaving one may end it, so each is found again before it is read.
std::vector<CObjectId> JoinWarsSnapshot()
{
    std::vector<CObjectId> out;
    // Nodes marked removed are still linked in the list, so they are skipped by their flag.
    for (const CLinkedListNode<CWar*>* n = GlobalData.wars.head; n; n = n->next)
        if (!n->removed && n->value)
            out.push_back(n->value->GetId());
    return out;
}

// Treats a war with a missing or empty side as gone, which lets callers dereference both sides
// without a test.
CWar* JoinWarsFind(const CObjectId& id)
{
    CWar* war = FindWar(id);
    return war && JoinWarsHasParticipants(war->attackers) && JoinWarsHasParticipants(war->defenders) ? war : nullptr;
}

void JoinWarsPostLeave(uint32_t country, const CObjectId& war)
{
    auto* block = new uint8_t[20]();
    WriteLE16(block, _CKVEVT_LEAVE_WAR_);
    CKVEvent* event = CreateEventOfClass(_CKVEVT_LEAVE_WAR_, block, 20);
    if (!event) {
        // Until the event exists the block belongs to this function, so a failed creation must
        // free it here; ownsData then marks it as the event's.
        delete[] block;
        return;
    }
    event->ownsData = 1;
    event->SetReceiver(CObjectId(kKindCountry, country));
    event->SetId(14, war);
    // Sent at once, while the joins are queued, so JoinWarsOf looks at the wars again after the
    // leaves have gone out.
    SendEventNow(event);
}

void JoinWarsQueueJoin(uint32_t country, const CWar& war, const CAlliance& side, const CAlliance& opposite)
{
    QueueEventBroadcast(new CKVEvent42(_CKVEVT_JOIN_WAR_, CObjectId(kKindCountry, country), war.GetId(),
                                       side.GetId(), kNullId, country, opposite.GetLeader(), 0, 1));
}

}  // namespace

void CDiplomacyServer::JoinWarsOf(uint32_t joining, uint32_t other, bool regroup)
{
    CCountry* joiner = joining < uint32_t(kCountryTableSize) ? GetCountry(joining) : nullptr;
    CCountry* partner = other < uint32_t(kCountryTableSize) ? GetCountry(other) : nullptr;
    if (!joiner || !partner)
        return;
    // Collected before any war is left, since leaving one may change the relations read here.
    std::vector<uint32_t> commonEnemies;
    for (uint32_t k = 0; k < uint32_t(kCountryTableSize); ++k)
        if (JoinWarsAtWar(joiner, k) && JoinWarsAtWar(partner, k))
            commonEnemies.push_back(k);

    if (regroup) {
        for (const CObjectId& id : JoinWarsSnapshot()) {
            CWar* war = JoinWarsFind(id);
            if (!war)
                continue;
            // If A fights X alone and B fights X in another war, A leaves its own war here and can
            // enter B's below. A war where both stand on the same side is kept.
            const bool leaveAttack = war->attackers->IsMember(joining) && !war->attackers->IsMember(other) &&
                                     JoinWarsHoldsAny(war->defenders, commonEnemies);
            const bool leaveDefence = !leaveAttack && war->defenders->IsMember(joining) &&
                                      !war->defenders->IsMember(other) && JoinWarsHoldsAny(war->attackers, commonEnemies);
            if (leaveAttack || leaveDefence)
                JoinWarsPostLeave(joining, id);
        }
    }

    // A second snapshot, because the leaves above may have ended wars or emptied a side.
    for (const CObjectId& id : JoinWarsSnapshot()) {
        CWar* war = JoinWarsFind(id);
        if (!war)
            continue;
        CAlliance& attackers = *war->attackers;
        CAlliance& defenders = *war->defenders;
        // Already fighting there, or at war with anybody in it: not asked.
        if (attackers.IsMember(joining) || defenders.IsMember(joining) ||
            joiner->IsAtWarWithAnyOf(attackers.members) || joiner->IsAtWarWithAnyOf(defenders.members))
            continue;
        // The side that holds `other` is the one to join; the opposite side supplies the leader
        // named in the event.
        if (attackers.IsMember(other))
            JoinWarsQueueJoin(joining, *war, attackers, defenders);
        else if (defenders.IsMember(other))
            JoinWarsQueueJoin(joining, *war, defenders, attackers);
    }

    CAlliance* alliance = regroup ? partner->GetAlliance() : nullptr;
    if (!alliance)
        return;
    // The ids are copied first, so the calls below do not walk the live member list.
    std::vector<uint32_t> allies;
    for (const CLinkedListNode<uint32_t>* n = alliance->members.head; n; n = n->next)
        if (!n->removed && n->value != joining)
            allies.push_back(n->value);
    // The allies follow `joining`, not `other`, and regroup is false, so they leave no wars and
    // the recursion stops after one level.
    for (uint32_t ally : allies)
        JoinWarsOf(ally, joining, false);
}
