/*
 * Shows and handles two kinds of sidebar plate: one for a division or lone brigade waiting in the
 * pool, one for a production order. A plate keeps the id of its object, not a pointer, and looks
 * it up again on each draw, event and tooltip call, so it stays usable after the object is gone.
 * Draw moves the child visuals to the plate's current place, and the hit tests of later events and
 * tooltips rely on those positions. A click writes the player's selection ids and then opens a
 * sidebar page, asks for confirmation or sends an order. Pool plates also share the state of the
 * mouse press, so that one press with Shift or Ctrl selects only once.
 */
#include "windows/units/DivisionPlates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/GameDate.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Building.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/EquipmentListText.h"
#include "windows/units/UnitPlates.h"
#include "windows/units/UnitRow.h"

// Common to all pool plates. press_handled is set by the first plate that takes a press with Shift
// or Ctrl and cleared on release; multiple_selection makes the plates skip their single click
// handling; rebuild_requested is raised when the selection was replaced.
ForcePoolFlags PoolFlags;

namespace {

// Far enough off the screen that a parked visual is neither seen nor hit.
constexpr int32_t PpkOff = -1000;
// Tooltip texts formatted here are returned as pointers into this one buffer, so a text lasts only
// until the next one is built; a caller that needs it longer must copy it.
char PoolPlateText[1024];

// The caller owns the result. A frame must be at least 4 pixels wide: 26 frames need a strip of
// 104 pixels, since 103 / 26 gives 3 and the split is left out.
CVisual* PpStrip(const char* file, int32_t frames)
{
    auto* v = new CVisual(file);
    // A strip narrower than its frames keeps one frame: the type then shows the first.
    if (frames > 1 && v->GetWidth() / frames >= 4)
        v->SetFrameCount(frames);
    return v;
}

// Puts both coordinates at the same value. A visual that Draw skips must be parked, or it would
// still answer hit tests at its old place.
void PpPark(CVisual* v, int32_t at = PpkOff)
{
    if (v)
        v->SetPosition(at, at);
}

bool PpHit(CVisual* v, int32_t px, int32_t py) { return v && v->HitTestPixel(px, py); }

// Either setting being on is enough; before the settings exist the icon counts as off.
bool PpDetailsShown()
{
    return GameSettings && (GameSettings->GetWord(kUserConfigAttributeTextOffset) != 0 ||
                            GameSettings->GetWord(kUserConfigModifierTextOffset) != 0);
}

CBitmapFont* PpFont(const char* name) { return CFontRegistry::GetFont(name); }

// A brigade type as a frame of the brigade strips; -1 outside them.
int32_t PpBrigadeFrame(int32_t type, const CVisual* strip)
{
    // The bound is the strip's real frame count, not the number of brigade types, so a strip that
    // stayed at one frame accepts type 0 alone.
    return type >= 0 && strip && type < strip->frame_count ? type : -1;
}

// "  (12.50\\%)" while an upgrade is under way.
void PpAppendUpgrade(float progress)
{
    // Progress is a share of 1: 0.125 is written as 12.50. The backslash before the percent sign
    // stays in the text.
    const size_t used = std::strlen(PoolPlateText);
    // Asks for room for at least one character besides the terminator; a longer addition is cut at
    // the end of the buffer.
    if (progress > 0.0f && used + 1 < sizeof PoolPlateText)
        std::snprintf(PoolPlateText + used, sizeof PoolPlateText - used, "  (%.2f\\%%)", double(progress) * 100.0);
}

void PpAppend(const char* text)
{
    // Null adds nothing. The text must not itself lie in PoolPlateText, because snprintf may not
    // read from the memory it writes.
    const size_t used = std::strlen(PoolPlateText);
    if (text && used + 1 < sizeof PoolPlateText)
        std::snprintf(PoolPlateText + used, sizeof PoolPlateText - used, "%s", text);
}

// The details text of a record: a lone brigade's of its brigade, a division's of its model and brigades.
const char* PpDetailsText(const CCountry* country, uint32_t type, int32_t model, const uint32_t brigadeTypes[5],
                          const int32_t brigadeModels[5], bool lone)
{
    // Models are described through a country, so without one there is no text.
    if (!country)
        return nullptr;
    // For a lone brigade only slot 0 counts; type, model and the other four slots are ignored.
    const std::string text = lone ? country->GetBrigadeTypeTooltip(brigadeTypes[0], int16_t(brigadeModels[0]), 2)
                                  : country->GetDivisionTemplateTooltip(type, int16_t(model), brigadeTypes, brigadeModels, 2);
    // The string dies with this function, so its characters are copied to the static buffer before
    // a pointer is returned.
    std::snprintf(PoolPlateText, sizeof PoolPlateText, "%s", text.c_str());
    return PoolPlateText;
}

bool PpInPlayersSelection(const CObjectId& id)
{
    // Removed entries can still be linked in the list, so each node's removed mark has to be
    // checked before its id is compared.
    if (!HumanCountry)
        return false;
    for (auto* n = HumanCountry->GetSelectionList()->head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}

}  // namespace

const char* DivisionEquipmentText(const CDivision& d)
{
    // Brigades keep their slot numbers. A slot with type 0 or less is left as the default
    // EquipmentListBrigade, so gaps between brigades do no harm.
    EquipmentListBrigade brigades[5];
    for (int32_t i = 0; i < 5; ++i)
        if (d.brigade_types[i] > 0) {
            brigades[i].type = d.brigade_types[i];
            brigades[i].model = d.brigade_models[i];
        }
    return GetModelEquipmentListText(int32_t(d.type), int32_t(d.model), d.strength, brigades);
}

int32_t DivisionArm(const CDivision* d)
{
    // Gives 0 for land, 1 for naval, 2 for air and -1 for null or none of these. The pool plate
    // compares these numbers to select a whole arm at once.
    if (!d)
        return -1;
    if (d->IsNavalDivision())
        return 1;
    if (d->IsLandDivision())
        return 0;
    if (d->IsAirDivision())
        return 2;
    return -1;
}

bool IsPoolDivisionAvailable(const CDivision* d)
{
    // The arrival date must have come, today included, and no redeployment may be running. Null is
    // not available, so callers need no check of their own.
    return d && !d->date.IsAfter(Today()) && d->redeploy_target == 0;
}

bool MayAttachPoolBrigade(const CDivision* division, const CDivision* brigade)
{
    // The two roles cannot be swapped: the brigade must stand alone and the division must not.
    if (!division || !brigade || !brigade->IsStandAloneBrigade() || division->IsStandAloneBrigade())
        return false;
    // Needs a free slot: with a limit of 1 and one brigade attached, 1 >= 1 refuses the next.
    if (division->CountBrigades() >= GlobalData.GetMaxBrigades(division->GetType()))
        return false;
    const int32_t type = brigade->brigade_types[0];
    // The range is checked before the cast to uint8_t, as a negative type would otherwise wrap
    // round to some other brigade type. A division takes no second brigade of a type it already
    // has.
    if (type <= 0 || type >= kNoDivisionType || division->HasBrigadeOfType(uint8_t(type)))
        return false;
    return IsBrigadeAllowedForDivisionType(uint32_t(type), division->GetType());
}

// --- The pool plate ---

CPoolDivisionPlate::CPoolDivisionPlate(CDivision* division)
{
    // A null division still gets its full set of visuals with the land plate, so the destructor
    // and Draw need no null checks; the id stays null and just the bare plate is drawn.
    const bool air = division && division->IsAirDivision();
    plate = new CButton(air ? "gfx\\interface\\plate_division_air.bmp" : "gfx\\interface\\plate_division.bmp", 0, -1);
    plate->SetTarget(CScreen::backBuffer);
    picture = new CVisual("gfx\\interface\\pics\\unknown.bmp");
    big_brigade = PpStrip("gfx\\interface\\auxiliarybig.bmp", BrigadeTypeCount);
    disband = new CButton("gfx\\interface\\btn_prio_cancel.bmp", 0, -1);
    disband->SetTarget(CScreen::backBuffer);
    org_bar = PpStrip("gfx\\interface\\org_meter.bmp", 26);
    str_bar = PpStrip("gfx\\interface\\mor_meter.bmp", 26);
    // The loop variable is a reference to the pointer, so each new strip lands in the member
    // array. The strips are parked until Draw places those the division really has.
    for (CVisual*& b : brigades) {
        b = PpStrip("gfx\\interface\\auxiliary.bmp", BrigadeTypeCount);
        PpPark(b);
    }
    details = new CVisual("gfx\\interface\\icon_details.bmp");
    PpPark(disband, -100);
    if (!division)
        return;
    division_id = division->GetId();
    if (int32_t f = PpBrigadeFrame(division->brigade_types[0], big_brigade); f >= 0)
        big_brigade->SetFrame(f);
    // Frames are chosen here and not again in Draw. A plate therefore shows the brigade types its
    // division had at this moment, and a change of brigades needs a new plate.
    for (int32_t i = 0; i < 5; ++i)
        if (int32_t f = PpBrigadeFrame(division->brigade_types[i], brigades[i]); f >= 0)
            brigades[i]->SetFrame(f);
    // A lone brigade keeps the unknown picture, which Draw does not show for it.
    if (!division->IsStandAloneBrigade())
        if (const CCountry* c = division->GetController()) {
            const std::string path = c->ChooseModelPicturePath(int32_t(division->type), int32_t(division->model));
            // The file is checked first, so a model without a picture keeps the unknown one.
            if (!path.empty() && FileExists(path.c_str()))
                picture->SetImageByName(path.c_str());
        }
}

CPoolDivisionPlate::~CPoolDivisionPlate()
{
    for (CVisual* v : brigades)
        delete v;
    // The casts give the list a single element type. Deleting a button through CVisual works
    // because the destructor is virtual.
    for (CVisual* v : {static_cast<CVisual*>(plate), picture, big_brigade, static_cast<CVisual*>(disband), org_bar,
                       str_bar, details})
        delete v;
}

CDivision* CPoolDivisionPlate::GetDivision() const
{
    // Null for a null id, for an object no longer found and for one of another class, so each
    // caller has to test the result.
    return division_id.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(division_id));
}

