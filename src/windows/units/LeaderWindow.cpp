/*
 * Shows the commander of a unit and the free leaders who could take over, with sorting, rank
 * toggles, a trait filter and a battle history that takes the place of the list. Activate stores
 * the identifiers of the leader and the unit, and later calls look both up again, because either
 * can vanish between events. RefillLeaderList derives the counts, the drop-down and the rows from
 * those identifiers and the saved filters, so a change to a filter, sort mode or toggle ends in a
 * call to it. Commands go out through the leader's country, and HandleEvent leaves the page once
 * the leader has no unit or the unit is fighting.
 */
#include "windows/units/LeaderWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/BattleHistory.h"
#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/input/DropDown.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "windows/units/PopupMenu.h"

namespace {

// One past the last trait index (0 to 30), so a filter variable can hold either a trait or this
// mark for no filter.
constexpr int32_t LwkAllTraits = 31;
char LwLeaderText[512];

CBitmapFont* LwRegular() { return CFontRegistry::GetFont("eurostilecond14.bmp"); }
CBitmapFont* LwBold() { return CFontRegistry::GetFont("eurostilecond14bold.bmp"); }

// Searches from bit 30 down, so the highest set bit wins: traits 10 (bits 1 and 3) gives the name
// of trait 3. No traits give an empty string.
const char* LwHighestTraitName(const CLeader& leader)
{
    for (int32_t t = 30; t >= 0; --t)
        if (leader.traits & (1u << t))
            return GetLeaderTraitName(t);
    return "";
}

// Experience progress is a fraction and is shown as a percentage: 0.25 is passed to the text as
// 25.
void LwSkillLine(CLeader& leader, char* out, size_t size)
{
    char skill[128], experience[128];
    FormatText(skill, sizeof skill, TextDB.GetText("LEADER_SKILL"), leader.skill);
    FormatText(experience, sizeof experience, TextDB.GetText("LEADER_EXP"), double(leader.GetExperienceProgress()) * 100.0);
    std::snprintf(out, size, "%s %s", skill, experience);
}

// A button that stays as it was clicked, so that IsDown can be read as the setting itself.
CButton* LwToggle(const char* file)
{
    auto* b = new CButton(file, 0, -1);
    b->springs_back = 0;
    return b;
}

bool LwOverButton(CButton* b, int32_t px, int32_t py) { return b && b->HitTestPixel(px, py); }

// Membership in the country's list is tested as well as the missing unit, so a leader who is no
// longer listed there does not count as available.
bool LwUnassigned(const CCountry& country, const CLeader* leader)
{
    return leader && leader->unit == nullptr && country.leaders.Contains(const_cast<CLeader*>(leader));
}

}  // namespace

// Pages count land 0, air 1, naval 2, while leaders count navy 1 and air 2. The arrays of the page
// are indexed by the page's numbering, so a leader's category must pass through here first.
int32_t LeaderPageCategoryOf(int32_t leaderCategory)
{
    switch (leaderCategory) {
    case 1: return 2;  // navy: the naval page
    case 2: return 1;  // air
    default: return 0;
    }
}

// The inverse of LeaderPageCategoryOf, needed where a leader function is called with the page's
// category.
int32_t LeaderCategoryOfPage(int32_t pageCategory)
{
    switch (pageCategory) {
    case 1: return 2;  // air leaders
    case 2: return 1;  // navy
    default: return 0;
    }
}

// Mode 1 sorts by skill, best first, mode 2 by name, and anything else by rank number, lowest
// first. The sort is stable, so equal leaders keep the order they came in.
void SortLeaders(std::vector<CLeader*>& leaders, int32_t mode)
{
    auto before = [mode](CLeader* a, CLeader* b) {
        switch (mode) {
        // Skills are compared in whole hundredths: 3.456 and 3.459 both become 345 and count as
        // equal.
        case 1: return int32_t(a->GetEffectiveSkill() * 100.0f) > int32_t(b->GetEffectiveSkill() * 100.0f);
        case 2: return CompareFoldedNames(a->name.c_str(), b->name.c_str()) < 0;
        default: return a->rank < b->rank;
        }
    };
    std::stable_sort(leaders.begin(), leaders.end(), before);
}

