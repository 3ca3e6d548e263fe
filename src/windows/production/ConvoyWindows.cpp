/*
 * Runs the convoy screens: a list of the player's convoys, an edit window for one of them and a
 * dialog that picks the two ends of a new one. An event enters through
 * CConvoysWindow::HandleEvent, which offers it to the edit window, then the dialog, then the list
 * and its own buttons, and stops offering it once a result is non-zero. Changes to convoys are
 * sent as requests through the player's Send methods, while the three automation boxes write
 * straight into GameSettings. ConvoyHandOver links the windows: the current id must be set before
 * an edit window is built, and the pending fields let a newly created convoy be recognised and
 * opened. Rows and windows hold convoy ids and look the object up at each use, as a convoy can
 * vanish between events.
 */
#include "windows/production/ConvoyWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/ConvoyCosts.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Convoy.h"
#include "map/Geography.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"
#include "units/Development.h"
#include "windows/units/ProvinceGroupRows.h"

CConvoyHandOver ConvoyHandOver;

namespace {

constexpr const char* CwkFont = "eurostilecond14.bmp";
constexpr const char* CwkBoldFont = "eurostilecond14bold.bmp";
constexpr const char* CwkBigFont = "eurostilecond20bold.bmp";
constexpr const char* CwkBox = "gfx\\interface\\btn_kryssruta_small.bmp";
/** Areas up to this index are land; the route names only the seas. */
constexpr int32_t kLastLandArea = 453;

CCountry* CwPlayer() { return HumanCountry.get(); }
// Without settings every option reads as 0, so automation counts as off.
int32_t CwWord(int offset) { return GameSettings ? GameSettings->GetWord(offset) : 0; }
// Either constant at exactly 1 selects the layout whose fixed tooltip areas lie 44 pixels further
// right.
bool CwLargeLayout() { return GameConstants.mod.value[42] == 1.0f || GameConstants.mod.value[43] == 1.0f; }

CConvoy* CwFind(const CObjectId& id)
{
    // The cast turns an object of another type into null, so callers need just one null test for
    // every way a lookup can fail.
    return id.IsNull() ? nullptr : dynamic_cast<CConvoy*>(FindDynamicObject(id));
}

CButton* CwButton(const char* file, bool toggle)
{
    auto* b = new CButton(file, 0, -1);
    b->SetTarget(CScreen::backBuffer);
    // A toggle has to stay where a click leaves it, because its state is read back later through
    // IsDown.
    if (toggle)
        b->springs_back = 0;
    return b;
}

CVisual* CwPicture(const char* file)
{
    auto* v = new CVisual(file);
    v->SetTarget(CScreen::backBuffer);
    return v;
}

CTextButton* CwTextButton(const char* key, int32_t width)
{
    CBitmapFont* bold = CFontRegistry::GetFont(CwkBoldFont);
    // A fitted button: the caption and a margin each side.
    if (width == 0 && bold)
        width = bold->GetTextWidth(TextDB.GetText(key)) + 24;
    auto* b = new CTextButton(TextDB.GetText(key), bold, width);
    b->SetTarget(CScreen::backBuffer);
    return b;
}

// The release of the left button counts as the click, so a press alone never opens or closes
// anything here.
bool CwIsClick(CKVEvent* event) { return event && event->GetType() == _CKVEVT_MOUSELBUP_; }
int32_t CwX(CKVEvent* event) { return ui::EventX(event); }
int32_t CwY(CKVEvent* event) { return ui::EventY(event); }

bool CwMouseOn(CVisual* v)
{
    // This tests the current mouse position, not the coordinates stored in an event.
    return v->HitTestPixel(MousePosition.x, MousePosition.y);
}

/** A player's convoys serving a node from it (resource) or to it (supply). */
template <typename F>
void CwEachConvoyAt(CCountry* player, const CGraphNode* node, bool supply, F f)
{
    // The supply flag does two jobs: it picks which end of the convoy is matched, and it filters
    // by cargo. A convoy that carries supplies is therefore found only at its destination node,
    // and one that doesn't only at its start node.
    for (auto* n = player->convoys.head; n; n = n->next) {
        CConvoy* c = n->value;
        const CProvince* p = supply ? c->GetToProvince() : c->GetFromProvince();
        if (c && p && p->graph_node == node && (c->carry_supplies != 0) == supply)
            f(c);
    }
}

bool CwHasValid(CCountry* player, const CGraphNode* node, bool supply, bool valid)
{
    // True as soon as one convoy at the node has a route whose validity equals the argument. No
    // convoys at all gives false for either value, so "no valid one" also covers "none".
    bool found = false;
    CwEachConvoyAt(player, node, supply, [&](CConvoy* c) { found = found || c->IsRouteValid() == valid; });
    return found;
}

bool CwHasAny(CCountry* player, const CGraphNode* node, bool supply)
{
    bool found = false;
    CwEachConvoyAt(player, node, supply, [&](CConvoy*) { found = true; });
    return found;
}

bool CwPuppetOf(const CCountry* c, const CCountry* player)
{
    // A country is never its own puppet, and a missing country or missing diplomacy data counts as
    // no puppet.
    return c && c != player && c->GetDiplomacy() && c->GetDiplomacy()->GetMasterId() == uint32_t(player->GetIndex());
}

/** The puppet's capital land when none of its neighbours is ours and no resource convoy serves it. */
const CGraphNode* CwOpenPuppetNode(CCountry* player, CCountry* puppet)
{
    const CGraphNode* node = puppet->GetCapitalGraphNode();
    // An existing resource convoy rules the node out whether its route is valid or not, unlike the
    // checks on the player's own nodes, which look at validity.
    if (!node || CwHasAny(player, node, false) || node->HasEdgeToController(player))
        return nullptr;
    return node;
}

// Never returns null, so the result can go straight into a %s format or a std::string.
const char* CwName(const CProvince* p) { return p && p->GetName() ? p->GetName() : ""; }

}  // namespace

// --- Shared rules ---

