/*
 * Draws and serves the rows of the production page's lists: queued orders, depots, convoys and
 * unit models. The order, depot and convoy rows keep an id, not a pointer, and look the object up
 * on each call, so one that has vanished is simply not drawn and takes no event. Clicks change no
 * order directly: they are sent as requests through the player's country or open a confirmation,
 * and the row shows the new state once the order itself has it. Drawing, event handling and
 * tooltips share the positions of the widgets, so a widget has to be placed before it can be hit.
 */
#include "windows/production/ProductionRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/DynamicReceiver.h"
#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/GameDate.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "units/EquipmentListText.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "windows/production/ConvoyWindows.h"
#include "windows/production/ProductionWindow.h"

namespace {

constexpr const char* PrkRowFont = "eurostilecond14.bmp";

CBitmapFont* PrRowFont() { return CFontRegistry::GetFont(PrkRowFont); }

// Builds a button parked at -1000, -1000, which PrOver takes as not shown, so it gives no tooltip
// until it has been placed. The caller owns it.
CButton* PrRowButton(const char* file)
{
    auto* b = new CButton(file, 0, -1);
    b->SetTarget(CScreen::backBuffer);
    b->SetPosition(-1000, -1000);
    return b;
}

CCountry* PrRowPlayer() { return HumanCountry.get(); }

const char* PrItemModelName(const CDevelopment& item)
{
    const CCountry* player = PrRowPlayer();
    if (!player)
        return "";
    if (const auto* d = dynamic_cast<const CDivisionDevelopment*>(&item))
        return player->GetDivisionModelName(d->division_type, int16_t(d->division_model));
    if (const auto* b = dynamic_cast<const CBrigadeDevelopment*>(&item))
        return player->GetBrigadeModelName(b->brigade_type, int16_t(b->brigade_model));
    return "";
}

// Tolerates null, because building and convoy orders are given no picture, and skips widgets still
// parked at x -1000.
bool PrOver(CVisual* v, int32_t px, int32_t py) { return v && v->x > -1000 && v->HitTestPixel(px, py); }

/** A model's value in a column of its class (0 land, 1 naval, 2 air). */
float PrColumnValue(const CDivisionModel& m, int32_t kind, int32_t column)
{
    // The columns stand in the order of the keys in PrColumnKey and of the numbers Draw prints, so
    // the tables have to change together. Column 6 of the land row is the speed, which
    // ProductionOrderValues caps afterwards. There is no range check: kind must be 0 to 2 and
    // column 0 to 6.
    static float CDivisionModel::* const kFields[3][7] = {
        {&CDivisionModel::hard_attack, &CDivisionModel::soft_attack, &CDivisionModel::air_attack,
         &CDivisionModel::defensiveness, &CDivisionModel::toughness, &CDivisionModel::air_defence,
         &CDivisionModel::max_speed},
        {&CDivisionModel::sea_attack, &CDivisionModel::convoy_attack, &CDivisionModel::sub_attack,
         &CDivisionModel::shore_bombardment, &CDivisionModel::air_attack, &CDivisionModel::sea_defence,
         &CDivisionModel::air_defence},
        {&CDivisionModel::air_attack, &CDivisionModel::naval_attack, &CDivisionModel::soft_attack,
         &CDivisionModel::hard_attack, &CDivisionModel::strategic_attack, &CDivisionModel::air_defence,
         &CDivisionModel::surface_defence}};
    return m.*kFields[kind][column];
}

// A model that is neither naval nor air counts as land. The result is the row index of the value
// table above.
int32_t PrModelKind(const CDivisionModel& m) { return m.IsNaval() ? 1 : m.IsAir() ? 2 : 0; }

/** The value band's key of a column, by the order's class; the second defence texts when asked. */
const char* PrColumnKey(int32_t kind, int32_t column)
{
    struct Key {
        const char* key;
        const char* second;
    };
    // Same rows and columns as kFields in PrColumnValue. A null second key means the column has
    // one text only.
    static const Key kKeys[3][7] = {
        {{"UIW_HARDATTACK", nullptr}, {"UIW_SOFTATTACK", nullptr}, {"UIW_AIRATTACK", nullptr},
         {"UIW_DEFENCE", "UIW_2_DEFENCE"}, {"UIW_TOUGHNESS", "UIW_2_TOUGHNESS"},
         {"UIW_AIRDEFENCE", "UIW_2_AIRDEFENCE"}, {"UIW_MAXSPEED", nullptr}},
        {{"UIW_SEAATTACK", nullptr}, {"UIW_CONVOYATTACK", nullptr}, {"UIW_SUBATTACK", nullptr},
         {"UIW_SHOREBOMB", nullptr}, {"UIW_AIRATTACK", nullptr}, {"UIW_SEADEFENCE", "UIW_2_SEADEFENCE"},
         {"UIW_AIRDEFENCE", "UIW_2_AIRDEFENCE"}},
        {{"UIW_AIRATTACK", nullptr}, {"UIW_NAVALATTACK", nullptr}, {"UIW_SOFTATTACK", nullptr},
         {"UIW_HARDATTACK", nullptr}, {"UIW_STRATATTACK", nullptr}, {"UIW_AIRDEFENCE", "UIW_2_AIRDEFENCE"},
         {"UIW_SURFACEDEFENCE", "UIW_2_SURFACEDEFENCE"}}};
    const Key& k = kKeys[kind][column];
    // The second text needs both an entry in the table and the constant at exactly 1. Land column
    // 3 then gives UIW_2_DEFENCE, otherwise UIW_DEFENCE; land column 0 gives UIW_HARDATTACK either
    // way.
    return k.second && GameConstants.combat.value[262] == 1.0f ? k.second : k.key;
}

/** The order's class for its value band, from its type: 0 land, 1 naval, 2 air; -1 no unit. */
int32_t PrOrderClass(const CDevelopment& item)
{
    // Judged by the order's type, not by its model record as PrModelKind does, so it works without
    // a country. The -1 must not reach PrColumnKey, where it would index before the table;
    // GetUnitPartText returns early for such orders.
    if (const auto* d = dynamic_cast<const CDivisionDevelopment*>(&item))
        return d->IsLandType() ? 0 : d->IsNavalType() ? 1 : 2;
    if (const auto* b = dynamic_cast<const CBrigadeDevelopment*>(&item))
        return b->IsLandBrigade() ? 0 : b->IsNavalBrigade() ? 1 : 2;
    return -1;
}

// Switches on the equipment lists in the picture and brigade tooltips, and is enough alone to show
// the details icon.
bool PrEquipmentRules() { return GameConstants.mod.integer[7] >= 2; }

bool PrDetailsShown()
{
    return PrEquipmentRules() ||
           (GameSettings && (GameSettings->GetWord(kUserConfigAttributeTextOffset) != 0 ||
                             GameSettings->GetWord(kUserConfigModifierTextOffset) != 0));
}

/** The five brigade slots of a division order, `extra` first, with their models. */
void PrSlots(const CDivisionDevelopment& d, uint32_t types[5], int32_t models[5])
{
    // The slot number also sets the place on the plate: slot 0 is the rightmost icon and slot 4
    // the leftmost. A type of 0 marks an empty slot.
    types[0] = d.brigade_type;
    models[0] = d.brigade_model;
    for (int32_t i = 0; i < 4; ++i) {
        types[i + 1] = d.brigade_types[i];
        models[i + 1] = d.brigade_models[i];
    }
}

const char* PrNamed(const char* text) { return text ? text : ""; }

/** Appends to the shared buffer, cut at its end. */
void PrAppend(char* buffer, size_t size, const char* text)
{
    // The buffer must already hold a terminated string. One byte is kept back for the terminator
    // strncat adds: with 2000 characters in a buffer of 2048, at most 47 more go in and the rest
    // is dropped.
    if (text)
        std::strncat(buffer, text, size - std::strlen(buffer) - 1);
}

float PrStrengthCap(const CCountry& country, uint32_t divisionType)
{
    // The type indexes a fixed array, so one beyond its end gets the full 100 instead of a read
    // out of range.
    return divisionType < uint32_t(kUnitTypeSlots) ? country.strength_cap[divisionType] : 100.0f;
}

}  // namespace

