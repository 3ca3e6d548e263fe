/*
 * Shows one division on sidebar page 21 with its statistics, brigades and upgrade path, turns
 * clicks into orders, and opens a pop-up list of pool brigades that can be attached to it. The
 * division is the owner's second selected object: Activate stores its id and later calls look it
 * up afresh, so it must be selected before the page is shown. Activate fills the upgrade entries
 * first, then the drop-down made from them, then the brigade buttons. An event passes down a chain
 * of controls until one answers with something other than 0. Draw places the controls, and clicks
 * and tooltips go by those places. Changes leave as orders through the owner; the page does not
 * write to the division itself.
 */
#include "windows/units/DivisionDetailsWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <strings.h>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/SidebarPageMakers.h"
#include "ui/TextButton.h"
#include "ui/input/DropDown.h"
#include "ui/input/EditBox.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/EquipmentListText.h"
#include "units/Unit.h"
#include "windows/units/DivisionPlates.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitRow.h"

namespace {

// Both tooltip methods build their longer texts here, so a returned pointer holds its text only
// until the next one is built. Longer texts are cut at 4095 characters.
char DetailsTip[4096];

// Takes null, so a picture or button that was not made counts as not hit.
bool DdHit(CVisual* v, int32_t px, int32_t py) { return v && v->HitTestPixel(px, py); }

// A control that is not drawn would keep its last position and go on answering hit tests there, so
// it is moved off the screen instead.
void DdPark(CVisual* v)
{
    if (v)
        v->SetPosition(-100, -100);
}

CBitmapFont* DdRegular() { return CFontRegistry::GetFont("eurostilecond14.bmp"); }

// One of the two options being on is enough; without loaded settings the details icon stays
// hidden.
bool DdDetailsShown()
{
    return GameSettings && (GameSettings->GetWord(kUserConfigAttributeTextOffset) != 0 ||
                            GameSettings->GetWord(kUserConfigModifierTextOffset) != 0);
}

// "%s-%d" of a short type name and model + 1.
std::string DdShortModel(const char* shortName, int32_t model)
{
    char text[96];
    // Models count from 0 inside the game and from 1 on screen: short name "Inf" with model 2
    // gives "Inf-3".
    std::snprintf(text, sizeof text, "%s-%d", shortName ? shortName : "", model + 1);
    return text;
}

bool DdBrigadeDetachableType(int32_t type)
{
    // Type 0 and below mean an empty slot. The upper bound is tested before the table is read,
    // since the type is used as its index.
    return type > 0 && type < kUnitTypeSlots && BrigadeDetachable[type] != 0;
}

// The unit stands where brigades can change: in supply, on land, not fighting, controlled by its owner.
bool DdBrigadesMayChange(const CUnit& unit, const CCountry* player)
{
    if (unit.IsInBattle() || unit.currentCombat)
        return false;
    // Owner, controller and player must be one and the same country, so a unit lent to another
    // country fails here on either side.
    if (unit.GetController() != unit.GetOwner() || unit.GetController() != player)
        return false;
    // A province number of 0 or less stands for no province and ends in false, like a province of
    // ocean or river.
    const CProvince* p = unit.province > 0 ? GetProvince(unit.province) : nullptr;
    if (!p || p->terrain == TERRAIN_OCEAN || p->terrain == TERRAIN_RIVER)
        return false;
    return unit.IsInSupply();
}

// Activate tests these same four values to decide whether the convoy button is offered, so a base
// type added here has to be added there too. The index order does not follow the order of the
// types.
float DdConvoyShipsOf(int32_t baseType)
{
    switch (baseType) {
    case 30: return GameConstants.economy.value[74];
    case 22: return GameConstants.economy.value[76];
    case 25: return GameConstants.economy.value[75];
    case 27: return GameConstants.economy.value[77];
    default: return 0.0f;
    }
}

// The use row: the present use, then the base use at full strength.
void DdFormatUse(float now, float base, float maxStrength, char* out, size_t size)
{
    // The base use is stated for a strength of 100 and scaled to the division's maximum: a present
    // use of 1.5, a base of 2 and a maximum of 150 give "1.5 (3.0)".
    std::snprintf(out, size, "%.1f (%.1f)", double(now), double(base) * double(maxStrength) / 100.0);
}

// Rounds to a whole number and writes a backslash before the percent sign, 55 becoming "55\%", as
// the other percent texts of the page do.
void DdFormatPercent(float v, char* out, size_t size) { std::snprintf(out, size, "%.f\\%%", double(v)); }

// A weakened division's equipment text lists what it lacks: the full report style while a text is
// built, the player's own again on every way out.
class DdReportStyle {
public:
    // The player's style is read in the initialiser, before the body can change it, so the
    // destructor has the right one to put back.
    explicit DdReportStyle(const CDivision& d) : kept_(GetEquipmentListStyle())
    {
        // Strength already due to be lost counts as gone: 100 of 100 with 5 pending is a weakened
        // division. The comparison is exact, so the smallest shortfall is enough.
        if (d.strength - d.pending_strength_loss != d.max_strength)
            SetEquipmentListStyle(2);
    }
    ~DdReportStyle() { SetEquipmentListStyle(kept_); }
    // A copy would put the style back a second time, at whatever moment it happened to end, so
    // copying is ruled out.
    DdReportStyle(const DdReportStyle&) = delete;
    DdReportStyle& operator=(const DdReportStyle&) = delete;

private:
    int32_t kept_;
};

// The tooltips join these texts into std::string, which must not be built from a null pointer.
const char* DdText(const char* text) { return text ? text : ""; }

// "  (12.50\%)" of an upgrade under way; empty before it starts.
std::string DdProgress(float progress)
{
    // Written as a negated comparison so that a value that is not a number also yields the empty
    // text.
    if (!(progress > 0.0f))
        return std::string();
    char text[48];
    std::snprintf(text, sizeof text, "  (%.2f\\%%)", double(progress) * 100.0);
    return text;
}

}  // namespace

// Whole values lose their decimals and others get two: 12 gives "12" and 12.5 gives "12.50".
// Infinite and undefined values take the second form.
void FormatDivisionNumber(float value, char* out, size_t size)
{
    if (std::isfinite(value) && value == std::trunc(value))
        std::snprintf(out, size, "%.f", double(value));
    else
        std::snprintf(out, size, "%.2f", double(value));
}

// The maximum is named only where it differs from 100: 85 of 100 gives "85\%", 85 of 150 gives
// "85/150\%".
void FormatDivisionStrength(float strength, float maxStrength, char* out, size_t size)
{
    if (maxStrength == 100.0f)
        std::snprintf(out, size, "%.f\\%%", double(strength));
    else
        std::snprintf(out, size, "%.f/%.f\\%%", double(strength), double(maxStrength));
}

// Shows a hundred times the stored distance. Whether decimals appear is decided on the stored
// value, not the shown one: 2 gives "200", 0.25 gives "25.00".
void FormatFiringDistance(float distance, char* out, size_t size)
{
    const double shown = double(distance) * 100.0;
    if (std::isfinite(distance) && distance == std::trunc(distance))
        std::snprintf(out, size, "%.f", shown);
    else
        std::snprintf(out, size, "%.2f", shown);
}