int32_t CPoolDivisionPlate::Draw(int32_t argument)
{
    CDivision* d = GetDivision();
    // A plate drawn before its first event shows its state already.
    if (d && !IsPoolDivisionAvailable(d) && !plate->disabled)
        plate->Disable();
    plate->SetPosition(x, y);
    plate->Draw(argument);
    if (!d)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    const bool lone = d->IsStandAloneBrigade();
    if (!lone) {
        picture->SetPosition(x + 2, y + 2);
        picture->Draw(argument);
        str_bar->SetFrame(UnitBarFrame(double(d->strength)));
        str_bar->SetPosition(x + 56, y + 4);
        str_bar->Draw(argument);
        org_bar->SetFrame(UnitBarFrame(double(d->organisation)));
        org_bar->SetPosition(x + 64, y + 4);
        org_bar->Draw(argument);
    } else {
        // A lone brigade has no bars on its plate; its icon and a line with its short name take
        // the space.
        PpPark(str_bar);
        PpPark(org_bar);
    }
    if (PpDetailsShown()) {
        details->SetPosition(x + 70, y + 32);
        details->Draw(argument);
    } else {
        // Parked so that the icon gives no tooltip while the settings hide it.
        PpPark(details);
    }
    // Keeps a long name inside the 220 by 40 pixels of the plate.
    const plat::Rect clip{x, y, x + 220, y + 40};
    CBitmapFont* font = PpFont("eurostilecond14.bmp");
    const CCountry* controller = d->GetController();
    if (lone) {
        const char* model =
            controller ? controller->GetBrigadeModelName(uint32_t(d->brigade_types[0]), int16_t(d->brigade_models[0])) : "";
        if (font)
            font->DrawText(model ? model : "", x + 70, y + 16, back, black, &clip);
        big_brigade->SetPosition(x + 26, y + 12);
        big_brigade->Draw(argument);
        char line[128];
        const char* shortName = GetBrigadeTypeShortName(d->brigade_types[0]);
        // Models are stored from 0 and shown from 1: model 0 reads "- 1".
        std::snprintf(line, sizeof line, "%s - %d", shortName ? shortName : "", d->brigade_models[0] + 1);
        if (font)
            font->DrawTextCentered(line, x + 35, y + 32, back, black);
        for (CVisual* b : brigades)
            PpPark(b);
    } else {
        if (font)
            font->DrawText(d->name.c_str(), x + 70, y + 16, back, black, &clip);
        // Guards the five-slot arrays against a count outside 0 to 5.
        const int32_t count = std::clamp(d->brigade_count, 0, 5);
        for (int32_t i = 0; i < 5; ++i) {
            if (i < count && d->brigade_types[i] > 0) {
                // Icons run from right to left, 16 pixels apart: slot 0 at x + 205, slot 4 at x +
                // 141. An empty slot within the count leaves its place blank.
                brigades[i]->SetPosition(x + 205 - 16 * i, y + 2);
                brigades[i]->Draw(argument);
            } else {
                PpPark(brigades[i]);
            }
        }
        // Must get the same x and y that the tooltips pass to PlateStatisticsColumn, or the tips
        // would not match the columns.
        DrawPlateStatistics(*d, x, y);
    }
    char location[256];
    // A redeployment shows its target province. Otherwise the present location stands in brackets,
    // with the player's capital in place of a location that is not set or not found.
    if (d->redeploy_target != 0) {
        const CProvince* p = GetProvince(uint32_t(d->redeploy_target));
        FormatText(location, sizeof location, TextDB.GetText("DIV_REDEP"), p ? p->GetName() : "");
    } else {
        const CProvince* p = d->location > 0 ? GetProvince(uint32_t(d->location)) : nullptr;
        if (!p && HumanCountry)
            p = HumanCountry->GetCapitalProvince();
        std::snprintf(location, sizeof location, "(%s)", p ? p->GetName() : "");
    }
    if (font)
        font->DrawText(location, x + 70, y + 2, back, black);
    if (lone) {
        disband->SetPosition(x + 200, y + 2);
        disband->Draw(argument);
    } else {
        PpPark(disband, -100);
    }
    // Marks a division in the player's multiple selection with a star.
    if (PpInPlayersSelection(division_id))
        if (CBitmapFont* big = PpFont("eurostilecond24bold.bmp"))
            big->DrawTextCentered("*", x + 78, y + 31, back, black);
    return 0;
}

