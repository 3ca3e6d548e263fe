#include "gamescreen/HumanCountry.h"

#include "map/Province.h"

CHumanCountry* HumanCountry = nullptr;

void CHumanCountry::UpdateMapVisibility()
{
    // Until the game screen decides what the player sees, every province is lit.
    if (ProvinceArray)
        for (int32_t i = 0; i < ProvinceCount; ++i)
            ProvinceArray[i].SetMapLit(1);
}