int32_t ConvoyShipCount(float available, bool shift, bool ctrl)
{
    // The cap comes before the conversion because a float too large for the integer type has no
    // defined result. Fractions are dropped: 3.7 ships count as 3, and a negative or NaN amount as
    // 0.
    const int64_t have = available > 0.0f ? int64_t(std::min(available, 2e9f)) : 0;
    // Shift wins when both keys are held. With 12 available, Shift gives 5, Ctrl 10 and no key 1;
    // with 3 available, both keys give 3.
    if (shift)
        return int32_t(std::min<int64_t>(have, 5));
    if (ctrl)
        return int32_t(std::min<int64_t>(have, 10));
    // One is returned even when nothing is available, so callers rely on the button being disabled
    // in that case.
    return 1;
}

CConvoy* FindPendingConvoy(CCountry* player)
{
    if (!player || !ConvoyHandOver.HasPending())
        return nullptr;
    // The country is compared too, so an object that has this id but belongs to someone else is
    // not taken for the new convoy.
    if (CConvoy* c = CwFind(ConvoyHandOver.pending); c && c->country == player)
        return c;
    // On a client the convoy arrives under the host's id: the newest of the player's with those ends.
    int32_t seen = 0;
    CConvoy* newest = nullptr;
    for (auto* n = player->convoys.head; n; n = n->next)
        if (n->value->start_province == ConvoyHandOver.pending_from &&
            n->value->end_province == ConvoyHandOver.pending_to) {
            ++seen;
            newest = n->value;
        }
    // Convoys with the same ends may have existed before the request, so a match counts only when
    // there are now more than pending_seen. If 2 were counted then and 3 are found now, the last
    // in list order is returned; with 2 still, the answer is null and the caller can ask again
    // later.
    return seen > ConvoyHandOver.pending_seen ? newest : nullptr;
}

// Kind 0 asks about supply convoys, other values about resource convoys. The tests mirror those in
// CConvoyEndpointDialog::FillPortList, and a change to one without the other could enable a button
// that opens an empty list.
bool CanCreateConvoy(CCountry* player, int32_t kind)
{
    if (!player)
        return false;
    const CGraphNode* capital = player->GetCapitalGraphNode();
    const bool supply = kind == 0;
    for (auto* n = player->graph_nodes.head; n; n = n->next) {
        const CGraphNode* node = n->value;
        // The capital is the fixed other end of each convoy made here, so it can't be the node
        // being served.
        if (node == capital || node->provinces.GetCount() == 0)
            continue;
        // A supply node qualifies while no valid convoy reaches it, so one with only a broken
        // route still does. A resource node is ruled out only by a convoy with an invalid route,
        // so one with a working convoy can still get another.
        if (supply ? !CwHasValid(player, node, true, true) : !CwHasValid(player, node, false, false))
            return true;
    }
    // Puppets matter only as starting points for resources.
    if (supply)
        return false;
    for (CCountry* c : CountryTable)
        if (CwPuppetOf(c, player) && CwOpenPuppetNode(player, c))
            return true;
    return false;
}

const char* ConvoyStatusText(const CConvoy* convoy, bool daily_only)
{
    // The text lives in one static buffer, so the pointer is good only until the next call. A
    // caller that needs two texts must copy the first.
    static char buffer[1024];
    buffer[0] = 0;
    if (!convoy)
        return buffer;
    // A convoy that can't operate gets one reason, tested in order: not needed, no route, too few
    // transports. With daily_only set the first two are skipped, and the transports text is used
    // whatever the cause.
    if (!convoy->CanOperate()) {
        if (!daily_only && convoy->IsNotNeeded())
            FormatText(buffer, sizeof buffer, TextDB.GetText("CONVOY_NOTNEEDED"));
        else if (!daily_only && convoy->HasNoRoute())
            FormatText(buffer, sizeof buffer, TextDB.GetText("CONVOY_NOPATH"));
        else
            FormatText(buffer, sizeof buffer, TextDB.GetText("CONVOY_TRANSPORTSNEEDED"), convoy->GetNeededTransports());
        return buffer;
    }
    std::string text = TextDB.GetText("CONVOY_DAILYSHIPPING");
    const struct {
        float amount;
        const char* key;
    } kinds[4] = {{convoy->delivered_energy, "CONVOY_ENERGY"},
                  {convoy->delivered_rare_materials, "CONVOY_RARE_MATERIALS"},
                  {convoy->delivered_oil, "CONVOY_OIL"},
                  {convoy->delivered_metal, "CONVOY_METAL"}};
    bool any = false;
    char line[256];
    for (const auto& k : kinds)
        if (k.amount > 0.0f) {
            FormatText(line, sizeof line, TextDB.GetText(k.key), double(k.amount));
            text += line;
            any = true;
        }
    if (convoy->delivered_supplies > 0.0f) {
        FormatText(line, sizeof line, TextDB.GetText("CONVOY_SUPPLIES"), double(convoy->delivered_supplies));
        // Supplies don't set the flag, since they are tested last; the "nothing" text is added
        // only when all five amounts are zero or less.
        text += line;
    } else if (!any) {
        text += TextDB.GetText("CONVOY_NADA");
    }
    // Going through %s keeps any percent sign in the finished text from being read as a format,
    // and the size limit cuts long text at 1023 characters.
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    return buffer;
}

// --- The ship buttons ---

CConvoyShipButtons::CConvoyShipButtons()
{
    add_escorts = CwButton("gfx\\interface\\button area\\btn_plus_small.bmp", false);
    remove_escorts = CwButton("gfx\\interface\\button area\\btn_minus_small.bmp", false);
    add_transports = CwButton("gfx\\interface\\button area\\btn_plus_small.bmp", false);
    remove_transports = CwButton("gfx\\interface\\button area\\btn_minus_Small.bmp", false);
}

CConvoyShipButtons::~CConvoyShipButtons()
{
    delete add_escorts;
    delete remove_escorts;
    delete add_transports;
    delete remove_transports;
}

