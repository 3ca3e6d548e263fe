// The game screen's construction and tear-down, the sidebar pages, the counted pause and the
// selection lists.
#include <algorithm>
#include <cstring>

#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "gamescreen/chat/ChatDisplay.h"
#include "gamescreen/chat/ChatEntry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/buttons/ButtonLayout.h"
#include "gamescreen/menus/ConfirmationDialog.h"
#include "gamescreen/menus/PopupMenu.h"
#include "gamescreen/menus/UnitMarkers.h"
#include "graphics/DrawList.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/SidebarPageMakers.h"
#include "ui/SidebarWindow.h"
#include "ui/WindowManager.h"
#include "units/Unit.h"

// Names the pages 0 to 23 once each, so the creation loop in BuildGameScreen fills each of those
// slots exactly once.
const int32_t CHumanCountry::kPageCreationOrder[kSidebarPageCount] = {0,  7,  6,  5,  8,  2,  3,  4,  1,  20, 15, 16,
                                                                      19, 21, 9,  10, 12, 14, 13, 11, 18, 22, 17, 23};
// Indexed by draw pass: pass 3 lies lowest at 400 and pass 5, the tooltip, on top at 9000.
const int32_t CHumanCountry::kPassDepths[6] = {2151, 501, 2202, 400, 2400, 9000};

namespace {
// The comma expression runs the registration during static initialisation and then yields true;
// the constant itself carries no information.
const bool kPlayerCountryHooked = (RegisterPlayerCountry(), true);
}  // namespace

CHumanCountry::CHumanCountry() { BuildGameScreen(); }

CHumanCountry::CHumanCountry(uint32_t countryIndex) : CCountry(countryIndex) { BuildGameScreen(); }

// The shared body of both constructors. The global pointer and the view settings are set first,
// then the screen parts are made, and the draw list and window manager learn of the country before
// the sidebar pages exist.
void CHumanCountry::BuildGameScreen()
{
    pauseCount.store(0);
    MapViewSettings = {};
    HumanCountry = this;
    // The chat lines of a network game.
    if (DirectPlaySession && DirectPlaySession->isOpen)
        chat_display = new CChatDisplay();
    interface_buttons = new CInterfaceButtonSet("config\\buttons.txt");
    target_marker = new CVisual("gfx\\interface\\target.bmp");
    target_marker->SetTarget(CScreen::backBuffer);
    // Parked far outside the screen until something places it.
    target_marker->SetPosition(-1000, -1000);
    // The window manager keeps the one set of unit markers.
    if (WindowManager) {
        // The old markers must leave the draw list before they are deleted, or the list would keep
        // a dangling pointer.
        if (WindowManager->unit_markers && DrawList)
            DrawList->Remove(WindowManager->unit_markers);
        delete WindowManager->unit_markers;
        WindowManager->unit_markers = new CUnitMarkers(this);
    }
    status_bar_select = new CSprite("gfx\\interface\\statusbarselect.bmp");
    status_bar_select->SetFrameCount(9);
    status_bar_select->ticks_per_frame = 15;
    // The count was just set to 0, so this takes the last branch of RequestPause and clears the
    // paused flag.
    RequestPause(false);
    pause_display = new CPauseDisplay(this);
    game_end_sent = 0;
    swallow_until_left_up = 0;
    for (CSprite*& marker : select_markers) {
        marker = new CSprite("gfx\\interface\\select_new.bmp", "select_new.bmp", 11);
        marker->SetFrame(0);
    }
    select_counter = new CSprite("gfx\\interface\\select_counter.bmp");
    select_counter->SetFrameCount(14);
    select_counter->ticks_per_frame = 6;
    // Drawn lowest depth first: the passes 3, 1, 0, the unit markers, 2, 4, 5.
    if (DrawList) {
        // The same object is entered six times; the pass number is the draw argument by which
        // DrawInterface tells the entries apart.
        for (int32_t pass : {0, 3, 2, 5, 4, 1})
            DrawList->Insert(this, kPassDepths[pass], pass);
        if (CUnitMarkers* markers = GetUnitMarkers())
            DrawList->Insert(markers, kMarkerDepth, 0);
        // Remembered so that the destructor undoes just the registrations that took place.
        in_draw_list_ = true;
    }
    if (WindowManager) {
        WindowManager->AddThirdWindow(this);
        in_window_manager_ = true;
    }
    drag_pending = 0;
    sidebar_page = 0;
    for (int32_t page : kPageCreationOrder)
        sidebar_pages[page] = MakeSidebarPage(page, this);
    ConnectInterfaceButtons(*interface_buttons, this);
    viewed_country = this;
    popup_visual = new CVisual();
    black_stripe2 = new CVisual("gfx\\interface\\Blackstripe2.bmp");
    black_stripe = new CVisual("gfx\\interface\\Blackstripe.bmp");
    minimap_overlay = new CVisual("gfx\\interface\\minimap_overlay.bmp");
    nuke_icon = new CVisual("gfx\\interface\\res_nuke.bmp");
    for (int32_t i = 0; i < 10; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "gfx\\interface\\res_%d.bmp", i);
        // Each set gets its own ten visuals instead of sharing them, which lets ClearScreenParts
        // delete each icon once. For i = 3 the path ends in res_3.bmp.
        for (auto& set : resource_icons) {
            set[i] = new CVisual(path);
            set[i]->SetPalette(GetPalette("resources_small_pallete.bmp"));
            set[i]->solid = 1;
        }
    }
    autosave_banner = 0;
    interface_buttons->DisableButton(BUTTON_VP);
    // Option 3, for example, starts the countdown at 5. Option 0 gives -1, while a value outside 0
    // to 4 gives 0.
    switch (AutosaveOption()) {
    case 0: autosave_countdown = -1; break;
    case 1: autosave_countdown = 1; break;
    case 2: autosave_countdown = 3; break;
    case 3: autosave_countdown = 5; break;
    case 4: autosave_countdown = 10; break;
    default: autosave_countdown = 0; break;
    }
}