// Multiplies the target model's base cost and build time by the entry's factors, the country's
// policies and type factors, and the economy constants. Both results are written on every path.
// The maximum strength scales the cost but not the time.
void UpgradePathCostAndTime(const CDivision& division, const CCountry& player, int32_t type,
                            const UpgradePathEntry& entry, float& cost, int32_t& time)
{
    // The player's own factors: its upgrading factor over all types, and each type's cost and time.
    const float overall = player.production_factors[4];
    const float kCost = division.max_strength * 0.01f * player.GetProductionPolicyEffect(19) *
                        player.GetProductionPolicyEffect(9) * overall * GameConstants.economy.value[37];
    const float kTime = player.GetProductionPolicyEffect(18) * player.GetProductionPolicyEffect(10) * overall *
                        GameConstants.economy.value[38];
    // These stay 0 when the target model is negative, out of range or has no record; the cost then
    // comes out as 0 and the time as 1.
    float baseCost = 0.0f;
    float baseTime = 0.0f;
    const int32_t model = int32_t(entry.target_model);
    // The model is narrowed to 16 bits for the lookup, so larger numbers are turned away first
    // instead of wrapping round to another model.
    if (type >= 0 && type < kUnitTypeSlots && model >= 0 && model <= INT16_MAX)
        if (const CDivisionModel* record = player.GetDivisionModelRecord(uint32_t(type), int16_t(model))) {
            baseCost = record->cost;
            baseTime = float(record->build_time);
            // The country's changes for the type are added before any factor is applied, so the
            // factors scale them together with the record's own values.
            if (const CDivisionModel* mods = player.GetDivisionTypeModifiers(uint32_t(type))) {
                baseCost += mods->cost;
                baseTime += float(mods->build_time);
            }
        }
    const bool typed = type >= 0 && type < kUnitTypeSlots;
    // Element 1 of the pair belongs to the cost and element 0 to the time, the reverse of the
    // order in CustomUpgradeFactors. A type outside the table counts with a neutral factor of 1.
    const float typeCost = typed ? player.division_type_factors[type][1] : 1.0f;
    const float typeTime = typed ? player.division_type_factors[type][0] : 1.0f;
    cost = typeCost * entry.cost_factor * baseCost * kCost;
    float raw = typeTime * entry.time_factor * baseTime * kTime;
    // A boosted path is divided by the square of the gap between the country's latest model of the
    // target type and the division's own model number. With latest 5 and own 2 the gap is 3, so a
    // raw time of 90 becomes 10. Gaps of 1 or less change nothing, which also keeps zero out of
    // the divisor, and the cost is not touched.
    if (entry.boost != 0.0f && type >= 0 && type < kUnitTypeSlots) {
        const int32_t n = player.GetLatestDivisionModel(uint32_t(type)) - int32_t(division.model);
        if (n > 1)
            raw /= float(n * n);
    }
    // Cuts the fraction off and adds one, so a non-negative raw time takes at least one day or
    // step: 10.0 gives 11 and 0.4 gives 1.
    time = int32_t(raw) + 1;
}

// --- The brigade picker ---

CBrigadePicker::CBrigadePicker(CHumanCountry* owner)
    : CVisual("gfx\\interface\\bg_brigade.bmp"), list(224, 400, 0, 0), human(owner)
{
    list.SetTarget(CScreen::backBuffer);
    // The list is made once, here, for the division selected at this moment; the page therefore
    // sets the second selection before it creates the picker.
    const auto* division = owner ? dynamic_cast<const CDivision*>(owner->GetSecondSelectedObject()) : nullptr;
    if (division)
        for (auto* n = owner->division_pool.head; n; n = n->next) {
            // Removed nodes stay linked in the pool's list and have to be passed over. The
            // remaining tests match those that enable the page's attach button, so that an enabled
            // button leads to a list with something in it.
            CDivision* d = n->value;
            // The picker owns the plates and deletes them in its destructor; the divisions behind
            // them stay with the pool.
            if (!n->removed && d && !d->flags[kFlagDormant] && d->IsStandAloneBrigade() && MayAttachPoolBrigade(division, d))
                list.AddTail(new CPoolDivisionPlate(d));
        }
    close_button = new CTextButton(TextDB.GetText("CLOSE"), CFontRegistry::GetFont("eurostilecond14bold.bmp"), 120);
    close_button->SetTarget(CScreen::backBuffer);
}

CBrigadePicker::~CBrigadePicker()
{
    for (auto* n = list.head; n; n = n->next)
        delete n->value;
    // Drops the nodes after their plates are deleted, so the list member is not left with pointers
    // to dead plates when its own destructor runs.
    list.RemoveAll();
    delete close_button;
}

// A result of 1 tells the page to delete the picker, which it cannot do itself in the middle of
// its own method. Any other value is handed on, so a 1 coming from the list or the button closes
// it as well.
int32_t CBrigadePicker::HandleEvent(CKVEvent* event)
{
    int32_t r = list.HandleEvent(event);
    if (r == 0) {
        r = close_button->HandleEvent(event);
        if (close_button->clicked)
            return 1;
    }
    // Letting go of the left button outside the picture closes the picker, provided neither the
    // list nor the button took the event.
    if (r == 0 && ui::EventType(event) == _CKVEVT_MOUSELBUP_ && !HitTestPixel(ui::EventX(event), ui::EventY(event)))
        return 1;
    return r;
}

int32_t CBrigadePicker::Draw(int32_t argument)
{
    CVisual::Draw(argument);
    // The list moves with the picker, while the name and the close button below use fixed screen
    // positions. They fit the place the page gives the picker, 16 by 112; moving it means changing
    // them too.
    list.SetPosition(x, y + 40);
    list.Draw(argument);
    // Looks the selection up on each draw rather than keeping a pointer from the constructor, so a
    // division that has vanished merely leaves the name out.
    if (const auto* d = human ? dynamic_cast<const CDivision*>(human->GetSecondSelectedObject()) : nullptr)
        if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
            bold->DrawTextCentered(d->name.c_str(), 128, 116, CScreen::backBuffer, RgbToPixel16(0, 0, 0));
    close_button->SetPosition(64, 600);
    close_button->Draw(argument);
    return 0;
}

// Coordinates are tested against the list first; the rest of the picker has no tooltip.
const char* CBrigadePicker::GetTooltip(int32_t px, int32_t py)
{
    return list.ContainsPoint(px, py) ? list.GetTooltipText1(px, py) : nullptr;
}

const char* CBrigadePicker::GetTooltipDetails(int32_t px, int32_t py)
{
    return list.ContainsPoint(px, py) ? list.GetTooltipText2(px, py) : nullptr;
}

// --- The page ---

CDivisionDetailsWindow::CDivisionDetailsWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    auto button = [](const char* file) {
        auto* b = new CButton(file, 0, -1);
        b->SetTarget(CScreen::backBuffer);
        return b;
    };
    convoys_button = button("gfx\\interface\\button_to_convoys.bmp");
    disband_button = button("gfx\\interface\\button_disband.bmp");
    detach_button = button("gfx\\interface\\button_detach.bmp");
    attach_button = button("gfx\\interface\\button_attach.bmp");
    kills_button = button("gfx\\interface\\button_kills.bmp");
    load_nuke_button = button("gfx\\interface\\button_loadnuke.bmp");
    unload_nuke_button = button("gfx\\interface\\button_unloadnuke.bmp");
    nuke_icon = new CVisual("gfx\\interface\\res_nuke.bmp");
    // The layout is asked for here to set the width, and again at each draw to set the place.
    name_box = new CEditBox(0, 0, AlternativeLayout() ? 280 : 192, 63, CFontRegistry::GetFont("eurostilecond20bold.bmp"),
                            CScreen::backBuffer, "");
    name_box->SetColorCode("%000");
    name_box->focused = 0;
    for (int32_t i = 0; i < 5; ++i) {
        brigade_pictures[i] = new CVisual("gfx\\interface\\auxiliary.bmp");
        // The picture is cut into one frame per brigade type only if each frame would be at least
        // 4 pixels wide: with 20 types, a width of 80 passes and 79 does not. A narrower picture
        // keeps the frames it has.
        if (BrigadeTypeCount > 1 && brigade_pictures[i]->GetWidth() / BrigadeTypeCount >= 4)
            brigade_pictures[i]->SetFrameCount(BrigadeTypeCount);
        brigade_buttons[i] = button("gfx\\interface\\btn_medium.bmp");
        // The button stays down after a click, which lets IsDown tell whether its slot is chosen.
        brigade_buttons[i]->springs_back = 0;
    }
    division_picture = new CVisual("gfx\\interface\\ill_div_noimage.bmp");
    background = new CVisual(AlternativeLayout() ? "gfx\\interface\\bg_division2.bmp" : "gfx\\interface\\bg_division.bmp");
    brigades_box = new CVisual("gfx\\interface\\brigades_box.bmp");
    // Stands in until Activate builds the real one, because Draw uses the selector without testing
    // for null.
    selector = new CDropDown(220, 252, 0);
    details_icon = new CVisual("gfx\\interface\\icon_details.bmp");
}