// Sets the four buttons from the present state, offers them the event and sends an order for a
// clicked one. The result goes in and out: a non-zero value on entry means the event is already
// taken, so no button sees it and no order is sent.
void CConvoyShipButtons::Serve(CConvoy* convoy, CKVEvent* event, int32_t& result)
{
    CCountry* player = CwPlayer();
    if (!convoy || !player)
        return;
    CButton* order[4] = {add_escorts, remove_escorts, add_transports, remove_transports};
    // All four are enabled first because the checks below only ever disable; without this a button
    // would stay off after ships became available again.
    for (CButton* b : order)
        b->Enable();
    if (convoy->escorts < 1)
        remove_escorts->Disable();
    if (convoy->transports < 1)
        remove_transports->Disable();
    // Pools are fractional, and only whole ships can be moved: a pool of 0.8 truncates to 0 and
    // disables the button.
    if (int64_t(player->transport_pool) < 1)
        add_transports->Disable();
    if (int64_t(player->escort_pool) < 1)
        add_escorts->Disable();
    // While upkeep is automatic, all manual changes to ship numbers are off.
    if (CwWord(kUserConfigConvoyUpkeepOffset) == 1)
        for (CButton* b : order)
            b->Disable();
    for (CButton* b : order) {
        // The flag is cleared even when the event has been taken, because HandleEvent is then
        // skipped and an old click would send the same order again.
        b->clicked = 0;
        if (result == 0)
            result = b->HandleEvent(event);
    }
    const bool shift = ShiftDown != 0, ctrl = CtrlDown != 0;
    // Each button is paired with the amount that limits it: the pool when adding, the convoy's own
    // ships when removing. Holding Ctrl on a convoy with 4 escorts therefore removes 4, not 10.
    const struct {
        CButton* button;
        uint16_t type;
        float have;
    } orders[4] = {{add_escorts, _CKVEVT_ADD_ESCORTS_, player->escort_pool},
                   {remove_escorts, _CKVEVT_REM_ESCORTS_, float(convoy->escorts)},
                   {add_transports, _CKVEVT_ADD_TRANSPORTS_, player->transport_pool},
                   {remove_transports, _CKVEVT_REM_TRANSPORTS_, float(convoy->transports)}};
    for (const auto& o : orders)
        if (o.button->clicked)
            player->SendConvoyShips(o.type, convoy->GetId(), ConvoyShipCount(o.have, shift, ctrl));
}

// --- A convoy row ---

CConvoyRow::CConvoyRow(const CObjectId& convoyId, CConvoysWindow* owner) : convoy(convoyId), window(owner)
{
    escort_picture = CwPicture("gfx\\interface\\escort.bmp");
    transport_picture = CwPicture("gfx\\interface\\transport.bmp");
}

CConvoyRow::~CConvoyRow()
{
    delete escort_picture;
    delete transport_picture;
}

CConvoy* CConvoyRow::GetConvoy() const { return CwFind(convoy); }

int32_t CConvoyRow::HandleEvent(CKVEvent* event)
{
    CConvoy* c = GetConvoy();
    if (!c || !event)
        return 0;
    int32_t result = 0;
    // The ship buttons come first, so a click that one of them takes doesn't also open the edit
    // window.
    ships.Serve(c, event, result);
    if (result == 0 && CwIsClick(event) && ContainsPoint(CwX(event), CwY(event)) && window)
        window->OpenEditWindow(convoy);  // 0 still: the list selects the row
    return result;
}

int32_t CConvoyRow::Draw(int32_t argument)
{
    (void)argument;
    CConvoy* c = GetConvoy();
    CBitmapFont* font = CFontRegistry::GetFont(CwkFont);
    CCountry* player = CwPlayer();
    if (!c || !font)
        return 0;
    CImage* back = CScreen::backBuffer;
    const bool on = window && window->convoy_list && window->convoy_list->selected == this;
    const uint16_t text = on ? RgbToPixel16(255, 255, 255) : RgbToPixel16(208, 232, 248);
    const uint16_t warning = on ? RgbToPixel16(236, 62, 68) : RgbToPixel16(196, 22, 28);
    const uint16_t idle = on ? RgbToPixel16(0, 255, 0) : RgbToPixel16(0, 200, 0);
    const uint16_t white = RgbToPixel16(255, 255, 255);
    char line[256];
    std::snprintf(line, sizeof line, "%s --> %s", CwName(c->GetFromProvince()), CwName(c->GetToProvince()));
    const bool notNeeded = c->IsNotNeeded();
    // The route is drawn in the normal colour if the convoy operates, in green if it is idle
    // because nobody needs it, and in red if something is stopping it.
    font->DrawTextAlt(line, x, y, back, c->CanOperate() ? text : notNeeded ? idle : warning);
    // Both ship counts share this colour, though it depends only on transports: a convoy that
    // needs 5 and has 3 shows its escort number in red as well.
    const uint16_t count = notNeeded ? idle : c->GetNeededTransports() > c->transports ? warning : white;
    transport_picture->DrawAt(x + 182, y + 4);
    ships.remove_transports->DrawAt(x + 256, y + 4);
    ships.add_transports->DrawAt(x + 270, y + 4);
    std::snprintf(line, sizeof line, "%d", c->transports);
    font->DrawTextAlt(line, x + 236, y + 4, back, count);
    escort_picture->DrawAt(x + 182, y + 28);
    ships.remove_escorts->DrawAt(x + 256, y + 28);
    ships.add_escorts->DrawAt(x + 270, y + 28);
    std::snprintf(line, sizeof line, "%d", c->escorts);
    font->DrawTextAlt(line, x + 236, y + 28, back, count);
    auto* human = HumanCountry.get();
    if (!human || player != human)
        return 0;
    // Picture slots in the order of the flags below, so the two arrays must be changed together.
    static const int32_t kIcons[5] = {0, 2, 5, 1, 7};
    const uint8_t carried[5] = {c->carry_oil, c->carry_rare_materials, c->carry_energy, c->carry_metal,
                                c->carry_supplies};
    int32_t ix = x;
    for (int32_t k = 0; k < 5; ++k) {
        if (!carried[k])
            continue;
        if (CVisual* icon = human->resource_icons[1][kIcons[k]]) {
            icon->SetTarget(back);
            icon->SetPosition(ix, y + 16);
            icon->Draw(0);
        }
        // The position advances only for cargo that is carried, so the icons close up to the left
        // without gaps.
        ix += 18;
    }
    return 0;
}

const char* CConvoyRow::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CConvoy* c = GetConvoy();
    return c ? ConvoyStatusText(c, false) : nullptr;
}

// --- A port row ---

CPortRow::CPortRow(uint32_t province) : port(province), row(CProvinceGroupRow::MakeFull(int32_t(province))) {}

