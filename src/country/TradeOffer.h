// A bundle of the six resource amounts (the parts used by provinces and convoys).
#pragma once
#include <cstdint>

#include "country/ResourceIndex.h"

class CTradeOffer {
public:
    virtual ~CTradeOffer() = default;

    /** 0 for an index outside the six goods. */
    float GetResource(int32_t resource) const
    {
        float* slot = const_cast<CTradeOffer*>(this)->Slot(resource);
        return slot ? *slot : 0.0f;
    }
    void SetResource(int32_t resource, float amount)
    {
        if (float* slot = Slot(resource))
            *slot = amount;
    }

    float supplies = 0.0f;
    float oil = 0.0f;
    float energy = 0.0f;
    float rare_materials = 0.0f;
    float metal = 0.0f;
    float money = 0.0f;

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
