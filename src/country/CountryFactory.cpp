#include "country/CountryFactory.h"
#include "map/ProvinceOwners.h"

#include "country/ComputerOpponent.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTags.h"
#include "country/RebelCountry.h"
#include "database/GlobalData.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"

namespace {

CCountry* NewCountryOfKind(int32_t kind)
{
    switch (kind) {
    case 0:
        return IsHost() ? NewComputerCountry(kind) : new CCountry;
    case 1:
        // A tutorial by the scenario header's flag: nothing else ever set the session's.
        if (IsTutorialGame() || (GameSession && GameSession->tutorialGame)) {
            CTutorialCountry* tutorial = new CTutorialCountry;
            const char* header = GlobalData.scenario ? GlobalData.scenario->tutorialfile : "";
            tutorial->ReadSteps(header && *header ? header : GameSession ? GameSession->tutorialScript : "");
            return tutorial;
        }
        return new CHumanCountry;
    case 4:
        return new CRegroupingCountry;
    case 5:
        return NewComputerCountry(kind);
    default:
        return new CCountry;
    }
}

}  // namespace

void CreateCountryObject(uint32_t countryId)
{
    if (countryId >= uint32_t(kCountryTableSize))
        return;
    CCountry* country = NewCountryOfKind(CountryControllerKind[countryId]);
    CountryTable[countryId] = country;
    ++ProvinceOwnersEpoch;
    country->LoadCounterImages(GetCountryTag(countryId));
    country->SetName(GetCountryName(static_cast<int32_t>(countryId)));
    country->SetId(CObjectId(kKindCountry, countryId));
    country->LoadShieldImage(countryId);
    country->diplomacy->SetOwner(countryId);
    country->diplomacy->puppet_master = 0;
    country->OnControllerAttached();
    country->LoadModelPictures();
    CountryList.AddHead(country);
    country->flag_visual->SetImageByName(GetCountryFlagFile(countryId));
    country->flag_visual->SetFrameCount(25);
    country->flag_visual->SetPalette(GetPalette("flag palette.bmp"));
}

void ClearCountryTable()
{
    for (CCountry*& entry : CountryTable)
        entry = nullptr;
}