CPortRow::~CPortRow() { delete row; }

int32_t CPortRow::HandleEvent(CKVEvent* event)
{
    // The inner row keeps its own position and must follow this one before it handles an event, as
    // scrolling the list may have moved it since the last draw.
    row->SetPosition(x, y);
    row->HandleEvent(event);
    // The inner row's result is dropped and 0 returned, which leaves the click to the list. The
    // dialog learns of the choice from the list's selection.
    return 0;
}

int32_t CPortRow::Draw(int32_t argument)
{
    row->SetPosition(x, y);
    row->Draw(argument);
    return 0;
}

const char* CPortRow::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CProvince* p = GetProvince(port);
    CCountry* player = CwPlayer();
    if (!p || !p->graph_node || !player || p->graph_node == player->GetCapitalGraphNode())
        return nullptr;
    // Static, so the returned pointer outlives the call; the next tooltip overwrites it.
    static std::string text;
    text = TextDB.GetText("CON_PORT_LIST");
    const CGraphNode* node = p->graph_node;
    // Up to 25 provinces get a line each; from 26 on they run together with commas, so the tooltip
    // doesn't grow too tall.
    const bool oneLine = node->provinces.GetCount() >= 26;
    size_t appended = 0;
    bool first = true;
    for (auto* n = node->provinces.head; n; n = n->next) {
        const std::string name = CwName(n->value);
        if (!oneLine) {
            text += "\n" + name;
            continue;
        }
        const std::string piece = (first ? "" : ", ") + name;
        text += piece;
        appended += piece.size();
        first = false;
        // The length is checked after each name is added, so the list can pass 10000 characters by
        // one name before it is cut off with dots. The heading isn't counted.
        if (appended > 10000) {
            text += " & ............";
            break;
        }
    }
    return text.c_str();
}

// --- The end-point dialog ---

CConvoyEndpointDialog::CConvoyEndpointDialog(int32_t convoyKind)
    : CVisual("gfx\\interface\\bg_provselect.bmp"), port_list(212, 248, 0, 0), kind(convoyKind)
{
    SetTarget(CScreen::backBuffer);
    // The list is a member with its own drawing target, which the dialog's target does not set.
    port_list.SetTarget(CScreen::backBuffer);
    FillPortList();
}

CConvoyEndpointDialog::~CConvoyEndpointDialog()
{
    // The list holds plain pointers to rows this dialog created, so they are deleted before the
    // links to them are dropped.
    for (auto* n = port_list.head; n; n = n->next)
        delete n->value;
    port_list.RemoveAll();
}

// Rebuilds the choices for the current kind and stage. Supply convoys (kind 0) run from a port of
// the capital's node to another node; resource convoys (kind 1) run the other way and may also
// start at a puppet. It is called on creation and again once the start is chosen.
void CConvoyEndpointDialog::FillPortList()
{
    for (auto* n = port_list.head; n; n = n->next)
        delete n->value;
    port_list.RemoveAll();
    // These three still refer to the rows just deleted. A leftover selection would also make
    // HandleEvent read a freed row and take it as the choice for the next stage.
    port_list.first_visible = nullptr;
    port_list.active = nullptr;
    port_list.selected = nullptr;
    CCountry* player = CwPlayer();
    if (!player)
        return;
    const CGraphNode* capital = player->GetCapitalGraphNode();
    const int32_t capitalProvince = player->capital;
    for (auto* n = player->graph_nodes.head; n; n = n->next) {
        const CGraphNode* node = n->value;
        const CProvince* depot = GetProvince(uint32_t(node->main_port));
        int32_t portId = depot ? depot->GetLocalSupplyEntry() : 0;
        // A node whose supply entry is the capital province itself is listed under its main port
        // instead.
        if (portId == capitalProvince)
            portId = node->main_port;
        const CProvince* q = GetProvince(uint32_t(portId));
        // A node is passed over when the province found for it has no port, and this applies to
        // the capital's node too.
        if (!q || !q->port_units)
            continue;
        const bool isCapital = node == capital;
        const bool startChoice = stage == 0;
        if (isCapital && ((kind == 0 && startChoice) || (kind == 1 && !startChoice))) {
            // The capital's node offers each of its ports as a separate choice, while another node
            // gives at most one row.
            for (auto* p = node->provinces.head; p; p = p->next)
                if (p->value->port_units)
                    port_list.AddTail(new CPortRow(p->value->GetId().id));
        } else if (!isCapital && kind == 0 && !startChoice && node->provinces.GetCount() > 0) {
            if (!CwHasValid(player, node, true, true))
                port_list.AddTail(new CPortRow(q->GetId().id));
        } else if (!isCapital && kind == 1 && startChoice) {
            if (!CwHasValid(player, node, false, false))
                port_list.AddTail(new CPortRow(q->GetId().id));
        }
    }
    // Puppet land isn't among the player's own nodes, so it is gathered separately, and only as a
    // start for resources.
    if (kind == 1 && stage == 0)
        for (CCountry* c : CountryTable)
            if (CwPuppetOf(c, player))
                if (const CGraphNode* node = CwOpenPuppetNode(player, c))
                    port_list.AddTail(new CPortRow(uint32_t(node->main_port)));
    port_list.ScrollToTop();
    port_list.ForgetSelection();
}

