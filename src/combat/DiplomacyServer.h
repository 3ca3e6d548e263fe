// The diplomacy server (2, 9): diplomatic requests on the host, and the offers that wait for an answer.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/ObjectId.h"

class CKVEvent;

class CDiplomacyServer {
public:
    /** Host only: checks a request and posts what it decides; always 0. */
    int32_t HandleEvent(CKVEvent* event);

    // Diplomacy requests and joining an ally's wars
    /** The alliance, peace and war requests (186, 196 to 207). */
    int32_t HandleAllianceRequest(CKVEvent* event);
    /** Brings `joining` into the wars of `other`; with regroup it first leaves its separate wars
     *  against their common enemies, and other's allies follow it. Host only. */
    static void JoinWarsOf(uint32_t joining, uint32_t other, bool regroup);
    /** The response value of an influence attempt from the readiness c: draws as the host does. */
    static int32_t RollInfluenceValue(int32_t readiness, int32_t categoryGap, bool forcedAccept);

    /** An offer the host forwarded and nobody has answered yet (the game keeps it only while it runs). */
    struct OpenOffer {
        uint16_t type = 0;    // 137; 251 military access; 193 annexation; 199 invitation; 200 request to join
        uint32_t action = 0;  // 137's action code
        uint32_t from = 0;    // the proposer
        uint32_t to = 0;      // the country that may answer (0 for a request to join: its leader answers)
        CObjectId subject;    // the alliance of an invitation or a request to join
        std::array<uint8_t, 186> terms{};  // 137's offer, +40 to +225
    };
    const std::vector<OpenOffer>& GetOpenOffers() const { return openOffers; }
    /** Keeps the offer as open: a newer one of the same kind between the same two replaces it. */
    void Open(const OpenOffer& offer);

private:
    /** Takes the offer the answer is for: false when none is open with these terms. */
    bool TakeOpen(const OpenOffer& answer, bool sameTerms);
    void HandleDiplomaticEvent(CKVEvent* event);
    void HandleMessageRequest(CKVEvent* event);
    void HandleAnnexationRequest(CKVEvent* event);
    void HandleTechGift(CKVEvent* event);
    void HandleLiberation(CKVEvent* event);

    std::vector<OpenOffer> openOffers;
};