// Rows, picker and selector are replaced while the page lives, and the last of each is freed here.
// Deleting a null pointer does nothing, so those that are absent need no test. The division is
// known by id only and is not the page's to delete.
CDivisionDetailsWindow::~CDivisionDetailsWindow()
{
    for (int32_t i = 0; i < 5; ++i) {
        delete brigade_pictures[i];
        delete brigade_buttons[i];
    }
    delete province_row;
    delete unit_row;
    delete background;
    delete brigades_box;
    delete division_picture;
    delete picker;
    delete name_box;
    for (CButton* b : {disband_button, detach_button, attach_button, kills_button, convoys_button, load_nuke_button,
                       unload_nuke_button})
        delete b;
    delete nuke_icon;
    delete selector;
    delete details_icon;
}

bool CDivisionDetailsWindow::AlternativeLayout() const { return GameConstants.mod.value[43] == 1.0f; }

// Gives null once the division is gone or when the id belongs to some other kind of object.
// Callers test the result, and they fetch it again after handling an event that may have removed
// the division.
CDivision* CDivisionDetailsWindow::GetDivision() const
{
    return division_id.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(division_id));
}

// The page counts as locked while the name box has the focus. Activate and Refill both take the
// focus away and so end the lock.
bool CDivisionDetailsWindow::IsNavigationLocked() { return name_box && name_box->focused != 0; }

// The constant is a percentage and 0 switches the rule off. With 25, a strength of 20 out of 100
// gives 0.2, which is below 0.25; exactly 25 is not below. The test of the maximum avoids dividing
// by zero. Where this is true, the page clears any_selected and so offers no detaching.
bool CDivisionDetailsWindow::BelowStrengthShare(const CDivision& d) const
{
    const float share = GameConstants.mod.value[50] / 100.0f;
    return share > 0.0f && d.max_strength > 0.0f && d.strength / d.max_strength < share;
}

// Sets the five buttons from the division's slots. Activate passes true to start with nothing
// chosen; UpdateButtonStates passes false, so the choice outlives the refresh that comes with each
// event.
void CDivisionDetailsWindow::SetUpBrigadeButtons(bool clearFlags)
{
    if (clearFlags) {
        for (uint8_t& f : selection_flags)
            f = 0;
        any_selected = 0;
    }
    // All five start up and disabled, so empty slots, and the whole set when the division is gone,
    // need no handling of their own below.
    for (CButton* b : brigade_buttons) {
        b->SetUp();
        b->Disable();
    }
    single_detachable = -1;
    const CDivision* d = GetDivision();
    if (!d)
        return;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t type = d->brigade_types[i];
        if (type <= 0)
            continue;
        if (DdBrigadeDetachableType(type)) {
            brigade_buttons[i]->Enable();
            // The loop above raised all the buttons, so a chosen slot has to be pressed down again
            // to agree with its flag.
            if (selection_flags[i])
                brigade_buttons[i]->SetDown();
            else
                brigade_buttons[i]->SetUp();
            // Holds -1 for no detachable brigade, the slot number for exactly one and -2 for
            // several. With slots 0 and 2 detachable it goes from -1 to 0 and then to -2, and a
            // further one leaves it at -2.
            single_detachable = single_detachable == -1 ? i : -2;
        } else {
            // A brigade that cannot be detached must not keep a flag, because the flags decide
            // which slots are sent in the detach orders.
            selection_flags[i] = 0;
            brigade_buttons[i]->SetUp();
            brigade_buttons[i]->Disable();
        }
    }
}

void CDivisionDetailsWindow::Activate()
{
    auto* second = owner ? dynamic_cast<CDivision*>(owner->GetSecondSelectedObject()) : nullptr;
    // With nothing selected, or something that is not a division, the id becomes null and the page
    // is set up empty.
    division_id = second ? second->GetId() : kNullId;
    CDivision* d = GetDivision();
    // An open picker lists brigades fitting the earlier division, so it does not carry over.
    delete picker;
    picker = nullptr;
    // A map mode that shows no units gives way to mode 1, as on the unit lists.
    if ((MapDisplayFlags & 1u) == 0 && owner) {
        RecolorMap(owner->GetIndex(), 1);
        InvalidateMap();
    }
    // Stays 0 for base types not named below and for a division without a unit.
    can_send_to_convoys = 0;
    if (d && d->unit) {
        switch (d->base_type) {
        case 22: can_send_to_convoys = GameConstants.economy.value[76] > 0.0f; break;
        case 25: can_send_to_convoys = GameConstants.economy.value[75] > 0.0f; break;
        case 27: can_send_to_convoys = GameConstants.economy.value[77] > 0.0f; break;
        case 30:
            // Needs at least one transport that carries nothing: 3 transports with 2 divisions
            // aboard leave 1 and pass, 2 with 2 leave none. A unit that is not naval counts as 0.
            can_send_to_convoys = GameConstants.economy.value[74] > 0.0f &&
                                  (d->unit->AsNavalUnit() ? d->unit->AsNavalUnit()->CountTransports() - d->unit->AsNavalUnit()->CountTransportedDivisions() : 0) >= 1;
            break;
        default: break;
        }
        if (can_send_to_convoys && d->unit->province > 0) {
            const CProvince* p = GetProvince(d->unit->province);
            // At sea or out of supply the ships cannot be handed over, whatever the type test
            // said.
            if ((p && (p->terrain == TERRAIN_OCEAN || p->terrain == TERRAIN_RIVER)) || !d->unit->IsInSupply())
                can_send_to_convoys = 0;
        }
    }
    name_box->focused = 0;
    name_box->Clear();
    name_box->SetText(d ? d->name.c_str() : "");
    // Both rows are made for one particular unit and province, so they are rebuilt here instead of
    // updated.
    delete province_row;
    province_row = d && d->unit ? new CProvinceGroupRow(d->unit->province, CProvinceGroupRow::Base::None) : nullptr;
    delete unit_row;
    unit_row = d && d->unit ? new CUnitRow(d->unit, nullptr) : nullptr;
    division_picture->SetImageByName("gfx\\interface\\ill_div_noimage.bmp");
    if (d)
        if (const CCountry* c = d->GetController()) {
            const std::string path = c->ChooseModelPicturePath(int32_t(d->type), int32_t(d->model));
            if (!path.empty() && FileExists(path.c_str()))
                division_picture->SetImageByName(path.c_str());
        }
    // The order matters: the selector is filled from entries, available and own, which this call
    // sets.
    RebuildUpgradeEntries();
    RebuildSelector();
    SetUpBrigadeButtons(true);
    // With just one detachable brigade there is nothing to choose between, so it is chosen at once
    // and the detach button can be used directly.
    if (single_detachable >= 0) {
        selection_flags[single_detachable] = 1;
        brigade_buttons[single_detachable]->SetDown();
        any_selected = 1;
    }
    // Has to follow the choice above, since a division that is too weak must end with nothing
    // selected.
    if (d && BelowStrengthShare(*d))
        any_selected = 0;
}

