// The country object; found through the country table, never through a registry.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"

/** Its receiver part has the id (3, country index). */
class CCountry : public CEventReceiver {
public:
    CCountry() = default;
    explicit CCountry(uint32_t countryIndex) : CEventReceiver(CObjectId(kKindCountry, countryIndex)) {}

    const CObjectId* GetObjectId() const { return &id; }
};
