/*
 * Runs the page that sends a waiting object to a target: a production item, a single pool division
 * or a picked group, looked up again from the owner whenever it is needed. RefillTargets lists the
 * units or divisions that may take it; HandleEvent then sends the orders, either for the chosen
 * row on OK or for a province on a map release, and goes back to the force pool page. Rows hold
 * ids, so objects that vanish while the page is open are noticed by lookup. GroupingFor serves
 * both the heading and the map click, which keeps the announced split equal to the one made.
 */
#include "windows/province/DeployWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/Point.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/SidebarPageMakers.h"
#include "ui/TextButton.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "windows/units/DivisionPlates.h"
#include "windows/units/UnitRow.h"

namespace {

constexpr int32_t kForcePoolPage = 18;
constexpr int32_t kKindLand = 0, kKindNaval = 1, kKindAir = 2;

// A division that is neither naval nor land counts as air.
int32_t KindOf(const CDivision& d)
{
    if (d.IsNavalDivision())
        return kKindNaval;
    if (d.IsLandDivision())
        return kKindLand;
    return kKindAir;
}

// A waiting brigade has no division type of its own: its brigade type tells the arm.
int32_t BrigadeKind(const CDivision& brigade)
{
    // The arm is asked of a temporary order, since the naval and air tests belong to the brigade
    // order. Just the first brigade slot is read.
    CBrigadeDevelopment order;
    order.brigade_type = uint32_t(brigade.brigade_types[0]);
    if (order.IsNavalBrigade())
        return kKindNaval;
    if (order.IsAirBrigade())
        return kKindAir;
    return kKindLand;
}

// A configured value below 1 counts as 1, so an empty air unit can still take a division.
int32_t AirUnitLimit() { return std::max(1, GameConstants.combat.integer[57]); }

bool FitsUnitKind(const CUnit& unit, int32_t kind)
{
    if (unit.IsAirUnit())
        return kind == kKindAir;
    if (unit.IsNavalUnit())
        return kind == kKindNaval;
    return kind == kKindLand;
}

// The fallback here is land, whereas KindOf falls back to air.
int32_t DivisionOrderKind(const CDivisionDevelopment& order)
{
    if (order.IsNavalType())
        return kKindNaval;
    if (order.IsAirType())
        return kKindAir;
    return kKindLand;
}

// A lookup that finds nothing, or an object that is not a division, gives null.
CDivision* DivisionById(const CObjectId& id) { return dynamic_cast<CDivision*>(FindDynamicObject(id)); }

const uint16_t kWhite = 0xFFFF;

}  // namespace

// --- Rows ---

CDeployRow::CDeployRow(const CObjectId& unit, const CObjectId& division) : unit_id(unit), division_id(division)
{
    // A null division id marks a unit row. A division row keeps its plate in the same unit_row
    // field, and the field stays null if the object is not found.
    if (CUnit* u = GetUnit(); u && division.IsNull())
        unit_row = new CUnitRow(u, nullptr);
    else if (CDivision* d = GetDivision())
        unit_row = new CPoolDivisionPlate(d);
}

CDeployRow::~CDeployRow() { delete unit_row; }

CUnit* CDeployRow::GetUnit() const
{
    return unit_id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(unit_id));
}

CDivision* CDeployRow::GetDivision() const { return division_id.IsNull() ? nullptr : DivisionById(division_id); }

// unit_row was built from the object's pointer, so the id is looked up again before the row is
// used. Once the object is gone this returns null, and the row draws nothing and has no tooltip.
CListItem* CDeployRow::Shown() const
{
    if (division_id.IsNull() ? !GetUnit() : !GetDivision())
        return nullptr;
    return unit_row;
}

int32_t CDeployRow::Draw(int32_t argument)
{
    if (CListItem* shown = Shown()) {
        // The inner item is not in the list itself, so it takes position and highlight from this
        // row before drawing.
        shown->SetPosition(x, y);
        shown->highlighted = highlighted;
        shown->Draw(argument);
    }
    return 0;
}

const char* CDeployRow::GetTooltipText1(int32_t px, int32_t py)
{
    CListItem* shown = Shown();
    return shown ? shown->GetTooltipText1(px, py) : nullptr;
}