// Returns 0 if the event is unused, 1 to cancel, 2 when the request is sent and 3 when it is
// merely taken. The owner deletes the dialog on 1 or 2. Stage 0 waits for the start and stage 1
// for the end; stage 2 is reached and completed within the same call.
int32_t CConvoyEndpointDialog::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    if (CwIsClick(event) && !HitTestPixel(CwX(event), CwY(event)))
        return 1;
    if (stage != 2) {
        // The selection is examined only after the list's handler has returned, because
        // FillPortList deletes the very rows that handler works on.
        int32_t result = port_list.HandleEvent(event);
        if (auto* row = dynamic_cast<CPortRow*>(port_list.selected)) {
            if (stage == 0) {
                start_province = row->port;
                stage = 1;
                FillPortList();
            } else {
                end_province = row->port;
                stage = 2;
            }
        }
        if (stage != 2) {
            const bool press = event->GetType() == _CKVEVT_MOUSELBUP_ || event->GetType() == _CKVEVT_MOUSELBDOWN_;
            if (result == 0 && press && CwMouseOn(this))
                result = 3;
            return result;
        }
    }
    CCountry* player = CwPlayer();
    if (!player)
        return 2;
    const CObjectId id = NewDynamicId();
    // Existing convoys with the same ends are counted before the request goes out. Counted later,
    // the new one might be included, and FindPendingConvoy would then wait for yet another.
    int32_t seen = 0;
    for (auto* n = player->convoys.head; n; n = n->next)
        seen += n->value->start_province == int32_t(start_province) && n->value->end_province == int32_t(end_province);
    player->SendCreateConvoy(id, start_province, end_province, 0, 0, kind == 0 ? 1 : 0, 0, 0);
    // The id identifies the convoy if it keeps it; the two ends and the count are the fallback for
    // when it arrives under a different one.
    ConvoyHandOver.pending = id;
    ConvoyHandOver.pending_from = int32_t(start_province);
    ConvoyHandOver.pending_to = int32_t(end_province);
    ConvoyHandOver.pending_seen = seen;
    return 2;
}

int32_t CConvoyEndpointDialog::Draw(int32_t argument)
{
    (void)argument;
    CVisual::Draw(0);
    if (CBitmapFont* bold = CFontRegistry::GetFont(CwkBoldFont))
        bold->DrawTextCentered(TextDB.GetText(stage == 0 ? "SEL_CONVOY_FR" : "SEL_CONVOY_TO"), x + GetWidth() / 2,
                               y + 16, CScreen::backBuffer, 0xFFFF);
    port_list.SetPosition(x + 64, y + 56);
    port_list.Draw(0);
    return 0;
}

const char* CConvoyEndpointDialog::GetTooltipText(int32_t px, int32_t py)
{
    // Only the list has tooltips; the rest of the dialog gives null.
    return port_list.ContainsPoint(px, py) ? port_list.GetTooltipText1(px, py) : nullptr;
}

// --- The edit window ---

CConvoyEditWindow::CConvoyEditWindow() : CVisual("gfx\\interface\\bg_convoysedit.bmp"), convoy(ConvoyHandOver.current)
{
    SetTarget(CScreen::backBuffer);
    for (CButton*& b : cargo_boxes) {
        b = CwButton(CwkBox, true);
        b->solid = 1;
        b->SetUp();
    }
    if (CConvoy* c = GetConvoy()) {
        // The order oil, rare materials, energy, metal, supplies is shared by the boxes, the
        // toggle events, the shipped and available figures and the tooltip columns. All must
        // change together.
        const uint8_t on[5] = {c->carry_oil, c->carry_rare_materials, c->carry_energy, c->carry_metal,
                               c->carry_supplies};
        for (int32_t k = 0; k < 5; ++k)
            if (on[k])
                cargo_boxes[k]->SetDown();
    }
    const CConvoy* ends = GetConvoy();
    // Province 0 stands in when the convoy or its start is missing, so both rows always exist for
    // Draw.
    start_row = CProvinceGroupRow::MakeFull(ends && ends->GetFromProvince() ? int32_t(ends->GetFromProvince()->GetId().id) : 0);
    end_row = CProvinceGroupRow::MakeFull(ends && ends->GetToProvince() ? int32_t(ends->GetToProvince()->GetId().id) : 0);
    delete_button = CwTextButton("CONVOY_DELETE", 0);
    close_button = CwTextButton("CLOSE", 120);
}

CConvoyEditWindow::~CConvoyEditWindow()
{
    for (CButton* b : cargo_boxes)
        delete b;
    delete delete_button;
    delete close_button;
    delete start_row;
    delete end_row;
}

CConvoy* CConvoyEditWindow::GetConvoy() const { return CwFind(convoy); }

int32_t CConvoyEditWindow::HandleEvent(CKVEvent* event)
{
    CConvoy* c = GetConvoy();
    CCountry* player = CwPlayer();
    // The convoy may have been removed while the window was open. Returning 1 makes the owner
    // delete the window.
    if (!c || !player)
        return 1;
    if (!event)
        return 0;
    int32_t result = close_button->HandleEvent(event);
    if (close_button->clicked)
        return 1;
    if (result == 0) {
        result = delete_button->HandleEvent(event);
        if (delete_button->clicked) {
            player->SendConvoyCancel(convoy);
            return 1;
        }
        if (result == 0 && CwIsClick(event) && !HitTestPixel(CwX(event), CwY(event)))
            return 1;
    }
    // Cargo is the start's holder's: ours or a puppet's.
    const CProvince* from = c->GetFromProvince();
    const CCountry* holder = from ? from->controller : nullptr;
    // For a start held by anyone else the boxes get no events, so the cargo can be seen but not
    // changed.
    const bool ours = holder && (holder == player || CwPuppetOf(holder, player));
    static const uint16_t kToggle[5] = {_CKVEVT_CONVOY_TOGGLE_OIL_, _CKVEVT_CONVOY_TOGGLE_RARE_MATERIALS_,
                                        _CKVEVT_CONVOY_TOGGLE_ENERGY_, _CKVEVT_CONVOY_TOGGLE_METAL_,
                                        _CKVEVT_CONVOY_TOGGLE_SUPPLIES_};
    for (int32_t k = 0; k < 5; ++k) {
        cargo_boxes[k]->Enable();
        if (result != 0)
            continue;
        const bool before = cargo_boxes[k]->IsDown();
        if (ours)
            result = cargo_boxes[k]->HandleEvent(event);
        // A message goes out only if this event flipped the box, and it carries the new state
        // rather than a request to flip.
        if (cargo_boxes[k]->IsDown() != before)
            player->SendConvoyCargo(kToggle[k], convoy, cargo_boxes[k]->IsDown() ? 1 : 0);
    }
    // Called even when the event is already taken, because this also refreshes which ship buttons
    // are enabled and clears their old clicks.
    ships.Serve(c, event, result);
    const bool press = event->GetType() == _CKVEVT_MOUSELBUP_ || event->GetType() == _CKVEVT_MOUSELBDOWN_;
    if (result == 0 && press && CwMouseOn(this))
        result = 3;
    return result;
}

