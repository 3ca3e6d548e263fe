// The tutorial's step machine, its event filter, its overlays and the steps' work.
#include "gamescreen/tutorial/TutorialCountry.h"

#include <algorithm>

#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/overlays/InfoArrow.h"
#include "gamescreen/tutorial/TutorialMessageWindow.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "units/Development.h"
#include "units/Unit.h"
#include "core/ObjectRegistry.h"
#include "engine/GameTimer.h"

namespace {
// Province ids start at 1 here; 0 and anything at or past the count are refused before a lookup.
bool ProvinceIdHolds(int32_t id) { return id >= 1 && id < GetProvinceCount(); }

template <typename Test>
int32_t CountUnits(const CUnitList& list, Test test)
{
    int32_t n = 0;
    for (auto* u = list.head; u; u = u->next)
        if (u->value && test(*u->value))
            ++n;
    return n;
}

// Looks through the player's own units only; the kind is a member test such as IsLandUnit, so one
// loop serves the land, naval and air steps. A province id out of range gives false, which makes
// the step wait.
bool PlayerUnitIn(const CCountry& player, int32_t province, bool (CUnit::*kind)() const)
{
    if (!ProvinceIdHolds(province))
        return false;
    for (auto* u = player.units.head; u; u = u->next)
        if (u->value && (u->value->*kind)() && u->value->GetProvince() == GetProvince(uint32_t(province)))
            return true;
    return false;
}

CInterfaceButtonSet* TutorialButtons() { return HumanCountry ? HumanCountry->interface_buttons : nullptr; }
}  // namespace

CTutorialCountry::~CTutorialCountry()
{
    // The current step was taken out of this list when it began, so deleting both the list's steps
    // and m_currentStep frees each step once.
    for (auto* n = m_pendingSteps.head; n; n = n->next)
        delete n->value;
    m_pendingSteps.RemoveAll();
    delete m_currentStep;
    for (auto* n = m_arrows.head; n; n = n->next)
        delete n->value;
    m_arrows.RemoveAll();
    RemoveMessages();
    // The message the current step waits on goes with the tutorial, as its notes do: left open, it
    // would stand over the page of chapters.
    if (m_messageWindow && m_messageWindow != reinterpret_cast<CWindowBase*>(this) && WindowStillOpen(m_messageWindow)) {
        // Taken out of the window list before it is deleted, so the manager keeps no pointer to a
        // freed window.
        WindowManager->RemoveWindow(m_messageWindow);
        delete m_messageWindow;
    }
    m_messageWindow = nullptr;
    delete m_darkSurface;
    delete m_boxBanner;
    delete m_enterButton;
}

// Makes only what is still missing, so any step that needs the overlays can call it again at no
// cost.
void CTutorialCountry::MakeOverlays()
{
    if (!m_boxBanner)
        m_boxBanner = new CVisual("tutorial\\overlay_dark.bmp");
    if (!m_darkSurface)
        m_darkSurface = new CVisual("tutorial\\overlay_dark.bmp");
    if (!m_enterButton) {
        m_enterButton = new CButton("tutorial\\enter.bmp", 0, 13);
        m_enterButton->SetFrameCount(4);
    }
}

// Compares addresses and never reads through the pointer, so it can be asked about a window that
// has already been deleted. That is how a closed message is noticed.
bool CTutorialCountry::WindowStillOpen(const CWindowBase* window) const
{
    if (!window || !WindowManager)
        return false;
    for (auto* n = WindowManager->windows.children.head; n; n = n->next)
        if (n->value == window)
            return true;
    return false;
}

void CTutorialCountry::RemoveMessages()
{
    // Each note leaves the list as it goes.
    while (m_messages.head) {
        // The head is read afresh on each pass, because removing the note also removes its node.
        CWindowBase* note = m_messages.head->value;
        m_messages.Remove(note);
        delete note;
    }
}

// Frees the step, so no caller may touch it afterwards. The next RunCurrentStep then takes the
// following one from the pending list.
void CTutorialCountry::EndCurrentStep()
{
    delete m_currentStep;
    m_currentStep = nullptr;
}

