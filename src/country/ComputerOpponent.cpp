#include "country/ComputerOpponent.h"

#include "core/Log.h"
#include "country/Country.h"

CComputerOpponentHooks ComputerOpponent;

CCountry* NewComputerCountry(int32_t kind)
{
    if (ComputerOpponent.newCountry)
        if (CCountry* country = ComputerOpponent.newCountry(kind))
            return country;
    // Without the opponent the country still plays its part of the shared world.
    LogDebug("COUNTRY: no computer opponent for kind %d, a plain country stands in\n", int(kind));
    return new CCountry;
}

CObjectId RunningKingOf(const CCountry* country)
{
    return ComputerOpponent.runningKing ? ComputerOpponent.runningKing(country) : CObjectId();
}
