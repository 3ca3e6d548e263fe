// The country's handlers of wars: set-up, the two sides of a declaration, joining, leaving and a
// separate peace that splits a war in three.
#include <cmath>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Relations.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/AIEvents.h"
#include "engine/GameMessages.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/RandomSource.h"
#include "scenario/GameSession.h"
#include "country/CountryNameList.h"

namespace {

constexpr int32_t kDiplomaticMapMode = 3;
// Taken off the relation between attacker and defender, which ends up the same in both directions.
constexpr float kDeclarationPenalty = 400.0f;
// Points lost for each step between two ideology categories.
constexpr int32_t kIdeologyPenalty = 3;
constexpr int32_t kInterventionismSlider = 6;
constexpr uint32_t kCancelNonAggression = 20;
constexpr int32_t kMessageDeclaredOnUs = 18;
constexpr int32_t kMessageDeclaredOther = 38;
constexpr int32_t kMessageJoinedOther = 40;

bool WarCountryInTable(uint32_t id) { return id < static_cast<uint32_t>(kCountryTableSize); }

/** Logs and answers true when a country field of a war payload lies outside the table. */
bool WarPayloadOutOfTable(const char* what, uint32_t a, uint32_t b)
{
    // The handlers use these ids as direct indexes into relation tables, so both must pass before
    // anything is touched.
    if (WarCountryInTable(a) && WarCountryInTable(b))
        return false;
    LogDebug("%s: country %u or %u outside the table, ignored\n", what, a, b);
    return true;
}

// Returns a copy of the ids, leaving out nodes marked as removed, so callers can change the
// alliance while they walk the result. A missing side gives an empty list.
std::vector<uint32_t> WarMembersOf(const CAlliance* side)
{
    std::vector<uint32_t> out;
    if (side)
        for (const CLinkedListNode<uint32_t>* n = side->members.head; n; n = n->next)
            if (!n->removed)
                out.push_back(n->value);
    return out;
}


void RecolorDiplomaticMap()
{
    // Repaints only while this map mode is on screen; in another mode there is nothing to update.
    if (CurrentMapMode == kDiplomaticMapMode)
        RecolorMap(MapViewerId, kDiplomaticMapMode);
}

/** A join request to the country, behind the current event. */
void QueueJoinWar(const CObjectId& war, const CObjectId& side, uint32_t joining, uint32_t cause)
{
    CCountry* country = GetCountry(joining);
    if (!country)
        return;
    // The event carries identifiers, not pointers: the war or side may be gone when its turn
    // comes, and OnJoinWar looks both up again.
    QueueEvent(new CKVEvent42(_CKVEVT_JOIN_WAR_, country->GetId(), war, side, kNullId, joining, cause, 0, 1));
}

/** A side under the id (a new local one for the null id), owned by the war. */
CAlliance* NewWarSide(const CObjectId& id)
{
    auto* side = id == kNullId ? new CAlliance() : new CAlliance(id);
    if (id == kNullId)
        side->AssignNewId();
    side->war_side = 1;
    return side;
}

/** A war and its two sides under the ids, in the war list; null when an id is null or taken. */
CWar* NewWarRecord(const CObjectId& warId, const CObjectId& attackerSide, const CObjectId& defenderSide)
{
    // The three ids are checked before anything is built, so a refusal leaves no half-made war or
    // side behind.
    for (const CObjectId* id : {&warId, &attackerSide, &defenderSide})
        if (!IsFreeObjectId(*id)) {
            LogDebug("War: id %u:%u is null or taken, no war made\n", unsigned(id->kind), unsigned(id->id));
            return nullptr;
        }
    auto* war = new CWar(warId);
    war->SetAttackers(NewWarSide(attackerSide));
    war->SetDefenders(NewWarSide(defenderSide));
    // The list holds a plain pointer, so a war must be taken out of it before it is deleted, as
    // OnLeaveWar does.
    GlobalData.wars.AddTail(war);
    return war;
}

void ClearWarRecords(CWar* war)
{
    war->attacker_scores.records.ClearAll();
    war->defender_scores.records.ClearAll();
}

void NoteEntered(CWar* war, uint32_t country)
{
    // Each country is noted once however often it is reported, and a null war is accepted because
    // OnWeDeclareWar does not check for one.
    if (war && !war->declarations.Contains(country))
        war->declarations.AddTail(country);
}

std::string WarNames(const CAlliance* side, uint32_t excluded)
{
    std::string text;
    // The one id fills both exclusion arguments; pass kNoExclusion to leave nobody out. A missing
    // side gives empty text.
    if (side)
        AppendCountryNameList(text, side->members, excluded, excluded);
    return text;
}

// Lies far above the country table, so it matches no member.
constexpr uint32_t kNoExclusion = 0xFFFFFFFFu;

CObjectId WarCapitalTarget(const CCountry* country)
{
    return CObjectId(kKindProvince, static_cast<uint32_t>(country->GetCapitalId()));
}

/** Removes the country from the side; a leader leaving lets the side choose again. */
void LeaveWarSide(CAlliance* side, uint32_t country)
{
    // Asked before the removal, because afterwards the side can no longer be relied on to name the
    // leaver as its leader.
    const bool ledIt = side->GetLeader() == country;
    side->members.Remove(country);
    if (ledIt)
        side->ChooseNewLeader();
}

}  // namespace