int32_t ProductionLight(float rate)
{
    if (rate >= 1.0f)
        return 0;
    return rate > 0.0005f ? 1 : 2;
}

// Shift and Ctrl together give 99, the largest size an order may have, so one click goes straight
// to the limit; the callers clamp the result.
int32_t LineStep(bool shift, bool ctrl)
{
    if (shift && ctrl)
        return 99;
    return ctrl ? 10 : shift ? 5 : 1;
}

// Amounts above 9999 are shown in thousands without decimals to keep the text short: 9999 prints
// as "9999" and 12345 as "12K".
void FormatDepotAmount(char* out, size_t size, float amount)
{
    if (amount > 9999.0f)
        std::snprintf(out, size, "%.0fK", double(amount) * 0.001);
    else
        std::snprintf(out, size, "%.0f", double(amount));
}

// Sums the seven values shown on an order's plate and returns the class whose columns they follow,
// or -1 without a country or a model record. The array is cleared first, so it holds zeros after a
// -1 too.
int32_t ProductionOrderValues(const CDevelopment& item, const CCountry* country, float out[7])
{
    std::fill(out, out + 7, 0.0f);
    if (!country)
        return -1;
    // A missing record adds nothing, so callers need not test for one. The class is that of the
    // order's main model, so the records of attached brigades are read through the division's
    // columns, not their own.
    auto add = [out](const CDivisionModel* m, int32_t kind) {
        if (m)
            for (int32_t column = 0; column < 7; ++column)
                out[column] += PrColumnValue(*m, kind, column);
    };
    // A brigade ordered alone is its model plus the modifiers of its type; the speed limits
    // further down concern divisions only.
    if (const auto* b = dynamic_cast<const CBrigadeDevelopment*>(&item)) {
        const CDivisionModel* m = country->GetBrigadeModelRecord(b->brigade_type, b->brigade_model);
        if (!m)
            return -1;
        const int32_t kind = PrModelKind(*m);
        add(m, kind);
        add(country->GetBrigadeTypeModifiers(b->brigade_type), kind);
        return kind;
    }
    const auto* d = dynamic_cast<const CDivisionDevelopment*>(&item);
    const CDivisionModel* m = d ? country->GetDivisionModelRecord(d->division_type, int16_t(d->division_model)) : nullptr;
    if (!m)
        return -1;
    const int32_t kind = PrModelKind(*m);
    uint32_t types[5];
    int32_t models[5];
    PrSlots(*d, types, models);
    add(m, kind);
    // Each occupied slot adds its brigade's model and the modifiers of that brigade type. For land
    // this includes the brigades' own max_speed, which is why the caps have to come after the
    // sums.
    for (int32_t s = 0; s < 5; ++s)
        if (types[s] > 0) {
            add(country->GetBrigadeModelRecord(types[s], models[s]), kind);
            add(country->GetBrigadeTypeModifiers(types[s]), kind);
        }
    // The pointer is kept because the caps below read it again. Its values must be in the sum
    // before any capping, or the modifiers would lift the speed back over the limit.
    const CDivisionModel* typeMods = country->GetDivisionTypeModifiers(d->division_type);
    add(typeMods, kind);
    // Column 6 is a speed for land units only. For naval orders it holds air defence and for air
    // orders surface defence, which the caps must not touch.
    if (kind != 0)
        return kind;
    // A land division goes no faster than its slowest brigade allows.
    float& speed = out[6];
    // First limit: the division's model has a cap of its own for four brigade types, each raised
    // or lowered by the division type's modifier. Other types, and empty slots, go on to the next
    // slot through the default case.
    for (int32_t s = 0; s < 5; ++s) {
        float cap = 0.0f;
        switch (types[s]) {
        case 1: cap = m->speed_cap_art + (typeMods ? typeMods->speed_cap_art : 0.0f); break;
        case 5: cap = m->speed_cap_at + (typeMods ? typeMods->speed_cap_at : 0.0f); break;
        case 11: cap = m->speed_cap_aa + (typeMods ? typeMods->speed_cap_aa : 0.0f); break;
        case 13: cap = m->speed_cap_eng + (typeMods ? typeMods->speed_cap_eng : 0.0f); break;
        default: continue;
        }
        // Zero or less means no limit. The speed can only fall: at 8, a cap of 6 makes it 6, and a
        // later cap of 7 leaves it there.
        if (cap > 0.0f && !(cap > speed))
            speed = cap;
    }
    // Second limit: the smallest positive speed_cap among the brigade models themselves, with 0
    // standing for none found yet. Caps of 0, 7 and 5 give 5, so a speed of 6 becomes 5 while a
    // speed of 4 stays.
    float slowest = 0.0f;
    for (int32_t s = 0; s < 5; ++s)
        if (types[s] != 0)
            if (const CDivisionModel* bm = country->GetBrigadeModelRecord(types[s], models[s]))
                if (bm->speed_cap > 0.0f && (slowest <= 0.0f || bm->speed_cap < slowest))
                    slowest = bm->speed_cap;
    if (slowest > 0.0f && !(speed < slowest))
        speed = slowest;
    return kind;
}

