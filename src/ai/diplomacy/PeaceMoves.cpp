// The minister's peace moves against an enemy, and its judgement of the peace and trade offers it
// is sent.
#include <cstdlib>

#include "ai/diplomacy/DiplomacyMinister.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/espionage/Espionage.h"
#include "country/war/Peace.h"
#include "country/war/PeaceConference.h"
#include "country/war/War.h"
#include "core/ObjectRegistry.h"
#include "country/ProvinceDistance.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "engine/commands/CountryCommands.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/UnitList.h"

namespace {

// Bounds the passes in ChooseProvinces. Without it the loop would not end when budget is left but
// each remaining candidate costs too much.
constexpr int32_t kMostPasses = 12;

int32_t R(int32_t n) { return n > 0 ? plat::Random() % n : 0; }

// The range test guards the array index; an id outside the table counts as not computer-led.
bool ComputerLed(int32_t id)
{
    return id >= 0 && id < kCountryTableSize && CountryControllerKind[id] == kControllerComputer;
}

bool StandingFaction(const CAlliance* a) { return a && a->IsFaction(); }

/** Among the listed provinces the country owns, the percentage it does not control; -1 without any. */
int32_t OccupiedShare(const CCountry* x, const CLinkedList<uint32_t>& list)
{
    int32_t owned = 0, occupied = 0;
    for (auto* n = list.head; n; n = n->next) {
        const CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value));
        if (!p || p->owner != x)
            continue;
        ++owned;
        if (p->controller != x)
            ++occupied;
    }
    return owned == 0 ? -1 : RoundHalfEven(100.0 * double(occupied) / double(owned));
}

// Leftover days are dropped: a span of 1 year, 2 months and 20 days gives 14.
int32_t WholeMonths(const CGameDate& since)
{
    CGameDate span;
    Today().Difference(span, since);
    return int32_t(span.year) * 12 + int32_t(span.month);
}

// Compares calendar months and ignores the day, unlike WholeMonths: from the last day of January
// to the first of February already counts as 1.
int32_t MonthsSinceStart(const CGameDate& start)
{
    const CGameDate now = Today();
    return 12 * (int32_t(now.year) - int32_t(start.year)) + (int32_t(now.month) - int32_t(start.month));
}

// Gives null when the country is on neither side, so callers must test the result before using it.
CAlliance* SideOf(CWar* war, uint32_t id)
{
    if (war->attackers && war->attackers->IsMember(id))
        return war->attackers;
    if (war->defenders && war->defenders->IsMember(id))
        return war->defenders;
    return nullptr;
}

bool IntListHas(const CLinkedList<int32_t>& list, int32_t v)
{
    for (auto* n = list.head; n; n = n->next)
        if (!n->removed && n->value == v)
            return true;
    return false;
}

}  // namespace

// Copies the draft into a temporary CPeace and lets ComputePoints price it, so a draft is valued
// by the same count as a real peace object.
int32_t PeaceDraft::ComputeValue() const
{
    CPeace counted;
    counted.demanding = demanding ? 1 : 0;
    counted.access_term = access ? 1 : 0;
    counted.puppet_term = puppet ? 1 : 0;
    counted.disarm_term = disarm ? 1 : 0;
    // The two lists run in parallel, province n going to owner n. ChooseProvinces appends to both
    // together; an entry without a partner would be ignored here and in SendDraft.
    auto* o = newOwners.head;
    for (auto* p = provinces.head; p && o; p = p->next, o = o->next)
        counted.AddProvince(uint32_t(p->value), uint32_t(o->value));
    counted.ComputePoints();
    return counted.points;
}

// Sends the value already stored in the draft and does not compute it, so callers must set
// draft.value first if it is to reflect the terms.
void CAIDiplomacyMinister::SendDraft(const PeaceDraft& draft)
{
    CPeaceOffer offer;
    offer.war = draft.war;
    offer.target = uint32_t(draft.receiver);
    auto* o = draft.newOwners.head;
    for (auto* p = draft.provinces.head; p && o; p = p->next, o = o->next)
        offer.provinces.push_back(CPeaceOffer::Province{uint32_t(p->value), uint32_t(o->value)});
    offer.term48 = draft.demanding ? 1 : 0;
    offer.value = static_cast<uint32_t>(draft.value);
    offer.terms62[1] = draft.puppet ? 1 : 0;
    offer.terms62[2] = draft.access ? 1 : 0;
    offer.terms62[3] = draft.disarm ? 1 : 0;
    country->SendPeaceOffer(offer);
}