// Fills one entry per target type in three layers, each overwriting the last: the custom paths,
// then the target named by the division's model record, then the path the division is already on.
// An entry holds present, target model, cost factor, time factor and boost, in that order.
void CDivisionDetailsWindow::RebuildUpgradeEntries()
{
    available = 0;
    own = 0;
    current_target_model = -1;
    current_target_type = kNoDivisionType;
    CDivision* d = GetDivision();
    if (!d)
        return;
    current_target_model = d->upgrade_target_model;
    // A type outside the valid range is read as no target, so it cannot be used as an index
    // further down.
    current_target_type = d->upgrade_target_type >= 0 && d->upgrade_target_type < kNoDivisionType ? d->upgrade_target_type
                                                                                              : kNoDivisionType;
    // One place is held back because the entry at index count is the choice that switches
    // upgrading off.
    const int32_t count = std::clamp(DivisionTypeCount, 0, kEntryCount - 1);
    if (owner && d->GetController() == owner) {
        own = 1;
        const int32_t from = int32_t(d->type);
        for (int32_t i = 0; i < count; ++i) {
            // A negative first factor marks a pair of types with no path between them.
            const bool path = from >= 0 && from < kUnitTypeSlots && CustomUpgradeFactors[from][i][0] >= 0.0f;
            if (!path) {
                entries[i] = {0.0f, -1.0f, 1.0f, 1.0f, 0.0f};
                continue;
            }
            entries[i] = {1.0f, float(owner->GetLatestDivisionModel(uint32_t(i))), CustomUpgradeFactors[from][i][0],
                          CustomUpgradeFactors[from][i][1], 0.0f};
            available = 1;
        }
        for (int32_t i = count; i < kEntryCount; ++i)
            entries[i] = {0.0f, -1.0f, 1.0f, 1.0f, 0.0f};
        // The off entry is present but does not set available. If it is the only one, the selector
        // shows the disabled text instead of a list with one useless choice.
        entries[count] = {1.0f, -1.0f, 1.0f, 1.0f, 0.0f};
        if (const CDivisionModel* record = GlobalData.GetDivisionModel(d->type, d->model);
            record && record->upgrade_target_model >= 0 && record->upgrade_target_type >= 0 &&
            record->upgrade_target_type < count) {
            UpgradePathEntry& e = entries[record->upgrade_target_type];
            e = {1.0f, float(record->upgrade_target_model), 1.0f, 1.0f, record->upgrade_time_boost ? 1.0f : 0.0f};
            // The factors come from the division's own record if that is marked on_upgrade,
            // otherwise from the target's record. If the target has no record, both stay at 1.
            if (record->on_upgrade) {
                e.cost_factor = record->upgrade_cost_factor;
                e.time_factor = record->upgrade_time_factor;
            } else if (const CDivisionModel* target = GlobalData.GetDivisionModel(
                           uint32_t(record->upgrade_target_type), int32_t(record->upgrade_target_model))) {
                e.cost_factor = target->upgrade_cost_factor;
                e.time_factor = target->upgrade_time_factor;
            }
            available = 1;
        }
        // Goes last so that a running upgrade keeps the model, factors and boost stored in the
        // division, even where the layers above give other values.
        if (current_target_model >= 0 && current_target_type < count) {
            entries[current_target_type] = {1.0f, float(current_target_model), d->upgrade_cost_factor,
                                            d->upgrade_time_factor, d->flags[kFlagUpgradeBoost] ? 1.0f : 0.0f};
            available = 1;
        }
    } else {
        // For another country's division the entries are not filled and may still hold those of an
        // earlier division, so they are to be read only while own is set.
        available = current_target_model >= 0 ? 1 : 0;
    }
}

void CDivisionDetailsWindow::RebuildSelector()
{
    delete selector;
    selector = new CDropDown(220, 252, 0);
    CDivision* d = GetDivision();
    if (!available || !d) {
        // A single line, and a height for just that line, takes the place of the list when there
        // is no path to show.
        selector->AddEntry(TextDB.GetText("UPGRADE_PATH_DISABLED"), 0, false);
        selector->SelectById(0);
        selector->SetOpenHeight(16);
        return;
    }
    const int32_t count = std::clamp(DivisionTypeCount, 0, kEntryCount - 1);
    // The marker for no target lies outside the list, so it is turned into the id of the off entry
    // for SelectById to find. HandleEvent turns it back when it sends the order.
    if (current_target_type > count)
        current_target_type = count;
    // Gives "+" if the country is allowed the type and has that very model in its list, and "-"
    // otherwise. Nodes marked removed do not count.
    auto sign = [](const CCountry* c, int32_t type, int32_t model) {
        if (!c || type < 0 || type >= kUnitTypeSlots || !c->allowed_divisions[type])
            return "-";
        for (auto* n = c->division_models[type].head; n; n = n->next)
            if (!n->removed && int32_t(n->value) == model)
                return "+";
        return "-";
    };
    if (own) {
        int32_t shown = 0;
        for (int32_t i = 0; i <= count; ++i) {
            const UpgradePathEntry& e = entries[i];
            if (e.present == 0.0f)
                continue;
            char text[256];
            if (i == count) {
                std::snprintf(text, sizeof text, "%s", TextDB.GetText("UPGRADE_PATH_OFF"));
            } else {
                float cost = 0.0f;
                int32_t time = 0;
                UpgradePathCostAndTime(*d, *owner, i, e, cost, time);
                // The text receives the sign, short name, model counted from 1, cost, time, and
                // the product of time and cost.
                FormatText(text, sizeof text, TextDB.GetText("UPGRADE_PATH_OWN"), sign(owner, i, int32_t(e.target_model)),
                           GetDivisionTypeShortName(i), double(e.target_model + 1.0f), double(cost), double(time),
                           double(float(time) * cost));
            }
            // The entry's id is its index in entries, which is how HandleEvent gets from the
            // selection back to the path.
            selector->AddEntry(text, uint32_t(i), true);
            ++shown;
        }
        // Allows 16 pixels for each line and one more for the head: 5 entries open to 96. From 15
        // entries on the sum is 256 or more, and the height given at construction stays.
        if ((shown + 1) * 16 < 252)
            selector->SetOpenHeight((shown + 1) * 16);
        selector->SelectById(uint32_t(current_target_type));
        return;
    }
    // A foreign division shows just its present target, with no cost or time, since those are
    // worked out from the player's own factors.
    char text[256];
    FormatText(text, sizeof text, TextDB.GetText("UPGRADE_PATH_FOREIGN"),
               sign(d->GetController(), current_target_type, current_target_model), GetDivisionTypeShortName(current_target_type),
               current_target_model + 1);
    selector->AddEntry(text, uint32_t(current_target_type), false);
    selector->SelectById(uint32_t(current_target_type));
    selector->SetOpenHeight(16);
}

