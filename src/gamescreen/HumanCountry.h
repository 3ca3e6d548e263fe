// The human player's country, which is also the game screen: the sidebar's 24 pages, the counted
// pause, the draw passes of the interface, the routing of input and frame events, the monthly
// autosave. Its pause stops the counting of game ticks.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CheatSwitches.h"
#include "core/LinkedList.h"
#include "country/Country.h"
#include "country/LocalPlayer.h"
#include "graphics/Visual.h"
#include "ui/ButtonListener.h"
#include "ui/InputListener.h"
#include "units/SelectionUnitList.h"

class CScriptedEvent;
class CChatDisplay;
class CChatEntry;
class CResumeBox;
class CConstruction;
class CConfirmationDialog;
class CDrawable;
class CDynamicReceiver;
class CPopupMenuList;
class CUnitMarkers;
class CInterfaceButtonSet;
class CKVEvent;
class CSidebarWindow;
class CSprite;
class CVisual;
class CListBox;
class CUnit;
class CWindowFrameImage;
class CImage;
class CTooltipText;
class CProvince;
class CDynamicReceiver;
class CWindowBase;
class CPauseDisplay;

/** The proposal pop-ups, set at start-up by the windows that make them; null: no pop-up (a
 *  program without windows). */
class CHumanCountry;
struct CProposalPopupMakers {
    void (*trade)(CHumanCountry* owner, const uint8_t* block) = nullptr;
    void (*demand)(CHumanCountry* owner, uint32_t demander) = nullptr;
    void (*pact)(CHumanCountry* owner, uint32_t proposer) = nullptr;
    void (*invitation)(CHumanCountry* owner, const CObjectId& alliance, uint32_t unused) = nullptr;
    void (*join)(CHumanCountry* owner, const CObjectId& alliance, uint32_t asker) = nullptr;
    void (*peace)(CHumanCountry* owner, const CObjectId& offer, uint32_t proposer) = nullptr;
    void (*annexation)(CHumanCountry* owner, uint32_t proposer) = nullptr;
    void (*access)(CHumanCountry* owner, uint32_t proposer) = nullptr;
};
extern CProposalPopupMakers ProposalPopupMakers;

class CHumanCountry : public CCountry, public CPlayerView, public CInputListener, public CButtonListener {
public:
    /** Builds the whole game screen; with a window manager and a draw list it joins both. */
    CHumanCountry();
    explicit CHumanCountry(uint32_t countryIndex);
    ~CHumanCountry() override;

    static constexpr int32_t kSidebarPageCount = 24;
    /** The order in which the constructor makes the pages (page numbers). */
    static const int32_t kPageCreationOrder[kSidebarPageCount];
    /** The draw list's depth of each pass 0..5, and of the unit markers. */
    static const int32_t kPassDepths[6];
    static constexpr int32_t kMarkerDepth = 2152;