const char* CDeployRow::GetTooltipText2(int32_t px, int32_t py)
{
    CListItem* shown = Shown();
    return shown ? shown->GetTooltipText2(px, py) : nullptr;
}

void CDeployList::OnRowClicked(CListItem* row)
{
    // The previous row is written to here, so chosen must never outlive its row; DeleteRows clears
    // it for that reason. A null row clears the choice, which disables OK.
    if (chosen)
        chosen->selected = 0;
    chosen = static_cast<CDeployRow*>(row);
    if (chosen)
        chosen->selected = 1;
}

// --- The page ---

CDeployWindow::CDeployWindow(CHumanCountry* owner) : CSidebarWindow(owner)
{
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    ok_button = new CTextButton(TextDB.GetText("OK"), bold, 64);
    ok_button->id = 13;
    cancel_button = new CTextButton(TextDB.GetText("CANCEL"), bold, 64);
    cancel_button->id = 14;
    rule = new CVisual("gfx\\interface\\hr.bmp");
    targets = new CDeployList();
    targets->SetTarget(CScreen::backBuffer);
}

CDeployWindow::~CDeployWindow()
{
    delete ok_button;
    delete rule;
    delete cancel_button;
    // The rows go before the list, because DeleteRows walks and resets it.
    DeleteRows();
    delete targets;
}

// The owner's selected object may be of another type; the cast then gives null and the page looks
// at the divisions instead.
CDevelopment* CDeployWindow::Item() const
{
    return owner ? dynamic_cast<CDevelopment*>(owner->GetSelectedObject()) : nullptr;
}

CDivision* CDeployWindow::SingleDivision() const
{
    return owner ? dynamic_cast<CDivision*>(owner->GetSecondSelectedObject()) : nullptr;
}

// The head stands for the whole group: its arm and its deployment rule are applied to the rest.
CDivision* CDeployWindow::FirstOfSelection() const
{
    if (!owner || owner->GetSelectionList()->IsEmpty())
        return nullptr;
    return DivisionById(owner->GetSelectionList()->head->value);
}

void CDeployWindow::DeleteRows()
{
    // RemoveAll takes the rows off the list but the objects are freed here. The choice, the
    // selection, the active row and the first visible row could still point at them, so they are
    // reset as well.
    for (auto* n = targets->head; n; n = n->next)
        delete n->value;
    targets->RemoveAll();
    targets->chosen = nullptr;
    targets->ForgetSelection();
    targets->active = nullptr;
    targets->first_visible = nullptr;
}

void CDeployWindow::AddUnitRow(CUnit* unit) { targets->AddTail(new CDeployRow(unit->GetId(), kNullId)); }

void CDeployWindow::AddDivisionRow(CUnit* unit, CDivision* division)
{
    targets->AddTail(new CDeployRow(unit->GetId(), division->GetId()));
}