// --- A listed leader ---

CLeaderRow::CLeaderRow(CLeader* leader, const CObjectId& referenceUnit) : unit_id(referenceUnit)
{
    CSidebarWindow::CreatePersonPortrait(portrait, leader);
    background = new CVisual("gfx\\interface\\leader_back.bmp");
    if (leader)
        leader_id = leader->GetId();
}

CLeaderRow::~CLeaderRow()
{
    delete portrait;
    delete background;
}

CLeader* CLeaderRow::GetLeader() const { return leader_id.IsNull() ? nullptr : FindLeaderById(leader_id); }

int32_t CLeaderRow::Draw(int32_t argument)
{
    CLeader* leader = GetLeader();
    if (!leader || !portrait)
        return 0;
    CBitmapFont* font = LwRegular();
    // The line height spaces the four text lines; 14 stands in without a font, so that the
    // background can still be placed. With 14 the lines start at y+2, y+16, y+30 and y+44.
    const int32_t h = font ? font->line_height : 14;
    const int32_t w = portrait->GetWidth();
    background->SetPosition(x + w + 2, y + h + 2);
    background->Draw(argument);
    portrait->SetPosition(x, y + 4);
    portrait->Draw(argument);
    if (!font)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    font->DrawTextAlt(leader->name.c_str(), x + w + 4, y + 2, back, white);
    font->DrawTextAlt(leader->GetRankName(), x + w + 4, y + h + 2, back, RgbToPixel16(208, 232, 248));
    char line[256];
    LwSkillLine(*leader, line, sizeof line);
    font->DrawTextAlt(line, x + w + 4, y + 2 * h + 2, back, white);
    font->DrawTextAlt(LwHighestTraitName(*leader), x + w + 4, y + 3 * h + 2, back, white);
    return 0;
}

int32_t CLeaderRow::HandleEvent(CKVEvent* event)
{
    CLeader* leader = GetLeader();
    if (!leader || !portrait)
        return 0;
    const int32_t r = portrait->HandleEvent(event);
    // A click on the portrait gives this leader the command of the row's unit.
    if (portrait->clicked && leader->GetCountry()) {
        leader->GetCountry()->SendReplaceLeader(unit_id, leader->GetId());
        // Only if the leader already has a unit when the order call returns does the view move on
        // to that unit here.
        if (leader->unit && HumanCountry) {
            HumanCountry->SelectUnit(leader->unit);
            HumanCountry->ShowSelectionPage();
        }
    }
    return r;
}

const char* CLeaderRow::GetTooltipText1(int32_t, int32_t)
{
    CLeader* leader = GetLeader();
    return leader ? leader->GetTooltip().c_str() : nullptr;
}

// --- The page ---

CLeaderWindow::CLeaderWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    leader_background = new CVisual("gfx\\interface\\leader_back.bmp");
    list = new CListBox(200, 319, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    back_button_text = new CTextButton(TextDB.GetText("BACK"), LwBold(), 64);
    back_button_text->shortcut = 14;
    promote_button = new CTextButton(TextDB.GetText("LEADER_PROMOTE"), LwBold(), 86);
    remove_button = new CTextButton(TextDB.GetText("LEADER_REMOVE"), LwBold(), 86);
    portrait = new CButton();
    sort_rank = new CButton("gfx\\interface\\button_sort_rank.bmp", 0, -1);
    sort_name = new CButton("gfx\\interface\\button_sort_alphabetic.bmp", 0, -1);
    sort_skill = new CButton("gfx\\interface\\button_sort_skill.bmp", 0, -1);
    // The three sort buttons are plain click buttons; the chosen order is kept in sort_mode and
    // not in their state.
    for (CButton* b : {sort_rank, sort_name, sort_skill})
        b->solid = 1;
    separator = new CVisual("gfx\\interface\\hr.bmp");
    auto_promotion = LwToggle("gfx\\interface\\btn_medium.bmp");
    auto_assignment = LwToggle("gfx\\interface\\btn_medium.bmp");
    history_button = new CButton("gfx\\interface\\book.bmp", 0, -1);
    for (CButton*& t : rank_toggles)
        t = LwToggle("gfx\\interface\\btn_medium.bmp");
    // Every entry starts as no filter, so an entry number that was never given a trait cannot
    // select one.
    for (auto& row : entry_traits)
        std::fill(std::begin(row), std::end(row), LwkAllTraits);
}