int32_t CPoolDivisionPlate::HandleEvent(CKVEvent* event)
{
    // Returns 1 when the division is gone or already belongs to a unit, 0 while a multiple
    // selection stands, and 3 after a click that opens a page or a confirmation; otherwise the
    // result comes from the buttons.
    CDivision* d = GetDivision();
    if (!d)
        return 1;
    CHumanCountry* human = HumanCountry;
    const bool lone = d->IsStandAloneBrigade();
    if (selected && ui::LeftHeld()) {
        const bool shift = ui::ShiftHeld();
        const bool ctrl = ui::CtrlHeld();
        // Events keep coming while the button is held, so the shared flag lets the press act once
        // and not on each event. Lone brigades take no part in multiple selection.
        if (!PoolFlags.press_handled && !lone && (shift || ctrl) && human) {
            PoolFlags.press_handled = 1;
            PoolFlags.multiple_selection = 1;
            PoolFlags.rebuild_requested = 1;
            // The list takes over from the single selection, so both single ids are emptied first.
            human->SetSelectedId(kNullId);
            human->SetSecondSelectedId(kNullId);
            // Shift starts the list anew from the whole pool, while Ctrl alone passes on just the
            // clicked division.
            if (shift) {
                human->GetSelectionList()->RemoveAll();
                const int32_t arm = DivisionArm(d);
                for (auto* n = human->division_pool.head; n; n = n->next) {
                    CDivision* other = n->value;
                    // The clicked division comes up in this loop too and has to pass the same
                    // tests as the others.
                    if (n->removed || !other || other->flags[kFlagDormant] || other->IsStandAloneBrigade() ||
                        !IsPoolDivisionAvailable(other))
                        continue;
                    // Shift with Ctrl takes the whole arm, Shift alone the exact type. On a naval
                    // division the first selects all with arm 1, the second only those whose type
                    // equals d->type.
                    if (ctrl ? DivisionArm(other) != arm : other->type != d->type)
                        continue;
                    human->UpdateSelectionIds(other->GetId(), 1);
                }
            } else if (IsPoolDivisionAvailable(d)) {
                human->UpdateSelectionIds(d->GetId(), 3);
            }
        }
    } else if (!ui::LeftHeld()) {
        // Any plate that sees the button up readies all of them for the next press.
        PoolFlags.press_handled = 0;
    }
    // Without this return, the end of a press with Shift or Ctrl could pass as a plain click,
    // which empties the selection list below.
    if (PoolFlags.multiple_selection)
        return 0;
    if (d->unit)
        return 1;
    // The state is set anew on each event, so a plate becomes clickable once its date has come or
    // its redeployment has ended. Draw can only disable.
    plate->Enable();
    if (!IsPoolDivisionAvailable(d))
        plate->Disable();
    if (lone) {
        // The disband button lies on the plate and gets the event first. Its click or any result
        // other than 0 ends here, so the plate beneath does not react as well.
        const int32_t r = disband->HandleEvent(event);
        if (disband->clicked && human) {
            human->SetSecondSelectedId(d->GetId());
            human->AskConfirmation(0);
            return 3;
        }
        if (r != 0)
            return r;
    }
    const int32_t r = plate->HandleEvent(event);
    if (plate->clicked && !plate->disabled && human) {
        // On the division page the plates serve as the list of brigades to attach: the click sends
        // this one to the division in second_selected_id and must leave that id alone.
        if (human->sidebar_page == 21) {
            human->SendAddBrigade(human->second_selected_id, d);
            return 1;
        }
        // Everything else selected is cleared, so this division is the only one named when page 19
        // opens.
        human->GetSelectionList()->RemoveAll();
        human->SetSelectedId(kNullId);
        human->SetSecondSelectedId(d->GetId());
        human->ShowSidebarWindow(19);
        return 3;
    }
    return r;
}