// Decides whether to approach country t at all. After the exclusions, a war score of -10 or lower
// leads to offering terms, and anything above leads to demanding them. The result is true only
// when one of those two calls reports success.
bool CAIDiplomacyMinister::ConsiderPeace(int32_t t)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    const uint32_t self = us->GetIndex();
    if (us->ai_prefs.ferocity || !target)
        return false;
    CWar* war = us->diplomacy->FindWarWith(uint32_t(t));
    // Two standing factions don't settle through this path, nor do two countries under a shared
    // master.
    if (!war || !war->HasBothSides() || us->SharesMasterWith(uint32_t(t)) ||
        (StandingFaction(us->alliance) && StandingFaction(target->alliance)))
        return false;
    CAlliance* ours = SideOf(war, self);
    CAlliance* theirs = ours == war->attackers ? war->defenders : war->attackers;
    // Peace is handled between the leaders of the two sides, so a follower on either side stops
    // here.
    if (!ours || theirs->GetLeader() != uint32_t(t) || ours->GetLeader() != self)
        return false;
    const int32_t S = war->ComputeWarScore(self, 0, 0, 0);
    const uint32_t master = MasterIdOf(us);
    // A puppet stays out while its master is also fighting the target.
    if (master != 0 && target->IsAtWarWith(master))
        return false;
    const int32_t V = us->GetWarConfidence();
    const int32_t M = WholeMonths(war->end_date);
    const int32_t Ms = MonthsSinceStart(war->start_date);

    // Losing side: b grows as confidence falls and the score worsens. With V = 40, S = -60 and M =
    // 3, it goes from 60 to 90 to 120, and the draw below uses half of it, a 60% chance.
    if (S <= -10) {
        if (StandingFaction(us->alliance))
            return false;
        int32_t b = 100 - V;
        if (S < -50)
            b = TruncateToInt(double(b) - 0.5 * double(S));
        b += RoundHalfEven(10.0 * double(M));
        // With nearly all held cores occupied, the extra 200 lifts b / 2 to 100 or more unless V
        // exceeds 100, so the offer becomes certain.
        if (OccupiedShare(us, us->core_provinces) >= 99)
            b += 200;
        if (R(100) < b / 2)
            return OfferPeaceTerms(t, false, false);
        return false;
    }
    // While the score is close to even, the war must have run for 6 to 9 months. The threshold is
    // drawn again on each call, so a refusal at 7 months can turn into a pass at the same age.
    if (S < 10 && Ms < R(4) + 6)
        return false;
    // Passed on as the "plain" argument, which makes DemandPeaceTerms send a draft with no
    // provinces or terms.
    const bool low = V + S <= 50;
    int32_t p = 100 - V;
    if (S > 50)
        p += S;
    // Replaces what was gathered so far, but the adjustments below still apply to the 100.
    if (S == 100)
        p = 100;
    // A target flagged in border_countries gains half as much from the passing months as one that
    // is not.
    const double f = us->border_countries[t] ? 0.25 : 0.5;
    if (Ms > 24)
        p += RoundHalfEven(f * double(M));
    bool w;
    // A target that has lost nearly all its land gets 1000, enough to outweigh the 500 taken off
    // below when its capital is no longer its own.
    if (OccupiedShare(target, target->owned_provinces) >= 99) {
        p += 1000;
        w = false;
    } else {
        w = (S > 0 && us->army_score > 0.5f * target->army_score) ||
            (StandingFaction(us->alliance) && us->alliance->GetLeader() == self);
    }
    const CProvince* cap = ProvinceAt(target->GetCapitalId());
    // Minus 500 in practice rules peace out: either the target doesn't hold its own capital, or w
    // says we are strong enough, or lead a faction, and should fight on.
    if (!cap || cap->controller != target || w)
        p -= 500;
    if (low)
        p += 5;
    // Averages the coveted provinces owned by the enemy side, but adds the value only of those
    // their owner still controls. Values 30, 20 and 10 with the 30 already lost to its owner give
    // 30 / 3 = 10 off p, so conquest makes peace more likely.
    int32_t cnt = 0, sum = 0;
    for (auto* n = us->ai_prefs.target.head; n; n = n->next) {
        const ProvinceValueEntry* e = n->removed ? nullptr : n->value;
        const CProvince* prov = e ? ProvinceAt(int32_t(e->province)) : nullptr;
        if (!prov || !prov->owner || !theirs->IsMember(prov->owner->GetIndex()))
            continue;
        ++cnt;
        if (prov->controller == prov->owner)
            sum += e->value;
    }
    if (cnt > 0)
        p -= sum / cnt;
    // A standing faction needs p of at least 50 before the draw is even made.
    if (StandingFaction(us->alliance) && p < 50)
        return false;
    if (R(100) < p / 2)
        return DemandPeaceTerms(t, false, false, low);
    return false;
}

