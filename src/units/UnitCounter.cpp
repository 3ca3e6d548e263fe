// The counter picture of a unit: which sprite keys it shows, with the fallbacks when the set lacks them.
#include <cstdint>

#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/UnitDatabase.h"
#include "graphics/MapSprite.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Without a sprite cache (headless, or before the first map sprite) nothing is looked up.
bool CounterHasPicture(const CUnit& unit)
{
    if (!SpriteCache)
        return true;
    return SpriteCache->Find(SpriteKeys{unit.spriteCountry, unit.spriteType, unit.spriteAction,
                                        unit.spriteDirection, unit.spriteLevel}) != nullptr;
}

int32_t CounterSpriteTypeOf(int32_t divisionType)
{
    if (divisionType < 0 || divisionType >= kUnitTypeSlots)
        return divisionType;
    const UnitTypeRecord* record = DivisionTypeRecords[divisionType];
    return record ? record->sprite_type : divisionType;
}

}  // namespace

void CUnit::ChooseCounterPicture()
{
    // The owner's army sprites may be another country's (db\country.csv).
    const int32_t ownKey = owner ? static_cast<int32_t>(GetArmySpriteCountry(owner->GetIndex())) : 0;
    // The division with the highest picture priority decides; the first of equals wins.
    int32_t chosen = IsNavalUnit() ? 30 : IsAirUnit() ? 12 : 0;
    int32_t level = 0;
    int32_t best = 0;
    bool any = false;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        const int32_t priority = d->type >= 0 && d->type < kUnitTypeSlots ? DivisionGfxPriorities[d->type] : 0;
        if (!any || priority > best) {
            any = true;
            best = priority;
            chosen = d->type;
            level = d->model + 1;
        }
    }
    const int32_t chosenSprite = CounterSpriteTypeOf(chosen);
    spriteCountry = ownKey;
    spriteType = chosenSprite;
    spriteLevel = level;
    counterDivisionType = chosen;
    if (IsLandUnit()) {
        // A paratrooper still fighting where it dropped shows the drop marker.
        if (paratrooper && !combats.IsEmpty()) {
            spriteCountry = static_cast<int32_t>(kNoCountryId);
            spriteDirection = 10;
            spriteAction = 2;
            spriteType = 6;
        } else if (spriteType == 6) {
            spriteAction = 0;
        }
    }
    int32_t fallbackType = 0;
    if (IsNavalUnit())
        fallbackType = 23;
    else if (IsAirUnit())
        fallbackType = (chosenSprite == 13 || chosenSprite == 16) ? 12 : 14;
    else
        fallbackType = chosenSprite == 4 ? 5 : 0;
    const int32_t none = static_cast<int32_t>(kNoCountryId);
    for (int32_t step = 0; step < 7 && !CounterHasPicture(*this); ++step) {
        switch (step) {
        case 0: spriteLevel = 1; break;
        case 1:
            spriteLevel = level;
            spriteCountry = none;
            break;
        case 2: spriteLevel = 1; break;
        case 3:
            spriteLevel = level;
            spriteCountry = ownKey;
            spriteType = fallbackType;
            break;
        case 4: spriteCountry = none; break;
        case 5:
            spriteCountry = ownKey;
            spriteLevel = 1;
            break;
        default: spriteCountry = none; break;
        }
    }
    ApplySpriteKeys();
}

void CLandUnit::UpdateCounterPicture() { ChooseCounterPicture(); }

void CNavalUnit::UpdateCounterPicture() { ChooseCounterPicture(); }

void CNavalUnit::RefreshCounter()
{
    spriteLevel = 1;
    UpdateCounterPicture();
}

void CAirUnit::UpdateCounterPicture() { ChooseCounterPicture(); }