const char* CPoolDivisionPlate::GetTooltipText1(int32_t px, int32_t py)
{
    // The first hit wins, so the small parts are tested before the plate that lies beneath them
    // all.
    CDivision* d = GetDivision();
    if (!d)
        return nullptr;
    const bool lone = d->IsStandAloneBrigade();
    const CCountry* controller = d->GetController();
    if (lone && PpHit(disband, px, py))
        return TextDB.GetText("DISBAND_BRIGADE");
    if (PpHit(details, px, py)) {
        uint32_t types[5];
        int32_t models[5];
        for (int32_t i = 0; i < 5; ++i) {
            // Types become unsigned here, so a negative one is turned into 0 and not into a huge
            // number.
            types[i] = d->brigade_types[i] > 0 ? uint32_t(d->brigade_types[i]) : 0;
            models[i] = d->brigade_models[i];
        }
        return PpDetailsText(controller, uint32_t(d->type), int32_t(d->model), types, models, lone);
    }
    if (lone && PpHit(big_brigade, px, py)) {
        const int32_t type = d->brigade_types[0];
        const char* model = controller ? controller->GetBrigadeModelName(uint32_t(type), int16_t(d->brigade_models[0])) : "";
        const char* name = GetBrigadeTypeName(type);
        const char* shortName = GetBrigadeTypeShortName(type);
        std::snprintf(PoolPlateText, sizeof PoolPlateText, "%s\n%s (%s - %d)", name ? name : "", model ? model : "",
                      shortName ? shortName : "", d->brigade_models[0] + 1);
        PpAppendUpgrade(d->brigade_progress[0]);
        // The list is asked for with no division type, a strength of 100 and the brigade alone in
        // slot 0.
        EquipmentListBrigade brigade[5];
        brigade[0].type = type;
        brigade[0].model = d->brigade_models[0];
        PpAppend(GetModelEquipmentListText(int32_t(kNoDivisionType), 0, 100.0f, brigade));
        return PoolPlateText;
    }
    if (!lone && PpHit(picture, px, py)) {
        const char* model = controller ? controller->GetDivisionModelName(uint32_t(d->type), int16_t(d->model)) : "";
        const char* name = GetDivisionTypeName(int32_t(d->type));
        const char* shortName = GetDivisionTypeShortName(int32_t(d->type));
        std::snprintf(PoolPlateText, sizeof PoolPlateText, "%s\n%s (%s - %d)", name ? name : "", model ? model : "",
                      shortName ? shortName : "", int32_t(d->model) + 1);
        PpAppendUpgrade(d->upgrade_progress);
        PpAppend(DivisionEquipmentText(*d));
        return PoolPlateText;
    }
    for (int32_t i = 0; !lone && i < std::clamp(d->brigade_count, 0, 5); ++i)
        if (PpHit(brigades[i], px, py)) {
            const int32_t type = d->brigade_types[i];
            const char* model = controller ? controller->GetBrigadeModelName(uint32_t(type), int16_t(d->brigade_models[i])) : "";
            const char* desc = GetBrigadeTypeShortDesc(type);
            const char* shortName = GetBrigadeTypeShortName(type);
            std::snprintf(PoolPlateText, sizeof PoolPlateText, "%s\n%s (%s-%d)", desc ? desc : "", model ? model : "",
                          shortName ? shortName : "", d->brigade_models[i] + 1);
            return PoolPlateText;
        }
    if (!lone) {
        const int32_t column = PlateStatisticsColumn(x, y, px, py);
        // Column 0 ends the search without a text, a positive column has its own tip, and a
        // negative one means that the pointer is elsewhere and the bars are tried next.
        if (column == 0)
            return nullptr;
        if (column > 0)
            return PlateStatisticsTip(*d, column, false);
        if (PpHit(str_bar, px, py)) {
            FormatPlateStrength(d->strength, d->max_strength, PoolPlateText, sizeof PoolPlateText);
            return PoolPlateText;
        }
        if (PpHit(org_bar, px, py)) {
            std::snprintf(PoolPlateText, sizeof PoolPlateText, "%s : %.0f/%.0f", TextDB.GetText("UIW_ORG"),
                          double(d->organisation), double(d->GetMaxOrganisation()));
            return PoolPlateText;
        }
    }
    if (plate->HitTestPixel(px, py)) {
        // A coming arrival is reported before a redeployment when both hold; the hint to deploy is
        // left for a division that is free to be used.
        if (d->date.IsAfter(Today())) {
            char date[64];
            FormatGameDateAlt(date, d->date);
            FormatText(PoolPlateText, sizeof PoolPlateText, TextDB.GetText("UIW_ETA"), date);
            return PoolPlateText;
        }
        if (d->redeploy_target != 0)
            return TextDB.GetText("DEV_REDEPLOY_T_IRO");
        return TextDB.GetText(lone ? "DEV_DEPLOY_IRO" : "DEV_DEPLOY_IRO_2");
    }
    return nullptr;
}