// --- A queue item ---

CDevelopmentRow::CDevelopmentRow(CDevelopment& item, CProductionWindow* owningPage)
    : item_id(item.GetId()), page(owningPage)
{
    // The widgets are made once and belong to the row, whose destructor deletes them. Of the order
    // only the id is kept, so the reference passed in need not outlive the constructor.
    prio_up = PrRowButton("gfx\\interface\\btn_prio_up.bmp");
    prio_top = PrRowButton("gfx\\interface\\btn_prio_top.bmp");
    prio_down = PrRowButton("gfx\\interface\\btn_prio_down.bmp");
    prio_bottom = PrRowButton("gfx\\interface\\btn_prio_bottom.bmp");
    cancel_button = PrRowButton("gfx\\interface\\btn_prio_cancel.bmp");
    const bool lines = ProductionLinesOn();
    static const char* const kLights[2][3] = {
        {"gfx\\interface\\prodstatus_large_green.bmp", "gfx\\interface\\prodstatus_large_yellow.bmp",
         "gfx\\interface\\prodstatus_large_red.bmp"},
        {"gfx\\interface\\prodstatus_extra_large_green.bmp", "gfx\\interface\\prodstatus_extra_large_yellow.bmp",
         "gfx\\interface\\prodstatus_extra_large_red.bmp"}};
    // Stored in the order of ProductionLight's results, which index this array directly. The
    // choice between the large and extra large set is made here once, by the setting at this
    // moment.
    for (int32_t i = 0; i < 3; ++i) {
        lights[i] = new CVisual(kLights[lines ? 1 : 0][i]);
        lights[i]->SetTarget(CScreen::backBuffer);
    }
    // Only an air division gets the air plate; a brigade order keeps the ordinary one.
    bool air = false;
    if (auto* d = dynamic_cast<CDivisionDevelopment*>(&item))
        air = d->IsAirType();
    // The brigade picture is a strip with one frame per brigade type, so the type is used as the
    // frame number. The frame count is kept at 1 or more even when no brigade types are loaded.
    if (auto* b = dynamic_cast<CBrigadeDevelopment*>(&item)) {
        picture = new CVisual("gfx\\interface\\auxiliarybig.bmp");
        picture->SetFrame(0);
        picture->SetFrameCount(std::max(1, BrigadeTypeCount));
        picture->SetFrame(int32_t(b->brigade_type));
        picture->SetTarget(CScreen::backBuffer);
    }
    unit_plate = PrRowButton(air ? "gfx\\interface\\plate_division_air.bmp" : "gfx\\interface\\plate_division.bmp");
    building_plate = PrRowButton("gfx\\interface\\plate_provbuilding.bmp");
    brigade_icon = new CVisual("gfx\\interface\\auxiliary.bmp");
    brigade_icon->SetFrame(0);
    brigade_icon->SetFrameCount(std::max(1, BrigadeTypeCount));
    brigade_icon->SetTarget(CScreen::backBuffer);
    // The placeholder is loaded first and replaced only when the country names a picture file that
    // exists, so a model without artwork still shows something. Building and convoy orders get no
    // picture at all.
    if (auto* d = dynamic_cast<CDivisionDevelopment*>(&item)) {
        picture = new CVisual("gfx\\interface\\pics\\unknown.bmp");
        if (const CCountry* player = PrRowPlayer()) {
            const std::string path = player->ChooseModelPicturePath(int32_t(d->division_type), d->division_model);
            if (!path.empty() && FileExists(path.c_str()))
                picture->SetImageByName(path.c_str());
        }
        picture->SetTarget(CScreen::backBuffer);
    }
    // Both meters have 26 frames, 0 to 25. The morale meter stays on its last frame, while Draw
    // sets the organisation meter from the model.
    org_meter = new CVisual("gfx\\interface\\org_meter.bmp");
    org_meter->SetFrameCount(26);
    morale_meter = new CVisual("gfx\\interface\\mor_meter.bmp");
    morale_meter->SetFrameCount(26);
    morale_meter->SetFrame(25);
    details_icon = new CVisual("gfx\\interface\\icon_details.bmp");
    for (CVisual* v : {org_meter, morale_meter, details_icon}) {
        v->SetTarget(CScreen::backBuffer);
        v->SetPosition(-1000, -1000);
    }
    line_toggle = PrRowButton("gfx\\interface\\btn_small.bmp");
    // The toggle stays where a click leaves it, because HandleEvent detects the click by comparing
    // its position before and after the event.
    line_toggle->springs_back = 0;
    line_plus = PrRowButton("gfx\\interface\\button area\\btn_plus_small.bmp");
    line_minus = PrRowButton("gfx\\interface\\button area\\btn_minus_Small.bmp");
    if (lines) {
        // Has to be set before ApplyLineRules, which reads this flag for a convoy order's plus
        // button where unit orders have their size tested.
        convoy_plus_enabled = item.size < 99 ? 1 : 0;
        ApplyLineRules(item);
    }
}

// The casts give the list one common element type. Deleting a null picture does nothing. The page
// is only borrowed and is left alone.
CDevelopmentRow::~CDevelopmentRow()
{
    for (CVisual* v : {static_cast<CVisual*>(prio_up), static_cast<CVisual*>(prio_top),
                       static_cast<CVisual*>(prio_down), static_cast<CVisual*>(prio_bottom),
                       static_cast<CVisual*>(cancel_button), picture, lights[0], lights[1], lights[2],
                       static_cast<CVisual*>(unit_plate), static_cast<CVisual*>(building_plate), brigade_icon,
                       static_cast<CVisual*>(line_toggle), static_cast<CVisual*>(line_plus),
                       static_cast<CVisual*>(line_minus), org_meter, morale_meter, details_icon})
        delete v;
}

// The wider row makes room for the line buttons: the last of them starts at x + 486, beyond the
// plain width of 480.
int32_t CDevelopmentRow::GetWidth() const { return ProductionLinesOn() ? 500 : 480; }

// Null when the id leads to no object or to one that is not an order; each caller in this class
// tests for that before going on.
CDevelopment* CDevelopmentRow::GetItem() const
{
    return dynamic_cast<CDevelopment*>(FindDynamicObject(item_id));
}