void CDeployWindow::RefillTargets()
{
    DeleteRows();
    targets_are_divisions = 0;
    CDevelopment* item = Item();
    // Province and convoy items have no unit to join, so their list stays empty and they are
    // placed by a click on the map.
    if (item && (item->IsProvinceDevelopment() || item->IsConvoyDevelopment()))
        return;
    CDivision* single = SingleDivision();
    CDivision* first = FirstOfSelection();
    const int32_t n = owner ? owner->GetSelectionList()->GetCount() : 0;
    if (!owner)
        return;
    for (auto* u = owner->units.head; u; u = u->next) {
        CUnit* unit = u->value;
        // The owner's list can hold units under another country's control; those are no targets.
        if (!unit || unit->GetController() != owner)
            continue;
        const int32_t at = int32_t(unit->province);
        const int32_t held = unit->divisions.GetCount();
        // The last argument is true for a unit as target; the map tests pass false for a bare
        // province.
        if (item && owner->CanDeployItemAt(item, at, true)) {
            bool fits = true;
            if (item->IsDivisionDevelopment()) {
                const int32_t kind = DivisionOrderKind(*static_cast<CDivisionDevelopment*>(item));
                // An air unit needs a free place: with a limit of 4, one holding 3 is offered and
                // one holding 4 is not.
                fits = FitsUnitKind(*unit, kind) && (kind != kKindAir || held < AirUnitLimit());
            }
            if (fits && item->IsBrigadeDevelopment()) {
                targets_are_divisions = 1;
                // A brigade item can go to a division whose first brigade slot is still empty.
                for (auto* d = unit->divisions.head; d; d = d->next)
                    if (d->value->brigade_types[0] == 0)
                        AddDivisionRow(unit, d->value);
            } else if (fits) {
                AddUnitRow(unit);
            }
        }
        if (single && owner->CanDeployDivisionAt(single, at, unit)) {
            const bool brigade = single->IsStandAloneBrigade();
            if (brigade)
                targets_are_divisions = 1;
            const int32_t kind = brigade ? BrigadeKind(*single) : KindOf(*single);
            // A brigade joins a division already in the unit and does not raise its count, so the
            // air limit is waived for it.
            const bool fits = FitsUnitKind(*unit, kind) && (kind != kKindAir || brigade || held < AirUnitLimit());
            if (fits && brigade) {
                // A stand-alone brigade waits as a division object; attaching asks the brigade rule.
                CBrigadeDevelopment order;
                order.brigade_type = uint32_t(single->brigade_types[0]);
                order.brigade_model = single->brigade_models[0];
                order.target_province = single->redeploy_target;
                for (auto* d = unit->divisions.head; d; d = d->next)
                    if (owner->CanAttachBrigade(d->value, &order))
                        AddDivisionRow(unit, d->value);
            } else if (fits) {
                AddUnitRow(unit);
            }
        }
        if (first && owner->CanDeployDivisionAt(first, at, unit)) {
            targets_are_divisions = first->IsStandAloneBrigade() ? 1 : 0;
            const int32_t kind = KindOf(*first);
            // The group must fit as a whole: with a limit of 4 and 2 picked, a unit holding 2 is
            // offered and one holding 3 is not. A group headed by a stand-alone brigade adds no
            // rows.
            if (!first->IsStandAloneBrigade() && FitsUnitKind(*unit, kind) &&
                (kind != kKindAir || held + n <= AirUnitLimit()))
                AddUnitRow(unit);
        }
    }
    targets->ScrollToTop();
}

// Shift asks for one unit of everything and wins over Ctrl, which asks for one unit per division;
// without keys the configured size of the arm applies.
DeployGrouping CDeployWindow::GroupingFor(int32_t n, int32_t kind, bool shift, bool ctrl)
{
    DeployGrouping g;
    if (shift)
        g.size = n;
    else if (ctrl)
        g.size = 1;
    else
        // The file's own numbers: the constants keep no derived copy of these three.
        g.size = MiscTruncate(kind == kKindNaval ? GlobalData.misc.mod[10]
                              : kind == kKindLand ? GlobalData.misc.mod[9]
                                                  : GlobalData.misc.mod[11]);
    // A size below 1 would make a unit per nothing: it counts as 1.
    g.size = std::max(1, g.size);
    // Applied after the keys, so Shift cannot exceed the limit either: 9 air divisions with a
    // limit of 4 get size 4.
    if (kind == kKindAir)
        g.size = std::min(g.size, AirUnitLimit());
    // 7 divisions at size 3 do not divide evenly, so the arguments are 2 units of 3 and a
    // remainder of 1.
    if (n > g.size && n % g.size != 0) {
        g.key = "DEPLOY_MULTIPLE_UNITS_2";
        g.args[0] = n / g.size;
        g.args[1] = g.size;
        g.args[2] = n % g.size;
        g.argCount = 3;
    } else {
        g.key = "DEPLOY_MULTIPLE_UNITS_1";
        // 6 divisions at size 3 give 2 units of 3; 2 divisions at size 3 give 1 unit of 2.
        g.args[0] = n > g.size ? n / g.size : 1;
        g.args[1] = std::min(n, g.size);
        g.argCount = 2;
    }
    return g;
}