const char* CPoolDivisionPlate::GetTooltipText2(int32_t px, int32_t py)
{
    // Nothing here writes to PoolPlateText, so a first text built in it stays intact when both
    // texts are fetched for the same point.
    CDivision* d = GetDivision();
    if (!d)
        return nullptr;
    const bool lone = d->IsStandAloneBrigade();
    if (lone && PpHit(big_brigade, px, py))
        return GetBrigadeTypeDesc(d->brigade_types[0]);
    if (!lone && PpHit(picture, px, py))
        return GetDivisionTypeDesc(int32_t(d->type));
    for (int32_t i = 0; !lone && i < std::clamp(d->brigade_count, 0, 5); ++i)
        if (PpHit(brigades[i], px, py))
            return GetBrigadeTypeDesc(d->brigade_types[i]);
    if (!lone) {
        const int32_t column = PlateStatisticsColumn(x, y, px, py);
        if (column > 0)
            return PlateStatisticsTip(*d, column, true);
        // Unlike in the first text, column 0 stops the search for air divisions only; for others
        // the bars are still tested.
        if (column == 0 && d->IsAirDivision())
            return nullptr;
        if (PpHit(str_bar, px, py))
            return TextDB.GetText("UIW_STRENGTH_DESC");
        if (PpHit(org_bar, px, py))
            return TextDB.GetText("UIW_ORG_DESC");
    }
    return nullptr;
}