// Returns the pool's eligible provinces with the highest score first. The caller must delete the
// list, which is empty but never null when the war can't be found.
CLinkedList<PeaceProvinceEntry>* CAIDiplomacyMinister::RankPeaceProvinces(const PeaceDraft& offer,
                                                                         const CLinkedList<int32_t>& pool,
                                                                         const CLinkedList<int32_t>& chosen, bool giving,
                                                                         bool retry)
{
    auto* ranked = new CLinkedList<PeaceProvinceEntry>();
    CWar* war = FindWar(offer.war);
    if (!war)
        return ranked;
    CPeaceChoice side;
    // The side that would gain the land: the receiver when we give, the offerer when we demand.
    // GetNewOwnerForProvince then picks the new owner from it for each province.
    side.country = uint32_t(giving ? offer.receiver : offer.offerer);
    GetWarSideOf(side, war);
    for (auto* n = pool.head; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : ProvinceAt(n->value);
        if (!p)
            continue;
        const uint32_t newOwnerId = GetNewOwnerForProvince(side, p);
        CCountry* newOwner = ::GetCountry(newOwnerId);
        if (!newOwner)
            continue;
        // Land must touch something the new owner holds or a province already chosen, so a deal
        // can grow inland over several passes. The retry waives this only for provinces with a sea
        // zone.
        if (!(retry && p->sea_zone != 0)) {
            bool touches = false;
            for (int32_t i = 0; i < p->GetNeighbourCount() && !touches; ++i) {
                const int32_t nb = p->neighbours[size_t(i)].id;
                const CProvince* q = ProvinceAt(nb);
                touches = (q && q->owner == newOwner) || IntListHas(chosen, nb);
            }
            if (!touches)
                continue;
        }
        // When giving, the score is the gain of the new owner over the present one: worth 12 to
        // them and 5 to us scores 7, while 8 against 12 scores -4 and ranks low.
        float score = giving ? p->EstimateValue(newOwner) - p->EstimateValue(p->owner) : p->EstimateValue(newOwner);
        // Adds 10 when the province's graph node has no edge to its owner's capital node, which
        // moves detached land up the ranking. Land on the capital's own node gets nothing.
        if (p->graph_node && p->owner) {
            CGraphNode* capitalNode = p->owner->GetCapitalGraphNode();
            if (p->graph_node != capitalNode) {
                CGraphEdgeList::Node* edge = nullptr;
                p->graph_node->edges.FindByTarget(edge, capitalNode);
                if (!edge)
                    score += 10.0f;
            }
        }
        // The target list of the new owner counts only if the computer leads that country; a
        // player's list would not reflect the player's wishes.
        if (ComputerLed(int32_t(newOwnerId)))
            for (auto* e = newOwner->ai_prefs.target.head; e; e = e->next)
                if (!e->removed && e->value && int32_t(e->value->province) == int32_t(p->identifier))
                    score += float(e->value->value);
        if (retry) {
            if (p->IsIsland())
                score += 10.0f;
            // Distance to the new owner's capital costs a tenth of a point per unit, so 100 units
            // take off 10.
            score -= float(0.1 * GetProvinceDistance(uint32_t(int32_t(p->identifier)), uint32_t(newOwner->GetCapitalId())));
            if (p->IsCoreOf(country))
                score -= 15.0f;
        }
        // Stops at the first strictly lower score, so provinces with equal scores keep their pool
        // order.
        CLinkedListNode<PeaceProvinceEntry>* at = ranked->head;
        while (at && !(at->value.score < score))
            at = at->next;
        if (at)
            ranked->InsertBefore(PeaceProvinceEntry{int32_t(p->identifier), score}, at);
        else
            ranked->AddTail(PeaceProvinceEntry{int32_t(p->identifier), score});
    }
    return ranked;
}