// Runs before the buttons see an event, because a battle, a loss of supply or a change in the pool
// may have come since the last one. Each button is enabled first and then disabled by the rules
// that apply to it.
void CDivisionDetailsWindow::UpdateButtonStates()
{
    CDivision* d = GetDivision();
    if (!d || !d->unit)
        return;
    const CUnit& unit = *d->unit;
    const bool busy = unit.IsInBattle() || unit.currentCombat;
    const bool mine = unit.GetController() == owner;
    for (CButton* b : {disband_button, convoys_button}) {
        b->Enable();
        if (busy || !mine)
            b->Disable();
    }
    if (d->IsAirDivision()) {
        load_nuke_button->Enable();
        unload_nuke_button->Enable();
        // An empty stock blocks loading alone; the test after it blocks both directions, as it
        // asks whether the load may be changed at all.
        if (!owner || owner->nuke <= 0)
            load_nuke_button->Disable();
        if (!mine || !owner || !owner->CanChangeNukeLoad(d))
            load_nuke_button->Disable(), unload_nuke_button->Disable();
    }
    const bool changeable = DdBrigadesMayChange(unit, owner);
    detach_button->Enable();
    attach_button->Enable();
    if (!changeable) {
        detach_button->Disable();
        attach_button->Disable();
    }
    // This enables the detachable slots again, so the rules that take them away have to come after
    // it.
    SetUpBrigadeButtons(false);
    if (d->IsLocked() || single_detachable == -1)
        detach_button->Disable();
    if (!changeable)
        for (int32_t i = 0; i < 5; ++i) {
            brigade_buttons[i]->SetUp();
            brigade_buttons[i]->Disable();
            // The flags go together with the buttons, so a choice made before the unit became
            // unchangeable cannot be sent afterwards.
            selection_flags[i] = 0;
        }
    // Counted anew because the steps above may have cleared flags.
    any_selected = 0;
    for (uint8_t f : selection_flags)
        any_selected = any_selected || f;
    if (BelowStrengthShare(*d))
        any_selected = 0;
    if (!any_selected)
        detach_button->Disable();
    bool attachable = false;
    // Stops at the first pool brigade that fits, as it only matters whether there is one.
    if (owner)
        for (auto* n = owner->division_pool.head; n && !attachable; n = n->next)
            attachable = !n->removed && n->value && !n->value->flags[kFlagDormant] && n->value->IsStandAloneBrigade() &&
                         MayAttachPoolBrigade(d, n->value);
    if (!attachable)
        attach_button->Disable();
    if (d->IsNavalDivision()) {
        kills_button->Enable();
        // The button is disabled while the division has sunk nothing, so it does not lead to an
        // empty page.
        if (d->CountShipsSunk() == 0)
            kills_button->Disable();
    }
}

// In this chain 0 means the event is still free for the next control, and 3 is returned when an
// order, a question or a new page has dealt with it. The picker comes first because it is drawn
// over the others.
int32_t CDivisionDetailsWindow::HandleEvent(CKVEvent* event)
{
    int32_t r = 0;
    CDivision* d = GetDivision();
    if (d && d->unit) {
        if (picker) {
            r = picker->HandleEvent(event);
            // The picker's wish to close becomes 3, so the click that closed it does not also
            // reach a button underneath.
            if (r == 1) {
                delete picker;
                picker = nullptr;
                r = 3;
            }
        }
        if (r == 0 && unit_row)
            r = unit_row->HandleEvent(event);
        if (r == 0) {
            UpdateButtonStates();
            if (d->IsAirDivision()) {
                // Only the button matching the present load takes part, the same one that Draw may
                // show.
                CButton* nuke = d->flags[kFlagCarriesNuke] ? unload_nuke_button : load_nuke_button;
                r = nuke->HandleEvent(event);
                if (nuke->clicked && !nuke->disabled && owner) {
                    if (nuke == unload_nuke_button)
                        owner->SendUnloadNuke(d);
                    else
                        owner->SendLoadNuke(d);
                    return r;
                }
            }
        }
        if (r == 0) {
            r = disband_button->HandleEvent(event);
            if (disband_button->clicked && !disband_button->disabled && owner) {
                // AskConfirmation is given no division, just a number, so the division is made the
                // second selection beforehand.
                owner->SetSecondSelectedId(d->GetId());
                owner->AskConfirmation(0);
                return 3;
            }
        }
        if (r == 0 && can_send_to_convoys) {
            r = convoys_button->HandleEvent(event);
            if (convoys_button->clicked && !convoys_button->disabled && owner) {
                owner->SetSecondSelectedId(d->GetId());
                owner->AskConfirmation(2);
                return 3;
            }
        }
        if (r == 0 && province_row)
            r = province_row->HandleEvent(event);
        if (r == 0 && !detach_button->disabled)
            for (int32_t i = 0; i < 5 && r == 0; ++i) {
                if (d->brigade_types[i] <= 0)
                    continue;
                r = brigade_buttons[i]->HandleEvent(event);
                selection_flags[i] = brigade_buttons[i]->IsDown() && !brigade_buttons[i]->disabled ? 1 : 0;
            }
        if (r == 0 && !detach_button->disabled) {
            any_selected = 0;
            for (uint8_t f : selection_flags)
                any_selected = any_selected || f;
            if (BelowStrengthShare(*d))
                any_selected = 0;
        }
        if (r == 0 && any_selected) {
            r = detach_button->HandleEvent(event);
            if (detach_button->clicked && !detach_button->disabled && owner) {
                // From the highest slot down: each slot number still holds when its order is carried out.
                for (int32_t i = 4; i >= 0; --i)
                    if (selection_flags[i] && d->brigade_types[i] > 0)
                        owner->SendRemoveBrigade(d, uint16_t(i));
                Activate();
                return 3;
            }
        }
        if (r == 0) {
            r = attach_button->HandleEvent(event);
            if (attach_button->clicked && !attach_button->disabled && owner) {
                // Must come before the picker is created, because its constructor reads the
                // division from the second selection.
                owner->SetSecondSelectedId(d->GetId());
                delete picker;
                picker = new CBrigadePicker(owner);
                picker->SetPosition(16, 112);
                return 3;
            }
        }
        // While Ctrl is held the name box is left out, and the event goes on to the controls after
        // it instead of being typed into the name.
        if (r == 0 && !ui::CtrlHeld())
            r = name_box->HandleEvent(event);
        if (r == 0 && d->IsNavalDivision()) {
            r = kills_button->HandleEvent(event);
            if (kills_button->clicked && !kills_button->disabled && owner) {
                owner->SetSecondSelectedId(d->GetId());
                owner->ShowSidebarWindow(17);
                return 3;
            }
        }
    }
    if (r == 0 && selector) {
        r = selector->HandleEvent(event);
        // The selection is read after each event and compared with the present target, so a change
        // is noticed here and not reported by the selector. The division is fetched again because
        // the steps above may have removed it.
        d = GetDivision();
        const int64_t chosen = selector->GetSelectedId();
        // The flag own and the range are tested before entries is indexed, since its contents hold
        // for the player's own divisions only.
        if (d && owner && d->GetController() == owner && own && chosen >= 0 && chosen < kEntryCount &&
            chosen != current_target_type && entries[chosen].present != 0.0f) {
            current_target_type = int32_t(chosen);
            const UpgradePathEntry& e = entries[chosen];
            const int32_t count = std::clamp(DivisionTypeCount, 0, kEntryCount - 1);
            // The off entry goes out as kNoDivisionType with its target model of -1. The factors
            // sent are the entry's, the same ones the shown cost and time were worked out from.
            owner->SendDivisionUpgradePath(d->GetId(), chosen == count ? kNoDivisionType : uint32_t(chosen),
                                           int32_t(e.target_model), e.cost_factor, e.time_factor, e.boost == 1.0f ? 1 : 0);
            // Activate deletes this selector and builds another, so the method returns without
            // using it again.
            Activate();
            return 3;
        }
    }
    if (r == 0)
        r = CSidebarWindow::HandleEvent(event);
    d = GetDivision();
    // A division gone, or out of its unit, leaves the page.
    if ((!d || !d->unit) && owner && owner->sidebar_page == 21)
        owner->ShowSidebarWindow(0);
    return r;
}

// Sends the name in the box as a rename order when it differs from the division's. Case is ignored
// in the comparison, so a change in case alone sends nothing.
void CDivisionDetailsWindow::Refill()
{
    CDivision* d = GetDivision();
    if (!d || !owner || !name_box)
        return;
    name_box->focused = 0;
    if (strcasecmp(name_box->GetText(), d->name.c_str()) != 0)
        owner->SendRenameDivision(d, name_box->GetText());
}