    // Events, input and drawing
    /** The game screen's thirteen steps, then the country's own handling (below). */
    int32_t HandleEvent(CKVEvent* event) override;
    /** The drawable part of the draw list: one pass per entry. */
    int32_t Draw(int32_t pass) override { return DrawInterface(pass); }
    virtual int32_t DrawInterface(int32_t pass);
    /** The window manager's input listener. */
    int32_t HandleInput(CKVEvent* event) override { return OnInputEvent(event); }
    /** Everything is swallowed until the next left release (which is swallowed too). */
    int32_t OnInputEvent(CKVEvent* event);
    /** The interface buttons' clicks; the page buttons of the sidebar forward here. */
    void OnButtonPressed(int32_t id) override;
    /** Every interface button hidden; then the buttons of the page and map mode placed. */
    void ResetButtons();
    void LayoutButtons();
    /** In a tutorial game the window manager offers what no window took; no filter here. */
    virtual int32_t FilterEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }

    /** Centres the map on the capital and colours it in the political mode for this country;
     *  nothing without a map on a screen. The game start (77) runs it. */
    void ShowCapitalAtStart();

    // The end of the game
    /** The host's end check, run for nearly every event: at the end date (or forced by a scripted
     *  event, with its result kind and the object that forced it) the factions are scored and the
     *  winner event (300) goes to every player once. A confirmed quit leaves the game instead. */
    void CheckGameEnd(uint8_t force, int32_t resultKind, const CObjectId& forcingCountry);
    /** The end of a game that is not a tutorial: the front end's victory screen (8) when the
     *  winning alliance counts this country, else its defeat screen (9), with the end text; the
     *  game's windows are closed. */
    void OnGameEnd();
    /** F1: a resume box, unless the window manager still holds the last one; 3. */
    int32_t OpenResumeBox();
    /** The last resume box made; only compared with the window manager's windows. */
    CResumeBox* resume_box = nullptr;

    // Proposals and leader news for the local player (the country's own handlers run too)
    int32_t OnDiplomaticEvent(CKVEvent* event) override;
    int32_t OnOfferPeace(CKVEvent* event) override;
    int32_t OnExecInviteAlliance(CKVEvent* event) override;
    int32_t OnExecAskjoinAlliance(CKVEvent* event) override;
    int32_t OnExecOfferAnnexation(CKVEvent* event) override;
    int32_t OnExecOfferMilitaryAccess(CKVEvent* event) override;
    int32_t OnKillLeader(CKVEvent* event) override;
    int32_t OnActivateLeader(CKVEvent* event) override;
    /** The proposal's pop-up for the event: kind is the diplomatic action code of a 137, else the
     *  event's type (kPeaceProposal and the four offers of alliance, joining, annexation, access). */
    void OpenAnswerDialog(uint32_t kind, const CKVEvent& event);
    /** The settings' automatic answer to a trade offer: accepted at or above the threshold; the
     *  single deal's answer is told in a message. */
    void AnswerTradeAutomatically(CKVEvent* event, uint32_t sender, bool withMessage);
    static constexpr uint32_t kPeaceProposal = 192;

    /** Read by the timer thread, so an atomic. */
    bool IsPaused() const { return paused.load(std::memory_order_relaxed) != 0; }
    /** Counted: the flag stays set while a request is open. On answers the new count. */
    int32_t RequestPause(bool pause);

    std::atomic<int32_t> pauseCount{0};  // a counted pause
    std::atomic<uint8_t> paused{0};      // set while pauseCount > 0
    uint8_t pauseDialogShowing = 0;      // while set, CGameTimer::Resume does nothing
    /** Scripted events whose triggers the daily pass checks (not owned). */
    CLinkedList<CScriptedEvent*> eventsToCheck;
    void AddEventToCheck(CScriptedEvent* event) override { eventsToCheck.AddTail(event); }

    // The selection and the command test the unit lists ask
    CSelectionUnitList selection;
    /** Own or selected. */
    bool ChecksUnit(const CUnit* unit) const override;
    uint8_t drag_box = 0;
    int32_t drag_start_x = 0, drag_start_y = 0;
    /** A left-button drag is in progress. */
    uint8_t drag_pending = 0;

    // Map interaction, selection and move orders (gamescreen/map/)
    /** What lies under a screen point: the six unit searches while units are shown, then the
     *  province (codes 0..13); keeps the clicked unit, province and construction site. */
    int32_t HitTestMap(int32_t sx, int32_t sy);
    /** The province part alone: 0 or 6..12. */
    int32_t HitTestProvince(int32_t sx, int32_t sy);
    /** The in-game menu, the message log, the sidebar, a full-screen page, the pop-up picture, the top
     *  bar, or the page's own region. */
    bool IsPointOverInterface(int32_t sx, int32_t sy) const;
    /** The fog of war of this frame, from nothing: the provinces the player's friends hold and see. */
    void UpdateVisibility() override;
    /** Whether this screen's player leads a country of the game. The headless game's observer leads
     *  none: its map is never drawn, and what it would see changes nothing in the game. */
    bool LeadsACountry() const override;
    /** Not a land unit aboard a ship; full control, may join the selection, or the player's own. */
    bool IsUnitSelectable(const CUnit* unit) const override;
    /** Moves the unit to the end of the selection and restarts the selection markers. */
    virtual void SelectUnit(CUnit* unit);
    /** A unit left the selection or is gone: out of the selection and the candidates. */
    void OnUnitDeselected(CUnit* unit) override;
    void RequestRefresh() { refresh_requested = 1; }
    void RefreshInterfaceHook() override { RequestRefresh(); }
    /** Page 22, when visible, shows its country again. */
    void ShowDiplomaticChange() override;
    /** Windows that change the map mode for their own display save the display state first. */
    void PushMapMode();
    void PopMapMode();
    /** The box flag, or a pending drag once the mouse is 17 pixels (|dx| + |dy|) from its start. */
    bool IsBoxSelecting() const override;
    /** The hit test at the mouse, then the normal cursor. */
    void RefreshHover();
    /** The move-order check of a right release over the map with units selected: 3 consumed (an
     *  order or a refusal), 0 not its business. The unit pages hand it every input event. */
    int32_t IssueMapOrder(CKVEvent* event);
    /** The selection markers of draw pass 3. */
    void DrawSelectionMarkers();
    /** The left release over the map: the box selection, else by the hit code. */
    int32_t HandleMapLeftClick(CKVEvent* event);
    /** The unit page's mission menu of its unit's kind, with the province as target. */
    void OpenUnitMissionMenu(int32_t province);
    /** The mission settings window for a target, made by the windows' room; none without it. */
    CWindowBase* OpenMissionSettings(int32_t target)
    {
        return mission_settings_maker ? mission_settings_maker(target) : nullptr;
    }
    using MissionSettingsMaker = CWindowBase* (*)(int32_t target);
    static inline MissionSettingsMaker mission_settings_maker = nullptr;
    /** The accepted (21 frames) or refused (10 frames) order's animation at a map point, depth 401. */
    void ShowOrderAnimation(int32_t mapX, int32_t mapY, bool accepted);
    /** One saved display state of the map: mode, display flags, viewing country. */
    struct MapModeRecord {
        int32_t mode;
        uint32_t flags;
        uint32_t viewer;
    };
    CLinkedList<MapModeRecord*> map_mode_stack;
    CUnit* clicked_unit = nullptr;
    CConstruction* hovered_construction = nullptr;
    /** The open mission settings window; it clears the field when it closes. */
    CWindowBase* mission_window = nullptr;
    /** The unit group recalled last with a digit key; -1 none. */
    int32_t last_group_key = -1;
    /** The division page's extended layout covers the map's corner (x < 376, y < 628). */
    uint8_t division_layout_extended = 0;

    // The player's screen state kept in saved games: ledger and unit groups.
    CPlayerLedger* GetHumanLedger() override { return ledger.get(); }
    /** Null outside 0..9. */
    CLinkedList<CObjectId>* GetUnitGroup(int32_t index) override
    {
        return index >= 0 && index < kUnitGroupCount ? &unitGroups[index] : nullptr;
    }
    /** Made by the ledger's room; null in a program without it. */
    std::unique_ptr<CPlayerLedger> ledger = MakePlayerLedger();
    CLinkedList<CObjectId> unitGroups[kUnitGroupCount];

    // The decisions list
    /** Drops done and expired entries, sets each state and counts them; the names of decisions
     *  that rose to a higher state go into the text, ", " between them. Returns whether any rose. */
    bool ValidateDecisions(std::string& text) override;
    CLinkedList<CScriptedEvent*>& DecisionList() override { return decisions; }
    static constexpr uint32_t kSidebarDecisions = kDecisionsPage;
    /** Not owned. */
    CLinkedList<CScriptedEvent*> decisions;
    /** 0 not offered, 1 offered but not takeable, 2 takeable, by the decision's event id, as the
     *  last validation found them: the player's screen's own, never written on the world's events. */
    std::unordered_map<uint64_t, uint32_t> decision_states;
    uint32_t DecisionState(const CScriptedEvent* decision) const;
    uint32_t active_decisions = 0;
    uint32_t inactive_decisions = 0;
    uint8_t new_decisions = 0;

    // The sidebar
    /** Pages 0..23 (20 the ledger); any other number does nothing. Leaves the old page (Refill),
     *  clears the page titles, lays the buttons out and activates the new page. */
    void ShowSidebarWindow(int32_t page) override;
    uint32_t ShownSidebarPage() const override { return sidebar_page; }
    void OfferToSidebarPage(int32_t page, CKVEvent* event) override;
    void ShowPreviousSidebarWindow() { ShowSidebarWindow(previous_page); }
    void RestoreSidebarWindow() { ShowSidebarWindow(int32_t(sidebar_page)); }
    /** Null outside 0..23. */
    CSidebarWindow* GetSidebarWindow(int32_t page) const;
    /** Pages 15, 16, 20, 22 and 23 fill the screen; the others are standard. */
    bool IsStandardSidebarPage() const;
    static bool IsStandardPageNumber(int32_t page);
    /** The two title texts a page shows over its content; empty after every page change. */
    void SetPageTitles(const char* first, const char* second);
    static constexpr size_t kPageTitleSize = 256;
    char page_titles[2][kPageTitleSize] = {};
    /** The header text key of a page that has none of its own yet; null when there is none. */
    static const char* PageHeaderKey(int32_t page);
    /** The title text key of a page that covers the screen (15, 16, 20, 22, 23); null for others. */
    static const char* FullScreenPageTitleKey(int32_t page);
    uint32_t sidebar_page = 0;
    /** Set when a click reached the shown ledger. */
    uint8_t ledger_click = 0;
    int32_t previous_page = 0;
    CSidebarWindow* sidebar_pages[kSidebarPageCount] = {};

    /** The identifiers the player selected (the force pool marks them). */
    CLinkedList<CObjectId>* GetSelectionList() { return &selection_ids; }
    /** 1 adds when absent, 2 removes, 3 toggles. */
    void UpdateSelectionIds(const CObjectId& object, int32_t mode);
    /** The object of the list's first identifier; null when the list is empty or it is gone. */
    CDynamicReceiver* GetFirstOfSelectionList() const;
    CLinkedList<CObjectId> selection_ids;

    // The map
    /** Deselects every selected unit. */
    void DeselectAll();
    /** Page 0 with nothing selected, 5 for one unit, 6 for several. */
    void ShowSelectionPage();
    int32_t clicked_province = 0;
    CCountry* viewed_country = nullptr;

    // The autosave
    /** The month's autosave (host only, never in a tutorial): the countdown, the banner, the file name
     *  and the pending save of the game session. */
    void RunMonthlyAutosave();
    /** The countdown follows a shorter option, and starts from "never". */
    void SyncAutosaveCountdown();
    /** The option's restart value after an autosave (0 never .. 4 every tenth month). */
    static int32_t AutosaveRestartValue(int32_t option);
    /** The dated autosave's name: the country's name with what a file name cannot hold replaced. */
    std::string DatedAutosaveName() const;
    static int32_t AutosaveOption();
    int32_t autosave_countdown = 0;
    uint8_t autosave_banner = 0;

    // What the window manager asks of the player's screen.
    /** The confirmation box's answer; 1 deletes it and answers 3; 0 without a box. */
    int32_t HandlePanelInput(CKVEvent* event);
    /** Open while the player types a chat line; the window manager deletes it. */
    CChatEntry* chat_box = nullptr;
    /** The chat key (267) in a network game: the entry opens, or takes the focus again; 3. */
    int32_t OpenChatEntry();
    /** A network game's chat lines (owned); null in a game of one player. */
    CChatDisplay* chat_display = nullptr;
    /** The open confirmation box (owned); it takes every event while open. */
    CConfirmationDialog* confirmation_box = nullptr;
    /** The interface buttons of config\buttons.txt (owned once the game screen creates them). */
    CInterfaceButtonSet* interface_buttons = nullptr;
    /** Carries out the interface button of an id (not owned) while the game screen's own actions
     *  are not there. */
    CButtonListener* button_listener = nullptr;

    // The game screen's pictures
    CVisual* popup_visual = nullptr;
    /** The espionage target marker, shared by the dialogs that choose a minister: only they move
     *  and draw it. */
    CVisual* target_marker = nullptr;
    CVisual* black_stripe = nullptr;
    CVisual* black_stripe2 = nullptr;
    CVisual* minimap_overlay = nullptr;
    CVisual* nuke_icon = nullptr;
    CVisual* resource_icons[2][10] = {};
    CSprite* select_markers[3] = {};
    CSprite* select_counter = nullptr;
    CSprite* status_bar_select = nullptr;
    /** Child visuals (the proposal pop-ups); they take input first. */
    CVisualContainer children;
    /** The column of the waiting proposals' icons, reset every frame; each icon moves y on by 26. */
    int32_t proposal_icon_x = 0;
    int32_t proposal_icon_y = 52;
    uint8_t swallow_until_left_up = 0;
    uint8_t refresh_requested = 0;
    /** The arrow switch: every moving unit of the player shows its path. */
    uint8_t show_arrows = 0;
    uint8_t game_end_sent = 0;

    // The tooltip beside the mouse: a title shown at once and a delayed text shown once the mouse
    // has rested; rebuilt every frame, drawn by pass 5.
    static constexpr size_t kTooltipSize = 28672;
    /** Empties both texts, then fills them from the first thing under the mouse. */
    void BuildProvinceTooltip();
    /** The same for a given point (the mouse position of the frame). */
    void BuildProvinceTooltipAt(int32_t sx, int32_t sy);
    /** Pass 5: the frame and the box of the two texts beside the mouse. */
    void DrawTooltip();
    void RestoreUnderTooltip();
    void KeepUnderTooltip(CImage* back, int32_t x, int32_t y, int32_t w, int32_t h);
    void FreeTooltip();
    /** The "ALR_WAR" line when a (null: this country) is at war with b, else an empty text. */
    const char* GetAtWarText(const CCountry* a, const CCountry* b);
    char tooltip_text[kTooltipSize] = {};
    char tooltip_delayed_text[kTooltipSize] = {};
    /** The selected province as the province and sea-zone pages last stored it. */
    int32_t saved_selected_province = 0;
    /** Owned; rebuilt when the tooltip's size changes. */
    CWindowFrameImage* tooltip_frame = nullptr;
    CListBox* tooltip_box = nullptr;
    /** Where the last frame drew the tooltip's frame: x, y, width, height; all 0 when it drew none. */
    int32_t tooltip_drawn[4] = {};
    // What the tooltip covered, put back before the next frame's windows where the map does not draw.
    std::vector<uint8_t> tooltip_under;
    int32_t tooltip_under_rect[4] = {};
    char at_war_text[4096] = {};
    // Confirmations, status texts, the context menu and the unit markers
    /** Kinds 0 disband, 1 load paratroopers, 2 ships to convoys, 3 cancel a production item. */
    void AskConfirmation(int32_t kind);
    /** The confirmation box's OK: sends the order of the kind. */
    void OnConfirmed(int32_t kind);
    /** The top bar's tooltip of slot 0..9; null for other slots. */
    const char* GetResourceBarText(int32_t slot);
    /** The selected object and the second selection, kept by identifier; null once gone. */
    void SetSelectedId(const CObjectId& object) { selected_id = object; }
    void SetSecondSelectedId(const CObjectId& object) { second_selected_id = object; }
    /** The battle the battle page shows while no unit is selected. */
    void SetSelectedBattle(const CObjectId& battle) { selected_battle = battle; }
    CDynamicReceiver* GetSelectedObject() const;
    CDynamicReceiver* GetSecondSelectedObject() const;
    /** The menu of what lies under a right click (the pause button, the minimap, a unit, a province). */
    void OpenContextMenu(int32_t sx, int32_t sy);
    /** One command of a menu row (ids 0..40). */
    void ExecuteMenuCommand(int32_t command, int32_t value);
    /** A menu built elsewhere becomes the context menu, with its province and unit. */
    void ShowContextMenu(CPopupMenuList* menu, int32_t province, const CObjectId& unit);
    /** The one the window manager holds; null without one. */
    CUnitMarkers* GetUnitMarkers() const;
    /** The unshown menu of a map hit (codes 1, 3, 13 a unit; 6 own land; 8 foreign land), which
     *  becomes the context; null for other codes. */
    CPopupMenuList* BuildMapContextMenu(int32_t code, int32_t provinceId, CUnit* unit);
    CObjectId selected_id;
    CObjectId second_selected_id;
    CObjectId selected_battle;
    CObjectId current_unit_id;
    /** The open context menu (owned); null when none. */
    CPopupMenuList* context_menu = nullptr;
    CObjectId context_unit_id;
    int32_t context_province = 0;
    /** The player's units of the clicked province (owned); context_units points here while a menu
     *  uses them. */
    CSelectionUnitList* selection_candidates = nullptr;
    CSelectionUnitList* context_units = nullptr;
    /** The question's text, written before the box opens. */
    static constexpr size_t kConfirmationTextSize = 1024;
    static char confirmation_text[kConfirmationTextSize];


    // Keys, the quit answer and the pause (gamescreen/menu/)
    /** The key release's code: 3 consumed, else 0 (Page Up and Page Down act and answer 0). */
    int32_t HandleKey(CKVEvent* event);
    /** 302 with the question value 0 ends the game; always 3. */
    int32_t HandleQuestionAnswer(CKVEvent* event);
    /** The pause rules and banner, for the whole game (owned). */
    CPauseDisplay* pause_display = nullptr;