// The first object present decides alone: when an item refuses the province, the divisions are not
// tried after it.
bool CDeployWindow::AdmitsProvince(CHumanCountry* human, int32_t province)
{
    if (!human)
        return false;
    if (auto* item = dynamic_cast<CDevelopment*>(human->GetSelectedObject()))
        return human->CanDeployItemAt(item, province, false);
    if (auto* single = dynamic_cast<CDivision*>(human->GetSecondSelectedObject()))
        return human->CanDeployDivisionAt(single, province, nullptr);
    CLinkedList<CObjectId>* list = human->GetSelectionList();
    if (list->IsEmpty())
        return false;
    return human->CanDeployDivisionAt(DivisionById(list->head->value), province, nullptr);
}

void CDeployWindow::Activate()
{
    if (!owner)
        return;
    // Pairs with the PopMapMode in Refill. The push comes before the recolouring to mode 5, the
    // mode that shows where the object may go.
    owner->PushMapMode();
    RecolorMap(owner->GetIndex(), 5);
    InvalidateMap();
    RefillTargets();
}

// Nothing is refilled here: the method takes back the map mode that Activate pushed, so the two
// calls must stay balanced.
void CDeployWindow::Refill()
{
    if (owner)
        owner->PopMapMode();
}

// Needs an owner. Sends a create order for a unit and then an add order for each division in it,
// starting another unit when the group size is reached. 7 divisions at size 3 make units of 3, 3
// and 1.
void CDeployWindow::FormNewUnits(int32_t province)
{
    CLinkedList<CObjectId>* list = owner->GetSelectionList();
    CDivision* first = FirstOfSelection();
    if (!first)
        return;
    const int32_t kind = KindOf(*first);
    const DeployGrouping g = GroupingFor(list->GetCount(), kind, ui::ShiftHeld(), ui::CtrlHeld());
    auto create = [&](const CObjectId& id) {
        if (kind == kKindNaval)
            owner->SendCreateFleet(id, uint32_t(province), kNullId, "");
        else if (kind == kKindLand)
            owner->SendCreateArmy(id, uint32_t(province), kNullId, "");
        else
            owner->SendCreateAir(id, uint32_t(province), kNullId, "");
    };
    // The id is made here, not awaited from the create order, so the add orders that follow can
    // name the unit straight away. The create order must go out first.
    CObjectId current = NewDynamicId();
    create(current);
    int32_t count = 0;
    for (auto* n = list->head; n; n = n->next) {
        CDivision* d = DivisionById(n->value);
        if (!d)
            continue;
        owner->SendAddDivision(current, d->GetId());
        // Without the test for a next entry, 6 divisions at size 3 would leave a third, empty unit
        // behind.
        if (++count == g.size && n->next) {
            count = 0;
            current = NewDynamicId();
            create(current);
        }
    }
}

// Answers true only when orders were sent and the page was left. While the targets are divisions a
// province cannot be the goal, so the map is ignored.
bool CDeployWindow::OnMapRelease(CKVEvent* event)
{
    if (targets_are_divisions || !event || event->GetType() != _CKVEVT_MOUSELBUP_)
        return false;
    const auto* input = dynamic_cast<const CInputEvent*>(event);
    // A release over the interface is not a click on the map beneath it.
    if (!input || owner->IsPointOverInterface(input->X(), input->Y()))
        return false;
    CPoint at;
    ScreenToMapPosition(&at, input->X(), input->Y());
    const int32_t province = GetProvinceIdAt(at.x, at.y);
    if (!IsValidProvinceId(province))
        return false;
    CDevelopment* item = Item();
    CDivision* single = SingleDivision();
    CDivision* first = FirstOfSelection();
    // The null id and null unit leave the province as the sole destination.
    if (item && owner->CanDeployItemAt(item, province, false)) {
        owner->SendDeployDevelopment(item->GetId(), kNullId, nullptr, uint32_t(province));
    } else if (first && owner->CanDeployDivisionAt(first, province, nullptr)) {
        FormNewUnits(province);
        // Cleared after the orders are sent, because FormNewUnits walks this same list.
        owner->GetSelectionList()->RemoveAll();
    } else if (single && owner->CanDeployDivisionAt(single, province, nullptr)) {
        // One division gets a unit of its own, with the same order of messages as in FormNewUnits:
        // create, then add under the same id.
        const CObjectId id = NewDynamicId();
        const int32_t kind = KindOf(*single);
        if (kind == kKindLand)
            owner->SendCreateArmy(id, uint32_t(province), kNullId, "");
        else if (kind == kKindNaval)
            owner->SendCreateFleet(id, uint32_t(province), kNullId, "");
        else
            owner->SendCreateAir(id, uint32_t(province), kNullId, "");
        owner->SendAddDivision(id, single->GetId());
    } else {
        return false;
    }
    owner->ShowSidebarWindow(kForcePoolPage);
    return true;
}