CLeaderWindow::~CLeaderWindow()
{
    DeleteRows();
    delete list;
    // Must come before the buttons are deleted, because CloseHistory also resets history_button.
    CloseHistory();
    delete filter;
    for (CVisual* v : std::initializer_list<CVisual*>{leader_background, back_button_text, promote_button,
                                                      remove_button, portrait, sort_rank, sort_name, sort_skill,
                                                      separator, auto_promotion, auto_assignment, history_button})
        delete v;
    for (CButton* t : rank_toggles)
        delete t;
}

// The list lets go of its active and selected rows first, so that it holds no pointer to a row
// deleted below. RemoveAll then drops the nodes, whose values are already invalid by that point.
void CLeaderWindow::DeleteRows()
{
    list->ReleaseActiveRow();
    list->ForgetSelection();
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
}

// Looks the leader up again from the stored identifiers. Null means that the leader is gone, so
// callers must test the result each time.
CLeader* CLeaderWindow::GetReferenceLeader() const
{
    if (CLeader* leader = reference_leader.IsNull() ? nullptr : FindLeaderById(reference_leader))
        return leader;
    // A unit's built-in leader is registered nowhere: it is reached through its unit.
    auto* unit = reference_unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(reference_unit));
    CLeader* own = unit ? unit->GetLeader() : nullptr;
    // The identifier must still match: if the unit has meanwhile received another built-in leader,
    // that one is not taken for the leader shown.
    return own && own->IsPlaceholder() && own->GetId() == reference_leader ? own : nullptr;
}

int32_t CLeaderWindow::CategoryOfUnit(const CUnit* unit) const
{
    if (!unit)
        return 0;
    return unit->IsAirUnit() ? 1 : unit->IsNavalUnit() ? 2 : 0;
}

// Prefers the controller of the leader's present unit, then that of the stored unit, and falls
// back on the leader's own country. The first two can differ from the third, and it is the
// controller's leaders that are offered.
CCountry* CLeaderWindow::ListedCountry() const
{
    CLeader* leader = GetReferenceLeader();
    if (leader && leader->unit)
        return leader->unit->GetController();
    if (auto* unit = reference_unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(reference_unit)))
        return unit->GetController();
    return leader ? leader->GetCountry() : nullptr;
}