// --- The production order plate ---

CDevelopmentPlate::CDevelopmentPlate(CDevelopment* order)
{
    // A null order leaves the id null and gives a bare plate, but all visuals exist all the same.
    const bool division = order && order->IsDivisionDevelopment();
    plate = new CButton(division ? "gfx\\interface\\plate_division.bmp" : "gfx\\interface\\plate_prov.bmp", 0, -1);
    plate->SetTarget(CScreen::backBuffer);
    picture = new CVisual("gfx\\interface\\pics\\unknown.bmp");
    brigade_icon = PpStrip("gfx\\interface\\auxiliary.bmp", BrigadeTypeCount);
    org_bar = PpStrip("gfx\\interface\\org_meter.bmp", 26);
    str_bar = PpStrip("gfx\\interface\\mor_meter.bmp", 26);
    details = new CVisual("gfx\\interface\\icon_details.bmp");
    if (!order)
        return;
    order_id = order->GetId();
    // Only division orders look for a model picture, taken from the player's country; brigade
    // orders keep the unknown picture.
    if (auto* div = dynamic_cast<CDivisionDevelopment*>(order); div && HumanCountry) {
        const std::string path = HumanCountry->ChooseModelPicturePath(int32_t(div->division_type), div->division_model);
        if (!path.empty() && FileExists(path.c_str()))
            picture->SetImageByName(path.c_str());
    }
}

