/*
 * Loads the pictures drawn beside a unit on the map and keeps them in step with the unit's values.
 * The constructor fixes frame counts and palettes once and compresses the strips; Refresh then
 * picks frames and reloads the flag or recolours the bar when the remembered shown_ values differ
 * from the unit's. The HQ marker draws itself, asking its unit at each draw whether the cargo and
 * HQ marks apply.
 */
#include "units/UnitMarks.h"

#include <algorithm>

#include "country/CountryPictures.h"
#include "database/UnitDatabase.h"
#include "graphics/Palette.h"
#include "units/Unit.h"

CHQMarker::CHQMarker(CUnit* owner)
    : CPercentageBar(44, 7, 2), unit(owner), cargo_mark(new CSprite("gfx\\interface\\profsmall.bmp")),
      hq_mark(new CSprite("gfx\\interface\\hq.bmp"))
{
    cargo_mark->SetFrameCount(3);
    cargo_mark->SetOrigin(0, 0);
    hq_mark->SetOrigin(0, 0);
}

// The marker owns both sprites through raw pointers, which is why the class cannot be copied.
CHQMarker::~CHQMarker()
{
    delete cargo_mark;
    delete hq_mark;
}

namespace {

// Draw and HitTest share this test, so the cargo mark takes hits under the same condition that
// shows it. A null unit or one that is no fleet gives false.
bool CarriesLand(const CUnit* unit)
{
    const auto* fleet = unit && unit->IsNavalUnit() ? static_cast<const CNavalUnit*>(unit) : nullptr;
    return fleet && fleet->HasLandUnitsAboard();
}

}  // namespace

int32_t CHQMarker::Draw(int32_t pass)
{
    CPercentageBar::Draw(pass);
    // Both marks use this one spot, and the HQ mark, drawn later, lies on top. With a width of 44
    // they start 50 px right of map_x.
    const int32_t x = map_x + width + 6, y = map_y;
    if (CarriesLand(unit)) {
        cargo_mark->SetFrame(2);
        cargo_mark->SetPosition(x, y);
        cargo_mark->Draw(pass);
    }
    if (unit && unit->HasHQDivision()) {
        hq_mark->SetPosition(x, y);
        hq_mark->Draw(pass);
    }
    return 0;
}

bool CHQMarker::HitTest(int32_t px, int32_t py) { return CarriesLand(unit) && cargo_mark->HitTestPixel(px, py); }

CUnitMarks::CUnitMarks(CUnit* unit)
    : hqMarker(unit), counterStrip("gfx\\map\\orv_counter_strip.bmp"), sizeMarker("gfx\\map\\orv_counter_size.bmp"),
      directionArrow("gfx\\map\\direction_counter.bmp"), retreatArrow("gfx\\map\\direction_counter_retreat.bmp"),
      defenceMarker("gfx\\map\\defense.bmp"), battleArrow("gfx\\map\\direction_counter_battle.bmp")
{
    // With no division types the strip still gets one frame, so frame 0 exists.
    counterStrip.SetFrameCount(std::max(DivisionTypeCount, 1));
    counterStrip.SetFrame(0);
    sizeMarker.SetFrameCount(4);
    sizeMarker.SetPalette(GetPalette("counter.bmp"));
    for (CSprite* arrow : {&directionArrow, &retreatArrow, &battleArrow}) {
        arrow->SetFrameCount(8);
        arrow->SetFrame(0);
    }
    // Run-length pictures draw many times faster; the shared image is compressed once.
    for (CSprite* s : {&counterStrip, &sizeMarker, &directionArrow, &retreatArrow, &battleArrow, &defenceMarker})
        s->CompressImage();
}

CUnitMarks::~CUnitMarks() = default;

void CUnitMarks::Refresh(const CUnit& unit)
{
    const int32_t flag = unit.flagPicture;
    // The country matters while the controller's flag is shown; the retreat and exile pictures are
    // the same for every country, so a change of flagCountryId reloads nothing then.
    if (flag != shown_flag || (flag == CUnit::kFlagOfController && unit.flagCountryId != shown_flag_country)) {
        const char* file = flag == CUnit::kFlagRetreat  ? "gfx\\map\\flags\\flag_retreat.bmp"
                           : flag == CUnit::kFlagExiled ? "gfx\\map\\flags\\flag_exiled.bmp"
                                                        : GetCountryFlagFile(unit.flagCountryId);
        flagSprite.SetImageByName(file);
        flagSprite.SetFrameCount(25);
        flagSprite.ticks_per_frame = 10;
        flagSprite.SetPalette(GetPalette("flag palette.bmp"));
        flagSprite.CompressImage();
        shown_flag = flag;
        shown_flag_country = unit.flagCountryId;
    }
    if (unit.statusBarValue != shown_bar || unit.statusBarStep != shown_step) {
        hqMarker.SetValueStepColour(unit.statusBarValue, unit.statusBarStep);
        shown_bar = unit.statusBarValue;
        shown_step = unit.statusBarStep;
    }
    sizeMarker.SetFrame(unit.sizeMarkerFrame);
    // Eight frames allow 0 to 7: an arrowFrame of -1 shows frame 0, and 9 shows frame 7.
    for (CSprite* arrow : {&directionArrow, &retreatArrow, &battleArrow})
        arrow->SetFrame(std::clamp(unit.arrowFrame, 0, 7));
    // A type outside the table leaves the strip on its previous frame.
    if (unit.counterDivisionType >= 0 && unit.counterDivisionType < DivisionTypeCount)
        counterStrip.SetFrame(unit.counterDivisionType);
}