// Sets the page up from the current selection, or from the leader it showed before if nothing is
// selected. The identifiers and toggles must be set before the list is refilled, since the refill
// reads the unit.
void CLeaderWindow::Activate()
{
    if (GameSettings) {
        if (GameSettings->GetWord(kUserConfigPromotionOffset) != 0)
            auto_promotion->SetDown();
        else
            auto_promotion->SetUp();
        if (GameSettings->GetWord(kUserConfigLeaderAssignOffset) != 0)
            auto_assignment->SetDown();
        else
            auto_assignment->SetUp();
    }
    ClearSelectedProvince();
    CLeader* leader = nullptr;
    if (!owner->selection.IsEmpty() && owner->selection.head->value) {
        leader = owner->selection.head->value->GetLeader();
        // A selected unit without a leader clears the reference, and the test below then leaves
        // for page 0.
        reference_leader = leader ? leader->GetId() : CObjectId();
    } else {
        leader = GetReferenceLeader();
    }
    if (!leader) {
        owner->ShowSidebarWindow(0);
        return;
    }
    reference_unit = leader->unit ? leader->unit->GetId() : CObjectId();
    const int32_t cat = LeaderPageCategoryOf(leader->category);
    for (int32_t r = 0; r < 4; ++r) {
        // The buttons must agree with rank_enabled. HandleEvent takes any difference between them
        // as a click and would overwrite the saved choice.
        if (rank_enabled[cat][r])
            rank_toggles[r]->SetDown();
        else
            rank_toggles[r]->SetUp();
    }
    RefillLeaderList();
    // From here on the page relies on the stored identifiers; the ways back to the unit select it
    // again.
    owner->selection.DeselectAll();
    CreatePersonPortrait(portrait, leader);
    CloseHistory();
}

// Counts the eligible leaders, picks those to show, then rebuilds the drop-down and the rows. It
// replaces the filter object and deletes all rows, so callers must not keep pointers to either
// across the call.
void CLeaderWindow::RefillLeaderList()
{
    const float ratio = list->GetScrollRatio();
    DeleteRows();
    shown.clear();
    int32_t rankCounts[4] = {}, traitCounts[31] = {}, traitEnabled[31] = {}, traitRanks[31][4] = {};
    int32_t total = 0, totalEnabled = 0;
    CLeader* leader = GetReferenceLeader();
    auto* unit = reference_unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(reference_unit));
    // Each page category keeps its own trait filter. Without a unit the page falls back to land
    // and no filter, leaving the saved filters alone.
    if (unit) {
        category = CategoryOfUnit(unit);
        current_filter = saved_filter[category];
    } else {
        current_filter = LwkAllTraits;
        category = 0;
        selected_entry = 0;
    }
    std::vector<CLeader*> counting;
    CCountry* country = ListedCountry();
    if (leader && country) {
        for (auto* n = country->leaders.head; n; n = n->next) {
            CLeader* l = n->value;
            // Eligible are active commanders without a unit who can command the unit shown.
            if (!l || n->removed || l->unit || !l->IsActiveCommander() || !l->CanCommand(unit))
                continue;
            counting.push_back(l);
            // The clamp keeps an unexpected rank within the four counters and toggles.
            const int32_t rank = std::clamp(l->rank, 0, 3);
            const bool enabled = rank_enabled[category][rank] != 0;
            // Totals ignore the rank toggles and the enabled counts obey them. Three leaders of
            // ranks 1, 1 and 3 with rank 3 switched off give a total of 3, 2 enabled, and rank
            // counts 0, 2, 0, 1.
            ++total;
            totalEnabled += enabled ? 1 : 0;
            ++rankCounts[rank];
            for (int32_t t = 0; t < 31; ++t)
                if (l->traits & (1u << t)) {
                    ++traitCounts[t];
                    traitEnabled[t] += enabled ? 1 : 0;
                    ++traitRanks[t][rank];
                }
            // The comparison comes first, so the shift is made only for a real trait from 0 to 30.
            const bool matches = current_filter == LwkAllTraits || (l->traits & (1u << current_filter)) != 0;
            if (matches && enabled)
                shown.push_back(l);
        }
        // A trait filter that leaves nobody is dropped, also in the saved choice. The rank toggles
        // still apply, so the list can remain empty.
        if (shown.empty()) {
            current_filter = LwkAllTraits;
            selected_entry = 0;
            for (CLeader* l : counting)
                if (rank_enabled[category][std::clamp(l->rank, 0, 3)])
                    shown.push_back(l);
            saved_filter[category] = LwkAllTraits;
        }
    }
    delete filter;
    // The labels contain the counts, so the drop-down is built anew at each refill, along with the
    // table from entry to trait.
    filter = new CDropDown(232, 340, 0);
    std::fill(std::begin(entry_traits[category]), std::end(entry_traits[category]), LwkAllTraits);
    char entry[256];
    FormatText(entry, sizeof entry, TextDB.GetText("LEADER_DROP_DOWN_LIST_ENTRY"), TextDB.GetText("CIWFILTER_ALL"),
               totalEnabled, total, rankCounts[0], rankCounts[1], rankCounts[2], rankCounts[3]);
    filter->AddEntry(entry, 0, true);
    // Entry 0 is the unfiltered one, and only traits that occur get the next numbers. If just
    // traits 4 and 9 occur, entry 1 means 4 and entry 2 means 9, and a current filter of 9 selects
    // entry 2.
    int32_t next = 1;
    int32_t selected = 0;
    for (int32_t t = 0; t < 31; ++t) {
        if (traitCounts[t] <= 0)
            continue;
        FormatText(entry, sizeof entry, TextDB.GetText("LEADER_DROP_DOWN_LIST_ENTRY"), GetLeaderTraitName(t),
                   traitEnabled[t], traitCounts[t], traitRanks[t][0], traitRanks[t][1], traitRanks[t][2], traitRanks[t][3]);
        filter->AddEntry(entry, uint32_t(next), traitEnabled[t] > 0);
        entry_traits[category][next] = t;
        if (t == current_filter)
            selected = next;
        ++next;
    }
    selected_entry = current_filter == LwkAllTraits ? 0 : selected;
    // Short lists open only as far as needed, at 16 per entry plus one spare: 5 entries give 96.
    // From 21 entries on the result would be 352, so the 340 from the constructor stays.
    if (16 * (next + 1) < 340)
        filter->SetOpenHeight(16 * (next + 1));
    filter->SelectById(uint32_t(selected_entry));
    SortLeaders(shown, sort_mode);
    for (CLeader* l : shown)
        list->AddTail(new CLeaderRow(l, reference_unit));
    list->ScrollToTop();
    list->ScrollToRatio(ratio);
}