// Brings the three line buttons into step with the order. Minus needs a size of at least 2 that is
// also above done + 1, so the unit in work cannot be taken away: size 5 with 3 done may shrink,
// size 5 with 4 done may not. HandleEvent calls this before offering the event, so the toggle
// starts from the order's real state.
void CDevelopmentRow::ApplyLineRules(const CDevelopment& item)
{
    auto set = [](CButton* b, bool on) {
        if (on) {
            if (b->disabled)
                b->Enable();
        } else {
            // A pressed button is raised before it is disabled, so it is not left looking held
            // down. For building and convoy orders this also undoes a toggle that was set down
            // just before.
            if (b->IsDown())
                b->SetUp();
            b->Disable();
        }
    };
    set(line_minus, !(item.size < 2 || item.size <= item.done + 1));
    if (item.upgrade)
        line_toggle->SetDown();
    else
        line_toggle->SetUp();
    if (item.IsProvinceOrder()) {
        set(line_toggle, false);
        const auto* p = dynamic_cast<const CProvinceDevelopment*>(&item);
        // Whether one more building may be added is judged for the order's owner, or for the human
        // player when it has none.
        const CCountry* who = item.owner ? item.owner : PrRowPlayer();
        set(line_plus, who && p && who->CanBuildBuilding(p->building_type, int32_t(item.location)));
    } else if (item.IsConvoyOrder()) {
        set(line_toggle, false);
        set(line_plus, convoy_plus_enabled != 0);
    } else {
        set(line_toggle, true);
        set(line_plus, item.size < 99);
    }
}

// Called from both HandleEvent and Draw, because the row's own position can change between calls
// and the buttons are hit where they were last put. With production lines off, the line buttons
// stay parked and so give no tooltip, and cancel moves to the middle of the row.
void CDevelopmentRow::PlaceButtons()
{
    prio_bottom->SetPosition(x + 128, y + 20);
    prio_down->SetPosition(x + 152, y + 20);
    prio_up->SetPosition(x + 176, y + 20);
    prio_top->SetPosition(x + 200, y + 20);
    if (ProductionLinesOn()) {
        line_minus->SetPosition(x + 458, y + 12);
        line_plus->SetPosition(x + 472, y + 12);
        line_toggle->SetPosition(x + 486, y + 12);
        cancel_button->SetPosition(x + 466, y + 24);
    } else {
        cancel_button->SetPosition(x + 456, y + 12);
    }
}

// Offers the event to the buttons in turn and stops at the first completed click, which is sent as
// a request for this order's id. Such a click returns the button's own result, or 3 when that is
// 0, so it is never reported as unhandled. A finished order takes no events.
int32_t CDevelopmentRow::HandleEvent(CKVEvent* event)
{
    CDevelopment* item = GetItem();
    if (!item || item->IsFinished())
        return 0;
    CCountry* player = PrRowPlayer();
    if (!player)
        return 0;
    PlaceButtons();
    struct Prio {
        CButton* button;
        int32_t shift;
    };
    // The step in the queue each button asks for, with 999 either way for the ends. Negative steps
    // are sent as unsigned, so -1 travels as 4294967295 and keeps its bits. The up button is last,
    // and its result is also kept for the toggle below.
    const Prio prios[4] = {{prio_bottom, -999}, {prio_down, -1}, {prio_top, 999}, {prio_up, 1}};
    int32_t r = 0;
    int32_t upResult = 0;
    for (const Prio& p : prios) {
        // Cleared before the event, so a flag left over from earlier is not taken for a new click.
        p.button->clicked = 0;
        r = p.button->HandleEvent(event);
        if (p.button == prio_up)
            upResult = r;
        if (p.button->clicked) {
            p.button->clicked = 0;
            player->SendPrioDevelopment(item_id, uint32_t(p.shift));
            return r ? r : 3;
        }
    }
    if (ProductionLinesOn()) {
        ApplyLineRules(*item);
        // The toggle is not offered an event the up button has already answered.
        if (!line_toggle->disabled && upResult == 0) {
            const bool before = line_toggle->IsDown();
            r = line_toggle->HandleEvent(event);
            if (line_toggle->IsDown() != before) {
                // The order is not altered here. ApplyLineRules sets the toggle back to the
                // order's upgrade state at the next event, so the new position lasts only once the
                // order itself has changed. Size and speed are sent unchanged along with it.
                player->SendUpdateDevelopment(item_id, uint32_t(item->size), line_toggle->IsDown() ? 1 : 0,
                                              uint32_t(item->speed));
                return r ? r : 3;
            }
        }
        const bool shift = ShiftDown != 0, ctrl = CtrlDown != 0;
        if (!line_plus->disabled) {
            line_plus->clicked = 0;
            r = line_plus->HandleEvent(event);
            if (line_plus->clicked) {
                line_plus->clicked = 0;
                int32_t step = LineStep(shift, ctrl);
                const auto* building = dynamic_cast<const CProvinceDevelopment*>(item);
                // A building order with a province grows by one at a time whatever keys are held,
                // and so do building types 9 and 10 without a province.
                if (building && (item->location != 0 || building->building_type == 9 || building->building_type == 10))
                    step = 1;
                // Capped at 99: size 97 with Ctrl asks for 99, not 107.
                const int32_t size = std::min(99, item->size + step);
                player->SendUpdateDevelopment(item_id, uint32_t(size), item->upgrade, uint32_t(item->speed));
                return r ? r : 3;
            }
        }
        if (!line_minus->disabled) {
            line_minus->clicked = 0;
            r = line_minus->HandleEvent(event);
            if (line_minus->clicked) {
                line_minus->clicked = 0;
                // Never below the finished units plus the one in work: size 8 with 4 done and
                // Shift held would be 3, but 5 is sent.
                const int32_t size = std::max(item->done + 1, item->size - LineStep(shift, ctrl));
                player->SendUpdateDevelopment(item_id, uint32_t(size), item->upgrade, uint32_t(item->speed));
                return r ? r : 3;
            }
        }
    }
    cancel_button->clicked = 0;
    r = cancel_button->HandleEvent(event);
    if (cancel_button->clicked) {
        cancel_button->clicked = 0;
        if (auto* human = HumanCountry.get()) {
            // The id is stored first because the confirmation is not told which order it concerns.
            // Nothing is cancelled here; that is left to the answer.
            human->SetSelectedId(item_id);
            human->AskConfirmation(3);
        }
        return r ? r : 3;
    }
    return r;
}