int32_t CDeployWindow::HandleEvent(CKVEvent* event)
{
    if (!owner)
        return 0;
    CDevelopment* item = Item();
    CDivision* single = SingleDivision();
    CDivision* first = FirstOfSelection();
    // Leaves the page when the object is gone, or when an item has nothing ready and its series is
    // unfinished: ready 0 with 2 of 5 done goes back to the pool.
    if ((!item && !single && !first) || (item && item->ready < 1 && item->done < item->size)) {
        owner->ShowSidebarWindow(kForcePoolPage);
        return 0;
    }
    // The state is worked out again at each event. Without a chosen row a pressed button is raised
    // before it is disabled, so it does not stay down.
    ok_button->Enable();
    if (!targets->chosen) {
        if (ok_button->IsDown())
            ok_button->SetUp();
        ok_button->Disable();
    }
    const int32_t okAnswer = ok_button->HandleEvent(event);
    if (ok_button->clicked && targets->chosen) {
        // The flag stays set until it is cleared, and one click must send its orders once.
        ok_button->clicked = 0;
        CDeployRow* row = targets->chosen;
        if (targets_are_divisions) {
            CDivision* d = row->GetDivision();
            // The target may have vanished since it was chosen; then nothing is sent and the page
            // stays open.
            if (!d)
                return okAnswer;
            // A brigade item names its division and takes the province from that division's unit,
            // or 0 if it has none.
            if (item)
                owner->SendDeployDevelopment(item->GetId(), d->GetId(), nullptr, d->unit ? d->unit->province : 0);
            else if (single)
                owner->SendAddBrigade(d->GetId(), single);
        } else {
            CUnit* unit = row->GetUnit();
            if (!unit)
                return okAnswer;
            if (item) {
                owner->SendDeployDevelopment(item->GetId(), kNullId, unit, unit->province);
            } else if (single) {
                owner->SendAddDivisionById(single, unit);
            } else {
                // The whole group joins the one chosen unit, with no grouping by size; entries
                // that no longer resolve are passed over.
                for (auto* n = owner->GetSelectionList()->head; n; n = n->next)
                    if (CDivision* d = DivisionById(n->value))
                        owner->SendAddDivisionById(d, unit);
                owner->GetSelectionList()->RemoveAll();
            }
        }
        owner->ShowSidebarWindow(kForcePoolPage);
        return okAnswer;
    }
    if (okAnswer)
        return okAnswer;
    // A row with neither unit nor division left means the list is out of date. RefillTargets frees
    // the nodes being walked, so the loop must end right after it.
    for (auto* n = targets->head; n; n = n->next) {
        auto* row = static_cast<CDeployRow*>(n->value);
        if (!row->GetUnit() && !row->GetDivision()) {
            RefillTargets();
            break;
        }
    }
    if (int32_t answer = targets->HandleEvent(event))
        return answer;
    if (OnMapRelease(event))
        return 3;
    const int32_t cancelAnswer = cancel_button->HandleEvent(event);
    if (cancel_button->clicked) {
        cancel_button->clicked = 0;
        // Cancel drops the picked group; the item and the single division are not cleared here.
        owner->GetSelectionList()->RemoveAll();
        owner->ShowSidebarWindow(kForcePoolPage);
        return cancelAnswer;
    }
    if (cancelAnswer)
        return cancelAnswer;
    return CSidebarWindow::HandleEvent(event);
}