// Checks the whole request, builds the war, then hands it to both countries as declarations. The
// payload has the war id at 14, the attacker and defender side ids at 20 and 26, the two countries
// at 32 and 36, and a flag at 40. The result is 3 whether or not a war was made.
int32_t CCountry::OnExecSetupWar(CKVEvent* event)
{
    const uint32_t attackerId = event->GetU32(32);
    const uint32_t defenderId = event->GetU32(36);
    if (WarPayloadOutOfTable("EXEC_SETUP_WAR", attackerId, defenderId))
        return 3;
    CCountry* attacker = GetCountry(attackerId);
    CCountry* defender = GetCountry(defenderId);
    if (!attacker || !defender || attacker == defender || !attacker->diplomacy || !defender->diplomacy)
        return 3;
    // Two countries already at war do not get a second war through this event.
    if (attacker->diplomacy->relations[defenderId].at_war)
        return 3;
    // The ids come with the event, so the declarations copied from it below name this same war and
    // its sides.
    CWar* war = NewWarRecord(event->GetId(14), event->GetId(20), event->GetId(26));
    if (!war)
        return 3;
    // Members are added before the declarations go out, since OnTheyDeclareWar builds its texts
    // from the member lists.
    AddAllianceMember(war->attackers->GetId(), attackerId, 0);
    AddAllianceMember(war->defenders->GetId(), defenderId, 0);
    war->start_date = war->end_date = Today();
    ClearWarRecords(war);
    // Both sides hear of it at once, the attacker first.
    for (uint16_t type : {uint16_t(_CKVEVT_WE_DECLARE_WAR_), uint16_t(_CKVEVT_THEY_DECLARE_WAR_)}) {
        CCountry* receiver = type == _CKVEVT_WE_DECLARE_WAR_ ? attacker : defender;
        auto* declaration = new CKVEvent42(type, receiver->GetId());
        // Bytes 14 to 40 cover the three ids, both countries and the flag, so the two handlers
        // read the same offsets as this one.
        for (int offset = 14; offset <= 40; ++offset)
            declaration->SetU8(offset, event->GetU8(offset));
        declaration->SetU8(41, 1);
        RouteEventNow(declaration);
    }
    return 3;
}