// Spends the budget on the best-ranked provinces and writes them into the draft. The ranking is
// rebuilt on each pass because provinces just chosen open up their neighbours. The caller's pool
// and budget are both changed.
void CAIDiplomacyMinister::ChooseProvinces(PeaceDraft& offer, CLinkedList<int32_t>& pool, int32_t& budget,
                                           bool giving)
{
    CWar* war = FindWar(offer.war);
    if (!war)
        return;
    CPeaceChoice side;
    side.country = uint32_t(giving ? offer.receiver : offer.offerer);
    GetWarSideOf(side, war);
    CLinkedList<int32_t> chosen;
    bool retried = false;
    for (int32_t pass = 0; pass < kMostPasses && budget > 0; ++pass) {
        CLinkedList<PeaceProvinceEntry>* ranked = RankPeaceProvinces(offer, pool, chosen, giving, false);
        if (ranked->GetCount() == 0) {
            delete ranked;
            // The looser ranking is used once. If a later normal pass is empty again, the search
            // ends.
            if (retried)
                break;
            retried = true;
            ranked = RankPeaceProvinces(offer, pool, chosen, giving, true);
        }
        for (auto* n = ranked->head; n && budget > 0; n = n->next) {
            CProvince* p = ProvinceAt(n->value.province);
            if (!p)
                continue;
            const uint32_t newOwner = GetNewOwnerForProvince(side, p);
            bool take;
            int32_t c;
            if (giving) {
                // Giving is priced at the mean of what the land is worth to the new owner and to
                // us.
                c = RoundHalfEven(0.5 * (double(RoundHalfEven(double(p->EstimateValue(::GetCountry(newOwner))))) +
                                         double(p->EstimateValue(country))));
                // A gift may overshoot by about a third: with c = 9 and a budget of 6, 9 - 3 fits,
                // the budget drops to -3 and both loops stop.
                take = float(c - c / 3) <= float(budget);
            } else {
                // A demand is priced at the value to the present owner and must fit the budget in
                // full.
                c = RoundHalfEven(double(p->EstimateValue(p->owner)));
                take = c <= budget;
            }
            if (!take)
                continue;
            chosen.AddTail(int32_t(p->identifier));
            // Taking it out of the pool stops a later pass from choosing it twice. The ranked list
            // being walked holds its own copies, so the walk is not disturbed.
            pool.Remove(int32_t(p->identifier));
            offer.provinces.AddTail(int32_t(p->identifier));
            offer.newOwners.AddTail(int32_t(newOwner));
            budget -= c;
        }
        delete ranked;
    }
}

// The draft of our war with t, scored with the separate peaces asked for; null without such a war.
CWar* CAIDiplomacyMinister::StartPeaceDraft(int32_t t, bool separateSelf, bool separateThem, PeaceDraft& draft)
{
    const uint32_t self = country->GetIndex();
    CWar* war = ::GetCountry(uint32_t(t)) ? country->diplomacy->FindWarWith(uint32_t(t)) : nullptr;
    if (!war || !war->HasBothSides())
        return nullptr;
    draft.war = war->GetId();
    draft.offerer = int32_t(self);
    draft.receiver = t;
    // A zero in place of a country id means that party isn't making a separate peace.
    draft.warScore = war->ComputeWarScore(self, separateSelf ? self : 0, separateThem ? uint32_t(t) : 0, 0);
    return war;
}