// Unregisters from the window manager and the draw list before freeing anything, so neither can
// reach the country while its parts disappear.
CHumanCountry::~CHumanCountry()
{
    if (in_window_manager_ && WindowManager)
        WindowManager->RemoveThirdWindow(this);
    if (in_draw_list_ && DrawList)
        DrawList->Remove(this);
    // The markers point at this country: they go with it.
    if (WindowManager && WindowManager->unit_markers) {
        if (DrawList)
            DrawList->Remove(WindowManager->unit_markers);
        delete WindowManager->unit_markers;
        WindowManager->unit_markers = nullptr;
    }
    ClearScreenParts();
    CInGameMenu::DeleteAll();
    delete pause_display;
    pause_display = nullptr;
    delete chat_display;
    chat_display = nullptr;
    delete chat_box;
    chat_box = nullptr;
    delete target_marker;
    target_marker = nullptr;
    // Another country may have taken over the global pointer since; its pointer and view settings
    // then stay untouched.
    if (HumanCountry == this) {
        HumanCountry = nullptr;
        MapViewSettings = {};
    }
}

// Frees the parts made for the screen. The deleted pointers are reset to null, so a second call
// deletes nothing twice and code that tests them for null sees that they are gone.
void CHumanCountry::ClearScreenParts()
{
    for (auto& set : resource_icons)
        for (CVisual*& icon : set) {
            delete icon;
            icon = nullptr;
        }
    delete confirmation_box;
    confirmation_box = nullptr;
    delete context_menu;
    context_menu = nullptr;
    context_units = nullptr;
    delete selection_candidates;
    selection_candidates = nullptr;
    delete interface_buttons;
    interface_buttons = nullptr;
    for (CSidebarWindow*& page : sidebar_pages) {
        delete page;
        page = nullptr;
    }
    for (CSprite*& marker : select_markers) {
        delete marker;
        marker = nullptr;
    }
    delete select_counter;
    delete status_bar_select;
    delete popup_visual;
    delete black_stripe;
    delete black_stripe2;
    delete minimap_overlay;
    delete nuke_icon;
    select_counter = status_bar_select = nullptr;
    popup_visual = black_stripe = black_stripe2 = minimap_overlay = nuke_icon = nullptr;
    decisions.RemoveAll();
    selection_ids.RemoveAll();
    FreeTooltip();
    FreeMapModeStack();
}

// Requests nest: after two requests the count is 2, the first release lowers it to 1 with the game
// still paused, and the second clears the flag. Returns the new count.
int32_t CHumanCountry::RequestPause(bool pause)
{
    if (pause) {
        paused.store(1);
        return pauseCount.fetch_add(1) + 1;
    }
    const int32_t count = pauseCount.load();
    if (count == 1) {
        paused.store(0);
        pauseCount.store(0);
    } else if (count >= 2) {
        pauseCount.store(count - 1);
    } else {
        // A release without a request leaves the count at 0, so a later request still pauses.
        paused.store(0);
    }
    return pauseCount.load();
}

// The five pages listed cover the screen and hide the map; any other number, even one out of
// range, counts as standard.
bool CHumanCountry::IsStandardPageNumber(int32_t page)
{
    switch (page) {
    case 15: case 16: case 20: case 22: case 23: return false;
    default: return true;
    }
}

bool CHumanCountry::IsStandardSidebarPage() const { return IsStandardPageNumber(int32_t(sidebar_page)); }

CSidebarWindow* CHumanCountry::GetSidebarWindow(int32_t page) const
{
    // Null for a page out of range, and also for a slot whose page has not been made, so callers
    // must test the result.
    return page >= 0 && page < kSidebarPageCount ? sidebar_pages[page] : nullptr;
}

void CHumanCountry::SetPageTitles(const char* first, const char* second)
{
    // Null becomes an empty title, and a text longer than the buffer is cut with its terminator
    // kept.
    std::snprintf(page_titles[0], kPageTitleSize, "%s", first ? first : "");
    std::snprintf(page_titles[1], kPageTitleSize, "%s", second ? second : "");
}