// Paints from left to right: light and progress texts, count and cost, the plate that fits the
// kind of order, then the buttons. It also leaves the widgets where the tooltip code expects to
// find them.
int32_t CDevelopmentRow::Draw(int32_t argument)
{
    (void)argument;
    CDevelopment* item = GetItem();
    CBitmapFont* font = PrRowFont();
    CCountry* player = PrRowPlayer();
    if (!item || !font || !player)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t black = RgbToPixel16(0, 0, 0), white = RgbToPixel16(255, 255, 255);
    const bool lines = ProductionLinesOn();
    const float rate = item->rate;
    lights[ProductionLight(rate)]->DrawAt(x, y);
    char text[256], date[64];
    if (rate > 0.0005f) {
        // The date must be worked out again before it is read, as it depends on the current rate.
        // At a standstill there is no meaningful date, so the line is left out.
        item->RecalculateCompletionDate();
        FormatGameDate(date, item->date);
        FormatText(text, sizeof text, TextDB.GetText("DEV_READY"), date);
        font->DrawText(text, x + 8, y + 6, back, black);
    }
    FormatText(text, sizeof text, TextDB.GetText("DEV_PROD_PERC"), double(rate) * 100.0);
    font->DrawText(text, x + 8, y + 20, back, black);
    FormatText(text, sizeof text, TextDB.GetText("DEV_CURRENT_PERC"), double(item->total_progress) * 100.0);
    font->DrawText(text, x + 8, y + 34, back, black);
    // With production lines on the count is shown even for a single unit; otherwise only for a
    // series, for example "3/10".
    if (lines || item->size > 1) {
        std::snprintf(text, sizeof text, "%d/%d", item->done, item->size);
        if (lines)
            font->DrawTextCentered(text, x + 478, y, back, white);
        else
            font->DrawText(text, x + 132, y + 6, back, white);
        // Only while more than one unit is still to come. With 1 of 2 done the next unit is also
        // the last, and the completion date above already covers it.
        if (item->done + 1 < item->size && rate > 0.0005f) {
            CGameDate next;
            item->GetFirstUnitDate(next);
            FormatGameDate(date, next);
            FormatText(text, sizeof text, TextDB.GetText("DEV_DATE_FOR_NEXT"), date);
            font->DrawTextRight(text, x + 130, y + 34, back, black);
        }
    }
    FormatText(text, sizeof text, TextDB.GetText("DEV_COST"), double(item->cost));
    font->DrawText(text, x + 170, y + 6, back, black);
    if (const auto* p = dynamic_cast<const CProvinceDevelopment*>(item)) {
        building_plate->DrawAt(x + 232, y + 12);
        // Location 0 means the building has no province yet, so its name stands alone.
        const CProvince* where = item->location ? GetProvince(item->location) : nullptr;
        if (where)
            std::snprintf(text, sizeof text, "%s (%s)", GetProvinceBuildingText(p->building_type),
                          where->GetName() ? where->GetName() : "");
        else
            std::snprintf(text, sizeof text, "%s", GetProvinceBuildingText(p->building_type));
        font->DrawTextCentered(text, x + 344, y + 16, back, black);
    } else if (const auto* c = dynamic_cast<const CConvoyDevelopment*>(item)) {
        building_plate->DrawAt(x + 232, y + 12);
        font->DrawTextCentered(GetConvoyKindText(ConvoyKind(c->convoy_kind)), x + 344, y + 16, back, black);
    } else {
        unit_plate->DrawAt(x + 232, y);
        const int32_t px = x + 232, py = y;
        // This label is printed only further down, after the pictures, so text must not be reused
        // until then.
        std::snprintf(text, sizeof text, "%d %s", item->size, PrItemModelName(*item));
        if (const auto* d = dynamic_cast<const CDivisionDevelopment*>(item)) {
            const uint32_t slots[5] = {d->brigade_type, d->brigade_types[0], d->brigade_types[1], d->brigade_types[2],
                                       d->brigade_types[3]};
            // Icons run from right to left, 16 pixels apart: slot 0 at x + 437, slot 4 at x + 373.
            // An empty slot leaves its gap, which lets GetUnitPartText find a slot from the
            // pointer position alone.
            for (int32_t s = 0; s < 5; ++s)
                if (slots[s] > 0) {
                    brigade_icon->SetFrame(int32_t(slots[s]));
                    brigade_icon->DrawAt(x + 437 - 16 * s, y + 2);
                }
        } else if (const auto* b = dynamic_cast<const CBrigadeDevelopment*>(item)) {
            if (picture)
                picture->DrawAt(px + 26, py + 12);
            // A buffer of its own, because text still holds the label for the plate.
            char shortName[96];
            const char* sn = GetBrigadeTypeShortName(int32_t(b->brigade_type));
            std::snprintf(shortName, sizeof shortName, "%s - %d", sn ? sn : "", b->brigade_model + 1);
            font->DrawTextCentered(shortName, px + 35, py + 32, back, black);
        }
        if (const auto* d = dynamic_cast<const CDivisionDevelopment*>(item)) {
            if (picture)
                picture->DrawAt(px + 2, py + 2);
            const CCountry* player = PrRowPlayer();
            const CDivisionModel* record =
                player ? player->GetDivisionModelRecord(d->division_type, int16_t(d->division_model)) : nullptr;
            // Scales an organisation of 0 to 100 onto the meter's 26 frames: 60 gives 15.6 and so
            // frame 15, while 100 would give 26 and is clamped to 25. Without a model record the
            // meter is empty.
            const double org = record ? double(record->default_organisation) * 0.26 : 0.0;
            morale_meter->DrawAt(px + 56, py + 4);
            org_meter->SetFrame(std::clamp(int32_t(org), 0, 25));
            org_meter->DrawAt(px + 64, py + 4);
        }
        // When not wanted, the icon is moved away as well as not drawn, since its tooltip is
        // decided by its position alone.
        if (PrDetailsShown())
            details_icon->DrawAt(px + 70, py + 32);
        else
            details_icon->SetPosition(-1000, -1000);
        const char* name = item->GetName();
        // A single unit with a name of its own shows that name; a series keeps the count and model
        // label made above.
        if (item->size < 2 && name && name[0])
            std::snprintf(text, sizeof text, "%s", name);
        font->DrawText(text, px + 70, py + 16, back, black);
        float values[7];
        // Column 0 is centred on x + 324 and the others follow every 20 pixels. The tooltip band
        // in GetUnitPartText uses the same spacing, so both have to move together.
        if (ProductionOrderValues(*item, PrRowPlayer(), values) >= 0)
            for (int32_t column = 0; column < 7; ++column) {
                std::snprintf(text, sizeof text, "%.f", double(values[column]));
                font->DrawTextCentered(text, px + 92 + 20 * column, py + 32, back, black);
            }
    }
    if (!item->IsFinished()) {
        PlaceButtons();
        for (CButton* b : {prio_bottom, prio_down, prio_up, prio_top, cancel_button})
            b->Draw(0);
        if (lines)
            for (CButton* b : {line_minus, line_plus, line_toggle})
                b->Draw(0);
    }
    return 0;
}