// Turns the war score into a budget, spends part of it on at most one of access, puppet or
// disarmament, and the rest on provinces.
bool CAIDiplomacyMinister::DemandPeaceTerms(int32_t t, bool separateSelf, bool separateThem, bool plain)
{
    CCountry* us = country;
    CCountry* target = ::GetCountry(uint32_t(t));
    const uint32_t self = us->GetIndex();
    PeaceDraft draft;
    CWar* war = StartPeaceDraft(t, separateSelf, separateThem, draft);
    if (!war)
        return false;
    const int32_t S = draft.warScore;
    draft.demanding = true;
    // Returns before sent_peace_offer is written, so a plain demand leaves the memory of the last
    // priced one in place.
    if (plain) {
        SendDraft(draft);
        return true;
    }
    if (us->CanAnnex(uint32_t(t)))
        return true;
    int32_t B = std::abs(S);
    // What t last offered by itself is the least we ask: a score of 30 against a remembered offer
    // of 40 gives B = 40.
    if (received_peace_offer.country == t && !received_peace_offer.demanding) {
        const int32_t v = TruncateToInt(double(received_peace_offer.value));
        B = B > v ? B : v;
    }
    // Varies the budget by chance: 40 becomes 36 plus 0 to 9.
    if (B > 10)
        B = 90 * B / 100 + R(B / 4);
    // Overrides the steps above: a side with a negative score asks for 1 to 3 points only.
    if (S < 0)
        B = R(3) + 1;
    const CProvince* cap = ProvinceAt(target->GetCapitalId());
    // The three special terms are passed over when the target's capital is our core. The whole
    // budget then goes to provinces.
    if (!(cap && cap->IsCoreOf(us))) {
        transit_countries.RemoveAll();
        CollectTransitCountries(transit_countries);
        bool set = false;
        // Access comes first and, once set, rules out the other two terms.
        if (IntListHas(transit_countries, t) && B > 20) {
            B -= 20;
            draft.access = set = true;
        }
        if (!set && MasterIdOf(target) == 0) {
            // A bordering target is not asked to become a puppet. Elsewhere the chance is 50%, if
            // more than 70 points are there to pay for it.
            const int32_t chance = target->border_countries[self] ? 0 : 50;
            if (R(100) < chance && B > 70) {
                B -= 70;
                draft.puppet = set = true;
            }
        }
        if (!set) {
            // The chance of asking for disarmament is the target's lead in divisions plus its lead
            // in provinces: 20 and 15 more give 35%. It is capped at 50, and below zero it doesn't
            // happen.
            int32_t d = (target->units.CountLandDivisions(false) - us->units.CountLandDivisions(false)) +
                        (target->owned_provinces.GetCount() - us->owned_provinces.GetCount());
            if (d > 50)
                d = 50;
            if (R(100) < d && B > 50) {
                B -= 50;
                draft.disarm = true;
            }
        }
    }
    // The bias raises what we demand here, while OfferPeaceTerms subtracts it from what we give.
    B += TruncateToInt(us->GetDiplomaticActionBias(24, uint32_t(t)));
    CPeaceChoice giver;
    giver.country = uint32_t(t);
    GetWarSideOf(giver, war);
    // The returned list is ours to delete. It is copied first because ChooseProvinces needs a
    // signed pool it can shrink.
    CLinkedList<uint32_t>* available = GetAvailableDemandProvinces(nullptr, giver);
    CLinkedList<int32_t> pool;
    for (auto* n = available->head; n; n = n->next)
        if (!n->removed)
            pool.AddTail(int32_t(n->value));
    delete available;
    ChooseProvinces(draft, pool, B, false);
    draft.value = draft.ComputeValue();
    // Remembered so that AcceptsPeaceOffer can tell when t comes back with terms that match or
    // beat this demand. The trailing 1 marks a demand, the 0 in OfferPeaceTerms an offer.
    sent_peace_offer = PeaceOfferMemory{float(draft.value), t, 1};
    SendDraft(draft);
    return true;
}