// Steps through the unit's divisions in list order and wraps round at both ends; a unit with one
// division shows the same one again.
void CDivisionDetailsWindow::ShowDivisionAt(int32_t step)
{
    CDivision* d = GetDivision();
    if (!d || !d->unit || !owner)
        return;
    std::vector<CDivision*> all;
    for (auto* n = d->unit->divisions.head; n; n = n->next)
        if (!n->removed && n->value)
            all.push_back(n->value);
    const auto at = std::find(all.begin(), all.end(), d);
    // Covers a division whose node is marked removed: it is not among those gathered and so has no
    // neighbours.
    if (at == all.end())
        return;
    const int32_t size = int32_t(all.size());
    const int32_t i = int32_t(at - all.begin());
    // The remainder of a negative number is negative in C++, so the size is added before the
    // second remainder: from index 0 of 4, a step of -1 gives -1, then 3.
    CDivision* next = all[size_t(((i + step) % size + size) % size)];
    // The new division is selected before the page is shown, because Activate takes it from there.
    owner->SetSecondSelectedId(next->GetId());
    owner->ShowSidebarWindow(21);
}

void CDivisionDetailsWindow::ShowNextItem() { ShowDivisionAt(1); }
void CDivisionDetailsWindow::ShowPreviousItem() { ShowDivisionAt(-1); }

// Writes label keys and value texts side by side and returns how many rows were used. A naval
// division fills all 21, so one more row there needs larger arrays here, in the declaration and in
// Draw. Land uses 16 and air 18.
int32_t CDivisionDetailsWindow::BuildStatistics(const CDivision& d, const char* labels[21], char values[21][64]) const
{
    // Switches the defence labels to another set of texts; the values are the same either way.
    const bool alt = GameConstants.combat.value[262] == 1.0f;
    int32_t n = 0;
    auto number = [&](const char* label, float v) {
        labels[n] = label;
        FormatDivisionNumber(v, values[n], 64);
        ++n;
    };
    auto percent = [&](const char* label, float v) {
        labels[n] = label;
        DdFormatPercent(v, values[n], 64);
        ++n;
    };
    labels[n] = "BINFO_STRENGTH";
    FormatDivisionStrength(d.strength, d.max_strength, values[n], 64);
    ++n;
    labels[n] = "BINFO_ORG";
    std::snprintf(values[n], 64, "%.f/%.f\\%%", double(d.organisation), double(d.GetMaxOrganisation()));
    ++n;
    percent("BINFO_MOR", d.morale);
    auto uses = [&]() {
        labels[n] = "BINFO_SU";
        DdFormatUse(d.GetSupplyUse(true), d.supply_consumption, d.max_strength, values[n], 64);
        ++n;
        labels[n] = "BINFO_FU";
        DdFormatUse(d.GetFuelUse(true), d.fuel_consumption, d.max_strength, values[n], 64);
        ++n;
    };
    auto efficiency = [&]() {
        labels[n] = "ESE_NAME";
        // The efficiency is a fraction and is shown as a percentage, 0.75 giving "75\%".
        DdFormatPercent(d.GetSupplyEfficiency(d.unit != nullptr) * 100.0f, values[n], 64);
        ++n;
    };
    // The class of the division picks the rows. One that is none of the three keeps just strength,
    // organisation and morale.
    if (const auto* land = dynamic_cast<const CLandDivision*>(&d)) {
        percent("BINFO_SO", land->softness);
        number("BINFO_HA", land->hard_attack);
        number("BINFO_SA", land->soft_attack);
        number("BINFO_AA", land->air_attack);
        number(alt ? "UIW_2_DEFENCE" : "BINFO_DD", land->defensiveness);
        number(alt ? "UIW_2_TOUGHNESS" : "BINFO_TD", land->toughness);
        number(alt ? "UIW_2_AIRDEFENCE" : "BINFO_AD", land->air_defence);
        number("BINFO_SP", land->suppression);
        number("BINFO_MS", land->GetMaxSpeed());
        uses();
        number("BINFO_EXP", land->experience);
        efficiency();
    } else if (const auto* naval = dynamic_cast<const CNavalDivision*>(&d)) {
        number("BINFO_SEA", naval->sea_attack);
        number("BINFO_SHOR", naval->shore_bombardment);
        number("BINFO_AA", naval->air_attack);
        number(alt ? "UIW_2_SEADEFENCE" : "BINFO_SD", naval->sea_defence);
        number(alt ? "UIW_2_AIRDEFENCE" : "BINFO_AD", naval->air_defence);
        number("BINFO_MS", naval->GetMaxSpeed());
        uses();
        number("BINFO_RANGE", naval->range[0]);
        number("BINFO_SDC", naval->surface_detection);
        number("BINFO_ADC", naval->air_detection);
        number("BINFO_SUC", naval->sub_detection);
        number("BINFO_SUA", naval->sub_attack);
        number("BINFO_SCA", naval->convoy_attack);
        number("BINFO_VIS", naval->visibility);
        number("BINFO_EXP", naval->experience);
        labels[n] = "BINFO_FD";
        FormatFiringDistance(naval->distance, values[n], 64);
        ++n;
        efficiency();
    } else if (const auto* air = dynamic_cast<const CAirDivision*>(&d)) {
        number("BINFO_STR", air->strategic_attack);
        number("BINFO_SA", air->soft_attack);
        number("BINFO_HA", air->hard_attack);
        number("BINFO_NAV", air->naval_attack);
        number("BINFO_AA", air->air_attack);
        number(alt ? "UIW_2_SURFACEDEFENCE" : "BINFO_SUD", air->surface_defence);
        number(alt ? "UIW_2_AIRDEFENCE" : "BINFO_AD", air->air_defence);
        number("BINFO_MS", air->GetMaxSpeed());
        uses();
        // The shorter of the two limits is shown: a range of 800 with an air limit of 600 gives
        // 600.
        number("BINFO_RANGE", std::min(air->range[0], air->air_limit));
        number("BINFO_SDC", air->surface_detection);
        number("BINFO_ADC", air->air_detection);
        number("BINFO_EXP", air->experience);
        efficiency();
    }
    return n;
}