// Asks the most specific part first: the buttons, then the parts of the unit plate, and last a
// summary of the whole order.
const char* CDevelopmentRow::GetTooltipText1(int32_t px, int32_t py)
{
    CDevelopment* item = GetItem();
    if (!item)
        return nullptr;
    struct Key {
        CVisual* v;
        const char* key;
    };
    const Key keys[] = {{prio_top, "DEV_PRIO1"}, {prio_up, "DEV_PRIO2"}, {prio_down, "DEV_PRIO3"},
                        {prio_bottom, "DEV_PRIO4"}, {cancel_button, "DEV_CANCEL"}};
    for (const Key& k : keys)
        if (PrOver(k.v, px, py))
            return TextDB.GetText(k.key);
    if (ProductionLinesOn()) {
        const Key lineKeys[] = {{line_toggle, "DEV_UPGR_LINE_IRO"}, {line_plus, "DEV_INC_LINE_IRO"},
                                {line_minus, "DEV_DEC_LINE_IRO"}};
        for (const Key& k : lineKeys)
            if (PrOver(k.v, px, py))
                return TextDB.GetText(k.key);
    }
    // Tells apart two kinds of null: a spot that is to stay without a tooltip, and a spot over no
    // particular part, where the summary follows.
    bool nothing = false;
    if (const char* text = GetUnitPartText(*item, px, py, false, nothing))
        return text;
    if (nothing)
        return nullptr;
    // Static so that it outlives the call. It is shared by the rows, so the text lasts only until
    // the next summary is built.
    static char buffer[1024];
    char part[256];
    buffer[0] = 0;
    if (item->halted)
        std::snprintf(buffer, sizeof buffer, "%s", TextDB.GetText("DEV_MANPOWER_LACK"));
    // The wording has its own limit for full speed, just above 0.99, where the green light asks
    // for a rate of 1.
    if (item->rate > 0.99f)
        std::snprintf(part, sizeof part, "%s", TextDB.GetText("DEV_FULL_SPEED"));
    else if (item->rate > 0.0005f)
        FormatText(part, sizeof part, TextDB.GetText("DEV_SPEED"), double(item->rate) * 100.0);
    else
        std::snprintf(part, sizeof part, "%s", TextDB.GetText("DEV_NO_SPEED"));
    std::strncat(buffer, part, sizeof buffer - std::strlen(buffer) - 1);
    FormatText(part, sizeof part, TextDB.GetText("DEV_CURRENT_PROGRESS"), double(item->total_progress) * 100.0);
    std::strncat(buffer, part, sizeof buffer - std::strlen(buffer) - 1);
    std::strncat(buffer, "\n", sizeof buffer - std::strlen(buffer) - 1);
    std::strncat(buffer, item->GetSeriesText(), sizeof buffer - std::strlen(buffer) - 1);
    return buffer;
}

const char* CDevelopmentRow::GetTooltipText2(int32_t px, int32_t py)
{
    CDevelopment* item = GetItem();
    if (!item)
        return nullptr;
    if (ProductionLinesOn()) {
        if (PrOver(line_toggle, px, py))
            return TextDB.GetText("DEV_UPGR_LINE_DRO");
        if (PrOver(line_plus, px, py))
            return TextDB.GetText("DEV_INC_LINE_DRO");
        if (PrOver(line_minus, px, py))
            return TextDB.GetText("DEV_DEC_LINE_DRO");
    }
    // The priority and cancel buttons have no long text, so they end the search here before the
    // plate is asked.
    for (CVisual* v : {static_cast<CVisual*>(prio_top), static_cast<CVisual*>(prio_up),
                       static_cast<CVisual*>(prio_down), static_cast<CVisual*>(prio_bottom),
                       static_cast<CVisual*>(cancel_button)})
        if (PrOver(v, px, py))
            return nullptr;
    // The flag is only there to satisfy the call: with or without it, null here means no long
    // text.
    bool nothing = false;
    return GetUnitPartText(*item, px, py, true, nothing);
}

