// The computer-led country: the country with the King at the root of its agent tree.
#pragma once
#include <cstdint>

#include "country/Country.h"

class CAIAirCommander;
class CAIKing;

class CAICountry : public CCountry {
public:
    /** Creates the King, inactive and without an identifier until the game starts. */
    CAICountry();
    explicit CAICountry(uint32_t countryIndex);
    ~CAICountry() override;

    /** The King takes its identifier and starts, then the country's own start. */
    int32_t StartAI() override;
    /** Cancels and destroys the King's children, stops and destroys the King, frees the units. */
    int32_t ShutDownAI() override;
    bool IsAI() const override { return true; }
    bool HasKing() const override { return king != nullptr; }
    /** Gains reach the active King's pool 1; losses and clipped changes give it nothing. */
    void AddManpower(float amount) override;

    CAIKing* GetKing() const { return king; }
    /** After the base: a delivery that ended its production order runs the production pass. */
    int32_t OnDeployToPool(CKVEvent* event) override;
    /** After the base: a finished research project runs the research choice. */
    int32_t OnTickProgress(CKVEvent* event) override;

    // Answers to proposals: the country's own handler, then the reply a player would send.
    int32_t OnDiplomaticEvent(CKVEvent* event) override;
    int32_t OnExecOfferMilitaryAccess(CKVEvent* event) override;
    int32_t OnExecOfferAnnexation(CKVEvent* event) override;
    int32_t OnOfferPeace(CKVEvent* event) override;
    int32_t OnExecInviteAlliance(CKVEvent* event) override;
    int32_t OnExecAskjoinAlliance(CKVEvent* event) override;

    // The King hears of the land masses gained and lost; the list is the country's either way.
    void AddGraphNode(CLandGraphNode* node) override;
    void RemoveGraphNode(CLandGraphNode* node) override;
    /** After the base: the air commander, when there is one, plans its task forces anew. */
    int32_t OnAddDivision(CKVEvent* event) override;

    // The country's air scores reweighed by the air commander's tables; the base alone without one.
    float ScoreAirSupremacy(const CForceSummary& attacking, CForceSummary& defending, CProvince* target) override;
    float SumAirSupremacyScores(const CForceSummary& attacking, const CForceSummary& defending, CProvince* target,
                                int32_t rounds) override;
    CAirSupremacyRound GetAirSupremacyRound(const CForceSummary& attacking, const CForceSummary& defending,
                                            CProvince* target) override;
    float ScoreInterdiction(const CForceSummary& attacking, CForceSummary& defending, CProvince* target) override;
    float ScoreLogisticalStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target) override;
    /** -1000.0 for anything but a sea province, the base not computed then. */
    float ScoreNavalStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target) override;
    /** The King's air commander; null without one. */
    CAIAirCommander* GetAirCommander() const;
    /** While an air unit weighs its targets the King's children stay as they are, so one lookup
     *  of the air commander serves all the scores until the hold ends. */
    void HoldAirCommander(bool hold);
    bool IsAirCommanderHeld() const { return air_commander_held; }

    /** Owned; null after ShutDownAI. */
    CAIKing* king = nullptr;
    // Civil war
    /** Set when the country splits; the opponent clears it on its next pass and skips one step then. */
    uint8_t civil_war = 0;

private:
    bool air_commander_held = false;
    CAIAirCommander* held_air_commander = nullptr;
};

/** The country of controller kind 5, on every machine: kept stocked, armed and at war, it never
 *  makes peace. */
class CAIEndlessWarCountry : public CAICountry {
public:
    static constexpr float kStockFloor = 99999.0f;
    static constexpr float kBaseSize = 10.0f;
    static constexpr int32_t kStartUnits = 32;
    static constexpr int32_t kDivisionLimit = 1000;
    static constexpr int32_t kPressChance = 20;

    using CAICountry::CAICountry;
    /** The start grant, then the King. */
    int32_t StartAI() override;
    /** The country's own count of the offer, then a refusal. */
    int32_t OnOfferPeace(CKVEvent* event) override;
    /** Stocks, bases, technologies, free units and wars pressed, then the country's own day. */
    int32_t OnTimerDay(CKVEvent* event) override;
    /** Host only: count random divisions, each in a unit of its own at the capital or the port. */
    void GrantRandomUnits(int32_t count);
};

/** The country's King when it is a computer-led country that has one; null otherwise. */
CAIKing* GetKingOf(const CCountry* country);
/** Fills the world's table of calls to the computer opponent; every start path calls it. */
void RegisterComputerOpponent();