// Runs the current step once, taking the next pending one if there is none. A step that answers
// false stays current and is executed again at the next run, so waiting steps must bear being
// repeated.
void CTutorialCountry::RunCurrentStep()
{
    // While a network session still waits for players, no step starts or advances.
    if (GameSession && DirectPlaySession && DirectPlaySession->waitingForPlayers)
        return;
    if (!m_currentStep) {
        if (!m_pendingSteps.head)
            return;
        m_currentStep = m_pendingSteps.head->value;
        // From here on m_currentStep alone owns the step; left in the list, it would be deleted
        // twice.
        m_pendingSteps.Remove(m_currentStep);
        ++m_stepCounter;
    }
    if (ExecuteStep(*m_currentStep))
        EndCurrentStep();
}

// Spread over several runs, with m_messageWindow as the state. Null means nothing is posted yet:
// the first run posts the message, queues a pause and answers false. Later runs answer false while
// the window is open; once it is gone, the pause is lifted and the step ends.
bool CTutorialCountry::RunMessageStep(CTutorialStep& step, bool atProvince)
{
    if (!m_messageWindow) {
        // The first key names the title and the second the body; a missing key gives an empty
        // text.
        const char* name = step.m_keys.head ? TextDB.GetText(step.m_keys.head->value.c_str()) : "";
        const char* desc = step.m_keys.head && step.m_keys.head->next ? TextDB.GetText(step.m_keys.head->next->value.c_str()) : "";
        // The last window is noted before posting and compared afterwards; a different last window
        // is taken to be the message just opened.
        CWindowBase* before = nullptr;
        if (WindowManager && WindowManager->windows.children.tail)
            before = dynamic_cast<CWindowBase*>(WindowManager->windows.children.tail->value);
        if (atProvince)
            CGameMessages::PostSplit3WithTarget(0, GetIndex(), "", name, desc, CObjectId(kKindProvince, uint32_t(step.m_number)));
        else
            CGameMessages::PostSplit3(0, this, "", name, desc);
        CKVEvent18* pause = new CKVEvent18(_CKVEVT_PAUSE_, kSystemReceiverId);
        pause->SetU32(14, LocalPlayerIndex());
        QueueEvent(pause);
        CWindowBase* last = nullptr;
        if (WindowManager && WindowManager->windows.children.tail)
            last = dynamic_cast<CWindowBase*>(WindowManager->windows.children.tail->value);
        // No window when the player's settings keep the message in the log: the step closes at its
        // next run, and its pause with it.
        m_messageWindow = last != before ? last : reinterpret_cast<CWindowBase*>(this);
        // A rectangle whose first two values are both 0 leaves the window where it opened, and so
        // does a message tied to a province.
        if (!atProvince && (step.m_rect[0] || step.m_rect[1]) && last && last != before) {
            last->x = step.m_rect[0];
            last->y = step.m_rect[1];
        }
        return false;
    }
    // The object's own address is only a mark for a message without a window. It is compared first
    // and never used as a window, and it leads straight to the unpause below.
    if (m_messageWindow != reinterpret_cast<CWindowBase*>(this) && WindowStillOpen(m_messageWindow)) {
        // Set again on each run, so the message returns to its place if it has been moved.
        if (!atProvince && (step.m_rect[0] || step.m_rect[1])) {
            m_messageWindow->x = step.m_rect[0];
            m_messageWindow->y = step.m_rect[1];
        }
        return false;
    }
    // Cleared so that the next message step begins by posting its own message.
    m_messageWindow = nullptr;
    CKVEvent18* unpause = new CKVEvent18(_CKVEVT_UNPAUSE_, kSystemReceiverId);
    unpause->SetU32(14, LocalPlayerIndex());
    QueueEvent(unpause);
    return true;
}

// Builds a fresh surface of screen size, filled with colour 1 and with the banner drawn in, so
// boxes cut earlier are gone. CutScreenBox works on this surface afterwards, and DrawInterface
// shows it while m_darkScreenOn is set.
void CTutorialCountry::ShowDarkScreen(int32_t bannerY)
{
    MakeOverlays();
    m_darkScreenOn = 1;
    delete m_darkSurface;
    const int32_t w = std::max(GetScreenWidth(), 1), h = std::max(GetScreenHeight(), 1);
    m_darkSurface = new CVisual(w, h, 8);
    if (m_darkSurface->image) {
        m_darkSurface->image->Fill8(1);
        if (CPalette* palette = GetPalette("tutorial.bmp"))
            m_darkSurface->SetPalette(palette);
        // The banner is pointed at the surface for one drawing and then gets its former target
        // back.
        CImage* keep = m_boxBanner->GetTarget();
        m_boxBanner->SetTarget(m_darkSurface->image);
        m_boxBanner->DrawAt(0, bannerY);
        m_boxBanner->SetTarget(keep);
    }
    // DrawInterface reads this position back to place the title, the text and the Enter button.
    m_boxBanner->SetPosition(0, bannerY);
}

