// The computer-led country: the country with the computer opponent's King.
#pragma once
#include "core/ObjectId.h"
#include "country/Country.h"

class CAICountry : public CCountry {
public:
    using CCountry::CCountry;

    void StopAI() override;
    bool IsAI() const override { return true; }

    /** The top agent; null while none runs. */
    CObjectId king;
    // Civil war
    /** Set when the country splits; the opponent clears it on its next pass and skips one step then. */
    uint8_t civil_war = 0;
};

/** Country 163: the special computer country. */
class CSpecialAICountry : public CAICountry {
public:
    using CAICountry::CAICountry;
};