// The attacker's half of a declaration: it spoils relations with the victim and the rest of the
// world, calls in the allies and enters the war. OnTheyDeclareWar does the victim's half.
int32_t CCountry::OnWeDeclareWar(CKVEvent* event)
{
    const uint32_t self = GetIndex();
    const uint32_t defenderId = event->GetU32(36);
    if (WarPayloadOutOfTable("WE_DECLARE_WAR", self, defenderId))
        return 3;
    CCountry* defender = GetCountry(defenderId);
    if (!defender || defender == this || !diplomacy || !defender->diplomacy)
        return 3;
    CWar* war = FindWar(event->GetId(14));

    CRelation* toDefender = diplomacy->GetRelation(defenderId);
    toDefender->SetValue(toDefender->GetValue() - kDeclarationPenalty);
    // Read back after SetValue rather than computed again, so both directions hold the same number
    // whatever SetValue makes of it.
    defender->diplomacy->GetRelation(self)->SetValue(toDefender->GetValue());
    // A non-zero byte 40 waives the price of declaring: here the belligerence, and in
    // OnTheyDeclareWar the money, the dissent and the victim's drop in belligerence.
    if (event->GetU8(40) == 0)
        AddBelligerenceForWar(defender);

    // The world dislikes a declaration the more, the further its ideology lies from the attacker's.
    const int32_t ownCategory = GetIdeologyCategory();
    for (uint32_t other = 0; other < static_cast<uint32_t>(kCountryTableSize); ++other) {
        CCountry* third = GetCountry(other);
        if (!third || other == self || other == defenderId || !third->diplomacy)
            continue;
        // Categories 1 and 4 are three steps apart and cost 9 points, or 18 for a country on the
        // attacker's border; equal categories cost nothing.
        int32_t penalty = std::abs(ownCategory - third->GetIdeologyCategory()) * kIdeologyPenalty;
        if (border_countries[other])
            penalty *= 2;
        CRelation* toThird = diplomacy->GetRelation(other);
        toThird->SetValue(toThird->GetValue() - static_cast<float>(penalty));
        third->diplomacy->GetRelation(self)->SetValue(toThird->GetValue());
    }

    // A puppet that attacks its own master is no longer its puppet.
    if (diplomacy->puppet_master == defenderId)
        diplomacy->puppet_master = 0;
    toDefender->pre_war_flag = 0;
    NoteEntered(war, self);
    RecolorDiplomaticMap();

    // A copy: the allies answer later, but the alliance may change before this walk ends.
    if (alliance)
        for (uint32_t member : WarMembersOf(alliance))
            if (member != self && WarCountryInTable(member) && !defender->diplomacy->relations[member].at_war)
                QueueJoinWar(event->GetId(14), event->GetId(20), member, defenderId);

    // Comes after the relation penalties and the calls to the allies, which therefore work on the
    // relations as they stood before this step.
    EnterWarWith(defenderId);
    return 3;
}

