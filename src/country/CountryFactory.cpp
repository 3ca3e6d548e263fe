/*
 * Creates the country object for an id, choosing its class by the controller kind stored for that
 * id, then enters it in CountryTable and CountryList and prepares its name, id, pictures,
 * diplomacy and flag. CountryControllerKind must therefore be filled in before CreateCountryObject
 * runs. The player's country comes from a maker registered beforehand; without one, or when it
 * returns null, a plain country takes its place.
 */
#include "country/CountryFactory.h"
#include "map/ProvinceOwners.h"

#include "core/Log.h"
#include "country/ComputerOpponent.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTags.h"
#include "country/RebelCountry.h"
#include "database/GlobalData.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/LeaderInputs.h"

namespace {

PlayerCountryMaker PlayerMaker = nullptr;

CCountry* NewCountryOfKind(int32_t kind)
{
    switch (kind) {
    case 0:
        // Only the host gets a computer country for kind 0; a client holds a plain one. Kind 5
        // makes no such distinction.
        return IsHost() ? NewComputerCountry(kind) : new CCountry;
    case 1: {
        // A tutorial by the scenario header's flag: nothing else ever set the session's.
        const char* steps = nullptr;
        // Steps stay null outside a tutorial. Inside one, a non-empty file name in the scenario
        // header wins over the session's script, and with neither the maker receives "".
        if (IsTutorialGame() || (GameSession && GameSession->tutorialGame)) {
            const char* header = GlobalData.scenario ? GlobalData.scenario->tutorialfile : "";
            steps = header && *header ? header : GameSession ? GameSession->tutorialScript : "";
        }
        if (PlayerMaker)
            if (CCountry* country = PlayerMaker(steps))
                return country;
        // A program without the game screen still plays the country's part of the shared world.
        LogDebug("COUNTRY: no player's screen for kind 1, a plain country stands in\n");
        return new CCountry;
    }
    case 4:
        return new CRegroupingCountry;
    case 5:
        return NewComputerCountry(kind);
    default:
        return new CCountry;
    }
}

}  // namespace

void RegisterPlayerCountryMaker(PlayerCountryMaker maker) { PlayerMaker = maker; }

void CreateCountryObject(uint32_t countryId)
{
    if (countryId >= uint32_t(kCountryTableSize))
        return;
    CCountry* country = NewCountryOfKind(CountryControllerKind[countryId]);
    CountryTable[countryId] = country;
    ++ProvinceOwnersEpoch;
    ++LeaderInputsWorld;
    country->LoadCounterImages(GetCountryTag(countryId));
    country->SetName(GetCountryName(static_cast<int32_t>(countryId)));
    country->SetId(CObjectId(kKindCountry, countryId));
    country->LoadShieldImage(countryId);
    country->diplomacy->SetOwner(countryId);
    // 0 means no master: OnTimerTickLoop copies a master's belligerence only when this is
    // non-zero.
    country->diplomacy->puppet_master = 0;
    country->OnControllerAttached();
    country->LoadModelPictures();
    CountryList.AddHead(country);
    country->flag_visual->SetImageByName(GetCountryFlagFile(countryId));
    country->flag_visual->SetFrameCount(25);
    country->flag_visual->SetPalette(GetPalette("flag palette.bmp"));
}

// Only the pointers are reset: the countries are not deleted here, and CountryList keeps its
// entries.
void ClearCountryTable()
{
    for (CCountry*& entry : CountryTable)
        entry = nullptr;
}