// The four values are left, top, right and bottom. Without a dark surface nothing is drawn.
void CTutorialCountry::CutScreenBox(const int32_t r[4])
{
    if (!m_darkSurface || !m_darkSurface->image)
        return;
    CImage* image = m_darkSurface->image;
    // The outline has to be closed before the fill: it is what keeps colour 0 from running over
    // the whole surface.
    image->DrawLine8(r[0], r[1], r[2], r[1], 2);
    image->DrawLine8(r[0], r[1], r[0], r[3], 2);
    image->DrawLine8(r[2], r[1], r[2], r[3], 2);
    image->DrawLine8(r[0], r[3], r[2], r[3], 2);
    // The fill starts at the middle of the box: 100, 50, 300, 150 starts at (200, 100).
    image->FloodFill8((r[2] - r[0]) / 2 + r[0], (r[3] - r[1]) / 2 + r[1], 0);
}

// Does or tests the work of one step. True ends it; false keeps it current, to be tried again at a
// later tick or ended from FilterEvent or DrawInterface.
bool CTutorialCountry::ExecuteStep(CTutorialStep& step)
{
    auto values = [&step]() {
        std::vector<uint32_t> out;
        for (auto* n = step.m_values.head; n; n = n->next)
            out.push_back(n->value);
        return out;
    };
    switch (step.m_kind) {
    case 0: return RunMessageStep(step, false);
    case 46: return RunMessageStep(step, true);
    case 1: return CountUnits(units, [](const CUnit& u) { return u.IsLandUnit(); }) >= step.m_number;
    case 2: return CountUnits(units, [](const CUnit& u) { return u.IsNavalUnit(); }) >= step.m_number;
    case 3: case 15: case 37: return true;
    case 4: case 5: case 6: return false;  // the arrows come at the next drawing
    case 7:
        for (auto* n = m_arrows.head; n; n = n->next)
            delete n->value;
        m_arrows.RemoveAll();
        return true;
    case 8: {
        const std::vector<uint32_t> v = values();
        // Without a valid first value the selection stays as it is, but page 4 is still opened.
        if (!v.empty() && ProvinceIdHolds(int32_t(v[0])))
            SetSelectedProvince(int32_t(v[0]));
        ShowSidebarWindow(4);
        return true;
    }
    case 9: {
        int32_t allied = 0, listed = 0;
        for (uint32_t c : values()) {
            ++listed;
            if (IsAlliedWith(c))
                ++allied;
        }
        // With the flag, every listed country must be an ally; without it, one is enough. Two
        // allies out of three listed therefore pass only without the flag, while an empty list
        // passes only with it.
        return step.m_flag ? allied == listed : allied >= 1;
    }
    case 11: return step.m_flag && step.m_values.IsEmpty();
    case 12: {
        if (!ProvinceIdHolds(m_armyCheckProvince))
            return false;
        const CProvince* p = GetProvince(uint32_t(m_armyCheckProvince));
        // Adds up the divisions of all land units in the province, whoever owns them, and not the
        // number of units.
        int32_t sum = 0;
        for (auto* u = p->units.head; u; u = u->next)
            if (u->value && u->value->IsLandUnit())
                sum += int32_t(u->value->divisions.count);
        return sum >= step.m_number;
    }
    case 13: {
        const std::vector<uint32_t> v = values();
        // The values are read in pairs, and a last one without a partner is ignored: five values
        // make two pairs. The test is written as i + 1 < size because size - 1 would wrap around
        // for an empty list.
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            if (CCountry* first = GetCountry(v[i]))
                first->SendSetupWar(v[i + 1]);
        return true;
    }
    case 14:
        // Looks for one of the player's land units whose carrier is one of the player's own naval
        // units.
        for (auto* u = units.head; u; u = u->next)
            if (u->value && u->value->IsNavalUnit())
                for (auto* o = units.head; o; o = o->next)
                    if (o->value && o->value->carrier == u->value && o->value->IsLandUnit())
                        return true;
        return false;
    case 16:
        for (uint32_t id : values()) {
            if (CInterfaceButtonSet* set = TutorialButtons())
                set->DisableButton(int32_t(id));
            // Each id is kept once, so the single Remove in kind 17 is enough to unlock it. It is
            // noted even when there is no button set to disable it in.
            if (!m_lockedButtons.Contains(int32_t(id)))
                m_lockedButtons.AddTail(int32_t(id));
        }
        return true;
    case 17:
        for (uint32_t id : values()) {
            m_lockedButtons.Remove(int32_t(id));
            if (CInterfaceButtonSet* set = TutorialButtons())
                if (InterfaceButton* b = set->GetButton(int32_t(id)))
                    b->Enable();
        }
        return true;
    case 18:
        // Any one of the listed buttons will do. The last press is not cleared here, so one made
        // before this step began also counts.
        for (uint32_t id : values())
            if (int32_t(id) == m_lastPressedButton)
                return true;
        return false;
    case 19:
        if (MapViewSettings.tutorial_scroll_count >= step.m_number) {
            // Reset once the goal is met, so that a later scroll step counts from zero.
            MapViewSettings.tutorial_scroll_count = 0;
            return true;
        }
        return false;
    case 20:
        // The page is filled again only if it is the one on show.
        if (sidebar_page == 16)
            if (CSidebarWindow* tech = GetSidebarWindow(16))
                tech->Refill();
        if (GameSession)
            GameSession->endOfGameRequest = GetIndex();
        return true;
    case 21:
        for (uint32_t location : values())
            SendCreateArmy(NewDynamicId(), location, kNullId, "");
        return true;
    case 22: RequestPause(true); return true;
    case 23: RequestPause(false); return true;
    case 24: return CountUnits(selection, [](const CUnit& u) { return u.IsLandUnit(); }) >= step.m_number;
    case 25: return CountUnits(selection, [](const CUnit& u) { return u.IsNavalUnit(); }) >= step.m_number;
    case 26: return CountUnits(selection, [](const CUnit& u) { return u.IsAirUnit(); }) >= step.m_number;
    case 27: return PlayerUnitIn(*this, step.m_number, &CUnit::IsLandUnit);
    case 28: return PlayerUnitIn(*this, step.m_number, &CUnit::IsNavalUnit);
    case 29: return PlayerUnitIn(*this, step.m_number, &CUnit::IsAirUnit);
    case 30:
        // Only speeds from 0 to 7 are stored; another number is ignored and the step still ends.
        if (UserConfig && step.m_number >= 0 && step.m_number <= 7)
            UserConfig->SetWord(kUserConfigGameSpeedOffset, step.m_number);
        return true;
    case 31: {
        if (!ProvinceIdHolds(step.m_number))
            return false;
        // The selection is cleared on every run, so while this step waits for a unit to reach the
        // province nothing stays selected.
        if (!selection.IsEmpty())
            DeselectAll();
        for (auto* u = units.head; u; u = u->next)
            if (u->value && u->value->GetProvince() == GetProvince(uint32_t(step.m_number))) {
                SelectUnit(u->value);
                return true;
            }
        return false;
    }
    case 32: return false;
    case 33: {
        if (!ProvinceIdHolds(step.m_number))
            return false;
        // One foreign unit keeps the step waiting; a province without units passes.
        for (auto* u = GetProvince(uint32_t(step.m_number))->units.head; u; u = u->next)
            if (u->value && u->value->GetOwner() != this)
                return false;
        return true;
    }
    case 34:
        return ProvinceIdHolds(step.m_number) && GetProvince(uint32_t(step.m_number))->controller == this;
    case 35: return ProvinceIdHolds(step.m_number) && MapSelectedProvince == step.m_number;
    case 36: MapViewSettings.arrow_scroll_lock = 1; return true;
    case 38:
        if (ProvinceIdHolds(step.m_number) && WorldMap && CScreen::backBuffer) {
            const CProvince* p = GetProvince(uint32_t(step.m_number));
            CenterMapView(p->center_position[0], p->center_position[1]);
            InvalidateMap();
        }
        return true;
    case 39: {
        const char* title = step.m_keys.head ? TextDB.GetText(step.m_keys.head->value.c_str()) : "";
        const char* body = step.m_keys.head && step.m_keys.head->next ? TextDB.GetText(step.m_keys.head->next->value.c_str()) : "";
        auto* note = new CTutorialMessageWindow(this, title, body);
        note->Layout(255);
        // The list owns the note until kind 40 or the destructor calls RemoveMessages.
        m_messages.AddTail(note);
        return true;
    }
    case 40: RemoveMessages(); return true;
    case 41: {
        const std::vector<uint32_t> v = values();
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            if (CCountry* first = GetCountry(v[i]))
                first->SendCreateAlliance(v[i + 1], 0, 0);
        return true;
    }
    case 44: {
        const std::vector<uint32_t> v = values();
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            if (CCountry* first = GetCountry(v[i]))
                first->SendDiplomaticAction(diplomatic_payload::actions::kDemandTerritory, 0, v[i + 1], 0, 0, kNullId);
        return true;
    }
    case 45:
        if (production_queue.head && production_queue.head->value)
            if (const CGameDate* today = GetCurrentGameDate())
                production_queue.head->value->date = *today;
        return true;
    case 42: return int32_t(sidebar_page) == step.m_number;
    case 43: return IsAtWar();
    case 47: ShowDarkScreen(step.m_extra); return true;
    // Needs the surface that kind 47 makes; without it the cut does nothing, yet the step still
    // ends.
    case 48: CutScreenBox(step.m_rect); return true;
    case 49:
        m_darkScreenOn = 0;
        delete m_darkSurface;
        m_darkSurface = new CVisual(std::max(GetScreenWidth(), 1), std::max(GetScreenHeight(), 1), 8);
        return true;
    case 50:
        // The pointers from the text database are kept as they are, not copied. Without a first
        // key the title is null, and DrawInterface then leaves out the whole box.
        m_boxTitle = step.m_keys.head ? TextDB.GetText(step.m_keys.head->value.c_str()) : nullptr;
        m_boxText = step.m_keys.head && step.m_keys.head->next ? TextDB.GetText(step.m_keys.head->next->value.c_str()) : nullptr;
        return true;
    case 51:
        MakeOverlays();
        m_waitingForEnter = 1;
        return false;  // the Enter button ends it
    case 52: m_hotSpots.AddTail(HotSpot{step.m_rect[0], step.m_rect[1], step.m_rect[2], step.m_rect[3]}); return true;
    case 53: m_hotSpots.RemoveAll(); return true;
    case 54: return false;  // a left release in a hot spot ends it
    case 55: m_passiveAI = 1; return true;
    default: return false;  // an unknown keyword stops the tutorial there
    }
}

