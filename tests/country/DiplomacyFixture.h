// The wars, alliances and texts that the diplomacy tests set up alike.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/War.h"
#include "database/GlobalData.h"

namespace qvtest {

/** A copy of the text under the tag; the text table owns it. */
inline void PutText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

/** The war's two sides with their members in order; listing it and the relations are the caller's. */
inline CWar* FillWarSides(CWar* war, const std::vector<uint32_t>& attackers, const std::vector<uint32_t>& defenders)
{
    war->CreateSides();
    for (uint32_t a : attackers)
        war->attackers->members.AddTail(a);
    for (uint32_t d : defenders)
        war->defenders->members.AddTail(d);
    return war;
}

/** Each attacker at war with each defender, both ways, the at-war flags brought up to date.
 *  `country` finds (or makes) the country of an id. */
template <typename Lookup>
void MarkAtWar(Lookup&& country, const std::vector<uint32_t>& attackers, const std::vector<uint32_t>& defenders)
{
    for (uint32_t a : attackers)
        for (uint32_t d : defenders) {
            country(a)->diplomacy->relations[d].at_war = 1;
            country(d)->diplomacy->relations[a].at_war = 1;
            country(a)->diplomacy->UpdateAtWarFlag();
            country(d)->diplomacy->UpdateAtWarFlag();
        }
}

/** A new war in the game's list, each attacker at war with each defender. */
template <typename Lookup>
CWar* ListWarAtWar(Lookup&& country, const std::vector<uint32_t>& attackers, const std::vector<uint32_t>& defenders)
{
    auto* war = new CWar();
    war->AssignNewId();
    FillWarSides(war, attackers, defenders);
    GlobalData.wars.AddTail(war);
    MarkAtWar(country, attackers, defenders);
    return war;
}

/** The alliance with the members joined in order and listed in the game's alliances; an alliance
 *  without an id gets a new one. */
template <typename Lookup>
CAlliance* ListAlliance(Lookup&& country, CAlliance* alliance, const std::vector<uint32_t>& members)
{
    if (alliance->GetId().IsNull())
        alliance->AssignNewId();
    for (uint32_t m : members) {
        alliance->members.AddTail(m);
        country(m)->SetAlliance(alliance);
    }
    GlobalData.alliances.AddTail(alliance);
    return alliance;
}

}  // namespace qvtest
