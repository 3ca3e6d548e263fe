// The diplomacy server (2, 9): diplomatic requests on the host; it keeps no state.
#pragma once
#include <cstdint>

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

private:
    void HandleDiplomaticEvent(CKVEvent* event);
    void HandleMessageRequest(CKVEvent* event);
    void HandleAnnexationRequest(CKVEvent* event);
    void HandleTechGift(CKVEvent* event);
    void HandleLiberation(CKVEvent* event);
};