// The tutorial sees each event first; an answer other than 0 swallows it and the normal screen
// never gets it.
int32_t CTutorialCountry::HandleEvent(CKVEvent* event)
{
    const int32_t filtered = FilterEvent(event);
    return filtered != 0 ? filtered : CHumanCountry::HandleEvent(event);
}

// On a timer tick it advances the steps and the arrows; for the rest it decides which keys and
// clicks get through. Zero lets an event pass on.
int32_t CTutorialCountry::FilterEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    if (type == _CKVEVT_TIMER_TICK_LOOP_) {
        // Several steps may run in one tick, so a chain of instant ones takes effect together. The
        // loop stops at the first step that has to wait, at the end of the list or at
        // kStepsPerFrame.
        for (int32_t i = 0; i < kStepsPerFrame; ++i) {
            RunCurrentStep();
            if (m_currentStep)
                break;
            if (!m_pendingSteps.head)
                break;
        }
        for (auto* n = m_arrows.head; n; n = n->next)
            if (n->value)
                n->value->HandleEvent(event);
    }
    if (m_waitingForEnter && m_enterButton) {
        const int32_t answer = m_enterButton->HandleEvent(event);
        // The click is used up at once, so the same press cannot end the next step as well.
        if (m_enterButton->clicked) {
            m_enterButton->clicked = 0;
            EndCurrentStep();
            m_waitingForEnter = 0;
        }
        if (answer != 0)
            return answer;
    }
    if (type == _CKVEVT_KEYUP_) {
        // Key code 14 ends the current step and puts this country's index into the session's end
        // request. Other key releases pass through.
        if (m_currentStep && ui::EventCode(event) == 14) {
            if (GameSession)
                GameSession->endOfGameRequest = GetIndex();
            EndCurrentStep();
            return 3;
        }
        return 0;
    }
    const CPoint mouse = ui::MouseNow();
    // Without hot spots the whole screen counts as inside, so clicks are limited only after kind
    // 52 has added one. The edges of a spot belong to it.
    bool inside = m_hotSpots.IsEmpty();
    for (auto* n = m_hotSpots.head; n && !inside; n = n->next)
        inside = mouse.x >= n->value.x1 && mouse.x <= n->value.x2 && mouse.y >= n->value.y1 && mouse.y <= n->value.y2;
    switch (type) {
    case _CKVEVT_MOUSELBUP_:
        // A release outside the hot spots is swallowed. Inside, it ends a step of kind 54 and is
        // still passed on to the game.
        if (!inside)
            return 3;
        if (m_currentStep && m_currentStep->m_kind == 54)
            EndCurrentStep();
        return 0;
    case _CKVEVT_MOUSERBUP_:
    case _CKVEVT_MOUSELBDOWN_:
    case _CKVEVT_MOUSELBDOUBLECLICK_:
        return inside ? 0 : 3;
    default:
        return 0;
    }
}

