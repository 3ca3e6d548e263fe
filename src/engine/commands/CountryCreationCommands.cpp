// The event that brings a new country into being, sent by the revolts and the civil war.
#include "country/Country.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"

void CCountryCommands::SendCreateCountry(uint32_t newCountry, uint32_t source, const std::array<uint8_t, 4>& flags,
                                         const std::vector<uint32_t>& provinces)
{
    SendEventNow(new CCreateCountryEvent(*Self()->GetObjectId(), newCountry, source, flags.data(), provinces));
}