int32_t CDivisionDetailsWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    CDivision* d = GetDivision();
    if (!d || !d->unit)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    CBitmapFont* font = DdRegular();
    const bool alt = AlternativeLayout();
    const CCountry* controller = d->GetController();
    // The pictures, buttons and slot arrays have five places, so the count is held to that before
    // it is used as a bound.
    const int32_t count = std::clamp(d->brigade_count, 0, 5);
    std::string typeLine = DdShortModel(GetDivisionTypeShortName(int32_t(d->type)), int32_t(d->model));
    bool first = true;
    for (int32_t i = 0; i < 5; ++i)
        if (i < count && d->brigade_types[i] > 0) {
            // The first brigade is set off with dashes and the others with slashes, as in "Inf-3
            // --  Art-2 / Eng-1".
            typeLine += first ? "  --  " : " / ";
            typeLine += DdShortModel(GetBrigadeTypeShortName(d->brigade_types[i]), d->brigade_models[i]);
            first = false;
        }
    const char* typeName = GetDivisionTypeName(int32_t(d->type));
    const char* modelName = controller ? controller->GetDivisionModelName(uint32_t(d->type), int16_t(d->model)) : "";
    char nameLine[256];
    std::snprintf(nameLine, sizeof nameLine, "%s (%s)", typeName ? typeName : "", modelName ? modelName : "");
    const int32_t limit = alt ? 300 : 224;
    std::string shortened = nameLine;
    // Takes characters off the end until the name fits the width of the layout. The test for an
    // empty string ends the loop if not even one character fits.
    while (font && !shortened.empty() && font->GetTextWidth(shortened.c_str()) > limit)
        shortened.pop_back();
    if (!alt) {
        background->SetPosition(16, 112);
        background->Draw(argument);
        name_box->SetPosition(20, 120);
        name_box->Draw(argument);
        division_picture->SetPosition(20, 144);
        division_picture->Draw(argument);
        brigades_box->SetPosition(214, 144);
        brigades_box->Draw(argument);
        for (int32_t i = 0; i < 5; ++i) {
            if (i < count && d->brigade_types[i] > 0) {
                const int32_t row = 150 + 19 * i;
                // A type beyond the frames of the picture leaves the frame as it was.
                if (d->brigade_types[i] < brigade_pictures[i]->frame_count)
                    brigade_pictures[i]->SetFrame(d->brigade_types[i]);
                brigade_pictures[i]->SetPosition(219, row);
                brigade_pictures[i]->Draw(argument);
                brigade_buttons[i]->SetPosition(240, row);
                brigade_buttons[i]->Draw(argument);
            } else {
                DdPark(brigade_pictures[i]);
                DdPark(brigade_buttons[i]);
            }
        }
        if (font) {
            font->DrawTextCentered(typeLine.c_str(), 128, 262, back, black);
            // The clip is 224 pixels wide, the same as the limit the name was shortened to, and
            // 128 is its middle.
            const plat::Rect clip{16, 0, 240, 768};
            font->DrawTextCentered(shortened.c_str(), 128, 248, back, black, &clip);
        }
    } else {
        background->SetPosition(0, 0);
        background->Draw(argument);
        name_box->SetPosition(32, 252);
        name_box->Draw(argument);
        division_picture->SetPosition(4, 86);
        division_picture->Draw(argument);
        DdPark(brigades_box);
        for (int32_t i = 0; i < 5; ++i) {
            if (i < count && d->brigade_types[i] > 0) {
                const int32_t row = 396 + 19 * i;
                brigade_pictures[i]->SetPosition(301, row);
                brigade_pictures[i]->Draw(argument);
                brigade_buttons[i]->SetPosition(322, row);
                brigade_buttons[i]->Draw(argument);
                if (font)
                    font->DrawTextRight(DdShortModel(GetBrigadeTypeShortName(d->brigade_types[i]), d->brigade_models[i]).c_str(),
                                        294, row + 2, back, black);
            } else {
                DdPark(brigade_pictures[i]);
                DdPark(brigade_buttons[i]);
            }
        }
        if (font) {
            font->DrawTextRight(DdShortModel(GetDivisionTypeShortName(int32_t(d->type)), int32_t(d->model)).c_str(), 340, 256,
                                back, black);
            const plat::Rect clip{40, 0, 340, 768};
            font->DrawTextCentered(shortened.c_str(), 185, 274, back, black, &clip);
        }
    }
    const int32_t y0 = alt ? 376 : 360;
    const char* labels[21] = {};
    char values[21][64] = {};
    const int32_t rows = BuildStatistics(*d, labels, values);
    // The more rows a kind has, the earlier it starts and the closer its lines stand. In the usual
    // layout the 21 naval rows run from 353 to 573 and so end above the buttons at 592.
    const int32_t start = d->IsLandDivision() ? y0 : d->IsNavalDivision() ? y0 - 7 : y0 - 3;
    const int32_t step = d->IsLandDivision() ? 13 : d->IsNavalDivision() ? 11 : 12;
    for (int32_t i = 0; font && i < rows; ++i) {
        font->DrawTextRight(TextDB.GetText(labels[i]), 168, start + step * i, back, black);
        font->DrawText(values[i], 186, start + step * i, back, black);
    }
    if (DdDetailsShown()) {
        details_icon->SetPosition(224, y0);
        details_icon->Draw(argument);
    } else {
        DdPark(details_icon);
    }
    if (d->flags[kFlagCarriesNuke]) {
        nuke_icon->SetPosition(alt ? 34 : 20, alt ? 380 : 354);
        nuke_icon->Draw(argument);
    }
    const int32_t by = alt ? 604 : 592;
    // The buttons are laid from right to left, 40 pixels apart, and one that is left out leaves no
    // gap. Without convoys, disband stands at 192 and attach at 152; with convoys, each moves one
    // place to the left.
    int32_t bx = 192;
    if (can_send_to_convoys) {
        convoys_button->SetPosition(bx, by);
        convoys_button->Draw(argument);
        bx -= 40;
    } else {
        DdPark(convoys_button);
    }
    disband_button->SetPosition(bx, by);
    disband_button->Draw(argument);
    bx -= 40;
    // A type that can have no brigades loses both buttons. Otherwise attaching is offered while a
    // slot is free, and detaching while something is selected.
    const int32_t limitBrigades = d->type >= 0 && d->type < kUnitTypeSlots ? MaxAllowedBrigades[d->type] : 0;
    if (limitBrigades > 0) {
        if (d->brigade_count < limitBrigades) {
            attach_button->SetPosition(bx, by);
            attach_button->Draw(argument);
            bx -= 40;
        } else {
            DdPark(attach_button);
        }
        if (any_selected) {
            detach_button->SetPosition(bx, by);
            detach_button->Draw(argument);
            bx -= 40;
        } else {
            DdPark(detach_button);
        }
    } else {
        DdPark(attach_button);
        DdPark(detach_button);
    }
    if (d->IsNavalDivision()) {
        kills_button->SetPosition(bx, by);
        kills_button->Draw(argument);
        bx -= 40;
    } else {
        DdPark(kills_button);
    }
    // Both are parked first, so that at most one is on the screen and the other cannot be hit at
    // an old place.
    DdPark(load_nuke_button);
    DdPark(unload_nuke_button);
    if (d->IsAirDivision()) {
        if (d->flags[kFlagCarriesNuke]) {
            unload_nuke_button->SetPosition(bx, by);
            unload_nuke_button->Draw(argument);
        } else if (owner && owner->CanStrategicallyBomb(d)) {
            load_nuke_button->SetPosition(bx, by);
            load_nuke_button->Draw(argument);
        }
    }
    // The unit's province under its row, which overlaps it.
    if (province_row) {
        province_row->SetPosition(alt ? 82 : 24, alt ? 322 : 314);
        province_row->Draw(argument);
    }
    if (unit_row) {
        unit_row->SetPosition(alt ? 74 : 16, alt ? 288 : 280);
        unit_row->Draw(argument);
    }
    selector->SetPosition(alt ? 76 : 18, alt ? 344 : 336);
    selector->Draw(argument);
    // Drawn last, so that it covers the controls beneath it.
    if (picker) {
        picker->SetPosition(16, 112);
        picker->Draw(argument);
    }
    return 0;
}