int32_t CDeployWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    if (!owner)
        return 0;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    CBitmapFont* big = CFontRegistry::GetFont("eurostilecond18bold.bmp");
    const uint16_t amber = RgbToPixel16(255, 189, 0);
    CDevelopment* item = Item();
    CDivision* single = SingleDivision();
    CDivision* first = FirstOfSelection();
    const int32_t n = owner->GetSelectionList()->GetCount();
    char text[256];
    // The group heading is for several picked divisions with no item or single division set, as
    // those take precedence.
    if (!item && !single && first && n > 1) {
        const int32_t kind = KindOf(*first);
        const char* kindName = TextDB.GetText(kind == kKindLand ? "EYRARMIES" : kind == kKindNaval ? "EYRFLEETS" : "EYRAIR");
        FormatText(text, sizeof text, TextDB.GetText("DEPLOY_MULTIPLE_TITLE"), n, kindName);
        if (big)
            big->DrawTextCentered(text, 125, 140, CScreen::backBuffer, amber);
        // The keys are read at each draw, so the announced split changes while Shift or Ctrl is
        // held and matches what a map click would make.
        const DeployGrouping g = GroupingFor(n, kind, ui::ShiftHeld(), ui::CtrlHeld());
        // The text with a remainder takes three values and the other two, so the count must agree
        // with the key.
        if (g.argCount == 3)
            FormatText(text, sizeof text, TextDB.GetText(g.key), g.args[0], g.args[1], g.args[2]);
        else
            FormatText(text, sizeof text, TextDB.GetText(g.key), g.args[0], g.args[1]);
        if (font)
            font->DrawTextCentered(text, 125, 160, CScreen::backBuffer, amber);
    } else {
        if (font)
            font->DrawText(TextDB.GetText("DEPLOY_TITLE"), 8, 110, CScreen::backBuffer, kWhite);
        CDivision* shown = item ? nullptr : (single ? single : first);
        if (shown || item) {
            // The object on its way to a target, as its plate on the force pool page shows it.
            if (item) {
                CDevelopmentPlate preview(item);
                preview.SetPosition(8, 128);
                preview.Draw(0);
            } else {
                CPoolDivisionPlate preview(shown);
                preview.SetPosition(8, 128);
                preview.Draw(0);
            }
        }
    }
    rule->SetPosition(0, 208);
    rule->Draw(0);
    if (font)
        font->DrawText(TextDB.GetText(item && (item->IsProvinceDevelopment() || item->IsConvoyDevelopment())
                                          ? "DEPLOY_TO_PROV"
                                          : "DEPLOY_TARGETS"),
                       8, 192, CScreen::backBuffer, kWhite);
    targets->SetPosition(8, 216);
    targets->Draw(0);
    rule->SetPosition(0, 552);
    rule->Draw(0);
    if (CDeployRow* chosen = targets->chosen) {
        // A picked group has no single name, so the line is formatted with an empty one.
        const char* name = item ? item->GetName() : single ? single->name.c_str() : "";
        FormatText(text, sizeof text, TextDB.GetText("DEPLOY_TO"), name);
        if (font)
            font->DrawText(text, 8, 560, CScreen::backBuffer, kWhite);
        // The chosen row is drawn a second time below the list by moving it for a moment; its
        // place is put back so that it stays where the list laid it out.
        const int32_t keptX = chosen->x, keptY = chosen->y;
        chosen->SetPosition(8, 576);
        chosen->Draw(0);
        chosen->SetPosition(keptX, keptY);
    }
    ok_button->SetPosition(136, 624);
    ok_button->Draw(0);
    cancel_button->SetPosition(56, 624);
    cancel_button->Draw(0);
    return 0;
}

const char* CDeployWindow::GetTooltipText1(int32_t px, int32_t py)
{
    if (targets->ContainsPoint(px, py))
        return targets->GetTooltipText1(px, py);
    return nullptr;
}

const char* CDeployWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (targets->ContainsPoint(px, py))
        return targets->GetTooltipText2(px, py);
    return nullptr;
}

namespace {
// The map's hook takes a province alone, so this adds the player's country, read at each call and
// not fixed at registration.
bool DeployAdmits(int32_t province) { return CDeployWindow::AdmitsProvince(HumanCountry, province); }
}  // namespace

// Ties the page to the rest of the program: number 19 gets its maker, and the map gets the test
// that tells which provinces admit the object.
void RegisterDeployPage()
{
    RegisterSidebarPageMaker(19, [](CHumanCountry* o) -> CSidebarWindow* { return new CDeployWindow(o); });
    MapDeployTargetTest = DeployAdmits;
}
