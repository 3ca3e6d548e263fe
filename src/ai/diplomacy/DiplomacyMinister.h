// The diplomacy minister of a computer-led country: one diplomatic action a wake-up at most, a war
// goal for the King, peace moves against its enemies, liberations, and the judgement of the trade and
// peace offers it is sent. It changes nothing itself: everything goes out as the player's requests.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "country/trade/TradeOffer.h"

class CAlliance;
class CCountry;
class CPeace;
class CWar;

struct DiploCandidate {
    int32_t action = 0;
    int32_t param = 0;
    int32_t target = 0;
    float score = 0.0f;
    float cost = 0.0f;
};

struct PeaceOfferMemory {
    float value = 0.0f;
    int32_t country = 0;
    uint8_t demanding = 0;
};

struct PeaceProvinceEntry {
    int32_t province = 0;
    float score = 0.0f;
    bool operator==(const PeaceProvinceEntry& other) const
    {
        return province == other.province && score == other.score;
    }
};

/** The terms a peace move builds before it is sent: provinces with their new owners and three flags. */
struct PeaceDraft {
    CObjectId war;
    int32_t offerer = 0;
    int32_t receiver = 0;
    int32_t warScore = 0;
    bool demanding = false;
    bool access = false;
    bool puppet = false;
    bool disarm = false;
    CLinkedList<int32_t> provinces;
    CLinkedList<int32_t> newOwners;
    /** The points counted when the offer was made; 0 for one sent without counting. */
    int32_t value = 0;
    /** The points of the offer, counted as the game data counts a received one. */
    int32_t ComputeValue() const;
};

class CAIDiplomacyMinister : public CAIPeon {
public:
    explicit CAIDiplomacyMinister(CAIAgent* ministerOwner);
    ~CAIDiplomacyMinister() override;

    /** The first wake-up 1 to 3 days ahead. */
    void Start() override;
    void Stop() override { CAIAgent::Stop(); }
    void OnTimer(uint32_t param) override;
    const char* GetTypeName() const override { return "DiplomacyMinister"; }

    void ScorePeaceTimeActions();
    void ScoreWarTimeActions();
    void CollectCoreOwners();
    void CollectTransitCountries(CLinkedList<int32_t>& list);

    // Scores of one action toward one target; -1 rules it out.
    float ScoreDemandTerritory(int32_t t);
    float ScoreAlliance(int32_t t);
    float ScoreLeaveAlliance(int32_t t);
    float ScoreInfluence(int32_t t);
    float ScoreMilitaryAccess(int32_t t);
    float ScoreGuarantee(int32_t t);
    float ScorePuppet(int32_t t);
    float ScoreTrade(int32_t t);

    // Peace.
    bool ConsiderPeace(int32_t t);
    bool DemandPeaceTerms(int32_t t, bool separateSelf, bool separateThem, bool plain);
    bool OfferPeaceTerms(int32_t t, bool separateSelf, bool separateThem);
    /** A new list, the caller's, ordered by falling score; equal scores keep pool order. */
    CLinkedList<PeaceProvinceEntry>* RankPeaceProvinces(const PeaceDraft& offer, const CLinkedList<int32_t>& pool,
                                                       const CLinkedList<int32_t>& chosen, bool giving, bool retry);
    void UpdateLiberations();

    // Answers.
    bool AcceptsPeaceOffer(int32_t offerer, const CObjectId& offer);
    bool AcceptsTradeOffer(int32_t sender, CTradeOffer offer);

    /** A candidate of the action toward the target; it replaces the best only when strictly greater. */
    void RecordCandidate(int32_t action, int32_t target, float score);
    /** The war goal takes the target when the desire beats 50 and the stored value by more than 40. */
    void OfferWarGoal(int32_t t, float desire);

    DiploCandidate best;
    int32_t last_target = 0;
    int32_t last_action = 0;
    int32_t war_goal = 0;
    float war_goal_value = 0.0f;
    CLinkedList<int32_t> core_owners;
    CTradeOffer prepared_trade_offer;
    CLinkedList<int32_t> transit_countries;
    PeaceOfferMemory sent_peace_offer;
    PeaceOfferMemory received_peace_offer;
    int32_t last_demand_day = 0;

    /** The first of the King's prepared wars that the garrisons are ready for is declared. */
    void StartPreparedWar();
    /** Wake-up step 10: sends the best candidate when it beats 50 and is affordable, and logs it. */
    void PerformBest(bool spyHeld);

private:
    /** Our most hated country; one search a wake-up while the scores are counted (they send nothing). */
    int32_t MostHatedCountry();

    /** The sides of the wars that fight the country, in the order of the wars (a war whose
     *  attackers hold it counts it as an attacker); once a wake-up while the scores are counted. */
    const std::vector<const CAlliance*>& WarSidesAgainst(int32_t t);
    /** Our land divisions; counted once a wake-up while the scores are counted. */
    int32_t OwnLandDivisions();

    bool scoring = false;
    int32_t most_hated = -1;
    int32_t land_divisions = -1;
    bool war_sides_known = false;
    std::vector<std::vector<const CAlliance*>> war_sides;

    void UpdateWarGoal(int32_t t);
    void ChooseProvinces(PeaceDraft& offer, CLinkedList<int32_t>& pool, int32_t& budget, bool giving);
    void SendDraft(const PeaceDraft& offer);
    CWar* StartPeaceDraft(int32_t t, bool separateSelf, bool separateThem, PeaceDraft& draft);
};

/** Day number of a date: day + 30 x month + 360 x year. */
int32_t DiploDayNumber(const CGameDate& date);