// Looks for the first control under the point and returns its short text, or null. An open picker
// answers for the whole page, so nothing beneath it shows a tooltip.
const char* CDivisionDetailsWindow::GetTooltipText1(int32_t px, int32_t py)
{
    CDivision* d = GetDivision();
    if (!d || !d->unit)
        return nullptr;
    if (picker)
        return picker->GetTooltip(px, py);
    const CCountry* controller = d->GetController();
    const int32_t count = std::clamp(d->brigade_count, 0, 5);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = d->brigade_types[i];
        if (type <= 0)
            continue;
        if (DdHit(brigade_pictures[i], px, py)) {
            // Has to live until the equipment text is built; the destructor then puts the player's
            // style back on the return.
            const DdReportStyle style(*d);
            const int16_t model = int16_t(d->brigade_models[i]);
            const char* name = controller ? controller->GetBrigadeModelName(uint32_t(type), model) : "";
            std::string head = std::string(DdText(GetBrigadeTypeShortDesc(type))) + "\n" + DdText(name) + " (" +
                               DdShortModel(GetBrigadeTypeShortName(type), d->brigade_models[i]) + ")" +
                               DdProgress(d->brigade_progress[i]);
            // The brigade is put alone in the first place and passed with no division type, so the
            // text covers its equipment without the division's.
            EquipmentListBrigade brigades[5];
            brigades[0].type = type;
            brigades[0].model = d->brigade_models[i];
            const std::string equipment = DdText(GetModelEquipmentListText(int32_t(kNoDivisionType), 0,
                                                                           d->strength - d->pending_strength_loss, brigades));
            const std::string details = controller ? controller->GetBrigadeTypeTooltip(uint32_t(type), model, 2) : "";
            std::snprintf(DetailsTip, sizeof DetailsTip, "%s%s%s", head.c_str(), equipment.c_str(), details.c_str());
            return DetailsTip;
        }
        if (DdHit(brigade_buttons[i], px, py))
            return TextDB.GetText(brigade_buttons[i]->disabled ? "DETACH_DISABLED_IRO" : "DETACH_SELLECT_IRO");
    }
    if (DdHit(division_picture, px, py)) {
        const DdReportStyle style(*d);
        const char* name = controller ? controller->GetDivisionModelName(uint32_t(d->type), int16_t(d->model)) : "";
        const std::string head = std::string(DdText(GetDivisionTypeShortDesc(int32_t(d->type)))) + "\n" + DdText(name) +
                                 " (" + DdShortModel(GetDivisionTypeShortName(int32_t(d->type)), int32_t(d->model)) +
                                 ")" + DdProgress(d->upgrade_progress);
        // Left at their defaults, so this text covers the division without its brigades, which
        // have tooltips of their own.
        const EquipmentListBrigade none[5];
        const std::string equipment = DdText(
            GetModelEquipmentListText(int32_t(d->type), int32_t(d->model), d->strength - d->pending_strength_loss, none));
        const std::string details =
            controller ? controller->GetDivisionTypeTooltip(uint32_t(d->type), int16_t(d->model), 2) : "";
        std::snprintf(DetailsTip, sizeof DetailsTip, "%s%s%s", head.c_str(), equipment.c_str(), details.c_str());
        return DetailsTip;
    }
    // A null from the row is not the end: the controls further down still get their turn.
    if (unit_row)
        if (const char* tip = unit_row->GetTooltipText1(px, py))
            return tip;
    if (d->IsAirDivision()) {
        if (DdHit(load_nuke_button, px, py))
            return TextDB.GetText(owner && owner->nuke == 0 ? "NONUKES" : "LOADNUKE");
        if (DdHit(unload_nuke_button, px, py))
            return TextDB.GetText("UNLOADNUKE");
    }
    if (can_send_to_convoys && DdHit(convoys_button, px, py)) {
        const auto* second = owner ? dynamic_cast<const CDivision*>(owner->GetSecondSelectedObject()) : nullptr;
        FormatText(DetailsTip, sizeof DetailsTip, TextDB.GetText(d->base_type == 30 ? "TO_CONVOY_TRA_IRO" : "TO_CONVOY_ESC_IRO"),
                   second ? second->name.c_str() : "", int32_t(DdConvoyShipsOf(d->base_type)));
        return DetailsTip;
    }
    if (DdHit(disband_button, px, py)) {
        float manpower = 0.0f;
        if (const CDivisionModel* record = GlobalData.GetDivisionModel(d->type, d->model)) {
            manpower = record->manpower;
            for (int32_t i = 0; i < count; ++i)
                if (d->brigade_types[i] > 0 && controller)
                    if (const CDivisionModel* b = controller->GetBrigadeModelRecord(
                            uint32_t(d->brigade_types[i]), controller->GetLatestBrigadeModel(uint32_t(d->brigade_types[i]))))
                        manpower += b->manpower;
            // The records state manpower for a strength of 100: a division of 10 with a brigade of
            // 2 gives 6 at strength 50. Without a division record the figure stays 0.
            manpower = manpower * d->strength / 100.0f;
        }
        FormatText(DetailsTip, sizeof DetailsTip, TextDB.GetText("DISBAND_IRO"), double(manpower));
        return DetailsTip;
    }
    if (d->IsNavalDivision() && DdHit(kills_button, px, py))
        return TextDB.GetText(d->CountShipsSunk() == 0 ? "NOSUNK_IRO" : "VIEWSUNK_IRO");
    if (DdHit(detach_button, px, py))
        return TextDB.GetText("DETACH_IRO");
    if (DdHit(attach_button, px, py))
        return TextDB.GetText("ATTACH_IRO");
    // Covers just the closed head, 220 by 18 pixels, so the opened list shows no tooltip over its
    // entries.
    if (selector && px >= selector->x && px < selector->x + 220 && py >= selector->y && py < selector->y + 18)
        return TextDB.GetText("UPGRADE_PATH_IRO");
    if (DdHit(details_icon, px, py)) {
        const DdReportStyle style(*d);
        const std::string equipment = DdText(d->GetEquipmentListText());
        const std::string details = controller ? controller->GetDivisionTooltip(d, 2) : "";
        std::snprintf(DetailsTip, sizeof DetailsTip, "%s%s%s", d->name.c_str(), equipment.c_str(), details.c_str());
        return DetailsTip;
    }
    return nullptr;
}

// Gives the longer text for the same controls, in the same order of tests. Where there is none it
// returns null.
const char* CDivisionDetailsWindow::GetTooltipText2(int32_t px, int32_t py)
{
    CDivision* d = GetDivision();
    if (!d || !d->unit)
        return nullptr;
    if (picker)
        return picker->GetTooltipDetails(px, py);
    const int32_t count = std::clamp(d->brigade_count, 0, 5);
    for (int32_t i = 0; i < count; ++i) {
        if (d->brigade_types[i] <= 0)
            continue;
        if (DdHit(brigade_pictures[i], px, py))
            return GetBrigadeTypeDesc(d->brigade_types[i]);
        // A disabled slot button has no longer text; its short one already says that it is
        // disabled.
        if (!brigade_buttons[i]->disabled && DdHit(brigade_buttons[i], px, py))
            return TextDB.GetText("DETACH_SELLECT_DRO");
    }
    if (DdHit(division_picture, px, py))
        return GetDivisionTypeDesc(int32_t(d->type));
    if (unit_row)
        if (const char* tip = unit_row->GetTooltipText2(px, py))
            return tip;
    if (d->IsNavalDivision() && DdHit(kills_button, px, py)) {
        std::string lines;
        // Goes through all sunk ships in the game and keeps those whose sinker is this division,
        // one line each. With none the text is empty rather than null.
        for (auto* n = GlobalData.sunk_ships.head; n; n = n->next)
            if (!n->removed && n->value && n->value->sunk_by == d->GetId()) {
                const char* type = GetDivisionTypeName(int32_t(n->value->type));
                lines += n->value->name + " (" + (type ? type : "") + ")\n";
            }
        // The lines hold ship names, so they are passed as an argument; used as the format, a
        // percent sign in a name would be read as a conversion.
        std::snprintf(DetailsTip, sizeof DetailsTip, "%s", lines.c_str());
        return DetailsTip;
    }
    if (DdHit(attach_button, px, py))
        return GetAttachableBrigadesText(int32_t(d->type));
    if (selector && px >= selector->x && px < selector->x + 220 && py >= selector->y && py < selector->y + 18)
        return TextDB.GetText("UPGRADE_PATH_DRO");
    return nullptr;
}

void RegisterDivisionDetailsPage()
{
    // The number is the one HandleEvent compares with sidebar_page and ShowDivisionAt opens, so
    // the three must change together.
    RegisterSidebarPageMaker(21, [](CHumanCountry* o) -> CSidebarWindow* { return new CDivisionDetailsWindow(o); });
}