void CConvoyEditWindow::RefreshCargoFigures()
{
    const CConvoy* c = GetConvoy();
    if (!c)
        return;
    const float delivered[5] = {c->delivered_oil, c->delivered_rare_materials, c->delivered_energy,
                                c->delivered_metal, c->delivered_supplies};
    std::copy(delivered, delivered + 5, shipped);
    std::fill(available, available + 5, 0.0f);
    const CProvince* from = c->GetFromProvince();
    // Output is summed over every province in the start's node, not just the port: two provinces
    // giving 3 and 4 metal make 7 available.
    if (from && from->graph_node)
        for (auto* n = from->graph_node->provinces.head; n; n = n->next) {
            available[0] += n->value->GetOilOutput();
            available[1] += n->value->GetRareMaterialsOutput();
            available[2] += n->value->GetEnergyOutput();
            available[3] += n->value->GetMetalOutput();
        }
    const CProvince* to = c->GetToProvince();
    // The supplies figure is what the destination needs, not what the start produces.
    available[4] = to ? to->supplies_need : 0.0f;
    // With a valid route the oil sum is replaced by the destination's need, so this has to come
    // after the loop.
    if (to && c->IsRouteValid())
        available[0] = to->oil_need;
}

int32_t CConvoyEditWindow::Draw(int32_t argument)
{
    (void)argument;
    CConvoy* c = GetConvoy();
    CBitmapFont* font = CFontRegistry::GetFont(CwkFont);
    if (!c || !font)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    CVisual::Draw(0);
    char line[256];
    ships.remove_transports->DrawAt(x + 288, y + 40);
    ships.add_transports->DrawAt(x + 302, y + 40);
    std::snprintf(line, sizeof line, "%d/%d", c->transports, c->GetNeededTransports());
    font->DrawTextCenteredAlt(line, x + 268, y + 40, back, white);
    ships.remove_escorts->DrawAt(x + 288, y + 60);
    ships.add_escorts->DrawAt(x + 302, y + 60);
    std::snprintf(line, sizeof line, "%d", c->escorts);
    font->DrawTextCenteredAlt(line, x + 268, y + 60, back, white);
    start_row->SetPosition(x + 24, y + 88);
    start_row->Draw(0);
    end_row->SetPosition(x + 120, y + 128);
    end_row->Draw(0);
    // Collects each area once, in the order the path first enters it. A path through areas 500,
    // 500, 12, 510, 500 gives 500, 12, 510, and the land filter below then leaves the names of 500
    // and 510.
    std::vector<int32_t> areas;
    for (auto* n = c->path.head; n; n = n->next)
        if (const CProvince* p = GetProvince(uint32_t(n->value)))
            if (std::find(areas.begin(), areas.end(), p->area) == areas.end())
                areas.push_back(p->area);
    std::string through = TextDB.GetText("CONVOY_THROUGH");
    bool first = true;
    for (int32_t a : areas)
        if (a > kLastLandArea) {
            if (!first)
                through += ", ";
            through += GetAreaName(a) ? GetAreaName(a) : "";
            first = false;
        }
    // The list box serves only to wrap the names within 300 pixels. It is rebuilt on each draw, so
    // the rows made for it must be deleted here or every frame would leak them.
    CListBox route(300, 140, 0, 0);
    route.SetTarget(back);
    route.text_colour = RgbToPixel16(255, 189, 0);
    route.SetPosition(x + 24, y + 176);
    route.AddWrappedText(through.c_str());
    route.Draw(0);
    for (auto* n = route.head; n; n = n->next)
        delete n->value;
    route.RemoveAll();
    // The figures are refreshed here and nowhere else, so the tooltip shows the values of the last
    // draw.
    RefreshCargoFigures();
    for (int32_t k = 0; k < 5; ++k) {
        cargo_boxes[k]->SetPosition(x + 24 + 32 * k, y + 56);
        cargo_boxes[k]->Draw(0);
        std::snprintf(line, sizeof line, "%.0f/%.0f", double(shipped[k]), double(available[k]));
        font->DrawTextCentered(line, x + 32 + 32 * k, y + 41, back, white);
    }
    delete_button->SetPosition(x + 120, y + 288);
    delete_button->Draw(0);
    close_button->SetPosition(x + 120, y + 320);
    close_button->Draw(0);
    return 0;
}

const char* CConvoyEditWindow::GetTooltipText(int32_t px, int32_t py)
{
    static char buffer[512];
    // The areas below are fixed screen coordinates and don't follow the window's position. In the
    // large layout a mouse at 690 becomes 646 and falls in the oil column; in the other layout 690
    // lies between two columns.
    const int32_t lx = CwLargeLayout() ? px - 44 : px;
    static const struct {
        int32_t from, to;
        const char* name;
    } kColumns[5] = {{641, 654, "RESOURCE_OIL"},
                     {671, 689, "RESOURCE_RARE_MATERIALS"},
                     {703, 719, "RESOURCE_ENERGY"},
                     {736, 752, "RESOURCE_METAL"},
                     {767, 784, "RESOURCE_SUPPLY"}};
    if (py >= 158 && py <= 187)
        for (int32_t k = 0; k < 5; ++k)
            if (lx >= kColumns[k].from && lx <= kColumns[k].to) {
                const char* name = TextDB.GetText(kColumns[k].name);
                FormatText(buffer, sizeof buffer, TextDB.GetText("COV_EDIT_RES"), double(shipped[k]), name,
                           double(available[k]), name);
                return buffer;
            }
    // Over the ship numbers the status text is asked for with daily_only set, so it never gives
    // the "not needed" or "no route" reasons.
    if (lx >= 836 && lx <= 866 && py >= 172 && py <= 187) {
        const CConvoy* c = GetConvoy();
        return c ? ConvoyStatusText(c, true) : nullptr;
    }
    if (delete_button->HitTestPixel(px, py))
        return TextDB.GetText("CONVOY_DELETE_IRO");
    return nullptr;
}

// --- The convoys window ---

