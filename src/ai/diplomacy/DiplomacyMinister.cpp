/*
 * Chooses and sends a country's diplomatic moves, one turn per timer tick. OnTimer sees to spies,
 * posts the next tick and rates actions against every eligible country through the peace-time or
 * the war-time scorer. The Score methods return a number, negative where an action is ruled out,
 * and RecordCandidate keeps the highest in `best`, which PerformBest sends if it is above 50 and
 * affordable. A war goal is gathered alongside in `war_goal` and handed to the owning CAIKing when
 * that has no war targets. The core owner and transit lists must be collected before the scorers
 * read them, and the per-turn caches hold only while `scoring` is set.
 */
#include "ai/diplomacy/DiplomacyMinister.h"

#include <cstdlib>

#include "ai/AIKing.h"
#include "ai/garrison/GarrisonAI.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "engine/GameTimer.h"
#include "engine/commands/CountryCommands.h"
#include "map/GraphNode.h"
#include "map/GraphSearch.h"
#include "map/Province.h"
#include "country/trade/TradeOfferRule.h"
#include "platform/Random.h"
#include "platform/RandomSource.h"
#include "units/UnitList.h"

namespace {

// The highest id the scoring loops visit; it stops one short of kRebelId, so the rebels are never
// a target there.
constexpr int32_t kLastTarget = 342;
constexpr int32_t kEndlessWarId = 163;
constexpr int32_t kRebelId = 343;
/** 10^13 and 10^10 as the score field keeps them. */
constexpr float kCancelPactScore = 1.0e13f;
// Far above the 10000 of an annexation but below kCancelPactScore, so cancelling a pact wins when
// both come up in one turn.
constexpr float kLeaveForMasterScore = 1.0e10f;

// A draw from 0 to n - 1. R(50) - 50 thus runs from -50 to -1. For n of zero or less nothing is
// drawn, which also avoids a modulo by zero.
int32_t R(int32_t n) { return n > 0 ? plat::Random() % n : 0; }

// An id outside the country table counts as not computer-led, so callers may pass one unchecked.
bool ComputerLed(int32_t id)
{
    return id >= 0 && id < kCountryTableSize && CountryControllerKind[id] == kControllerComputer;
}

// A missing relation reads as a neutral 0.0, so the scores need no null check of their own.
float Rel(const CCountry* us, int32_t x)
{
    CRelation* r = us->diplomacy ? us->diplomacy->GetRelation(uint32_t(x)) : nullptr;
    return r ? r->GetValue() : 0.0f;
}

// Reads the flag of our own relation entry toward x; without an entry there is no war.
bool AtWarFlag(const CCountry* us, int32_t x)
{
    CRelation* r = us->diplomacy ? us->diplomacy->GetRelation(uint32_t(x)) : nullptr;
    return r && r->at_war != 0;
}

// The distance between the two ideology categories: categories 2 and 5 give 3, in either order.
int32_t IdeoGap(const CCountry* a, const CCountry* b)
{
    return std::abs(a->GetIdeologyCategory() - b->GetIdeologyCategory());
}

// Grows by k for each step the sixth policy slider stands below 5 and is floored at zero. With k =
// 20 a slider of 3 gives 40, while 7 gives 0 rather than -40, so callers that subtract it never
// gain by it.
int32_t Hawk(const CCountry* us, int32_t k)
{
    const int32_t v = k * (5 - int32_t(us->GetPolicySlider(6)));
    return v > 0 ? v : 0;
}

// Zero stands for no master; the callers test for it before treating the result as a country id.
uint32_t MasterId(const CCountry* c) { return MasterIdOf(c); }

float Mil(const CCountry* c) { return c->army_score + c->naval_score + c->air_score; }

// The range check lets callers pass the id of a missing country, such as a negative one, and get
// false.
bool Borders(const CCountry* a, int32_t b) { return b >= 0 && b < kCountryTableSize && a->border_countries[b] != 0; }

// Nodes marked as removed still hang in the list and must not count as members.
bool ListHas(const CLinkedList<uint32_t>& list, int32_t id)
{
    for (auto* n = list.head; n; n = n->next)
        if (!n->removed && int32_t(n->value) == id)
            return true;
    return false;
}

bool IntListHas(const CLinkedList<int32_t>& list, int32_t id)
{
    for (auto* n = list.head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}

bool ProvinceListHas(const CLinkedList<uint32_t>& list, int32_t id) { return ListHas(list, id); }

/** Months of the span from the date to today, days ignored. */
int32_t MonthsSince(const CGameDate& since)
{
    // Only year and month count: from December of one year to January of the next is 12 * 1 - 11 =
    // 1 month, even if a single day passed.
    const CGameDate now = Today();
    return 12 * (int32_t(now.year) - int32_t(since.year)) + (int32_t(now.month) - int32_t(since.month));
}

bool AILogOn() { return GlobalData.misc.mod[0] == 1.0f; }

/** The log names the action by its text key, not by the key's localised text. */
const char* DiploActionKey(int32_t action)
{
    // The position in the table is the action number used throughout, such as 4 for leaving an
    // alliance or 18 for a trade, so entries must not be reordered. An action outside the table
    // yields an empty text, not null.
    static const char* const kKeys[] = {
        "DIP_DECLARE_WAR", "DIP_OFFER_ALLIANCE", "DIP_BRING_TO_ALLIANCE", "DIP_JOIN_ALLIANCE",
        "DIP_LEAVE_ALLIANCE", "DIP_BAN_FROM_ALLIANCE", "DIP_INFLUENCE_NATION", "DIP_COUP_NATION",
        "DIP_ASK_FOR_MILITARY_ACCESS", "DIP_CANCEL_MILITARY_ACCESS", "DIP_REVOKE_MILITARY_ACCESS",
        "DIP_ASSUME_MILITARY_CONTROL", "DIP_CANCEL_MILITARY_CONTROL", "DIP_SEND_EXPEDITIONARY_FORCE",
        "DIP_GUARANTEE_INDEPENDENCE", "DIP_ANNEX_NATION", "DIP_PUPPET_REGIME", "DIP_DEMAND_TERRITORY",
        "DIP_TRADE", "DIP_OFFER_NON_AGGRESSION", "DIP_CANCEL_NA", "DIP_OFFER_TA", "DIP_CANCEL_TA",
        "DIP_CANCEL_PT", "DIP_SUE_FOR_PEACE", "DIP_RELEASE_PUPPET", "LIBERATE_NATION", "DONTSENDFORCES",
    };
    return action >= 0 && action < int32_t(sizeof kKeys / sizeof kKeys[0]) ? kKeys[action] : "";
}

}  // namespace

// Counts every month as 30 days and a year as 360, so it serves for differences and not as a
// calendar: day 5 of month 2 in year 1 is 5 + 60 + 360 = 425. Two dates a real 31-day month apart
// differ by 30.
int32_t DiploDayNumber(const CGameDate& date)
{
    return int32_t(date.day) + 30 * int32_t(date.month) + 360 * int32_t(date.year);
}

CAIDiplomacyMinister::CAIDiplomacyMinister(CAIAgent* ministerOwner) : CAIPeon(ministerOwner) {}

CAIDiplomacyMinister::~CAIDiplomacyMinister()
{
    core_owners.RemoveAll();
    transit_countries.RemoveAll();
}

void CAIDiplomacyMinister::Start()
{
    CAIAgent::Start();
    // The first tick comes after a random 1 to 3, which spreads out the ministers that start
    // together.
    PostAITick(uint32_t(R(3) + 1), 0);
}

void CAIDiplomacyMinister::RecordCandidate(int32_t action, int32_t target, float score)
{
    // The cost draws nothing and is kept only with a new best.
    if (!(score > best.score))
        return;
    // A missing diplomacy object or target leaves the cost at 0.0, which PerformBest reads as free
    // of charge.
    const CCountry* t = ::GetCountry(uint32_t(target));
    const float cost = country && country->diplomacy && t
                           ? float(country->diplomacy->GetDiploActionCost(uint32_t(action), 0, uint32_t(target)))
                           : 0.0f;
    best = DiploCandidate{action, 0, target, score, cost};
}

// A new goal needs a desire above 50 and a lead of more than 40 over the present one, so small
// random swings do not switch it. Against a goal of 60 a desire of 95 is passed over and 101 takes
// its place.
void CAIDiplomacyMinister::OfferWarGoal(int32_t t, float desire)
{
    if (desire > 50.0f && desire > war_goal_value + 40.0f) {
        war_goal = t;
        war_goal_value = desire;
    }
}

// Weighs the country as a war goal and, when the desire has turned negative, also withdraws it
// from the king's targets. A target with a weight of 1000 or more stays whatever the desire says.
void CAIDiplomacyMinister::UpdateWarGoal(int32_t t)
{
    plat::CGameRandomSource rng;
    const float v = country->GetWarDesire(uint32_t(t), rng);
    OfferWarGoal(t, v);
    CAIKing* king = dynamic_cast<CAIKing*>(owner);
    if (v < 0.0f && king && king->HasWarTarget(t) && king->GetWarTargetWeight(t) < 1000.0f) {
        king->RemoveWarTarget(t);
        // The goal must go along with the target, or the scorers would hand it back to the king
        // once his list is empty.
        if (war_goal == t) {
            war_goal = 0;
            war_goal_value = 0.0f;
        }
    }
}

// Lists, once each, the foreign owners of our core provinces. ScoreDemandTerritory rules out a
// country that is not in this list.
void CAIDiplomacyMinister::CollectCoreOwners()
{
    core_owners.RemoveAll();
    for (auto* n = country->core_provinces.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(int32_t(n->value));
        if (!p || !p->owner || p->owner == country)
            continue;
        const int32_t o = int32_t(p->owner->GetIndex());
        if (!IntListHas(core_owners, o))
            core_owners.AddTail(o);
    }
}

// Finds the countries whose land lies between our capital and our portless, cut-off areas.
// ScoreMilitaryAccess asks only these for passage.
void CAIDiplomacyMinister::CollectTransitCountries(CLinkedList<int32_t>& list)
{
    // With a single graph node nothing is cut off from the capital.
    if (country->graph_nodes.GetCount() <= 1)
        return;
    CGraphNode* capitalNode = country->GetCapitalGraphNode();
    if (!capitalNode)
        return;
    for (auto* n = country->graph_nodes.head; n; n = n->next) {
        CLandGraphNode* node = n->removed ? nullptr : n->value;
        // An area with a port is left out, as is the capital's own.
        if (!node || node == capitalNode || !node->HasNoPort())
            continue;
        CAITraverseCostFunctor cost(country);
        CLinkedList<CGraphNode*> path;
        if (!SearchProvinceGraph(capitalNode, node, cost, path))
            continue;
        for (auto* s = path.head; s; s = s->next) {
            const CCountry* c = s->value ? s->value->GetController() : nullptr;
            if (!c || c == country)
                continue;
            const int32_t id = int32_t(c->GetIndex());
            // Countries that already let us through, by access or alliance, need no request; the
            // first test keeps the list free of duplicates.
            if (IntListHas(list, id) || country->diplomacy->HasMilitaryAccess(uint32_t(id)) ||
                country->diplomacy->IsAlliedWith(uint32_t(id)))
                continue;
            list.AddTail(id);
        }
    }
}

void CAIDiplomacyMinister::OnTimer(uint32_t)
{
    CCountry* us = country;
    if (!us || !us->diplomacy)
        return;
    const int32_t self = int32_t(us->GetIndex());

    // Set when spies were recruited this turn; PerformBest then holds back actions that cost
    // money.
    bool spyHeld = false;
    if (GameRuleSwitches[kRuleIntelligence] && !us->IsLocalHuman()) {
        spyHeld = us->RecruitSpiesAtHome();
        if (!spyHeld)
            us->AutoSpyMission();
    }
    // The next tick is posted further down, so from here on a country stopped by this test gets
    // none from this method. The spy work above is done beforehand.
    if (!GameRuleSwitches[kRuleDiplomacy] || self == kEndlessWarId)
        return;
    // A goal that no longer exists or is already at war with us is dropped before scoring, since
    // its value would keep raising the bar in OfferWarGoal. Zero means no goal.
    if (war_goal != 0 && (!::GetCountry(uint32_t(war_goal)) || AtWarFlag(us, war_goal))) {
        war_goal = 0;
        war_goal_value = 0.0f;
    }
    // Major powers act again after 1 to 3 days, others after 2 to 6.
    const int32_t days = us->IsMajorPower() ? R(3) + 1 : R(5) + 2;
    PostAITick(uint32_t(days), 0);

    // Resetting the score alone is enough: the old action, target and cost are not read unless a
    // new score above zero replaces them.
    best.score = 0.0f;
    CollectCoreOwners();
    // Counting the scores changes nothing in the world, so what is searched once holds to its end.
    scoring = true;
    // Negative values mean not looked up yet. Forgetting last turn's answers here is what keeps
    // the caches from going stale.
    most_hated = -1;
    land_divisions = -1;
    war_sides_known = false;
    if (us->IsAtWar())
        ScoreWarTimeActions();
    else
        ScorePeaceTimeActions();
    // The steps below may change the world, so the caches are switched off before them and later
    // questions are answered afresh.
    scoring = false;
    UpdateLiberations();
    StartPreparedWar();
    PerformBest(spyHeld);
}

// Looked up once per scoring run and asked directly outside of it. A negative answer is not kept
// and is asked for again at the next call.
int32_t CAIDiplomacyMinister::MostHatedCountry()
{
    if (!scoring)
        return country->GetMostHatedCountry();
    if (most_hated < 0)
        most_hated = country->GetMostHatedCountry();
    return most_hated;
}

// Cached like the most hated country; a count of zero is a valid kept answer, which is why the
// marker is negative.
int32_t CAIDiplomacyMinister::OwnLandDivisions()
{
    if (!scoring)
        return country->units.CountLandDivisions(false);
    if (land_divisions < 0)
        land_divisions = country->units.CountLandDivisions(false);
    return land_divisions;
}

// Returns the alliances that fight t, one for each war it takes part in, in the order of the war
// list. The whole table is built in one pass over the wars, as ScoreAlliance asks for many
// countries in a turn. The reference points into `war_sides`, and a call outside scoring refills
// that, so do not hold it across calls.
const std::vector<const CAlliance*>& CAIDiplomacyMinister::WarSidesAgainst(int32_t t)
{
    static const std::vector<const CAlliance*> kNone;
    if (t < 0 || t >= kCountryTableSize)
        return kNone;
    if (!scoring || !war_sides_known) {
        war_sides.resize(size_t(kCountryTableSize));
        for (auto& sides : war_sides)
            sides.clear();
        // Holds, for each country, the last war in which it was entered, so one listed twice in
        // the same war gets a single entry. A country on both sides is entered as an attacker,
        // since that side is added first.
        std::vector<int32_t> lastWar(size_t(kCountryTableSize), -1);
        int32_t index = 0;
        for (auto* node = GlobalData.wars.head; node; node = node->next, ++index) {
            const CWar* war = node->removed ? nullptr : node->value;
            if (!war || !war->attackers || !war->defenders)
                continue;
            // As IsMember asks: a valid side, any node of its list.
            auto add = [&](const CAlliance* side, const CAlliance* other) {
                if (!side->IsValid())
                    return;
                for (auto* m = side->members.head; m; m = m->next)
                    if (m->value < uint32_t(kCountryTableSize) && lastWar[m->value] != index) {
                        lastWar[m->value] = index;
                        war_sides[m->value].push_back(other);
                    }
            };
            add(war->attackers, war->defenders);
            add(war->defenders, war->attackers);
        }
        // A table built outside scoring is not marked as known, so the next scoring run builds its
        // own.
        war_sides_known = scoring;
    }
    return war_sides[size_t(t)];
}

// Sends the set-up for the first war target the garrison plan reports ready, and at most one per
// turn. This runs apart from the scored candidates and does not use up the turn's action.
void CAIDiplomacyMinister::StartPreparedWar()
{
    CAIKing* king = dynamic_cast<CAIKing*>(owner);
    CAIGarrisonAIPlan* garrison = king ? king->GetGarrisonAI() : nullptr;
    if (!garrison)
        return;
    for (auto* n = king->GetWarTargets().head; n; n = n->next) {
        if (n->removed || !garrison->IsReadyForWarWith(uint32_t(n->value.country)))
            continue;
        country->SendSetupWar(uint32_t(n->value.country));
        return;
    }
}

void CAIDiplomacyMinister::PerformBest(bool spyHeld)
{
    CCountry* us = country;
    const float money = us->GetStockpile(kResourceMoney);
    // The score must be strictly above 50. The separate test for a zero cost lets a free action
    // through even when the stockpile is negative.
    if (!(best.score > 50.0f) || !(money >= best.cost || best.cost == 0.0f))
        return;
    // Remembered before sending, and even if the action is then held back: ScoreInfluence and
    // ScoreTrade use the pair to avoid repeating themselves.
    last_target = best.target;
    last_action = best.action;
    bool performed = false;
    // A trade sends the offer ScoreTrade left behind. That offer belongs to this target, because
    // it is overwritten only when its trade is about to become the best candidate.
    if (best.action == 18) {
        if (::GetCountry(uint32_t(best.target))) {
            CDiplomaticOffer offer;
            // The lists are laid end to end: entry e of list l lands at l * kTradeOfferListLength
            // + e.
            for (int l = 0; l < kTradeOfferListCount; ++l)
                for (int e = 0; e < kTradeOfferListLength; ++e)
                    offer.block[l * kTradeOfferListLength + e] = uint32_t(prepared_trade_offer.id_lists[l][e]);
            // The block's order of the six goods.
            offer.amounts[0] = prepared_trade_offer.supplies;
            offer.amounts[1] = prepared_trade_offer.oil;
            offer.amounts[2] = prepared_trade_offer.energy;
            offer.amounts[3] = prepared_trade_offer.rare_materials;
            offer.amounts[4] = prepared_trade_offer.metal;
            offer.amounts[5] = prepared_trade_offer.money;
            offer.byte224 = prepared_trade_offer.flag;
            // A deal the host would refuse is not sent; the turn is spent all the same.
            if (!TradeOfferFault(*us, uint32_t(best.target), 18, offer))
                us->SendDiplomaticEvent(uint32_t(best.target), 18, offer);
            performed = true;
        }
    } else if (!spyHeld || best.cost == 0.0f) {
        // Reached when no spies were recruited or the action is free; otherwise the turn passes
        // without a move. A trade is not subject to this.
        performed = true;
        if (best.action == 14) {
            us->SendGuaranteeRequest(uint32_t(best.target));
        } else if (best.action == 2) {
            // With an alliance of our own the target is invited into it; without one a new
            // alliance is proposed.
            if (us->alliance)
                us->SendInviteToAlliance(us->alliance->GetId(), uint32_t(best.target));
            else
                us->SendCreateAlliance(uint32_t(best.target), 0, 0);
        } else {
            us->SendDiplomaticAction(uint32_t(best.action), 0, uint32_t(best.target), 0, 0, kNullId);
        }
    }
    if (performed && AILogOn()) {
        const char* key = DiploActionKey(best.action);
        const char* targetName = GetCountryName(best.target);
        LogDiploAI(";S: %s;%s;T: %s;Score: %d;Money: %.2f;Cost: %.2f;", us->GetName(), key,
                   targetName ? targetName : "", RoundHalfEven(double(best.score)), double(money), double(best.cost));
    }
}

namespace {

/** Our send date toward the target allows a look at it. */
bool Eligible(const CCountry* us, int32_t t)
{
    if (t == int32_t(us->GetIndex()) || !::GetCountry(uint32_t(t)))
        return false;
    // Days since our send date toward the target. A date lying ahead gives a negative number and
    // blocks the target until that day.
    const int32_t d = DiploDayNumber(Today()) - DiploDayNumber(us->diplomatic_dates[t]);
    if (d < 0)
        return false;
    // A country that is not computer-led is left alone for 45 days: 44 days fail and 45 pass.
    // Computer-led ones may be approached again at once.
    return !(d < 45 && !ComputerLed(t));
}

}  // namespace

// Rates all peace-time actions against each eligible country, then leaving our own alliance, and
// finally passes on the war goal.
void CAIDiplomacyMinister::ScorePeaceTimeActions()
{
    CCountry* us = country;
    const int32_t self = int32_t(us->GetIndex());
    transit_countries.RemoveAll();
    // Must precede the loop, as ScoreMilitaryAccess reads the list.
    CollectTransitCountries(transit_countries);
    const int32_t today = DiploDayNumber(Today());
    for (int32_t t = 0; t <= kLastTarget; ++t) {
        if (!Eligible(us, t))
            continue;
        CCountry* target = ::GetCountry(uint32_t(t));
        // Toward countries that are not computer-led a demand is weighed only when more than 182
        // days have passed since the last one. The day is shared by all targets and set as soon as
        // a demand is weighed, even if its score rules it out.
        if (us->core_claim_marks[t] && (today - last_demand_day > 182 || ComputerLed(t))) {
            last_demand_day = today;
            RecordCandidate(17, t, ScoreDemandTerritory(t));
        }
        // At most one alliance action fits a pair: leave a common one, found one when neither has
        // any, invite as leader, or ask the other's leader to join. Two countries in different
        // alliances match none of these.
        if (us->IsAlliedWith(uint32_t(t))) {
            if (us->alliance && us->CanLeaveAlliance(us->alliance))
                RecordCandidate(4, t, ScoreLeaveAlliance(t));
        } else if (!us->alliance && !target->alliance) {
            if (us->CanOfferAlliance(uint32_t(t)))
                RecordCandidate(1, t, ScoreAlliance(t));
        } else if (!target->alliance && us->alliance && us->alliance->GetLeader() == uint32_t(self)) {
            if (us->CanOfferAlliance(uint32_t(t)) && us->CanInviteToAlliance(us->alliance, uint32_t(t)))
                RecordCandidate(2, t, ScoreAlliance(t));
        } else if (!us->alliance && target->alliance) {
            if (us->CanJoinAlliance(target->alliance) && target->alliance->GetLeader() == uint32_t(t))
                RecordCandidate(3, t, ScoreAlliance(t));
        }
        if (us->CanDeclareWarOn(uint32_t(t), false))
            UpdateWarGoal(t);
        if (us->diplomacy->HasNonAggressionPact(uint32_t(t))) {
            // A pact partner at war with a country we guarantee makes the pact untenable. One such
            // country is enough, so the search ends at the first.
            for (uint32_t i = 1; i <= uint32_t(kLastTarget); ++i)
                if (target->IsAtWarWith(i) && us->diplomacy->HasGuarantee(i)) {
                    RecordCandidate(20, t, kCancelPactScore);
                    break;
                }
        }
        if (us->IsMajorPower()) {
            RecordCandidate(14, t, ScoreGuarantee(t));
            // In peace only major powers ask for passage, and not from a country at war.
            if (!target->IsAtWar())
                RecordCandidate(8, t, ScoreMilitaryAccess(t));
        }
        RecordCandidate(6, t, ScoreInfluence(t));
        RecordCandidate(18, t, ScoreTrade(t));
    }
    // Our own id as the target stands for leaving on our own account. ScoreLeaveAlliance then
    // rates it highly only if our master is outside the alliance.
    if (us->alliance && us->CanLeaveAlliance(us->alliance))
        RecordCandidate(4, self, ScoreLeaveAlliance(self));
    CAIKing* king = dynamic_cast<CAIKing*>(owner);
    // The king's own targets take precedence; the goal is handed over only when he has none.
    if (king && king->GetWarTargets().GetCount() == 0 && war_goal != 0)
        king->SetWarTarget(war_goal, war_goal_value);
}

// Differs from the peace-time scorer in offering annexation, puppeting and peace toward enemies,
// and in leaving out demands, guarantees, pact cancelling and leaving an alliance.
void CAIDiplomacyMinister::ScoreWarTimeActions()
{
    CCountry* us = country;
    const int32_t self = int32_t(us->GetIndex());
    transit_countries.RemoveAll();
    CollectTransitCountries(transit_countries);
    for (int32_t t = 0; t <= kLastTarget; ++t) {
        if (!Eligible(us, t))
            continue;
        CCountry* target = ::GetCountry(uint32_t(t));
        if (AtWarFlag(us, t)) {
            RecordCandidate(15, t, us->CanAnnex(uint32_t(t)) ? 10000.0f : -1.0f);
            RecordCandidate(16, t, ScorePuppet(t));
            // A true result ends the scoring at once, so the remaining countries and the hand-over
            // of the war goal wait for a later turn. Candidates recorded so far still stand.
            if (ConsiderPeace(t))
                return;
        } else if (us->CanDeclareWarOn(uint32_t(t), false)) {
            UpdateWarGoal(t);
        }
        RecordCandidate(6, t, ScoreInfluence(t));
        if (us->IsAlliedWith(uint32_t(t))) {
            // No leave candidate in war.
        } else if (!us->alliance && !target->alliance) {
            if (us->CanOfferAlliance(uint32_t(t)))
                RecordCandidate(1, t, ScoreAlliance(t));
        } else if (!target->alliance && us->alliance && us->alliance->GetLeader() == uint32_t(self)) {
            if (us->CanOfferAlliance(uint32_t(t)) && us->CanInviteToAlliance(us->alliance, uint32_t(t)))
                RecordCandidate(2, t, ScoreAlliance(t));
        } else if (!us->alliance && target->alliance) {
            if (us->CanJoinAlliance(target->alliance) && target->alliance->GetLeader() == uint32_t(t))
                RecordCandidate(3, t, ScoreAlliance(t));
        }
        // Unlike in peace, passage is asked for whether or not we are a major power.
        if (!target->IsAtWar())
            RecordCandidate(8, t, ScoreMilitaryAccess(t));
        RecordCandidate(18, t, ScoreTrade(t));
    }
    CAIKing* king = dynamic_cast<CAIKing*>(owner);
    if (king && king->GetWarTargets().GetCount() == 0 && war_goal != 0)
        king->SetWarTarget(war_goal, war_goal_value);
}

// --- Scores ---

float CAIDiplomacyMinister::ScoreDemandTerritory(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    if (!target)
        return -1.0f;
    // A demand needs the policy effect, peace with the target, one of our cores in its hands and
    // its id in the demand claims of our AI preferences.
    if (PolicyEffect(us, 2) < 1.0f || AtWarFlag(us, t) || !IntListHas(core_owners, t) ||
        !ListHas(us->ai_prefs.demand_claims, t))
        return -1.0f;
    // Starts between 50 and 124 and falls as relations improve: a relation of 100 takes off 25.
    const float a = float(R(75) + 50) - 0.25f * Rel(us, t);
    const float ours = us->GetCoalitionStrength(false, nullptr);
    const float theirs = target->GetCoalitionStrength(true, nullptr);
    if (ours == 0.0f && theirs == 0.0f)
        return -1.0f;
    // Strength multiplies the score up to threefold, and a target with no strength at all counts
    // as the full 3.0. With a base of 100, 200 against 100 gives 200, while 900 against 100 gives
    // 300 and not 900.
    float ratio = theirs == 0.0f ? 3.0f : ours / theirs;
    if (ratio > 3.0f)
        ratio = 3.0f;
    float s = ratio * a;
    if (target->alliance) {
        // Any alliance costs 25, and sharing ours costs 225 in all, which together with the 300
        // for a missing border makes such demands rare.
        s -= 25.0f;
        if (target->alliance == us->alliance)
            s -= 200.0f;
    }
    if (!Borders(target, int32_t(us->GetIndex())))
        s -= 300.0f;
    return s + float(10 * IdeoGap(us, target));
}

float CAIDiplomacyMinister::ScoreAlliance(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    const int32_t self = int32_t(us->GetIndex());
    if (!target || t == self || t == kRebelId || us->IsAlliedWith(uint32_t(t)) || AtWarFlag(us, t))
        return -1.0f;
    const uint32_t master = MasterId(us);
    const int32_t mainEnemy = MostHatedCountry();
    // A puppet allies with nobody but its master, and neither the most hated country nor one with
    // a neutrality of 150 or more on either side qualifies.
    if ((master != 0 && master != uint32_t(t)) || mainEnemy == t || !(us->ai_prefs.neutrality < 150.0f) ||
        !(target->ai_prefs.neutrality < 150.0f))
        return -1.0f;
    float a = float(R(50) - 50);
    // A country with a neutrality of 100 or more allies only with those it has a befriend value
    // for.
    if (us->ai_prefs.GetBefriendValue(uint32_t(t)) < 1 && us->ai_prefs.neutrality >= 100.0f)
        return 0.0f;
    // Joining means following the alliance's leader, so relations and ideology are measured
    // against the leader, while borders and preferences are measured against the target itself.
    const CCountry* leader = target;
    if (target->alliance)
        if (const CCountry* l = ::GetCountry(target->alliance->GetLeader()))
            leader = l;
    a += 0.5f * Rel(us, int32_t(leader->GetIndex()));
    if (Borders(target, mainEnemy))
        a += 50.0f;
    if (Borders(us, t))
        a += 40.0f;
    a -= float(20 * IdeoGap(us, leader));
    a += float(us->ai_prefs.GetBefriendValue(uint32_t(t)));
    a -= float(2 * us->ai_prefs.GetCombatValue(uint32_t(t)));
    if (master == uint32_t(t))
        a += 75.0f;
    if (MasterId(target) == uint32_t(self))
        a += 75.0f;

    // The worth of the target's wars to us, worked out from the members of the sides it fights.
    float w = 0.0f;
    plat::CGameRandomSource rng;
    for (const CAlliance* other : WarSidesAgainst(t)) {
        float sum = 0.0f;
        int32_t n = 0;
        for (auto* m = other->members.head; m; m = m->next) {
            if (m->removed)
                continue;
            const uint32_t c = m->value;
            // Joining must not set us against our own ally, nor against a country we made peace
            // with less than 60 months ago.
            if (us->IsAlliedWith(c))
                return -1.0f;
            if (c < uint32_t(kCountryTableSize) && MonthsSince(us->peace_dates[c]) < 60)
                return -1.0f;
            if (us->IsAtWarWith(c)) {
                w = 100.0f;
            } else {
                const float e = us->GetWarDesire(c, rng);
                // Scoring an alliance can thus change the war goal: an enemy of the prospective
                // ally is weighed as one of ours.
                OfferWarGoal(int32_t(c), e);
                sum += e;
                ++n;
            }
        }
        // A quarter of the average desire: two members with desires of 80 and 40 give 0.25 * 120 /
        // 2 = 15.
        if (n > 0)
            w = 0.25f * sum / float(n);
    }
    // A nonzero war term means the alliance would draw us into fighting, which is ruled out
    // without land divisions.
    if (w != 0.0f && OwnLandDivisions() == 0)
        return -1.0f;
    float res = float(us->GetDiplomaticActionBias(1, uint32_t(t))) + w + a - us->ai_prefs.neutrality -
                target->ai_prefs.neutrality - float(Hawk(us, 20));
    const int32_t ideo = us->GetIdeologyCategory();
    // For ideology categories 3 to 6 each point of the target's belligerence costs 5.
    if (ideo >= 3 && ideo <= 6)
        res -= 5.0f * target->belligerence;
    // Founding a new alliance is worth a fifth: 200 becomes 40 and misses the limit of 50 in
    // PerformBest, so more than 250 is needed beforehand.
    if (!us->alliance && !target->alliance)
        res *= 0.2f;
    return res;
}

float CAIDiplomacyMinister::ScoreLeaveAlliance(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    const int32_t self = int32_t(us->GetIndex());
    // Needs a common alliance and peace, and a master does not leave on account of its own puppet.
    if (!target || !us->alliance || target->alliance != us->alliance || us->IsAtWar() ||
        MasterId(target) == uint32_t(self))
        return -1.0f;
    // Between -20 and -11, so without one of the reasons below leaving is never recorded.
    const float a = float(R(10) - 20);
    if (t == self) {
        const uint32_t master = MasterId(us);
        return master != 0 && !us->alliance->IsMember(master) ? kLeaveForMasterScore : a;
    }
    // Under this setting a disliked leader can drive us out: with a draw of -15, a relation of
    // -200 and an ideology gap of 3 the score is -15 + 50 + 30 = 65.
    if (us->alliance->GetLeader() == uint32_t(t) && GlobalData.misc.ai[21] == 1.0f)
        return a - 0.25f * Rel(us, t) + float(10 * IdeoGap(us, target));
    return a;
}

float CAIDiplomacyMinister::ScoreInfluence(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    const int32_t self = int32_t(us->GetIndex());
    // Influence is for independent countries or our own puppets, outside foreign alliances, and of
    // another ideology category than ours; a puppet does not influence anyone.
    if (!target || !IsRealCountryId(uint32_t(t)) || t == self || AtWarFlag(target, self) ||
        MasterId(us) != 0 || (MasterId(target) != 0 && MasterId(target) != uint32_t(self)) ||
        (target->alliance && target->alliance != us->alliance) ||
        target->GetIdeologyCategory() == us->GetIdeologyCategory())
        return -1.0f;
    float a = float(R(30) - 10);
    if (us->IsMajorPower())
        a += float(R(20));
    // Repeating the last influence on the same country costs 40, so the effort moves between
    // targets.
    if (last_target == t && last_action == 6)
        a -= 40.0f;
    a += 0.1f * Rel(us, t) + float(us->ai_prefs.GetBefriendValue(uint32_t(t))) +
         0.25f * float(us->ai_prefs.GetProtectValue(uint32_t(t))) - float(us->ai_prefs.GetCombatValue(uint32_t(t)));
    if (Borders(us, t))
        a += 20.0f;
    a += target->dissent;
    if (target->IsAtWar())
        a -= 30.0f;
    // The gap is at least 1 here, since equal categories were ruled out above: 1 gives -10, 2
    // gives 0 and 3 gives 10.
    a += float(10 * IdeoGap(us, target) - 20);
    a -= float(Hawk(us, 20));
    return a * GlobalData.misc.ai[18];
}

float CAIDiplomacyMinister::ScoreMilitaryAccess(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    // Being in the transit list is required, so passage is asked only where it would link up a
    // cut-off area.
    if (!target || us->diplomacy->HasMilitaryAccess(uint32_t(t)) || AtWarFlag(us, t) ||
        !IntListHas(transit_countries, t) || us->IsAlliedWith(uint32_t(t)) || MasterId(us) != 0 ||
        MostHatedCountry() == t)
        return -1.0f;
    const float a = float(R(40)) + 0.25f * Rel(us, t) - float(us->ai_prefs.GetCombatValue(uint32_t(t))) -
                    float(5 * IdeoGap(us, target));
    const float ours = Mil(us), theirs = Mil(target);
    // Their strength over ours, kept between 0.33 and 3.0, so stronger neighbours are asked more
    // eagerly. A base of 30 becomes 90 when they are three times as strong, and 15 at half our
    // strength.
    float ratio = theirs == 0.0f ? 0.33f : (ours == 0.0f ? 3.0f : theirs / ours);
    if (ratio < 0.33f)
        ratio = 0.33f;
    if (ratio > 3.0f)
        ratio = 3.0f;
    return a * ratio;
}

float CAIDiplomacyMinister::ScoreGuarantee(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    if (!target || PolicyEffect(us, 4) < 1.0f || !IsRealCountryId(uint32_t(t)) || AtWarFlag(us, t) ||
        us->IsAlliedWith(uint32_t(t)) || us->diplomacy->HasGuarantee(uint32_t(t)) || !us->IsMajorPower() ||
        MasterId(us) != 0 || MasterId(target) != 0)
        return -1.0f;
    const float ours = Mil(us), theirs = Mil(target);
    if (ours == 0.0f && theirs == 0.0f)
        return -1.0f;
    // We must have at least 1.5 times the target's strength: 150 against 100 passes and 149 does
    // not. A target without forces passes as long as we have some.
    if (theirs != 0.0f && ours / theirs < 1.5f)
        return -1.0f;
    return float(R(50) - 50) + 0.25f * Rel(us, t) - float(15 * IdeoGap(us, target)) +
           float(us->ai_prefs.GetProtectValue(uint32_t(t))) - us->ai_prefs.neutrality - float(Hawk(us, 25));
}

float CAIDiplomacyMinister::ScorePuppet(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    const int32_t self = int32_t(us->GetIndex());
    if (!target || !us->CanPuppet(uint32_t(t)))
        return -1.0f;
    const CProvince* cap = ProvinceAt(target->GetCapitalId());
    // The target's capital must be under our own control; an ally's hold on it does not count.
    if (!cap || cap->controller != us)
        return -1.0f;
    if (us->alliance)
        for (auto* m = us->alliance->members.head; m; m = m->next) {
            const CCountry* member = m->removed ? nullptr : ::GetCountry(m->value);
            // An ally with a core claim on the target blocks the puppet.
            if (member && member != us && member->core_claim_marks[t])
                return -1.0f;
        }
    // These pairs are barred in both directions.
    if ((self == 12 && t == 53) || (self == 53 && t == 12) || (self == 8 && t == 52) || (self == 52 && t == 8))
        return -1.0f;
    if (us->SharesMasterWith(uint32_t(t)))
        return -1.0f;
    return 0.0f;
}

// Rates handing provinces or technologies to a master, puppet, ally or friend, and fills
// `prepared_trade_offer` when the result is about to win. PerformBest sends that offer later in
// the same turn.
float CAIDiplomacyMinister::ScoreTrade(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    const int32_t self = int32_t(us->GetIndex());
    if (!target || AtWarFlag(us, t))
        return -1.0f;
    // After a trade as the last action, 30 in 100 turns skip the target. The draw is made only in
    // that case.
    if (last_action == 18 && R(100) < 30)
        return -1.0f;
    if (DiploDayNumber(Today()) - DiploDayNumber(us->trade_dates[t]) < 10)
        return -1.0f;
    float s = float(-R(50));
    if (ListHas(us->ai_prefs.trade.embargo, t))
        return -1.0f;
    // `close` opens the technologies further down; `friendly` covers a puppet of our ally or of
    // our own master, which can receive provinces only. Without one of these ties there is no
    // trade.
    bool close = false, puppetTie = false, friendly = false;
    const uint32_t master = MasterId(us);
    if (master == uint32_t(t)) {
        s += float(R(100));
        close = puppetTie = true;
    } else if (MasterId(target) == uint32_t(self)) {
        s += float(R(30));
        close = puppetTie = true;
    } else if (us->IsAlliedWith(uint32_t(t))) {
        s += float(R(20));
        close = true;
    } else {
        const uint32_t m = MasterId(target);
        friendly = m != 0 && (us->IsAlliedWith(m) || m == master);
    }
    if (!close && !puppetTie && !friendly)
        return -1.0f;
    // Provinces are considered in about one turn out of ten, so the walk below is not made each
    // time.
    const bool withProvinces = R(10) == 0;

    CLinkedList<int32_t> provinces;
    if (withProvinces && !us->SharesMasterWith(uint32_t(t))) {
        // Claims, unlike cores, are honoured for a computer-led target or from a set relation
        // value upwards.
        const bool claimsAllowed = ComputerLed(t) || Rel(us, t) >= GlobalData.misc.ai[32];
        const bool controlledSource = GlobalData.misc.economy[51] == 1.0f;
        const CLinkedList<uint32_t>& source = controlledSource ? us->controlled_provinces : us->owned_provinces;
        const int32_t limit1 = TruncateToInt(double(GlobalData.misc.ai[30]));
        const int32_t limit2 = TruncateToInt(double(GlobalData.misc.ai[31]));
        const CGraphNode* theirCapital = target->GetCapitalGraphNode();
        const CGraphNode* ourCapital = us->GetCapitalGraphNode();
        const int32_t today = DiploDayNumber(Today());
        for (auto* n = source.head; n; n = n->next) {
            if (n->removed)
                continue;
            const int32_t id = int32_t(n->value);
            CProvince* p = ProvinceAt(id);
            // Our own cores and claims are never given away.
            if (!p || ProvinceListHas(us->core_provinces, id) || ProvinceListHas(us->claimed_provinces, id))
                continue;
            // The province must be held by us or by rebels; one in another country's hands is not
            // ours to hand over.
            if (p->controller != us && !(p->controller && p->controller->GetIndex() == uint32_t(kRebelId)))
                continue;
            const CLandGraphNode* node = p->graph_node ? p->graph_node->AsLandNode() : nullptr;
            // True when the province and that capital share a land component. A missing node or
            // component counts as not joined.
            auto joined = [node](const CGraphNode* capitalNode) {
                const CLandGraphNode* land =
                    capitalNode ? const_cast<CGraphNode*>(capitalNode)->AsLandNode() : nullptr;
                return node && land && land->component && land->component == node->component;
            };
            if (!joined(theirCapital) && !joined(ourCapital)) {
                // A province with no land link to either capital must have been held for the first
                // limit of days, and for the second if it is its own supply entry. With limits of
                // 30 and 90, one held for 60 days passes unless it supplies itself.
                const int32_t since = today - DiploDayNumber(p->control_date);
                if (since < limit1)
                    continue;
                if (p->GetSupplyEntryProvince(us) == int32_t(p->identifier) && since < limit2)
                    continue;
            }
            if (ProvinceListHas(target->core_provinces, id)) {
                provinces.AddTail(id);
                s += 50.0f;
            } else if (claimsAllowed && ProvinceListHas(target->claimed_provinces, id)) {
                // The controlled list may hold provinces owned by a third country; those are not
                // given away on a mere claim.
                if (!controlledSource || ProvinceListHas(us->owned_provinces, id) ||
                    ProvinceListHas(target->owned_provinces, id)) {
                    provinces.AddTail(id);
                    s += 20.0f;
                }
            }
        }
        // A flat bonus on top of the 50 per core and 20 per claim: two cores and one claim add
        // 620, which lifts the trade over most other actions.
        if (provinces.GetCount() > 0)
            s += 500.0f;
    }

    CLinkedList<int32_t> technologies;
    if (close) {
        const bool hasSea = target->province_counters[0] > 0 || target->province_counters[1] > 0;
        for (auto* n = us->GetKnownTechnologies()->head; n; n = n->next) {
            if (n->removed)
                continue;
            auto* tech = dynamic_cast<CTechApplication*>(FindRegisteredObject(n->value));
            if (!tech)
                continue;
            // Categories 2 and 7 are withheld from a target whose first two province counters are
            // both zero.
            if (!hasSea && (tech->category == 2 || tech->category == 7))
                continue;
            // Skips technologies our preferences bar from sharing and those whose blueprint the
            // target already has.
            if (IntListHas(us->ai_prefs.tech_sharing.not_list, int32_t(n->value.id)) ||
                target->GetBlueprints()->Contains(n->value))
                continue;
            const int32_t state = tech->GetResearchState(target);
            if (state == 0 || state == 6)
                technologies.AddTail(int32_t(n->value.id));
        }
    }
    // The trade exists to hand something over, so with both lists empty there is nothing to send.
    if (provinces.GetCount() == 0 && technologies.GetCount() == 0)
        return -1.0f;
    s += 0.5f * Rel(us, t) - float(10 * IdeoGap(us, target)) + float(us->ai_prefs.tech_sharing.GetFavoredValue(uint32_t(t)));
    // The same tests as in RecordCandidate and PerformBest. There is a single prepared offer, so
    // writing it for a losing score would replace the one that belongs to the present best.
    if (s > 50.0f && s > best.score) {
        CTradeOffer& offer = prepared_trade_offer;
        offer.flag = 0;
        // Everything left from an earlier offer is cleared first, as the lists below fill only
        // their leading entries.
        for (auto& list : offer.id_lists)
            for (int32_t& id : list)
                id = 0;
        for (int32_t r = 0; r < kResourceCount; ++r)
            offer.SetResource(r, 0.0f);
        // List 0 takes the provinces and list 2 the technologies, each cut off at the list's
        // length. The score counted all those found, including any that no longer fit.
        int i = 0;
        for (auto* n = provinces.head; n && i < kTradeOfferListLength; n = n->next)
            offer.id_lists[0][i++] = n->value;
        i = 0;
        for (auto* n = technologies.head; n && i < kTradeOfferListLength; n = n->next)
            offer.id_lists[2][i++] = n->value;
        return s;
    }
    return -1.0f;
}