private:
    /** The thirteen steps themselves; HandleEvent keeps the world's clock out of their answers. */
    int32_t HandleScreenEvent(CKVEvent* event);
    /** The country's own answer to the clock event in hand, or kNoClockAnswer before it ran. */
    static constexpr int32_t kNoClockAnswer = -1;
    int32_t clock_answer_ = kNoClockAnswer;
    /** 285 or 286 for one province, at once. */
    void SendClaim(uint16_t type, int32_t provinceId);
    void RefreshMapDisplay();
    void DeleteContextMenu();
    /** Offers an input event or the tick loop to the open context menu; 3 when it took it. */
    int32_t OfferContextMenu(CKVEvent* event);
    void BuildGameScreen();
    void ClearScreenParts();
    void ProvinceClick(int32_t sx, int32_t sy);
    int32_t SelectByBox(int32_t sx, int32_t sy);
    int32_t UnitClick();
    int32_t AirBaseClick(int32_t sx, int32_t sy);
    void FreeMapModeStack();
    int32_t IssueAirOrder(CKVEvent* event, CUnit* lead);
    int32_t IssueBoardingOrder(CUnit* lead, bool& consumed);
    void DrawTopBar();
    void DrawPageTitles();
    /** A page that covers the screen but has no window yet: its background below the top bar and
     *  its title, so that nothing of an earlier frame stays on screen. */
    void DrawFullScreenPageBackground();
    static bool MapModeShowsUnitsForDrawing();
    // The tooltip's map texts by hit code; the range title, the map mode's texts, the deployment
    // page's building line and the distance lines.
    void AppendMapTooltip(int32_t code, int32_t x, int32_t y, CTooltipText& title, CTooltipText& delayed);
    void AppendRangeTitle(const CProvince& p, CUnit& unit, CTooltipText& title);
    void AppendMapModeTexts(const CProvince& p, bool land, CTooltipText& title, CTooltipText& delayed);
    void AppendBuildingLine(const CProvince& p, CTooltipText& title);
    void AppendDistanceLines(const CProvince& hovered, CTooltipText& title);
    bool in_draw_list_ = false;
    bool in_window_manager_ = false;
};

/** The screen's handle on the local player's country: setting it names the country and its screen to
 *  the world too (country/LocalPlayer.h), so the two never part. */
class CHumanCountryHandle {
public:
    constexpr CHumanCountryHandle() = default;
    CHumanCountryHandle(const CHumanCountryHandle&) = delete;
    CHumanCountryHandle& operator=(const CHumanCountryHandle&) = delete;
    CHumanCountryHandle& operator=(CHumanCountry* country);
    operator CHumanCountry*() const { return country_; }
    CHumanCountry* operator->() const { return country_; }
    CHumanCountry* get() const { return country_; }

private:
    CHumanCountry* country_ = nullptr;
};

/** Null when there is no human player; the game screen's constructor sets it, its destructor clears it. */
extern CHumanCountryHandle HumanCountry;

/** Gives the world's country factory the maker of the player's country: the game screen, or the
 *  tutorial's when a step file is named. Done wherever the game screen is linked in; the program and
 *  the tests that start games call it too. */
void RegisterPlayerCountry();