CConvoysWindow::CConvoysWindow() : CVisual("gfx\\interface\\bg_convoys.bmp")
{
    SetTarget(CScreen::backBuffer);
    convoy_list = new CListBox(GetWidth() - 58, 300, 0, 0);
    convoy_list->SetTarget(CScreen::backBuffer);
    create_resource_button = CwTextButton("CONVOY_CREATE_RES", 0);
    create_supply_button = CwTextButton("CONVOY_CREATE_SUP", 0);
    close_button = CwTextButton("CLOSE", 156);
    auto_resource_box = CwButton(CwkBox, true);
    auto_supply_box = CwButton(CwkBox, true);
    auto_maintain_box = CwButton(CwkBox, true);
    RefillList();
    const struct {
        CButton* box;
        int offset;
    } boxes[3] = {{auto_resource_box, kUserConfigResourceConvoysOffset},
                  {auto_supply_box, kUserConfigSupplyConvoysOffset},
                  {auto_maintain_box, kUserConfigConvoyUpkeepOffset}};
    // The boxes must match the settings from the start, because HandleEvent writes their state
    // back on every event and would otherwise overwrite the saved choices.
    for (const auto& b : boxes) {
        if (CwWord(b.offset) != 0)
            b.box->SetDown();
        else
            b.box->SetUp();
    }
}

CConvoysWindow::~CConvoysWindow()
{
    delete edit_window;
    delete endpoint_dialog;
    // The rows belong to this window and are deleted while the list can still be walked.
    for (auto* n = convoy_list->head; n; n = n->next)
        delete n->value;
    convoy_list->RemoveAll();
    delete convoy_list;
    delete create_resource_button;
    delete create_supply_button;
    delete close_button;
    delete auto_resource_box;
    delete auto_supply_box;
    delete auto_maintain_box;
}

// Replaces all rows with one per convoy, in the player's order, and keeps the scroll position
// where it can. The casts rely on this list holding nothing but CConvoyRow.
void CConvoysWindow::RefillList()
{
    // The top row is remembered by its convoy's id, since the row itself is about to be deleted.
    // If that convoy is gone, the id stays null and the list remains at the top.
    CObjectId firstShown;
    if (convoy_list->first_visible)
        if (auto* row = static_cast<CConvoyRow*>(convoy_list->first_visible->value); row && row->GetConvoy())
            firstShown = row->convoy;
    convoy_list->ClearSelection();
    convoy_list->DeleteRows();
    if (CCountry* player = CwPlayer())
        for (auto* n = player->convoys.head; n; n = n->next)
            convoy_list->AddTail(new CConvoyRow(n->value->GetId(), this));
    convoy_list->ScrollToTop();
    if (!firstShown.IsNull())
        for (auto* n = convoy_list->head; n; n = n->next)
            if (static_cast<CConvoyRow*>(n->value)->convoy == firstShown) {
                convoy_list->SetFirstVisibleItem(n);
                break;
            }
}

void CConvoysWindow::OpenEditWindow(const CObjectId& convoyId)
{
    // Must be set before the new window is built, since the constructor reads it.
    ConvoyHandOver.current = convoyId;
    // At most one edit window exists. Both callers run when no handler of the old window is
    // active: a row through the list, and the pick-up of a pending convoy.
    delete edit_window;
    edit_window = new CConvoyEditWindow();
}

int32_t CConvoysWindow::HandleEvent(CKVEvent* event)
{
    CCountry* player = CwPlayer();
    if (!player || !event)
        return 0;
    int32_t result = 0;
    // Equal counts aren't enough: if one convoy ended and another began, the number is the same
    // but the pairs differ. A row whose convoy has vanished yields null and also counts as stale.
    // Rebuilding now means the event meets up-to-date rows.
    bool stale = convoy_list->GetCount() != player->convoys.GetCount();
    auto* n = player->convoys.head;
    for (auto* row = convoy_list->head; !stale && row && n; row = row->next, n = n->next)
        stale = static_cast<CConvoyRow*>(row->value)->GetConvoy() != n->value;
    if (stale)
        RefillList();
    if (edit_window) {
        result = edit_window->HandleEvent(event);
        if (result == 1) {
            delete edit_window;
            edit_window = nullptr;
            // For the child, 1 means "close me". Passed on unchanged it would be this window's own
            // close code, so it becomes 3, which only marks the event as taken.
            result = 3;
        }
    }
    if ((!edit_window || result == 0) && endpoint_dialog && result == 0) {
        result = endpoint_dialog->HandleEvent(event);
        if (result == 1 || result == 2) {
            delete endpoint_dialog;
            endpoint_dialog = nullptr;
            result = 3;
        }
    }
    // The new convoy may turn up some time after the request, so this is tried on each event while
    // neither sub-window is open. Clearing the pending fields first means it opens by itself only
    // once.
    if (!edit_window && !endpoint_dialog)
        if (CConvoy* c = FindPendingConvoy(player)) {
            ConvoyHandOver.ClearPending();
            OpenEditWindow(c->GetId());
        }
    if (result == 0)
        result = convoy_list->HandleEvent(event);
    // Both are enabled afresh and then switched off if nothing can be created or if that kind is
    // automated, so the state follows the game on every event.
    create_resource_button->Enable();
    create_supply_button->Enable();
    if (!CanCreateConvoy(player, 0) || CwWord(kUserConfigSupplyConvoysOffset) == 1)
        create_supply_button->Disable();
    if (!CanCreateConvoy(player, 1) || CwWord(kUserConfigResourceConvoysOffset) == 1)
        create_resource_button->Disable();
    if (result == 0) {
        result = create_supply_button->HandleEvent(event);
        if (create_supply_button->clicked) {
            // Replacing an open dialog discards its half-made choice; only one dialog exists at a
            // time.
            delete endpoint_dialog;
            endpoint_dialog = new CConvoyEndpointDialog(0);
        }
    }
    if (result == 0) {
        result = create_resource_button->HandleEvent(event);
        if (create_resource_button->clicked) {
            delete endpoint_dialog;
            endpoint_dialog = new CConvoyEndpointDialog(1);
        }
    }
    if (result == 0) {
        // A click outside the window closes it, but only if no sub-window, row or create button
        // has taken it first.
        if (CwIsClick(event) && !HitTestPixel(CwX(event), CwY(event)))
            return 1;
        result = close_button->HandleEvent(event);
        if (close_button->clicked)
            return 1;
    }
    // Only the local human player may change the automation choices.
    if (!player->IsLocalHuman()) {
        auto_resource_box->Disable();
        auto_supply_box->Disable();
        auto_maintain_box->Disable();
    }
    if (GameConstants.mod.value[48] == 1.0f)
        auto_maintain_box->Disable();
    const struct {
        CButton* box;
        int offset;
    } boxes[3] = {{auto_resource_box, kUserConfigResourceConvoysOffset},
                  {auto_supply_box, kUserConfigSupplyConvoysOffset},
                  {auto_maintain_box, kUserConfigConvoyUpkeepOffset}};
    // All three words are written on each event, even a taken one, when the boxes merely repeat
    // their present state. A setting changed elsewhere while this window is open is therefore
    // overwritten by the next event.
    for (const auto& b : boxes) {
        if (result == 0)
            result = b.box->HandleEvent(event);
        if (GameSettings)
            GameSettings->SetWord(b.offset, b.box->IsDown() ? 1 : 0);
    }
    // A click on the background that nothing used is reported as taken, so it doesn't pass through
    // the window.
    if (result == 0 && CwIsClick(event) && HitTestPixel(CwX(event), CwY(event)))
        return 3;
    return result;
}

