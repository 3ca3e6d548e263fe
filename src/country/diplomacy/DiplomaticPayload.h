// The 232-byte data block of a diplomatic action (event 137): its offsets and a reader that copies
// every field out of the event by offset, so no handler indexes the block itself.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "engine/KVEvent.h"

namespace diplomatic_payload {
inline constexpr int kAction = 14;
inline constexpr int kReply = 18;
inline constexpr int kSender = 22;
inline constexpr int kTarget = 26;
inline constexpr int kParam = 30;
inline constexpr int kTreaty = 34;
inline constexpr int kProvincesForReceiver = 40;
inline constexpr int kProvincesForSender = 60;
inline constexpr int kTechsForReceiver = 80;
inline constexpr int kTechsForSender = 100;
inline constexpr int kDivisionsForReceiver = 120;
inline constexpr int kDivisionKindsForReceiver = 140;
inline constexpr int kDivisionsForSender = 160;
inline constexpr int kDivisionKindsForSender = 180;
/** Six f32 goods from here: supplies, oil, energy, rare materials, metal, money. */
inline constexpr int kGoods = 200;
inline constexpr int kAgreement = 224;
inline constexpr int kAgreement2 = 225;
inline constexpr int kAgreementDays = 226;
inline constexpr int kAgreementFlag = 230;
inline constexpr int kSize = 232;
inline constexpr int kListLength = 5;

/** The action codes of the proposals a country answers. */
namespace actions {
inline constexpr uint32_t kAssumeMilitaryControl = 11;
inline constexpr uint32_t kDemandTerritory = 17;
inline constexpr uint32_t kTrade = 18;
inline constexpr uint32_t kNonAggression = 19;
inline constexpr uint32_t kTradeAgreement = 21;
}  // namespace actions

/** The reply field: a proposal, a refusal, an acceptance. */
inline constexpr uint32_t kRequest = 0;
inline constexpr uint32_t kRefused = 1;
inline constexpr uint32_t kAccepted = 2;
}  // namespace diplomatic_payload

/** The fields of one diplomatic action as read; a field outside a short block reads as 0. */
struct CDiplomaticPayload {
    uint32_t action = 0;
    uint32_t reply = 0;
    uint32_t sender = 0;
    uint32_t target = 0;
    uint32_t param = 0;
    CObjectId treaty;
    uint32_t provincesForReceiver[diplomatic_payload::kListLength] = {};
    uint32_t provincesForSender[diplomatic_payload::kListLength] = {};
    uint32_t techsForReceiver[diplomatic_payload::kListLength] = {};
    uint32_t techsForSender[diplomatic_payload::kListLength] = {};
    uint32_t divisionsForReceiver[diplomatic_payload::kListLength] = {};
    uint32_t divisionKindsForReceiver[diplomatic_payload::kListLength] = {};
    uint32_t divisionsForSender[diplomatic_payload::kListLength] = {};
    uint32_t divisionKindsForSender[diplomatic_payload::kListLength] = {};
    // Positive amounts flow from the sender to the receiver.
    float supplies = 0.0f;
    float oil = 0.0f;
    float energy = 0.0f;
    float rare_materials = 0.0f;
    float metal = 0.0f;
    float money = 0.0f;
    uint8_t agreement = 0;
    uint8_t agreement2 = 0;
    uint32_t agreementDays = 0;
    uint8_t agreementFlag = 0;

    static CDiplomaticPayload Read(const CKVEvent& event)
    {
        namespace dp = diplomatic_payload;
        CDiplomaticPayload p;
        p.action = event.GetU32(dp::kAction);
        p.reply = event.GetU32(dp::kReply);
        p.sender = event.GetU32(dp::kSender);
        p.target = event.GetU32(dp::kTarget);
        p.param = event.GetU32(dp::kParam);
        p.treaty = event.GetId(dp::kTreaty);
        for (int i = 0; i < dp::kListLength; ++i) {
            p.provincesForReceiver[i] = event.GetU32(dp::kProvincesForReceiver + 4 * i);
            p.provincesForSender[i] = event.GetU32(dp::kProvincesForSender + 4 * i);
            p.techsForReceiver[i] = event.GetU32(dp::kTechsForReceiver + 4 * i);
            p.techsForSender[i] = event.GetU32(dp::kTechsForSender + 4 * i);
            p.divisionsForReceiver[i] = event.GetU32(dp::kDivisionsForReceiver + 4 * i);
            p.divisionKindsForReceiver[i] = event.GetU32(dp::kDivisionKindsForReceiver + 4 * i);
            p.divisionsForSender[i] = event.GetU32(dp::kDivisionsForSender + 4 * i);
            p.divisionKindsForSender[i] = event.GetU32(dp::kDivisionKindsForSender + 4 * i);
        }
        p.supplies = event.GetF32(dp::kGoods);
        p.oil = event.GetF32(dp::kGoods + 4);
        p.energy = event.GetF32(dp::kGoods + 8);
        p.rare_materials = event.GetF32(dp::kGoods + 12);
        p.metal = event.GetF32(dp::kGoods + 16);
        p.money = event.GetF32(dp::kGoods + 20);
        p.agreement = event.GetU8(dp::kAgreement);
        p.agreement2 = event.GetU8(dp::kAgreement2);
        p.agreementDays = event.GetU32(dp::kAgreementDays);
        p.agreementFlag = event.GetU8(dp::kAgreementFlag);
        return p;
    }
};