// Finds the part of a division or brigade plate under the pointer and returns its short or long
// text. Null means no text, and the flag is set only where the caller should add none of its own.
// Picture and details icon are tested by their last drawn position, the two bands by offsets from
// the row.
const char* CDevelopmentRow::GetUnitPartText(const CDevelopment& item, int32_t px, int32_t py, bool longText,
                                             bool& nothing)
{
    // One buffer serves all rows and both the short and the long texts, so a caller must use or
    // copy the result before asking again.
    static char buffer[2048];
    const CCountry* player = PrRowPlayer();
    const auto* d = dynamic_cast<const CDivisionDevelopment*>(&item);
    const auto* b = dynamic_cast<const CBrigadeDevelopment*>(&item);
    // Beyond this test one of the two pointers is set, so wherever d is null below, b can be used
    // without a check.
    if ((!d && !b) || !player)
        return nullptr;
    // Starts the buffer anew, and the appends that follow build on it. Model numbers count from 0
    // but are shown from 1, so model 0 reads as 1.
    auto nameBlock = [&](bool brigade, uint32_t type, int32_t model) {
        const int32_t t = int32_t(type);
        if (brigade)
            FormatText(buffer, sizeof buffer, "%s\n%s (%s-%d)", PrNamed(GetBrigadeTypeName(t)),
                       PrNamed(player->GetBrigadeModelName(type, int16_t(model))), PrNamed(GetBrigadeTypeShortName(t)),
                       model + 1);
        else
            FormatText(buffer, sizeof buffer, "%s\n%s (%s-%d)", PrNamed(GetDivisionTypeName(t)),
                       PrNamed(player->GetDivisionModelName(type, int16_t(model))), PrNamed(GetDivisionTypeShortName(t)),
                       model + 1);
    };
    // A brigade alone: no division type, at full strength.
    auto loneEquipment = [](uint32_t type, int32_t model, float strength) {
        EquipmentListBrigade slots[5];
        slots[0].type = int32_t(type);
        slots[0].model = model;
        return GetModelEquipmentListText(int32_t(kNoDivisionType), 0, strength, slots);
    };
    uint32_t types[5] = {};
    int32_t models[5] = {};
    if (d)
        PrSlots(*d, types, models);

    if (PrOver(picture, px, py)) {
        if (longText)
            return d ? GetDivisionTypeDesc(int32_t(d->division_type)) : GetBrigadeTypeDesc(int32_t(b->brigade_type));
        if (d) {
            nameBlock(false, d->division_type, d->division_model);
            if (PrEquipmentRules()) {
                const EquipmentListBrigade none[5];
                PrAppend(buffer, sizeof buffer,
                         GetModelEquipmentListText(int32_t(d->division_type), d->division_model,
                                                   PrStrengthCap(*player, d->division_type), none));
            }
            // The value tooltip comes from the order's owner where it has one, while names and the
            // strength cap are taken from the human player.
            const CCountry* owner = item.owner ? item.owner : player;
            PrAppend(buffer, sizeof buffer,
                     owner->GetDivisionTypeTooltip(d->division_type, int16_t(d->division_model), 2).c_str());
        } else {
            nameBlock(true, b->brigade_type, b->brigade_model);
            if (PrEquipmentRules())
                PrAppend(buffer, sizeof buffer, loneEquipment(b->brigade_type, b->brigade_model, 100.0f));
            const CCountry* owner = item.owner ? item.owner : player;
            PrAppend(buffer, sizeof buffer,
                     owner->GetBrigadeTypeTooltip(b->brigade_type, int16_t(b->brigade_model), 2).c_str());
        }
        return buffer;
    }
    // Must be tested before the value band: the icon is drawn at x + 302, y + 32, inside the strip
    // left of the columns where the band would answer with no tooltip.
    if (PrOver(details_icon, px, py)) {
        if (longText)
            return nullptr;
        // The static buffer still holds the text of the last call, and PrAppend adds to whatever
        // is there.
        buffer[0] = 0;
        const CCountry* owner = item.owner ? item.owner : player;
        if (d) {
            EquipmentListBrigade slots[5];
            // Empty slots are passed on too, with type 0, so the slot numbers stay the same.
            for (int32_t s = 0; s < 5; ++s) {
                slots[s].type = int32_t(types[s]);
                slots[s].model = models[s];
            }
            PrAppend(buffer, sizeof buffer,
                     GetModelEquipmentListText(int32_t(d->division_type), d->division_model,
                                               PrStrengthCap(*player, d->division_type), slots));
            PrAppend(buffer, sizeof buffer,
                     owner->GetDivisionTemplateTooltip(d->division_type, int16_t(d->division_model), types, models, 2)
                         .c_str());
        } else {
            PrAppend(buffer, sizeof buffer, loneEquipment(b->brigade_type, b->brigade_model, 100.0f));
            PrAppend(buffer, sizeof buffer,
                     owner->GetBrigadeTypeTooltip(b->brigade_type, int16_t(b->brigade_model), 2).c_str());
        }
        return buffer;
    }
    // The value band under the plate's label.
    if (py >= y + 31 && py < y + 45) {
        // Left of the first column the band shows no tooltip, and the flag keeps the caller from
        // putting the summary there.
        if (px < x + 312) {
            nothing = true;
            return nullptr;
        }
        if (px < x + 452) {
            // Seven columns of 20 pixels run from x + 312 up to x + 452, so the index stays within
            // 0 to 6. A pointer at x + 384 is 72 pixels in and gives column 3.
            const char* key = PrColumnKey(PrOrderClass(item), (px - (x + 312)) / 20);
            if (!longText)
                return TextDB.GetText(key);
            std::snprintf(buffer, sizeof buffer, "%s_DESC", key);
            return TextDB.GetText(buffer);
        }
        return nullptr;
    }
    // The brigade band of a division order: its icons from the right, `extra` first.
    if (d && py >= y + 2 && py < y + 18) {
        for (int32_t s = 0; s < 5; ++s) {
            // Mirrors the icon positions in Draw. Slot 1 is drawn at x + 421 and ends at x + 437;
            // a hit needs the pointer strictly between the two, so 422 to 436.
            const int32_t right = x + 453 - 16 * s;
            if (px <= right - 16 || px >= right || types[s] == 0)
                continue;
            const int32_t t = int32_t(types[s]);
            if (longText)
                return GetBrigadeTypeDesc(t);
            FormatText(buffer, sizeof buffer, "%s\n%s (%s-%d)", PrNamed(GetBrigadeTypeShortDesc(t)),
                       PrNamed(player->GetBrigadeModelName(types[s], int16_t(models[s]))),
                       PrNamed(GetBrigadeTypeShortName(t)), models[s] + 1);
            // A brigade inside a division is listed at the strength cap of the division's type,
            // not at the 100 used for one ordered alone.
            if (PrEquipmentRules())
                PrAppend(buffer, sizeof buffer,
                         loneEquipment(types[s], models[s], PrStrengthCap(*player, d->division_type)));
            const CCountry* owner = item.owner ? item.owner : player;
            PrAppend(buffer, sizeof buffer, owner->GetBrigadeTypeTooltip(types[s], int16_t(models[s]), 2).c_str());
            return buffer;
        }
    }
    return nullptr;
}

// --- A depot ---

void CDepotRow::GetAmounts(float out[5]) const
{
    // The order is oil, rare materials, energy, metal, supplies, as Draw expects. Zeros are what
    // an invalid province ends up with.
    for (int32_t i = 0; i < 5; ++i)
        out[i] = 0.0f;
    const CCountry* player = PrRowPlayer();
    // The depot at the player's effective capital stands for the national stockpile; other depots
    // show the pools of their own province.
    if (player && int32_t(province_id) == player->GetEffectiveCapitalId()) {
        out[0] = player->GetStockpile(kResourceOil);
        out[1] = player->GetStockpile(kResourceRareMaterials);
        out[2] = player->GetStockpile(kResourceEnergy);
        out[3] = player->GetStockpile(kResourceMetal);
        out[4] = player->GetStockpile(kResourceSupplies);
        return;
    }
    if (!IsValidProvinceId(int32_t(province_id)))
        return;
    const CProvince* p = GetProvince(province_id);
    out[0] = p->oil_pool;
    out[1] = p->rare_materials_pool;
    out[2] = p->energy_pool;
    out[3] = p->metal_pool;
    out[4] = p->supply_pool;
}

int32_t CDepotRow::Draw(int32_t argument)
{
    (void)argument;
    CBitmapFont* font = PrRowFont();
    if (!font || !IsValidProvinceId(int32_t(province_id)))
        return 0;
    const CProvince* p = GetProvince(province_id);
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    font->DrawTextAlt(p->GetName() ? p->GetName() : "", x, y + 3, back, white);
    float amounts[5];
    GetAmounts(amounts);
    // One entry per amount, in the order of GetAmounts: the index of its icon and its offset in
    // the row. Three stand on the first line and two on the second.
    static const struct {
        int32_t icon, dx, dy;
    } kPlaces[5] = {{0, 0, 16}, {2, 48, 16}, {5, 96, 16}, {1, 0, 32}, {7, 48, 32}};
    auto* human = HumanCountry.get();
    for (int32_t i = 0; i < 5; ++i) {
        // The icons belong to the human country and are shared, so the target is set again before
        // each use. Without an icon the amount is still printed.
        if (human && human->resource_icons[0][kPlaces[i].icon]) {
            CVisual* icon = human->resource_icons[0][kPlaces[i].icon];
            icon->SetTarget(back);
            icon->DrawAt(x + kPlaces[i].dx, y + kPlaces[i].dy);
        }
        char text[32];
        FormatDepotAmount(text, sizeof text, amounts[i]);
        font->DrawTextAlt(text, x + kPlaces[i].dx + 20, y + kPlaces[i].dy + 3, back, white);
    }
    return 0;
}