// Used when no title was set through SetPageTitles; null makes DrawPageTitles draw no header.
const char* CHumanCountry::PageHeaderKey(int32_t page)
{
    switch (page) {
    case 9: return "PROVLIST";
    case 11: return "COMBATLIST";
    case 12: return "MIL_ARMYLIST";
    case 13: return "MIL_NAVYLIST";
    case 14: return "MIL_AIRLIST";
    case 18: return "FORCEPOOL_TITLE";
    default: return nullptr;
    }
}

const char* CHumanCountry::FullScreenPageTitleKey(int32_t page)
{
    switch (page) {
    case 15: return "TT_BTN_VIEW_PROD";
    case 16: return "TT_BTN_VIEW_TECH";
    case 20: return "TT_BTN_VIEW_STATISTICS";
    case 22: return "TT_BTN_VIEW_DIP";
    case 23: return "TT_BTN_VIEW_INT";
    default: return nullptr;
    }
}

void CHumanCountry::ShowDiplomaticChange()
{
    // Page 22 is refreshed just while it is showing; otherwise the change causes no work here.
    if (sidebar_page == 22)
        if (CSidebarWindow* page = GetSidebarWindow(22))
            page->ShowCountryAgain();
}

void CHumanCountry::OfferToSidebarPage(int32_t page, CKVEvent* event)
{
    if (CSidebarWindow* window = GetSidebarWindow(page); window && event)
        window->HandleEvent(event);
}

// Switches pages in a fixed order: the old page is refilled, the new number and map settings are
// stored, titles and buttons are rebuilt from them, and the new page is placed and activated last.
// A number out of range changes nothing.
void CHumanCountry::ShowSidebarWindow(int32_t page)
{
    if (page < 0 || page >= kSidebarPageCount)
        return;
    if (CSidebarWindow* leaving = GetSidebarWindow(int32_t(sidebar_page)))
        leaving->Refill();
    // Reopening the page already shown makes previous_page equal to the current page.
    previous_page = int32_t(sidebar_page);
    if (page == 18)
        selection_ids.RemoveAll();
    if (page == 10)
        if (CSidebarWindow* list = GetSidebarWindow(10))
            list->Refill();
    // Moves the popup out of view by its own size: at a width of 200 it goes to x -210, so its
    // right edge ends at -10.
    if (popup_visual)
        popup_visual->SetPosition(-10 - popup_visual->GetWidth(), -10 - popup_visual->GetHeight());
    MapViewerId = GetIndex();
    if (CUnitMarkers* markers = GetUnitMarkers())
        markers->SetMode(0);
    // Must precede LayoutButtons, which reads this number to choose between the standard and
    // full-screen layouts.
    sidebar_page = uint32_t(page);
    MapViewSettings.standard_page = IsStandardPageNumber(page) ? 1 : 0;
    if (!MapViewSettings.standard_page)
        DrawMapOnceBehindPage();
    // The province and sea-zone pages measure the tooltip's distances from the province they show.
    if (page == 1 || page == 4)
        saved_selected_province = MapSelectedProvince;
    // Cleared before Activate, so titles of the old page don't linger and those the new page sets
    // while activating survive.
    SetPageTitles("", "");
    ResetButtons();
    LayoutButtons();
    switch (page) {
    // These pages keep the current selection; opening any other page drops it.
    case 2: case 3: case 5: case 6: case 7: case 8: break;
    default:
        if (!selection.IsEmpty())
            DeselectAll();
    }
    CSidebarWindow* shown = GetSidebarWindow(page);
    if (!shown)
        return;
    // The fallback when there is no top bar. Otherwise the page starts right under it: a bar at y
    // 0 with height 68 also gives 68.
    int32_t top = 68;
    int32_t left = 0;
    if (WindowManager && WindowManager->top_bar)
        top = WindowManager->top_bar->y + WindowManager->top_bar->GetHeight();
    shown->SetPosition(left, top);
    shown->Activate();
}

// Mode 1 adds, 2 removes and 3 toggles; other modes do nothing. The presence test keeps an id from
// being added twice: mode 1 on a listed id changes nothing, while mode 3 removes it.
void CHumanCountry::UpdateSelectionIds(const CObjectId& object, int32_t mode)
{
    const bool present = selection_ids.Contains(object);
    if (mode == 1 && !present)
        selection_ids.AddTail(object);
    else if (mode == 2 && present)
        selection_ids.Remove(object);
    else if (mode == 3) {
        if (present)
            selection_ids.Remove(object);
        else
            selection_ids.AddTail(object);
    }
}

void CHumanCountry::DeselectAll() { selection.DeselectAll(); }

CUnitMarkers* CHumanCountry::GetUnitMarkers() const { return WindowManager ? WindowManager->unit_markers : nullptr; }

int32_t CHumanCountry::OnInputEvent(CKVEvent* event)
{
    // While the flag is set, events are dropped up to and including the left button's release, so
    // that release doesn't act on the screen; normal handling resumes with the next event.
    if (swallow_until_left_up) {
        if (event && event->GetType() == _CKVEVT_MOUSELBUP_)
            swallow_until_left_up = 0;
        return 0;
    }
    return HandleEvent(event);
}