// The counterpart of DemandPeaceTerms for a losing war: the budget is what we are ready to give
// up, and it buys provinces only.
bool CAIDiplomacyMinister::OfferPeaceTerms(int32_t t, bool separateSelf, bool separateThem)
{
    CCountry* us = country;
    const uint32_t self = us->GetIndex();
    PeaceDraft draft;
    CWar* war = StartPeaceDraft(t, separateSelf, separateThem, draft);
    if (!war)
        return false;
    const int32_t S = draft.warScore;
    int32_t B = std::abs(S);
    // Their last demand is a ceiling here: with a score of -50 and a remembered demand of 30, B is
    // 30, so we don't offer more than was asked.
    if (received_peace_offer.country == t && received_peace_offer.demanding) {
        const int32_t v = RoundHalfEven(double(received_peace_offer.value));
        B = B < v ? B : v;
    }
    if (B > 10)
        B = 90 * B / 100 + R(B / 4);
    const int32_t V = us->GetWarConfidence();
    // Low confidence makes the offer more generous. With B = 40 and V = 60, 10 is added to make
    // 50, and three quarters of that truncates to 37.
    B = TruncateToInt(double(100 - V) * 0.25 + double(B));
    B = TruncateToInt(0.75 * double(B));
    CPeaceChoice receiving;
    receiving.country = uint32_t(t);
    GetWarSideOf(receiving, war);
    double sum = 0.0;
    for (auto* n = us->owned_provinces.head; n; n = n->next) {
        const CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value));
        if (!p)
            continue;
        const CCountry* r = ::GetCountry(GetNewOwnerForProvince(receiving, p));
        sum += 0.5 * (double(p->EstimateValue(r)) + double(p->EstimateValue(us)));
    }
    // The offer may not exceed half the worth of all we own, each province taken at the mean of
    // its value to them and to us. Holdings worth 60 cap it at 30.
    const int32_t cap = RoundHalfEven(0.5 * sum);
    B = B < cap ? B : cap;
    B -= TruncateToInt(us->GetDiplomaticActionBias(24, uint32_t(t)));
    CPeaceChoice giver;
    giver.country = self;
    GetWarSideOf(giver, war);
    CLinkedList<uint32_t>* available = GetAvailableDemandProvinces(nullptr, giver);
    CLinkedList<int32_t> pool;
    for (auto* n = available->head; n; n = n->next)
        if (!n->removed)
            pool.AddTail(int32_t(n->value));
    delete available;
    ChooseProvinces(draft, pool, B, true);
    draft.value = draft.ComputeValue();
    sent_peace_offer = PeaceOfferMemory{float(draft.value), t, 0};
    SendDraft(draft);
    return true;
}

// --- Answers ---

bool CAIDiplomacyMinister::AcceptsTradeOffer(int32_t sender, CTradeOffer offer)
{
    CCountry* us = country;
    if (sender < 0 || sender >= kCountryTableSize || !::GetCountry(uint32_t(sender)))
        return false;
    CCountry* s = ::GetCountry(uint32_t(sender));
    // This setting accepts from a sender the computer doesn't lead, ahead of the puppet limits and
    // the valuation.
    if (EspionageAcceptAll != 0 && !ComputerLed(sender))
        return true;
    const uint32_t master = MasterIdOf(us);
    // A puppet dealing with anyone but its master refuses outright if the flag is set, if one of
    // these four lists holds a positive id, or if a resource amount is negative.
    if (master != 0 && master != uint32_t(sender)) {
        if (offer.flag)
            return false;
        for (int l : {1, 3, 6, 7})
            for (int e = 0; e < kTradeOfferListLength; ++e)
                if (offer.id_lists[l][e] > 0)
                    return false;
        for (int32_t r = 0; r < kResourceCount; ++r)
            if (offer.GetResource(r) < 0.0f)
                return false;
    }
    // The valuation is called on the sender with us as the argument, and its result is used
    // directly as the percentage.
    const int32_t v = s->EvaluateTradeOffer(us, offer);
    return R(100) < v;
}