CDevelopmentPlate::~CDevelopmentPlate()
{
    for (CVisual* v : {static_cast<CVisual*>(plate), picture, brigade_icon, org_bar, str_bar, details})
        delete v;
}

CDevelopment* CDevelopmentPlate::GetDevelopment() const
{
    // An order that no longer exists gives null, as does an id that names something other than an
    // order.
    return order_id.IsNull() ? nullptr : dynamic_cast<CDevelopment*>(FindDynamicObject(order_id));
}

int32_t CDevelopmentPlate::GetHeight() const
{
    // On page 4 the height follows the plate picture: one of 40 pixels gives 42. Elsewhere, or
    // without a player, it is fixed.
    return HumanCountry && HumanCountry->sidebar_page == 4 ? plate->GetHeight() + 2 : 48;
}

int32_t CDevelopmentPlate::Draw(int32_t argument)
{
    plate->SetPosition(x, y);
    plate->Draw(argument);
    CDevelopment* order = GetDevelopment();
    if (!order)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    CBitmapFont* font = PpFont("eurostilecond14.bmp");
    auto* div = dynamic_cast<CDivisionDevelopment*>(order);
    auto* brig = dynamic_cast<CBrigadeDevelopment*>(order);
    // Orders for anything but divisions and brigades show just a name: convoys their own,
    // buildings that of the building type.
    if (!div && !brig) {
        if (!font)
            return 0;
        if (order->IsConvoyDevelopment()) {
            font->DrawText(order->GetName(), x + 70, y + 3, back, black);
            return 0;
        }
        const auto* building = dynamic_cast<CProvinceDevelopment*>(order);
        const char* name = building ? GetBuildingTypeName(building->building_type) : order->GetName();
        font->DrawText(name ? name : "", x + 70, y + 3, back, black);
        // A series also shows its progress, such as 2/5 for two done out of five.
        if (order->size > 1) {
            char count[32];
            std::snprintf(count, sizeof count, "%d/%d", order->done, order->size);
            font->DrawText(count, x + 10, y + 3, back, black);
        }
        return 0;
    }
    picture->SetPosition(x, y);
    picture->Draw(argument);
    // A brigade order shows its brigade type here.
    const int32_t iconType = div ? int32_t(div->brigade_type) : int32_t(brig->brigade_type);
    // Type 0 means no brigade and gets no icon. The range check comes first, so the type itself
    // can serve as the frame. The icon sits in the picture's upper right corner.
    if (iconType != 0 && PpBrigadeFrame(iconType, brigade_icon) >= 0) {
        brigade_icon->SetFrame(iconType);
        brigade_icon->SetPosition(x + picture->GetWidth() - brigade_icon->GetWidth(), y);
        brigade_icon->Draw(argument);
    } else {
        PpPark(brigade_icon);
    }
    // Stays null without a player, and the organisation bar is then drawn for 0.
    const CDivisionModel* record = nullptr;
    char text[256] = "";
    if (div && HumanCountry) {
        record = HumanCountry->GetDivisionModelRecord(div->division_type, int16_t(div->division_model));
        const char* model = HumanCountry->GetDivisionModelName(div->division_type, int16_t(div->division_model));
        std::snprintf(text, sizeof text, "%d %s", order->size, model ? model : "");
    } else if (brig && HumanCountry) {
        record = HumanCountry->GetBrigadeModelRecord(brig->brigade_type, brig->brigade_model);
        const char* model = HumanCountry->GetBrigadeModelName(brig->brigade_type, int16_t(brig->brigade_model));
        std::snprintf(text, sizeof text, "%d %s", order->size, model ? model : "");
    }
    // Nothing has been built that could have a strength, so the bar is set to the last of its 26
    // frames, 0 to 25. Organisation comes from the model's default.
    str_bar->SetFrame(25);
    str_bar->SetPosition(x + 56, y + 4);
    str_bar->Draw(argument);
    org_bar->SetFrame(UnitBarFrame(double(record ? record->default_organisation : 0.0f)));
    org_bar->SetPosition(x + 64, y + 4);
    org_bar->Draw(argument);
    if (PpDetailsShown()) {
        details->SetPosition(x + 70, y + 32);
        details->Draw(argument);
    } else {
        PpPark(details);
    }
    // A single order shows its own name; a series keeps the text built above, such as "3" followed
    // by the model name.
    if (order->size < 2)
        std::snprintf(text, sizeof text, "%s", order->GetName());
    const plat::Rect clip{x, y, x + 220, y + 40};
    if (font)
        font->DrawText(text, x + 70, y + 16, back, black, &clip);
    return 0;
}