// --- A convoy ---

namespace {

CConvoy* PrFindConvoy(const CObjectId& id) { return dynamic_cast<CConvoy*>(FindDynamicObject(id)); }

}  // namespace

int32_t CProductionConvoyRow::HandleEvent(CKVEvent* event)
{
    // Reacts to the release of the left button, and only while the convoy still exists.
    if (!event || event->GetType() != _CKVEVT_MOUSELBUP_ || !PrFindConvoy(convoy_id))
        return 0;
    if (!ContainsPoint(ui::EventX(event), ui::EventY(event)))
        return 0;
    if (auto* page = dynamic_cast<CProductionWindow*>(HumanCountry ? HumanCountry->GetSidebarWindow(15) : nullptr))
        page->OpenConvoyForEditing(convoy_id);
    // The click counts as consumed even when no production page was found to open the convoy.
    return 3;
}

int32_t CProductionConvoyRow::Draw(int32_t argument)
{
    (void)argument;
    CConvoy* convoy = PrFindConvoy(convoy_id);
    CBitmapFont* font = PrRowFont();
    if (!convoy || !font)
        return 0;
    CImage* back = CScreen::backBuffer;
    // The row under the pointer uses brighter shades of the same colours, so the meaning of each
    // colour stays the same.
    const bool over = highlighted != 0;
    const uint16_t normal = over ? RgbToPixel16(255, 255, 255) : RgbToPixel16(208, 232, 248);
    const uint16_t bright = RgbToPixel16(255, 255, 255);
    const uint16_t warning = over ? RgbToPixel16(236, 62, 68) : RgbToPixel16(196, 22, 28);
    const uint16_t idle = over ? RgbToPixel16(0, 255, 0) : RgbToPixel16(0, 200, 0);
    const CProvince* from = convoy->GetFromProvince();
    const CProvince* to = convoy->GetToProvince();
    char text[256];
    std::snprintf(text, sizeof text, "%s --> %s", from && from->GetName() ? from->GetName() : "",
                  to && to->GetName() ? to->GetName() : "");
    const bool notNeeded = convoy->IsNotNeeded();
    const plat::Rect clip{x, y, x + 164, y + 164};
    // Being able to operate is tested first, so a convoy that can run keeps the normal colour even
    // when it is not needed. Only one that cannot run is shown as idle or as a warning. Long port
    // names are cut at 164 pixels.
    font->DrawText(text, x, y, back, convoy->CanOperate() ? normal : notNeeded ? idle : warning, &clip);
    const int32_t h = font->line_height;
    std::snprintf(text, sizeof text, "%d/%d", convoy->transports, convoy->escorts);
    // Here not being needed comes first, then a lack of transports: 3 present with 5 needed is a
    // warning, 5 with 5 is bright. The ends and the count can therefore differ in colour.
    const uint16_t countColour = notNeeded ? idle : convoy->GetNeededTransports() > convoy->transports ? warning : bright;
    font->DrawTextRight(text, x + 140, y + h - 1, back, countColour);
    auto* human = HumanCountry.get();
    if (!human)
        return 0;
    // Oil, rare materials, energy, metal, supplies; a switched-off kind leaves no gap.
    const uint8_t carried[5] = {convoy->carry_oil, convoy->carry_rare_materials, convoy->carry_energy,
                                convoy->carry_metal, convoy->carry_supplies};
    // Runs parallel to the flags above and uses the same icon indices as the depot rows.
    const int32_t icons[5] = {0, 2, 5, 1, 7};
    int32_t cx = x;
    for (int32_t k = 0; k < 5; ++k) {
        if (!carried[k] || !human->resource_icons[0][icons[k]])
            continue;
        human->resource_icons[0][icons[k]]->SetTarget(back);
        human->resource_icons[0][icons[k]]->DrawAt(cx, y + h - 2);
        cx += 18;
    }
    return 0;
}

// The whole row has one text, so the pointer position does not matter.
const char* CProductionConvoyRow::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CConvoy* convoy = PrFindConvoy(convoy_id);
    if (!convoy)
        return nullptr;
    return ConvoyStatusText(convoy, false);
}

// --- A model ---

CModelRow::CModelRow(int32_t modelType, int32_t modelNumber, bool isBrigade, CListBox* owningList)
    : type(modelType), model(modelNumber), brigade(isBrigade ? 1 : 0), list(owningList)
{
    // Each row owns its own highlight, and the destructor deletes it; the list is only borrowed.
    highlight = new CVisual("gfx\\interface\\hl_production.bmp");
    highlight->SetTarget(CScreen::backBuffer);
}

CModelRow::~CModelRow() { delete highlight; }

int32_t CModelRow::Draw(int32_t argument)
{
    (void)argument;
    CBitmapFont* font = PrRowFont();
    const CCountry* player = PrRowPlayer();
    if (!font || !player)
        return 0;
    // Selection and highlighting are separate: the bar follows the list's selected row, while
    // highlighted only changes the text colour below.
    if (list && list->selected == this)
        highlight->DrawAt(x - 2, y);
    // Only the low 16 bits of the model number are used for the name, while the label below prints
    // the full number plus one, so model 0 ends in "- 1".
    const char* name = brigade ? player->GetBrigadeModelName(uint32_t(type), int16_t(model & 0xFFFF))
                               : player->GetDivisionModelName(uint32_t(type), int16_t(model & 0xFFFF));
    const char* shortName = brigade ? GetBrigadeTypeShortName(type) : GetDivisionTypeShortName(type);
    char text[256];
    std::snprintf(text, sizeof text, "%s (%s - %d)", name ? name : "", shortName ? shortName : "", model + 1);
    const plat::Rect clip{x, y, x + 224, y + 40};
    font->DrawText(text, x, y, CScreen::backBuffer,
                   highlighted ? RgbToPixel16(208, 232, 248) : RgbToPixel16(255, 255, 255), &clip);
    return 0;
}