// Fills a text list with the leader's battles. A null leader or no battle history leaves it empty
// but still open.
void CLeaderWindow::OpenHistory(CLeader* leader)
{
    history_open = 1;
    delete history;
    history = new CListBox(200, 350, 0, 0);
    history->SetTarget(CScreen::backBuffer);
    history->font = LwRegular();
    history->text_colour = RgbToPixel16(255, 255, 255);
    if (leader && BattleHistoryList) {
        CLinkedList<CBattleHistoryEntry*> entries;
        BattleHistoryList->CollectLeaderEntries(leader, entries);
        for (auto* n = entries.head; n; n = n->next) {
            if (const char* text = BattleHistoryList->GetEntryText(leader, n->value, true))
                history->AddWrappedText(text);
            history->AddWrappedText(" \n");
        }
    }
    // Keeps the book button down while the history is open; CloseHistory undoes this.
    history_button->springs_back = 0;
}

// Can be called with no history open, as Activate and the destructor do. The rows are deleted here
// before the list that points to them.
void CLeaderWindow::CloseHistory()
{
    history_open = 0;
    if (history) {
        for (auto* n = history->head; n; n = n->next)
            delete n->value;
        history->RemoveAll();
    }
    delete history;
    history = nullptr;
    if (history_button) {
        history_button->springs_back = 1;
        history_button->SetUp();
    }
}