int32_t CConvoysWindow::Draw(int32_t argument)
{
    (void)argument;
    CCountry* player = CwPlayer();
    CBitmapFont* font = CFontRegistry::GetFont(CwkFont);
    CBitmapFont* big = CFontRegistry::GetFont(CwkBigFont);
    if (!player || !font || !big)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    CVisual::Draw(0);
    int32_t operating = 0;
    for (auto* n = player->convoys.head; n; n = n->next)
        operating += n->value->CanOperate() ? 1 : 0;
    char line[256];
    FormatText(line, sizeof line, TextDB.GetText("CONVOYINFO1"), operating, int32_t(player->convoys.GetCount()));
    big->DrawTextCenteredAlt(line, x + GetWidth() / 2, y + 24, back, white);
    // The pools are cut to whole ships, so 7.9 is shown as 7.
    FormatText(line, sizeof line, TextDB.GetText("CONVOYINFO2"), int32_t(player->transport_pool),
               int32_t(player->escort_pool));
    font->DrawTextCenteredAlt(line, x + GetWidth() / 2, y + 40, back, white);
    convoy_list->SetPosition(x + 32, y + 64);
    convoy_list->Draw(0);
    create_resource_button->SetPosition(x + 96, y + 504);
    create_resource_button->Draw(0);
    create_supply_button->SetPosition(x + 96, y + 528);
    create_supply_button->Draw(0);
    const struct {
        CButton* box;
        int32_t dy;
        const char* label;
    } boxes[3] = {{auto_resource_box, 416, "AUTORESCO"},
                  {auto_maintain_box, 440, "AUTOMAICO"},
                  {auto_supply_box, 464, "AUTOSUPCO"}};
    for (const auto& b : boxes) {
        b.box->SetPosition(x + 48, y + b.dy);
        b.box->Draw(0);
        font->DrawText(TextDB.GetText(b.label), x + 80, y + b.dy, back, 0xFFFF);
    }
    // Sub-windows are drawn after the list and the boxes, so they cover them.
    if (edit_window) {
        edit_window->SetPosition(x, y + 40);
        edit_window->Draw(0);
    }
    if (endpoint_dialog) {
        endpoint_dialog->SetPosition(x + 16, y + 16);
        endpoint_dialog->Draw(0);
    }
    close_button->SetPosition(x + 96, y + 570);
    close_button->Draw(0);
    return 0;
}

const char* CConvoysWindow::GetTooltipText(int32_t px, int32_t py)
{
    // The sub-windows lie on top, so they are asked first, and one under the mouse decides the
    // answer even if that is null.
    if (edit_window && edit_window->HitTestPixel(px, py))
        return edit_window->GetTooltipText(px, py);
    if (endpoint_dialog && endpoint_dialog->HitTestPixel(px, py))
        return endpoint_dialog->GetTooltipText(px, py);
    if (convoy_list->ContainsPoint(px, py))
        return convoy_list->GetTooltipText1(px, py);
    // Only a disabled button has a tooltip, which explains why it can't be used.
    if (create_resource_button->HitTestPixel(px, py) && create_resource_button->disabled)
        return TextDB.GetText("C_CR_DIS_IRO");
    if (create_supply_button->HitTestPixel(px, py) && create_supply_button->disabled)
        return TextDB.GetText("C_CS_DIS_IRO");
    // The ship summary over the pools line: transports, then escorts.
    CCountry* player = CwPlayer();
    const int32_t lx = CwLargeLayout() ? px - 44 : px;
    if (!player || py < 137 || py > 145)
        return nullptr;
    // Transports cover 716 to 794 and escorts 803 to 866 on the same line; the gap between them
    // shows nothing.
    const bool transports = lx >= 716 && lx <= 794;
    if (!transports && !(lx >= 803 && lx <= 866))
        return nullptr;
    const int32_t kind = transports ? 0 : 1;
    int64_t ships = int64_t(transports ? player->transport_pool : player->escort_pool);
    // The pool is kept apart so that ships minus pool gives the number in service. With 12 in the
    // pool and convoys of 5 and 3, the text gets 20 in total and 8 in service.
    const int64_t pool = ships;
    for (auto* n = convoy_list->head; n; n = n->next)
        if (const CConvoy* c = static_cast<CConvoyRow*>(n->value)->GetConvoy())
            ships += transports ? c->transports : c->escorts;
    int64_t building = 0;
    for (auto* n = player->production_queue.head; n; n = n->next)
        if (const auto* order = dynamic_cast<const CConvoyDevelopment*>(n->value))
            if (!n->removed && int32_t(order->convoy_kind) == kind)
                building += int64_t(order->size - order->done) * ConvoyCosts.size[kind];
    static char buffer[256];
    FormatText(buffer, sizeof buffer, TextDB.GetText("NUM_CONV"), int32_t(ships), int32_t(ships - pool),
               int32_t(building));
    return buffer;
}

const char* CConvoysWindow::GetTooltipDescription(int32_t px, int32_t py)
{
    (void)px, (void)py;
    return nullptr;
}
