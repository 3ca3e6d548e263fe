// A bundle of goods between two countries, and the small dated and empty records saved beside it.
#pragma once
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/NamedObject.h"
#include "country/ResourceIndex.h"

class CScriptNode;
class CStatementReader;
struct CDiplomaticOffer;

inline constexpr int kTradeOfferListCount = 8;
inline constexpr int kTradeOfferListLength = 5;
/** The data block of a diplomatic action that the offer reads. */
inline constexpr int kDiplomaticActionBlockSize = 232;

/** A positive amount is given by the first party, a negative one by the second. */
class CTradeOffer : public CScriptWritable {
public:
    CTradeOffer();
    ~CTradeOffer() override = default;

    /** 0 for an index outside the six goods. */
    float GetResource(int32_t resource) const
    {
        float* slot = const_cast<CTradeOffer*>(this)->Slot(resource);
        return slot ? *slot : 0.0f;
    }
    /** Nothing for an index outside the six goods. */
    void SetResource(int32_t resource, float amount)
    {
        if (float* slot = Slot(resource))
            *slot = amount;
    }
    /** Amounts, flag, value and the lists from a diplomatic action's data block (read
     *  little-endian, never cast); transports, escorts, IC and manpower stay. */
    void SetFromActionData(const uint8_t* data);
    /** The offer in words: what the first party gives, then what it wants. */
    std::string GetDescription() const;
    /** One pair per amount that is not 0. */
    CScriptNode* Write() override;
    /** The statements up to the closing brace or the end of input; unknown keys are skipped. */
    int32_t Read(CStatementReader& reader);
    int32_t LoadFromScript(CStatementReader& reader) { return Read(reader); }

    float supplies = 0.0f;
    float oil = 0.0f;
    float energy = 0.0f;
    float rare_materials = 0.0f;
    float metal = 0.0f;
    float money = 0.0f;
    float transports = 0.0f;
    float escorts = 0.0f;
    float ic = 0.0f;
    float manpower = 0.0f;
    /** Set: the description opens with "NEG_TA", else with "NEG_ONE". */
    uint8_t flag = 0;
    int32_t id_lists[kTradeOfferListCount][kTradeOfferListLength];
    uint32_t value = 0;
    uint8_t value_flag = 0;

private:
    float* Slot(int32_t resource)
    {
        switch (resource) {
        case kResourceOil: return &oil;
        case kResourceEnergy: return &energy;
        case kResourceMetal: return &metal;
        case kResourceRareMaterials: return &rare_materials;
        case kResourceMoney: return &money;
        case kResourceSupplies: return &supplies;
        default: return nullptr;
        }
    }
};

/** The offer as the diplomatic event's block carries it: the lists as they stand, each good in
 *  its own slot (supplies, oil, energy, rare materials, metal, money), the flag at +224. */
CDiplomaticOffer DiplomaticOfferOfTrade(const CTradeOffer& offer);

/** When the next policy change may come; kept by the domestic policy. */
struct CPolicyChangeDate : CGameDate {
    CPolicyChangeDate() = default;
    CPolicyChangeDate(const CGameDate& date) : CGameDate(date) {}  // NOLINT: a date is a change date
    /** Today plus the whole days of diplomacy value 1. */
    void SetFromNow();
    /** Today is at or after the stored date. */
    bool HasPassed() const;
    /** A block with "date" = the date. */
    CScriptNode* WriteRecord() const;
};

/** The combat, attrition and disband loss records of a country: saved as empty blocks. */
class CLossRecord : public CScriptWritable {
public:
    CScriptNode* Write() override;
    /** Skips statements up to and including the closing brace. */
    int32_t LoadFromScript(CStatementReader& reader);
};