// Checks first that the page still makes sense, then offers the event to one control after
// another. A nonzero r means the event is taken, and the controls after that are passed over.
int32_t CLeaderWindow::HandleEvent(CKVEvent* event)
{
    CLeader* leader = GetReferenceLeader();
    auto* unit = reference_unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(reference_unit));
    // The leader is gone or has lost the command, for instance after being replaced from the list.
    // The view returns to the unit if it still exists, otherwise to page 0.
    if (!leader || !leader->unit) {
        if (unit) {
            owner->SelectUnit(unit);
            owner->ShowSelectionPage();
        } else {
            owner->ShowSidebarWindow(0);
        }
        return 0;
    }
    // Catches a leader who now commands a different unit from the one the page was opened for.
    if (unit && unit->GetLeader() != leader) {
        owner->SelectUnit(unit);
        owner->ShowSelectionPage();
    }
    // Returning here keeps every command button out of reach while the unit is fighting.
    if (leader->unit->IsInBattle() || leader->unit->currentCombat) {
        owner->ShowSelectionPage();
        return 0;
    }
    CCountry* country = ListedCountry();
    // Rows go stale when their leader vanishes, gets a unit or leaves the country's list. They are
    // replaced before the list handles the event. Without a country the loop does not run, so the
    // dereference inside it is never reached.
    bool stale = !country;
    for (auto* n = list->head; n && !stale; n = n->next) {
        auto* row = dynamic_cast<CLeaderRow*>(n->value);
        CLeader* l = row ? row->GetLeader() : nullptr;
        stale = !l || !LwUnassigned(*country, l);
    }
    if (stale)
        RefillLeaderList();
    int32_t r = history_button->HandleEvent(event);
    if (history_button->clicked) {
        if (history_open)
            CloseHistory();
        else
            OpenHistory(leader);
        return r;
    }
    if (r == 0) {
        // An open drop-down hangs over the list, so the list gets events only while the filter is
        // collapsed.
        if (history_open && history)
            r = history->HandleEvent(event);
        else if (!filter || filter->IsCollapsed())
            r = list->HandleEvent(event);
    }
    // A click on a row may just have replaced this leader, so the pointer from the start cannot be
    // used further.
    leader = GetReferenceLeader();
    if (!leader || !leader->unit)
        return r;
    if (r == 0)
        r = back_button_text->HandleEvent(event);
    // Both buttons are enabled afresh at each event, since the leader's rank and right to
    // promotion can change while the page is open.
    promote_button->Enable();
    remove_button->Enable();
    if (leader->rank == 0 || !leader->CanBePromoted())
        promote_button->Disable();
    if (r == 0) {
        r = promote_button->HandleEvent(event);
        if (promote_button->clicked && leader->GetCountry()) {
            leader->GetCountry()->SendPromoteLeader(leader, 0);
            return r;
        }
    }
    if (r == 0) {
        r = remove_button->HandleEvent(event);
        if (remove_button->clicked && leader->GetCountry()) {
            // Saved before the order, because removing the leader can clear leader->unit. The null
            // identifier sent as the new leader means that nobody takes over.
            CUnit* commanded = leader->unit;
            leader->GetCountry()->SendReplaceLeader(commanded->GetId(), CObjectId());
            owner->SelectUnit(commanded);
            owner->ShowSelectionPage();
            return r;
        }
    }
    if (back_button_text->clicked) {
        owner->SelectUnit(leader->unit);
        owner->ShowSelectionPage();
        return r;
    }
    // Sort buttons and filter belong to the leader list, which is not drawn while the history is
    // open.
    if (!history_open) {
        const struct {
            CButton* button;
            int32_t mode;
        } sorts[] = {{sort_name, 2}, {sort_rank, 0}, {sort_skill, 1}};
        for (const auto& s : sorts)
            if (r == 0) {
                r = s.button->HandleEvent(event);
                if (s.button->clicked) {
                    sort_mode = s.mode;
                    RefillLeaderList();
                }
            }
        if (r == 0 && filter) {
            r = filter->HandleEvent(event);
            const int64_t id = filter->GetSelectedId();
            // Only a changed entry leads to a refill. The number was copied beforehand, as the
            // refill deletes the drop-down it came from.
            if (id >= 0 && id < 33 && id != selected_entry) {
                selected_entry = int32_t(id);
                category = CategoryOfUnit(leader->unit);
                // Translates the entry into its trait and saves it for this category; the refill
                // reads the filter back from there.
                saved_filter[category] = entry_traits[category][selected_entry];
                current_filter = saved_filter[category];
                RefillLeaderList();
            }
        }
    }
    // The two automation settings can be switched only by the local human player.
    if (!owner->IsLocalHuman()) {
        auto_promotion->Disable();
        auto_assignment->Disable();
    }
    if (r == 0)
        r = auto_promotion->HandleEvent(event);
    if (r == 0)
        r = auto_assignment->HandleEvent(event);
    // The settings follow the state of the buttons and are written only when they differ, which is
    // why Activate must copy them to the buttons first.
    if (GameSettings) {
        const int32_t promote = auto_promotion->IsDown() ? 1 : 0;
        const int32_t assign = auto_assignment->IsDown() ? 1 : 0;
        if (GameSettings->GetWord(kUserConfigPromotionOffset) != promote)
            GameSettings->SetWord(kUserConfigPromotionOffset, promote);
        if (GameSettings->GetWord(kUserConfigLeaderAssignOffset) != assign)
            GameSettings->SetWord(kUserConfigLeaderAssignOffset, assign);
    }
    for (int32_t rank = 0; rank < 4; ++rank) {
        if (r == 0)
            r = rank_toggles[rank]->HandleEvent(event);
        // The state is compared rather than the click, and also when r is already set. A toggle
        // that took the event stops the later ones from getting it, but not from being compared.
        const uint8_t down = rank_toggles[rank]->IsDown() ? 1 : 0;
        if (down != rank_enabled[category][rank]) {
            rank_enabled[category][rank] = down;
            RefillLeaderList();
        }
    }
    if (r == 0)
        r = CSidebarWindow::HandleEvent(event);
    return r;
}