// In pass 5 the arrows and the dark screen are drawn before the base class draws; in pass 2 new
// arrows are made after it.
int32_t CTutorialCountry::DrawInterface(int32_t pass)
{
    if (m_messageWindow && m_currentStep && m_currentStep->m_kind == 0 && WindowStillOpen(m_messageWindow) &&
        (m_currentStep->m_rect[0] || m_currentStep->m_rect[1])) {
        // Repeated at each drawing, so the message stands in its place between two runs of the
        // step too.
        m_messageWindow->x = m_currentStep->m_rect[0];
        m_messageWindow->y = m_currentStep->m_rect[1];
    }
    CImage* back = CScreen::backBuffer;
    if (pass == 5 && back) {
        for (auto* n = m_arrows.head; n; n = n->next)
            if (n->value)
                n->value->Draw(5);
        if (m_darkScreenOn && m_darkSurface) {
            m_darkSurface->SetTarget(back);
            m_darkSurface->DrawAt(0, 0);
            // The title governs the whole box: without it neither the text nor the Enter button is
            // drawn, even if they are set.
            if (m_boxTitle && m_boxBanner) {
                CPoint at{};
                m_boxBanner->GetScreenPosition(&at);
                // All parts hang from the banner's top: at y = 600 the title is at 610, the text
                // at 634 and the button at 652.
                const int32_t y = at.y;
                CBitmapFont* font = CFontRegistry::GetFont("eurostilecond20bold.bmp");
                if (font)
                    font->DrawText(m_boxTitle, 32, y + 10, back, 0xFFFF);
                if (font && m_boxText) {
                    // Style 4 wraps the words, as the game's other text boxes do.
                    CListBox box(900, 136, 4, 0);
                    box.SetTarget(back);
                    box.AddWrappedTextColored(m_boxText, RgbToPixel16(255, 189, 0));
                    box.SetPosition(32, y + 34);
                    box.Draw(0);
                }
                if (m_waitingForEnter && m_enterButton) {
                    m_enterButton->SetTarget(back);
                    m_enterButton->SetPosition(900, y + 52);
                    m_enterButton->Draw(0);
                }
            }
        }
    }
    const int32_t answer = CHumanCountry::DrawInterface(pass);
    // ExecuteStep answers false for kinds 4 to 6, so they wait for this pass, which makes their
    // arrows and ends the step. The arrows are thus made once.
    if (pass == 2 && m_currentStep && m_currentStep->m_kind >= 4 && m_currentStep->m_kind <= 6) {
        std::vector<uint32_t> v;
        for (auto* n = m_currentStep->m_values.head; n; n = n->next)
            v.push_back(n->value);
        // Kind 5 uses two values for each arrow, so four values make two arrows; kinds 4 and 6
        // make one arrow from each value.
        if (m_currentStep->m_kind == 5) {
            for (size_t i = 0; i + 1 < v.size(); i += 2)
                m_arrows.AddTail(new CInfoArrow(int32_t(v[i]), int32_t(v[i + 1]), nullptr));
        } else {
            // Button arrows point at the province whose number is the button's id.
            for (uint32_t id : v)
                m_arrows.AddTail(new CInfoArrow(int32_t(id), 0));
        }
        EndCurrentStep();
    }
    return answer;
}