// The defending half of a declaration, run by the country that receives it. With a side id at 20
// it enters the war and calls its allies; with a null id there it skips that part, but the costs,
// the guarantors, the call to a master and the message still follow.
int32_t CCountry::OnTheyDeclareWar(CKVEvent* event)
{
    const uint32_t self = GetIndex();
    const uint32_t attackerId = event->GetU32(32);
    const uint32_t defenderId = event->GetU32(36);
    if (WarPayloadOutOfTable("THEY_DECLARE_WAR", attackerId, defenderId))
        return 3;
    CWar* war = FindWar(event->GetId(14));
    // The sides' names and the join requests below depend on the war, so without it nothing is
    // done.
    if (!war)
        return 3;
    NoteEntered(war, self);
    CCountry* attacker = GetCountry(attackerId);
    if (!attacker || attacker == this || !attacker->diplomacy || !diplomacy)
        return 3;

    // The attacker's money and dissent are charged here, from the victim's handler, because the
    // price of the action depends on the country it is aimed at.
    if (event->GetU8(40) == 0) {
        attacker->AddMoney(-static_cast<float>(attacker->diplomacy->GetDiploActionCost(0, 0, self)));
        float dissentNow = attacker->dissent + GetWarDeclarationDissent(attackerId);
        // Dissent is held between 0 and 100: 98 with 5 added ends at 100.
        attacker->dissent = dissentNow < 0.0f ? 0.0f : (dissentNow > 100.0f ? 100.0f : dissentNow);
        const uint32_t master = diplomacy->puppet_master;
        // Being attacked lowers the victim's own belligerence, by 12.5 for a major attacker and 5
        // for another, but not below zero: 8 less 12.5 gives 0. Two puppets of the same master are
        // left out of this.
        if (master == 0 || master != attacker->diplomacy->puppet_master) {
            belligerence += attacker->IsMajorPower() ? -12.5f : -5.0f;
            if (belligerence < 0.0f)
                belligerence = 0.0f;
        }
    }

    std::string textA;
    std::string textB;
    if (event->GetId(20) != kNullId) {
        EnterWarWith(attackerId);
        diplomacy->relations[attackerId].pre_war_flag = 0;
        RecolorDiplomaticMap();
        NotifyAIWar(GetCountry(attackerId), this);
        ResolveUnitsAfterDiplomaticChange();
        attacker->ResolveUnitsAfterDiplomaticChange();
        if (alliance)
            for (uint32_t member : WarMembersOf(alliance))
                if (member != self)
                    QueueJoinWar(event->GetId(14), event->GetId(26), member, attackerId);
        // Allies have only been sent a join request at this point, so the texts name the sides as
        // they stand now, without those still to answer.
        textA = WarNames(war->attackers, kNoExclusion);
        textB = WarNames(war->defenders, kNoExclusion);
    } else {
        // With no side id to go by, the attacker's side is found by membership, and the second
        // text is just this country's name.
        textA = WarNames(war->attackers && war->attackers->IsMember(attackerId) ? war->attackers : war->defenders,
                         kNoExclusion);
        textB = GetName() ? GetName() : "";
    }

    // Guarantors on the same continent lean towards intervention.
    const CProvince* ownCapital = GetCapitalProvince();
    for (uint32_t other = 0; other < static_cast<uint32_t>(kCountryTableSize); ++other) {
        CCountry* guarantor = GetCountry(other);
        if (!guarantor || other == self || other == attackerId || !guarantor->diplomacy || !guarantor->policy)
            continue;
        // A guarantor already fighting this country is passed over, guarantee or not.
        if (guarantor->diplomacy->relations[self].at_war || !guarantor->diplomacy->HasGuarantee(self))
            continue;
        const CProvince* theirCapital = guarantor->GetCapitalProvince();
        // Without a capital on both ends there is no continent to compare, and the guarantor is
        // left alone.
        if (!ownCapital || !theirCapital || ownCapital->continent != theirCapital->continent)
            continue;
        // The slider moves two steps up from where it stands, and only if its rule is open; each
        // qualifying guarantor is moved once per declaration.
        if (PolicySliderRule[kInterventionismSlider].open)
            guarantor->policy->SetSlider(
                kInterventionismSlider,
                static_cast<int32_t>(guarantor->policy->sliders[kInterventionismSlider]) + 2);
    }

    if (diplomacy->puppet_master == attackerId)
        diplomacy->puppet_master = 0;
    // Read again after the bond may have been cut above, so a country attacked by its own master
    // does not call that master to its defence.
    const uint32_t master = diplomacy->puppet_master;
    if (master != 0 && WarCountryInTable(master) && !attacker->diplomacy->relations[master].at_war)
        QueueJoinWar(event->GetId(14), event->GetId(26), master, attackerId);

    // The defender named in the payload decides which message appears: the direct one if that
    // country is played on this machine, the general report otherwise.
    const CCountry* declaredOn = GetCountry(defenderId);
    if (declaredOn && declaredOn->IsLocalHuman()) {
        // Which of the four texts is a presentation draw: it decides nothing shared.
        char key[32];
        // The remainder is 0 to 3, so the key ends in 1 to 4.
        FormatText(key, sizeof key, "MESS_BADWORDS%d", plat::PresentationRandom().Next() % 4 + 1);
        CGameMessages::PostSplit2WithIdTarget(kMessageDeclaredOnUs, attacker, TextDB.GetText(key), textA.c_str(),
                                              WarCapitalTarget(attacker));
    } else {
        CGameMessages::PostSplit3WithTarget(kMessageDeclaredOther, attackerId, attacker->GetName(), textA.c_str(),
                                            textB.c_str(), WarCapitalTarget(attacker));
    }
    return 3;
}