// Runs the hard refusals first, then builds a percentage P in one of three ways: for an offer
// worth nothing, for a demand on us, and for a gift to us.
bool CAIDiplomacyMinister::AcceptsPeaceOffer(int32_t offerer, const CObjectId& offerId)
{
    CCountry* us = country;
    const uint32_t self = us->GetIndex();
    CPeace* offer = dynamic_cast<CPeace*>(FindDynamicObject(offerId));
    // Finding the object by id isn't enough; it must also still be listed among the open peace
    // offers.
    if (offer && !GlobalData.peaceOffers.Contains(offer))
        offer = nullptr;
    CCountry* o = offerer >= 0 && offerer < kCountryTableSize ? ::GetCountry(uint32_t(offerer)) : nullptr;
    if (!offer || !o)
        return false;
    if (EspionageAcceptAll != 0 && !ComputerLed(offerer))
        return true;
    const uint32_t master = MasterIdOf(us);
    CWar* war = FindWar(offer->war);
    if (us->SharesMasterWith(uint32_t(offerer)) || StandingFaction(us->alliance) ||
        (master != 0 && o->IsAtWarWith(master)) || us->ai_prefs.ferocity || !war || !war->HasBothSides())
        return false;
    // The offerer takes the first separate-peace slot and we take the second, the same
    // sender-first order StartPeaceDraft uses.
    const int32_t S = war->ComputeWarScore(self, offer->separate_from ? uint32_t(offerer) : 0,
                                           offer->separate_to ? self : 0, 0);
    const int32_t V = us->GetWarConfidence();
    const int32_t M = WholeMonths(war->end_date);
    const int32_t Ms = MonthsSinceStart(war->start_date);
    // While ahead, we refuse unless our army score is at most half of theirs: 60 against 100
    // refuses, 50 against 100 goes on.
    if (S > 0 && us->army_score > 0.5f * o->army_score)
        return false;
    const CProvince* theirCapital = ProvinceAt(o->GetCapitalId());
    if (!theirCapital || theirCapital->controller != o)
        return false;
    // Stored before the verdict, so terms we decline still shape our next demand or offer. Offers
    // turned away by the checks above are not remembered.
    received_peace_offer = PeaceOfferMemory{offer->value, offerer, offer->demanding};
    if (S > -10 && S < 10 && Ms < R(4) + 6)
        return false;

    const int32_t value = TruncateToInt(double(offer->value));
    const bool borders = us->border_countries[offerer] != 0;
    double P;
    if (value == 0 && !offer->annexation_term) {
        // With no common border, a separate peace adds 10 or 5. For V = 60, a base of 10, Ms = 8
        // and M = 4, P is 40 + 10 + 20 = 70.
        int32_t base = 0;
        if (offer->separate_from && !borders)
            base = 10;
        else if (offer->separate_to && !borders)
            base = 5;
        const double k = borders ? 2.5 : 5.0;
        double b = double(base);
        if (Ms > 6)
            b += k * double(M);
        P = double(100 - V) + b;
        // Only a very confident country holds out for its targets here, and their values are taken
        // off in full, not averaged as in the other places.
        if (V > 90)
            for (auto* n = us->ai_prefs.target.head; n; n = n->next) {
                const ProvinceValueEntry* e = n->removed ? nullptr : n->value;
                const CProvince* p = e ? ProvinceAt(int32_t(e->province)) : nullptr;
                if (p && p->owner == o)
                    P -= double(e->value);
            }
        // They return the same empty peace we last proposed, so only the bias below can still
        // change the answer.
        if (sent_peace_offer.country == offerer && sent_peace_offer.value == 0.0f)
            P = 100.0;
    } else if (offer->demanding) {
        // For a demand of 30 with S = -40 and V = 50, a third of 90 is 30, so P is 100 - 30 - 50 =
        // 20.
        P = 100.0 - double((value + S + 100) / 3) - double(V);
        // A demand no larger than what we last offered this country is taken as agreement.
        if (sent_peace_offer.country == offerer && !sent_peace_offer.demanding &&
            !(float(value) > sent_peace_offer.value))
            P = 100.0;
    } else {
        double sum = 0.0;
        for (auto* n = o->owned_provinces.head; n; n = n->next) {
            const CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value));
            if (p)
                sum += 0.5 * (double(p->EstimateValue(p->owner)) + double(p->EstimateValue(us)));
        }
        // An offer reaching 45% of the worth of all the offerer owns counts fourfold.
        const int32_t X = RoundHalfEven(0.45 * sum);
        P = double(value);
        if (value >= X)
            P *= 4.0;
        // Points above the war score count double, a shortfall once. With value 40, S = 30, V = 60
        // and no fourfold bonus, P is 40 + 20 + 20 = 80.
        int32_t D = value - S;
        if (D > 0)
            D *= 2;
        P = P + double(D) + 0.5 * double(100 - V);
        if (sent_peace_offer.country == offerer && sent_peace_offer.demanding && !(float(value) < sent_peace_offer.value))
            P = 100.0;
        int32_t cnt = 0, total = 0;
        for (auto* n = us->ai_prefs.target.head; n; n = n->next) {
            const ProvinceValueEntry* e = n->removed ? nullptr : n->value;
            const CProvince* p = e ? ProvinceAt(int32_t(e->province)) : nullptr;
            if (!p || p->owner != o)
                continue;
            // Coveted provinces the offer leaves out lower P by their average value: two missing
            // ones worth 30 and 10 take off 20.
            bool handed = false;
            for (uint32_t id : offer->provinces)
                handed = handed || id == e->province;
            if (handed)
                continue;
            ++cnt;
            total += e->value;
        }
        if (cnt > 0)
            P -= double(total / cnt);
    }
    // Comes after the fixed 100s, so a negative bias can still cause a refusal.
    P += o->GetDiplomaticActionBias(24, self);
    return R(100) < RoundHalfEven(P);
}
