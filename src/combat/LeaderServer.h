// The leader server (2, 5): new and promoted leaders on the host.
#pragma once
#include <cstdint>
#include <string>

#include "core/RegisteredReceiver.h"

class CCountry;
class CLeader;
class CProvince;

inline constexpr CObjectId kLeaderServerId{kKindGameServer, 5};

class CLeaderServer : public CRegisteredReceiver {
public:
    /** Kind 2 is not kept by the registry: the address is only stored. */
    CLeaderServer();
    int32_t HandleEvent(CKVEvent* event) override;

    /** A new leader for the country (category -1: the server decides from the unit), registered
     *  and in the game's leader list; its 141 goes to the other players. Null without country. */
    static CLeader* CreateLeader(CCountry* country, const CObjectId& unit, int32_t category);
    /** The unit an arriving leader takes: the one of its kind with most divisions, or a new one
     *  (the create event sent); null id when there is none. */
    static CObjectId ChooseUnitFor(CLeader* leader);
    /** Where a leader at `location` of the country goes: the location, a neighbour, its area, or
     *  the nearest controlled province; the effective capital when none is nearer. */
    static int32_t NearestSuitableProvince(CCountry* country, int32_t location);
};

/** The random leader names, by country id, from db\randomleaders.csv. */
void LoadRandomLeaders();
/** A name from the list of the country's leader-language country; seed 0 draws from the game's
 *  generator. The country's own name when that list is empty. */
std::string GetRandomLeaderName(uint32_t countryId, uint32_t seed);
/** The names read for one id (tests and the loader's checks). */
size_t RandomLeaderNameCount(uint32_t countryId);
void ClearRandomLeaders();