// Puts this country on a side, then at war with each member of the other. The war id is at 14 and
// the side id at 20.
int32_t CCountry::OnJoinWar(CKVEvent* event)
{
    const uint32_t self = GetIndex();
    const CObjectId sideId = event->GetId(20);
    if (WarPayloadOutOfTable("JOIN_WAR", self, event->GetU32(36)))
        return 3;
    // Joins first, because the tests below ask the side whether this country is a member.
    AddAllianceMember(sideId, self, 0);
    CWar* war = FindWar(event->GetId(14));
    CAlliance* side = FindAlliance(sideId);
    // The side must be one of this war's two; otherwise the enemies and score table picked below
    // would belong to the wrong side.
    if (war && side && war->HasBothSides() && (side == war->attackers || side == war->defenders)) {
        const uint32_t sideLeader = side->GetLeader();
        if (alliance && diplomacy && diplomacy->relations[sideLeader].allied && alliance->IsMember(sideLeader) &&
            alliance->GetLeader() == self && side->members.Contains(self)) {
            // An alliance leader that joins behind one of its own allies moves to the front of the
            // side. Removing it before adding it at the head keeps it in the list once.
            side->members.Remove(self);
            side->members.AddHead(self);
        }

        // This country is left out of both lists because the message gives its name separately.
        const std::string textA = WarNames(war->defenders, self);
        const std::string textB = WarNames(war->attackers, self);
        const char* name = GetName() ? GetName() : "";
        const bool onDefence = war->defenders->IsMember(self);
        // Own side first, then the enemy: a defender gets the defenders' names third and the
        // attackers' fourth, an attacker the reverse.
        const std::string& third = onDefence ? textA : textB;
        const std::string& fourth = onDefence ? textB : textA;
        CGameMessages::PostSplit4WithTarget(kMessageJoinedOther, self, name, name, third.c_str(), fourth.c_str(),
                                            WarCapitalTarget(this));

        // Joining as the war begins counts as declaring it.
        if (!Today().IsAfter(war->start_date) && !onDefence && !war->defenders->members.IsEmpty())
            AddBelligerenceForWar(GetCountry(war->defenders->GetLeader()));

        CWarSide& block = side == war->attackers ? war->attacker_scores : war->defender_scores;
        // A country that fought on this side before starts again from zero instead of picking up
        // its old scores.
        block.records[self].Clear();
        block.records.ForEachMade([self](CWarScoreRecord& record) { record.score[self] = 0; });

        CAlliance* enemies = side == war->attackers ? war->defenders : war->attackers;
        for (uint32_t enemyId : WarMembersOf(enemies)) {
            CCountry* enemy = GetCountry(enemyId);
            if (!enemy)
                continue;
            // Only the host sends the cancellation, and it is broadcast, so the pact is not
            // cancelled once per player.
            if (IsHost() && diplomacy && diplomacy->HasNonAggressionPact(enemyId))
                QueueEventBroadcast(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, enemy->GetId(), kCancelNonAggression,
                                                    0, self, enemyId, 0, kNullId));
            // War is entered from both ends because each country keeps its own relation to the
            // other.
            enemy->EnterWarWith(self);
            EnterWarWith(enemyId);
            NotifyAIWar(enemy, this);
        }
        // Runs after the whole enemy list has been handled, so the units are sorted out against
        // the final set of wars.
        for (uint32_t member : WarMembersOf(side))
            if (CCountry* country = GetCountry(member))
                country->ResolveUnitsAfterDiplomaticChange();
        NoteEntered(war, self);
    }
    // Reached even when the war was not found, since the membership may have changed at the top.
    UpdateAllRelationFlags();
    RecolorDiplomaticMap();
    return 3;
}

// Makes peace with every enemy still in the war, then drops out of the side; a war that would lose
// its last member on that side is ended altogether.
int32_t CCountry::OnLeaveWar(CKVEvent* event)
{
    CWar* war = FindWar(event->GetId(14));
    if (!war || !war->HasBothSides())
        return 3;
    const uint32_t self = GetIndex();
    // A country on neither side has nothing to leave and the event is ignored.
    CAlliance* own = war->defenders->IsMember(self) ? war->defenders
                     : war->attackers->IsMember(self) ? war->attackers
                                                      : nullptr;
    if (!own)
        return 3;
    CAlliance* enemies = own == war->defenders ? war->attackers : war->defenders;
    // Peace is signed from both ends, and over a copy of the members, so a change to the side
    // during the walk does no harm.
    for (uint32_t enemyId : WarMembersOf(enemies)) {
        SignPeaceTreaty(enemyId);
        if (CCountry* enemy = GetCountry(enemyId))
            enemy->SignPeaceTreaty(self);
    }
    // This country is the last on its side, so removing it would leave the enemy with nobody to
    // fight. Deleting the war deletes both alliances, so neither side may be used afterwards.
    if (own->members.GetCount() == 1) {
        // Out of the list first: nothing may reach a deleted war through it.
        GlobalData.wars.Remove(war);
        delete war;
    } else {
        own->members.Remove(self);
    }
    return 3;
}