int32_t CDevelopmentPlate::HandleEvent(CKVEvent* event)
{
    // On page 4 the plate is for display only and takes no clicks.
    if (!GetDevelopment() || !HumanCountry || HumanCountry->sidebar_page == 4)
        return 0;
    plate->Enable();
    const int32_t r = plate->HandleEvent(event);
    if (plate->clicked) {
        // The reverse of a pool plate's click: the order goes into the first id and the second is
        // emptied, so just one of the two is set when page 19 opens.
        HumanCountry->SetSelectedId(order_id);
        HumanCountry->SetSecondSelectedId(kNullId);
        HumanCountry->GetSelectionList()->RemoveAll();
        HumanCountry->ShowSidebarWindow(19);
        return 3;
    }
    return r;
}

const char* CDevelopmentPlate::GetTooltipText1(int32_t px, int32_t py)
{
    CDevelopment* order = GetDevelopment();
    if (!order)
        return nullptr;
    if (plate->HitTestPixel(px, py)) {
        if (auto* div = dynamic_cast<CDivisionDevelopment*>(order)) {
            const char* model = HumanCountry ? HumanCountry->GetDivisionModelName(div->division_type, int16_t(div->division_model)) : "";
            const char* name = GetDivisionTypeName(int32_t(div->division_type));
            std::snprintf(PoolPlateText, sizeof PoolPlateText, "%s (%s)", name ? name : "", model ? model : "");
            return PoolPlateText;
        }
        // Other orders, brigades included, describe themselves.
        return order->GetSeriesText();
    }
    if (PpHit(details, px, py)) {
        if (auto* div = dynamic_cast<CDivisionDevelopment*>(order)) {
            // The order holds its first brigade in fields of its own and four more in arrays; here
            // they are joined into the five slots that PpDetailsText takes, with types and models
            // in the same sequence.
            const uint32_t types[5] = {div->brigade_type, div->brigade_types[0], div->brigade_types[1], div->brigade_types[2],
                                       div->brigade_types[3]};
            const int32_t models[5] = {div->brigade_model, div->brigade_models[0], div->brigade_models[1],
                                       div->brigade_models[2], div->brigade_models[3]};
            return PpDetailsText(order->owner, div->division_type, div->division_model, types, models, false);
        }
        if (auto* brig = dynamic_cast<CBrigadeDevelopment*>(order)) {
            const uint32_t types[5] = {brig->brigade_type, 0, 0, 0, 0};
            const int32_t models[5] = {brig->brigade_model, 0, 0, 0, 0};
            return PpDetailsText(order->owner, kNoDivisionType, 0, types, models, true);
        }
    }
    return nullptr;
}
