// The computer-led country: the country with the King at the root of its agent tree.
#pragma once
#include <cstdint>

#include "country/Country.h"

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

    /** Owned; null after ShutDownAI. */
    CAIKing* king = nullptr;
    // Civil war
    /** Set when the country splits; the opponent clears it on its next pass and skips one step then. */
    uint8_t civil_war = 0;
};

/** Country 163 and every country of controller kind 5: the endless-war country, on every machine. */
class CSpecialAICountry : public CAICountry {
public:
    using CAICountry::CAICountry;
    /** The country's own count of the offer, then a refusal: this country never makes peace. */
    int32_t OnOfferPeace(CKVEvent* event) override;
};

/** The country's King when it is a computer-led country that has one; null otherwise. */
CAIKing* GetKingOf(const CCountry* country);