// Two opponents make peace with each other but not with the rest. Both leave the old war, and each
// gets a new one against the other's former partners. The payload has the old war at 14, new wars
// at 20 and 26, attacker sides at 32 and 38, defender sides at 44 and 50, and the two countries at
// 56 and 60.
int32_t CCountry::OnSplitWar(CKVEvent* event)
{
    CWar* war = FindWar(event->GetId(14));
    const uint32_t first = event->GetU32(56);
    const uint32_t second = event->GetU32(60);
    if (!war || !war->HasBothSides() || WarPayloadOutOfTable("SPLIT_WAR", first, second)) {
        UpdateAllRelationFlags();
        return 3;
    }
    // The event may name the pair in either order. If 5 defends and 9 attacks, first 5 and second
    // 9 give a = 9 and d = 5; the test below then rejects pairs not on opposite sides.
    const uint32_t a = war->attackers->IsMember(first) ? first : second;
    const uint32_t d = a == first ? second : first;
    if (!war->attackers->IsMember(a) || !war->defenders->IsMember(d)) {
        LogDebug("SPLIT_WAR: %u and %u are not on opposite sides, ignored\n", first, second);
        UpdateAllRelationFlags();
        return 3;
    }
    // The six new ids are checked before peace is signed, so a bad one cannot leave the pair out
    // of the old war with no new war to go to.
    for (int offset : {20, 26, 32, 38, 44, 50})
        if (!IsFreeObjectId(event->GetId(offset))) {
            LogDebug("SPLIT_WAR: a new id is null or taken, ignored\n");
            UpdateAllRelationFlags();
            return 3;
        }

    CCountry* attacker = GetCountry(a);
    CCountry* defender = GetCountry(d);
    if (attacker && defender) {
        attacker->SignPeaceTreaty(d);
        defender->SignPeaceTreaty(a);
        NotifyAIPeace(attacker, defender);
    }
    // Both must be gone before the new sides are filled from what remains; otherwise each
    // peacemaker would face the other again in its new war.
    LeaveWarSide(war->attackers, a);
    LeaveWarSide(war->defenders, d);

    // Each peacemaker goes on alone against what is left of the other side, keeping its scores.
    struct Split {
        int warOffset, attackerOffset, defenderOffset;
        uint32_t peacemaker;
        CAlliance* opponents;
        const CWarSide* ownScores;
        const CWarSide* opponentScores;
    };
    // Each peacemaker is the attacker in its new war. For the former defender d the sides
    // therefore swap, and its row takes its own scores from the defenders' table and its
    // opponents' from the attackers'.
    const Split splits[2] = {
        {20, 32, 44, a, war->defenders, &war->attacker_scores, &war->defender_scores},
        {26, 38, 50, d, war->attackers, &war->defender_scores, &war->attacker_scores},
    };
    for (const Split& split : splits) {
        CWar* part = NewWarRecord(event->GetId(split.warOffset), event->GetId(split.attackerOffset),
                                  event->GetId(split.defenderOffset));
        if (!part)
            continue;
        // The new war keeps the start of the old one, while its end date is set to today.
        part->start_date = war->start_date;
        part->end_date = Today();
        AddAllianceMember(part->attackers->GetId(), split.peacemaker, 0);
        ClearWarRecords(part);
        for (uint32_t opponent : WarMembersOf(split.opponents)) {
            AddAllianceMember(part->defenders->GetId(), opponent, 0);
            // An opponent past the table stays a member but gets no scores, as its record would
            // land on slot 0.
            if (!WarCountryInTable(opponent))
                continue;
            // Scores are copied in both directions, peacemaker against opponent and back. The old
            // tables are read through const pointers, so a missing record reads as 0 and none is
            // made there.
            part->attacker_scores.records[split.peacemaker].SetScore(
                opponent, split.ownScores->records[split.peacemaker].GetScore(opponent));
            part->defender_scores.records[opponent].SetScore(
                split.peacemaker, split.opponentScores->records[opponent].GetScore(split.peacemaker));
        }
    }
    // Refreshed once at the end, when the peace, the departures and the new memberships are all in
    // place.
    UpdateAllRelationFlags();
    return 3;
}
