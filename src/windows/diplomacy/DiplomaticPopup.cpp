/*
 * Keeps the popup in the human player's child list from construction to destruction, if one
 * exists.
 */
#include "windows/diplomacy/DiplomaticPopup.h"

#include "gamescreen/HumanCountry.h"

CDiplomaticPopup::CDiplomaticPopup(const char* picture) : CVisual(picture)
{
    if (HumanCountry)
        HumanCountry->children.AddTail(this);
}

CDiplomaticPopup::~CDiplomaticPopup()
{
    if (HumanCountry)
        HumanCountry->children.Remove(this);
}