// Without a leader the upper part is left out. Below it stands either the history or the list with
// its controls, never both.
int32_t CLeaderWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    CBitmapFont* font = LwRegular();
    if (CLeader* leader = GetReferenceLeader()) {
        portrait->SetPosition(32, 120);
        portrait->Draw(argument);
        leader_background->SetPosition(70, 133);
        leader_background->Draw(argument);
        if (font) {
            font->DrawTextAlt(leader->name.c_str(), 76, 118, back, white);
            font->DrawTextAlt(leader->GetRankName(), 76, 132, back, white);
            char line[256];
            LwSkillLine(*leader, line, sizeof line);
            font->DrawTextAlt(line, 76, 146, back, white);
            font->DrawTextAlt(LwHighestTraitName(*leader), 76, 160, back, white);
        }
        promote_button->SetPosition(32, 176);
        promote_button->Draw(argument);
        remove_button->SetPosition(132, 176);
        remove_button->Draw(argument);
        history_button->SetPosition(190, 135);
        history_button->Draw(argument);
    }
    if (history_open && history) {
        history->SetPosition(32, 218);
        history->Draw(argument);
        // Moved off the screen, so the places left from an earlier draw cannot be hit while the
        // history covers them.
        for (CVisual* v : {static_cast<CVisual*>(sort_skill), static_cast<CVisual*>(sort_rank),
                           static_cast<CVisual*>(sort_name)})
            v->SetPosition(-1000, -1000);
    } else {
        if (list_header) {
            list_header->SetPosition(0, 210);
            list_header->Draw(argument);
        }
        if (font)
            font->DrawText(TextDB.GetText("AVAIL_REPL"), 10, 216, back, white);
        sort_skill->SetPosition(230, 210);
        sort_skill->Draw(argument);
        sort_rank->SetPosition(212, 210);
        sort_rank->Draw(argument);
        sort_name->SetPosition(192, 210);
        sort_name->Draw(argument);
        list->SetPosition(32, 256);
        list->Draw(argument);
        for (int32_t r = 0; r < 4; ++r) {
            rank_toggles[r]->SetPosition(133 + 16 * r, 215);
            rank_toggles[r]->Draw(argument);
        }
        if (filter) {
            filter->SetPosition(10, 236);
            filter->Draw(argument);
        }
    }
    separator->SetPosition(0, 208);
    // One separator object serves both lines by being moved between the two draws.
    separator->Draw(argument);
    separator->SetPosition(0, 576);
    separator->Draw(argument);
    back_button_text->SetPosition(176, 616);
    back_button_text->Draw(argument);
    auto_promotion->SetPosition(x + 26, 592);
    auto_promotion->Draw(argument);
    auto_assignment->SetPosition(x + 26, 616);
    auto_assignment->Draw(argument);
    if (font) {
        font->DrawText(TextDB.GetText("AUTOPROMOT"), x + 46, 594, back, white);
        font->DrawText(TextDB.GetText("AUTOASSIGN"), x + 46, 618, back, white);
    }
    return 0;
}

const char* CLeaderWindow::GetTooltipText1(int32_t px, int32_t py)
{
    CLeader* leader = GetReferenceLeader();
    if (leader && LwOverButton(portrait, px, py))
        return leader->GetTooltip().c_str();
    if (history_open)
        return nullptr;
    // For a disabled button the text gives the first reason that fits: rank 0, then a skill below
    // 1, then the general one.
    if (LwOverButton(promote_button, px, py)) {
        if (!promote_button->disabled)
            return TextDB.GetText("LEADER_PROMOTE_IRO1");
        if (leader && leader->rank == 0)
            return TextDB.GetText("LEADER_PROMOTE_IRO2");
        if (leader && leader->skill < 1)
            return TextDB.GetText("LEADER_PROMOTE_IRO3");
        return TextDB.GetText("LEADER_PROMOTE_IRO4");
    }
    // Skipped while the drop-down is open, because it covers the rows.
    if ((!filter || filter->IsCollapsed()) && list->ContainsPoint(px, py))
        for (auto* n = list->head; n; n = n->next) {
            auto* row = dynamic_cast<CLeaderRow*>(n->value);
            // Tested before the row as a whole, since the portrait lies inside it and has its own
            // text.
            if (row && LwOverButton(row->portrait, px, py))
                return TextDB.GetText("LEADER_GIVE_COMMAND");
            if (row && row->ContainsPoint(px, py))
                return row->GetTooltipText1(px, py);
        }
    // The closed drop-down's area: it is drawn at x 10 with a width of 232, so its last column is
    // 241.
    if (px >= 10 && px <= 241 && py >= 236 && py <= 253)
        return TextDB.GetText("LEADER_DROP_DOWN_LIST_TOOLTIP");
    for (int32_t r = 0; r < 4; ++r)
        if (LwOverButton(rank_toggles[r], px, py)) {
            // The text is put in a file-level buffer because the pointer must outlive this call;
            // the next rank tooltip overwrites it. The page category is converted first, so naval
            // page 2 asks for the names of leader category 1.
            FormatText(LwLeaderText, sizeof LwLeaderText, TextDB.GetText("LEADER_SORT_RANK_TOOLTIP"),
                       GetLeaderRankName(LeaderCategoryOfPage(category), r));
            return LwLeaderText;
        }
    return nullptr;
}

const char* CLeaderWindow::GetTooltipText2(int32_t px, int32_t py)
{
    // Comes before the history test because the promote button stays visible while the history is
    // open.
    if (LwOverButton(promote_button, px, py))
        return TextDB.GetText("LEADER_PROMOTE_DRO");
    if (history_open)
        return nullptr;
    if (LwOverButton(sort_skill, px, py))
        return TextDB.GetText("LEAD_SORT_SKILL");
    if (LwOverButton(sort_rank, px, py))
        return TextDB.GetText("LEAD_SORT_RANK");
    if (LwOverButton(sort_name, px, py))
        return TextDB.GetText("LEAD_SORT_NAME");
    return nullptr;
}
