/*
 * Lets the player settle a war with one country: first whether to offer provinces, demand them or
 * ask for neither, then which provinces change hands and on what terms. Choosing a direction
 * rebuilds two sorted lists, of provinces left out and provinces included, and a click on a row
 * moves it across. The CPeace record holds the same choice as two parallel arrays, so the event
 * handler repairs the record after each move and then refreshes its header fields. PeaceOfferOf
 * turns that record into a plain offer.
 */
#include "windows/diplomacy/PeaceConferenceDialog.h"

#include <algorithm>
#include <cstring>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "country/war/PeaceConference.h"
#include "country/war/War.h"
#include "engine/EventTypes.h"
#include "engine/commands/CountryCommands.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"

namespace {

constexpr const char* kPeaceFont = "eurostilecond14.bmp";
constexpr const char* kCheckBoxPicture = "gfx\\interface\\btn_kryssruta_small.bmp";

CCountry* PeacePlayer() { return HumanCountry ? static_cast<CCountry*>(HumanCountry.get()) : nullptr; }

// Gives 0 when there is no human country; FillProvinceLists takes that 0 as a reason to leave its
// lists empty.
uint32_t PeacePlayerId()
{
    const CCountry* player = PeacePlayer();
    return player ? player->GetIndex() : 0;
}

// Turns an id past the country table, or a country without a name, into an empty string, so
// callers can print the result without a null check.
const char* PeaceCountryName(uint32_t id)
{
    const char* name = id < uint32_t(kCountryTableSize) ? GetCountryName(int32_t(id)) : nullptr;
    return name ? name : "";
}

/** ASCII folded only: every machine sorts alike whatever its locale. */
int CompareFolded(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Bytes outside A to Z are compared as unsigned values, so accented letters above 127 sort
        // after the plain ones instead of turning negative.
        const int fa = *a >= 'A' && *a <= 'Z' ? *a - 'A' + 'a' : static_cast<unsigned char>(*a);
        const int fb = *b >= 'A' && *b <= 'Z' ? *b - 'A' + 'a' : static_cast<unsigned char>(*b);
        // Stopping at a zero in the first string is enough: if the second is longer the bytes
        // already differ, so a name that is the start of another sorts first ("Essen" before
        // "Essen-Nord").
        if (fa != fb || fa == 0)
            return fa - fb;
    }
}

bool RecordHas(const CPeace& record, uint32_t province)
{
    return std::find(record.provinces.begin(), record.provinces.end(), province) != record.provinces.end();
}

// The cast holds because these lists are filled with CPeaceProvinceRow objects alone, by
// FillProvinceLists and by rows moving between the two.
bool ListHasProvince(const CListBox& list, uint32_t province)
{
    for (auto* n = list.head; n; n = n->next)
        if (static_cast<CPeaceProvinceRow*>(n->value)->province_id == province)
            return true;
    return false;
}

CButton* NewShield(uint32_t country)
{
    auto* shield = new CButton(GetCountryShieldFile(country), 0, -1);
    shield->SetPalette(::GetPalette("shield palette.bmp"));
    shield->SetTarget(CScreen::backBuffer);
    shield->SetFrame(0);
    // A click has to leave the shield up or down, since RecomputeWarScore and HandleShield read
    // its position as a setting.
    shield->springs_back = 0;
    return shield;
}

CButton* NewCheckBox()
{
    auto* box = new CButton(kCheckBoxPicture, 0, -1);
    // The box keeps its position between events; HandleEvent copies IsDown into the record's
    // terms.
    box->springs_back = 0;
    box->SetTarget(CScreen::backBuffer);
    return box;
}

CTextButton* NewTributeButton(const char* key)
{
    auto* button = new CTextButton(TextDB.GetText(key), CFontRegistry::GetFont(kPeaceFont), 120);
    button->SetTarget(CScreen::backBuffer);
    return button;
}

}  // namespace

// --- A province row ---

CPeaceProvinceRow::CPeaceProvinceRow(uint32_t province, const char* provinceName, const char* receiverName,
                                     int32_t worth, CListBox* own, CListBox* other)
    : value(worth), own_list(own), other_list(other), province_id(province)
{
    // Both names are copied into the row's own buffers, cut to their size if longer, and a null
    // becomes an empty string.
    FormatText(province_name, sizeof province_name, "%s", provinceName ? provinceName : "");
    FormatText(receiver_name, sizeof receiver_name, "%s", receiverName ? receiverName : "");
}

// Moves the row to the opposite list on a left release inside it. It returns 3, which
// CPeaceDialog::HandleEvent takes as the sign to compare the lists with the peace record; the row
// itself does not touch the record.
int32_t CPeaceProvinceRow::HandleEvent(CKVEvent* event)
{
    if (ui::EventType(event) != _CKVEVT_MOUSELBUP_ || !ContainsPoint(ui::EventX(event), ui::EventY(event)))
        return 0;
    CListBox* left = own_list;
    CListBox* joined = other_list;
    int32_t above = 0;
    // Counts the rows scrolled off the top before anything moves, because the scroll position is
    // reset further down and has to be rebuilt from this number.
    for (auto* n = left->head; n && n != left->first_visible; n = n->next)
        ++above;
    InsertPeaceRowSorted(this, joined);
    left->Remove(this);
    // The list must not go on pointing at a row that has left it.
    if (left->selected == this)
        left->ForgetSelection();
    Unhighlight();
    // The two pointers swap roles, so the next click sends the row back the way it came.
    own_list = joined;
    other_list = left;
    joined->ScrollToTop();
    left->ScrollToTop();
    // Puts the list the row left back where the player had scrolled it. With 4 rows hidden above,
    // it scrolls down 4 times, or fewer if the shorter list runs out of rows below.
    for (int32_t i = 0; i < above && left->HasRowsBelow(); ++i)
        left->ScrollDown();
    return 3;
}

int32_t CPeaceProvinceRow::Draw(int32_t argument)
{
    (void)argument;
    CBitmapFont* font = CFontRegistry::GetFont(kPeaceFont);
    if (!font)
        return 0;
    const uint16_t colour = selected || highlighted ? RgbToPixel16(255, 189, 0) : 0xFFFF;
    char worth[32];
    FormatText(worth, sizeof worth, "%d\\%%", value);
    font->DrawText(province_name, x, y, CScreen::backBuffer, colour);
    font->DrawText(worth, x + 90, y, CScreen::backBuffer, colour);
    font->DrawText(receiver_name, x + 120, y, CScreen::backBuffer, colour);
    return 0;
}

// Keeps a list in name order, ignoring ASCII case. Only a strictly greater name stops the search,
// so a row with an equal name goes behind those already there, and an empty list simply gets its
// first row.
void InsertPeaceRowSorted(CPeaceProvinceRow* row, CListBox* list)
{
    for (auto* n = list->head; n; n = n->next)
        if (CompareFolded(static_cast<CPeaceProvinceRow*>(n->value)->province_name, row->province_name) > 0) {
            list->InsertBefore(row, n);
            return;
        }
    list->AddTail(row);
}

// --- The dialog ---

CPeaceDialog::CPeaceDialog(uint32_t code, uint32_t target, const char* picture)
    : CDiplomaticActionDialog(code, target, picture), target_id(target)
{
    // Plain placeholders, so that the pointers are valid even when no war is found; PrepareTerms
    // replaces them with the countries' real shields.
    player_shield = new CButton();
    target_shield = new CButton();
    disarm_box = NewCheckBox();
    access_box = NewCheckBox();
    puppet_box = NewCheckBox();
    offer_button = NewTributeButton("PCIW_OFFER_TRIBUTE");
    no_tribute_button = NewTributeButton("PCIW_NO_TRIBUTE");
    demand_button = NewTributeButton("PCIW_DEMAND_TRIBUTE");
    available_list = NewList();
    selected_list = NewList();
    peace = new CPeace();
    // Indexed by province id and holding the country that would receive each province; 0 stands
    // for none proposed. At least one element exists even if the map reports no provinces.
    proposed_owner.assign(size_t(std::max(GetProvinceCount(), 1)), 0u);
    CCountry* player = PeacePlayer();
    CWar* war = player && player->GetDiplomacy() && target < uint32_t(kCountryTableSize)
                    ? FindWar(player->GetDiplomacy()->GetWarIdWith(target))
                    : nullptr;
    // Without a war that has both sides, the dialog keeps its empty record and lists, and
    // HandleEvent leaves the page on the next event.
    if (war && war->HasBothSides()) {
        war_id = war->GetId();
        const uint32_t self = player->GetIndex();
        // A country that is not among the defenders is taken to be an attacker; the target gets
        // the opposite side.
        player_side = war->defenders->IsMember(self) ? war->defenders : war->attackers;
        target_side = player_side == war->defenders ? war->attackers : war->defenders;
        delete peace;
        peace = new CPeace();
        peace->war = war_id;
        // A country that does not lead its side starts with a separate peace. A leader starts with
        // a peace for the alliance and can switch it through its shield.
        separate_from = player_side->GetLeader() != self ? 1 : 0;
        separate_to = target_side->GetLeader() != target ? 1 : 0;
        // Has to come after war_id, the sides and the flags are set, as the war score and the
        // province lists are worked out from them.
        PrepareTerms();
    }
    step = 0;
    if (HumanCountry)
        HumanCountry->SetPageTitles(TextDB.GetText("DIPPEACE"), TextDB.GetText("DIPPEACE"));
}

CPeaceDialog::~CPeaceDialog()
{
    delete peace;
    DeleteLists();
    delete player_shield;
    delete target_shield;
    delete disarm_box;
    delete access_box;
    delete puppet_box;
    delete offer_button;
    delete no_tribute_button;
    delete demand_button;
}

CListBox* CPeaceDialog::NewList()
{
    auto* list = new CListBox(200, 80, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    return list;
}

// Clears the pointers as well, so a second call deletes nothing twice.
void CPeaceDialog::DeleteLists()
{
    delete available_list;
    delete selected_list;
    available_list = nullptr;
    selected_list = nullptr;
}

// A record exactly at the limit may still be confirmed. PeaceOfferOf does not cut the list, so
// this is where the number of provinces is held down.
bool CPeaceDialog::CanConfirm() { return !peace || peace->GetProvinceCount() <= kPeaceOfferPairLimit; }

void CPeaceDialog::ResetTerms()
{
    if (peace) {
        // The two arrays are read by the same index and must be emptied together.
        peace->provinces.clear();
        peace->new_owners.clear();
    }
    disarm_box->SetUp();
    access_box->SetUp();
    puppet_box->SetUp();
}

// Rebuilds the second step from nothing for the current value of demanding. The record is emptied
// before the lists are filled, because FillProvinceLists adds provinces to it and leftovers from
// an earlier filling would stay in the deal.
void CPeaceDialog::PrepareTerms()
{
    if (FindWar(war_id))
        RecomputeWarScore();
    ResetTerms();
    delete player_shield;
    delete target_shield;
    player_shield = NewShield(PeacePlayerId());
    target_shield = NewShield(target_id);
    player_shield->SetDown();
    target_shield->SetDown();
    player_shield->ShowPressed();
    target_shield->ShowPressed();
    // Each row holds pointers to both lists, so the two are replaced as a pair.
    DeleteLists();
    available_list = NewList();
    selected_list = NewList();
    FillProvinceLists();
}

// Sorts each province the losing side can give into one of the two lists. When demanding, the
// player gains and the target loses; when offering, the roles swap. Provinces the gaining country
// has a core on or a claim to start out selected.
void CPeaceDialog::FillProvinceLists()
{
    const uint32_t self = PeacePlayerId();
    if (!peace || self == 0)
        return;
    peace->demanding = demanding;
    const uint32_t gaining = demanding ? self : target_id;
    const uint32_t losing = demanding ? target_id : self;
    CPeaceChoice choice;
    choice.country = gaining;
    choice.side = demanding ? player_side : target_side;
    const CCountry* gainer = GetCountry(gaining);
    CLinkedList<uint32_t>* candidates = peace->ListCandidateProvinces(losing);
    for (auto* n = candidates->head; n; n = n->next) {
        const uint32_t id = n->value;
        const CProvince* p = ProvinceAt(int32_t(id));
        if (!p || id >= proposed_owner.size())
            continue;
        // The receiver need not be the gaining country itself, which is why it is stored per
        // province and shown in the row.
        const uint32_t owner = GetNewOwnerForProvince(choice, p);
        proposed_owner[id] = owner;
        // A demanded province is valued for its present owner, an offered one for the country that
        // would receive it.
        const CCountry* valuer = demanding ? p->owner : GetCountry(owner);
        // The fraction is dropped, so an estimate of 7.9 shows as 7.
        const int32_t worth = TruncateToInt(double(p->EstimateValue(valuer)));
        const bool wanted = gainer && owner == gaining &&
                            (gainer->core_provinces.Contains(id) || gainer->claimed_provinces.Contains(id));
        CListBox* into = wanted ? selected_list : available_list;
        CListBox* other = wanted ? available_list : selected_list;
        InsertPeaceRowSorted(new CPeaceProvinceRow(id, p->GetName(), PeaceCountryName(owner), worth, into, other),
                             into);
        // A row that starts in the selected list must be in the record too; HandleEvent adds just
        // one missing province per move and would not catch up with several.
        if (wanted)
            peace->AddProvince(id, owner);
    }
    // The candidate list is a fresh one that belongs to this function.
    delete candidates;
    // Drawn before any event, the lists show their first rows.
    available_list->ScrollToTop();
    selected_list->ScrollToTop();
}

// Brings the record's header in line with the dialog. HandleEvent calls it on its way out, so the
// flags a shield click has just changed are already in the record when the caller reads it.
void CPeaceDialog::SyncPeaceRecord()
{
    if (!peace)
        return;
    const uint32_t self = PeacePlayerId();
    peace->to = target_id;
    peace->separate_to = separate_to;
    peace->from = self;
    peace->separate_from = separate_from;
    peace->demanding = demanding;
    // A province with no proposed receiver falls to the gaining country: the player in a demand,
    // the target in an offer.
    for (uint32_t& owner : peace->new_owners)
        if (owner == 0)
            owner = demanding ? self : target_id;
}

void CPeaceDialog::RecomputeWarScore()
{
    CWar* war = FindWar(war_id);
    if (!war || !war->HasBothSides())
        return;
    const uint32_t self = PeacePlayerId();
    // A country's id is passed only for a separate peace with its shield raised; otherwise 0 is
    // passed.
    const uint32_t own = separate_from && player_shield->IsUp() ? self : 0;
    const uint32_t enemy = separate_to && target_shield->IsUp() ? target_id : 0;
    war_score = war->ComputeWarScore(self, own, enemy, 0);
}

// The direction is set first because PrepareTerms fills the lists from it. Moving to step 1 swaps
// the three tribute buttons for the lists and term boxes.
void CPeaceDialog::ChooseTribute(uint8_t demand, const char* titleKey)
{
    demanding = demand;
    ResetTerms();
    PrepareTerms();
    step = 1;
    if (HumanCountry)
        HumanCountry->SetPageTitles(TextDB.GetText(titleKey), TextDB.GetText(titleKey));
}

// Passes the event to one shield and reports its answer through result, which is the caller's r,
// so a shield that takes the event stops the controls after it. For a country that does not lead
// its side the flag keeps the value the constructor gave it.
void CPeaceDialog::HandleShield(CButton* shield, uint32_t country, CAlliance* side, uint8_t& flag, int32_t& result,
                                CKVEvent* event)
{
    result = shield->HandleEvent(event);
    // The press toggled it; only a click that leaves it raised switches a leader's kind of peace.
    if (shield->clicked && shield->IsUp() && side && side->GetLeader() == country) {
        flag = flag ? 0 : 1;
        RecomputeWarScore();
    }
}

// Offers the event to the controls in turn, each one only while r is still 0, so that one event
// acts on one control.
int32_t CPeaceDialog::HandleEvent(CKVEvent* event)
{
    int32_t r = CVisual::HandleEvent(event);
    CWar* war = FindWar(war_id);
    if (!war || !war->HasBothSides()) {
        // Showing another page may close the diplomacy page's dialog: nothing of it is touched after.
        if (HumanCountry)
            HumanCountry->ShowSidebarWindow(0);
        return 0;
    }
    peace->ComputePoints();
    if (step == 0) {
        if (r == 0) {
            r = offer_button->HandleEvent(event);
            if (offer_button->clicked) {
                offer_button->SetUp();
                ChooseTribute(0, "POOFFER");
            }
        }
        // ChooseTribute has moved on to step 1 if the offer button was clicked, and r alone may
        // not show that, so the step is tested again.
        if (r == 0 && step == 0) {
            r = no_tribute_button->HandleEvent(event);
            if (no_tribute_button->press_pulse) {
                no_tribute_button->SetUp();
                // Peace without tribute skips the second step: the provinces are cleared, the
                // record is synced here because the return bypasses the sync at the end, and 1
                // goes to the caller.
                ResetTerms();
                SyncPeaceRecord();
                return 1;
            }
        }
        if (r == 0 && step == 0) {
            r = demand_button->HandleEvent(event);
            if (demand_button->clicked) {
                demand_button->SetUp();
                ChooseTribute(1, "PODEMAND");
            }
        }
    } else {
        if (r == 0) {
            r = available_list->HandleEvent(event);
            // A row has just crossed into the selected list. The row does not say which one it
            // was, so the first selected province missing from the record is added: with 5 in the
            // record and rows 5 and 9 selected, 9 goes in.
            if (r == 3) {
                for (auto* n = selected_list->head; n; n = n->next) {
                    const uint32_t id = static_cast<CPeaceProvinceRow*>(n->value)->province_id;
                    if (RecordHas(*peace, id))
                        continue;
                    // The count on the left is the record's, the one on the right the map's. The
                    // id check guards the lookup in proposed_owner.
                    if (id > 0 && id < proposed_owner.size() && peace->GetProvinceCount() < GetProvinceCount())
                        peace->AddProvince(id, proposed_owner[id]);
                    break;
                }
            }
        }
        // After a move out of the available list r is 3, so the row that has just arrived here
        // does not see the same release and jump back.
        if (r == 0) {
            r = selected_list->HandleEvent(event);
            if (r == 3)
                for (size_t i = 0; i < peace->provinces.size(); ++i)
                    if (!ListHasProvince(*selected_list, peace->provinces[i])) {
                        // Receiver and province are erased at the same index, or each later
                        // province would be paired with the wrong country.
                        peace->provinces.erase(peace->provinces.begin() + ptrdiff_t(i));
                        peace->new_owners.erase(peace->new_owners.begin() + ptrdiff_t(i));
                        break;
                    }
        }
        if (r == 0)
            HandleShield(player_shield, PeacePlayerId(), player_side, separate_from, r, event);
        if (r == 0)
            HandleShield(target_shield, target_id, target_side, separate_to, r, event);
        for (CButton* box : {disarm_box, access_box, puppet_box}) {
            if (demanding)
                box->Enable();
            else
                box->Disable();
        }
        // Only a demand carries the three terms; for an offer the boxes are disabled and the
        // record's values are left alone.
        if (demanding) {
            peace->disarm_term = disarm_box->IsDown() ? 1 : 0;
            peace->access_term = access_box->IsDown() ? 1 : 0;
            peace->puppet_term = puppet_box->IsDown() ? 1 : 0;
        }
        for (CButton* box : {disarm_box, access_box, puppet_box})
            if (r == 0)
                r = box->HandleEvent(event);
    }
    SyncPeaceRecord();
    return r;
}

int32_t CPeaceDialog::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    CVisual::Draw(argument);
    CCountry* target = GetTargetCountry();
    if (!target)
        return 0;
    CImage* screen = CScreen::backBuffer;
    player_shield->SetTarget(screen);
    player_shield->DrawAt(392, 120);
    target_shield->SetTarget(screen);
    // Centres the shield on x 880 whatever its picture's width: at 40 pixels wide it starts at
    // 860.
    target_shield->DrawAt(880 - target_shield->GetWidth() / 2, 120);
    char line[512];
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp")) {
        // The translated text is itself the format, so it has to take exactly one string, the
        // country's name.
        FormatText(line, sizeof line, TextDB.GetText("SUE_FOR_PEACE_TITLE"), target->GetName());
        big->DrawTextCenteredAlt(line, 648, 120, screen, 0xFFFF);
    }
    if (CBitmapFont* mid = CFontRegistry::GetFont("eurostilecond20bold.bmp")) {
        // Only a positive score needs its sign added: 25 shows as +25, while -10 brings its own
        // minus and 0 stays bare.
        FormatText(line, sizeof line, "%s \xA7Y%s%d\\%%", TextDB.GetText("WARSCORE"), war_score > 0 ? "+" : "",
                   war_score);
        mid->DrawTextCenteredAlt(line, 648, 144, screen, RgbToPixel16(202, 188, 119));
    }
    CBitmapFont* font = CFontRegistry::GetFont(kPeaceFont);
    if (font) {
        font->DrawTextAlt(TextDB.GetText(separate_from ? "PO_SEPARATE" : "PO_ALLIANCE"), 392, 200, screen, 0xFFFF);
        font->DrawTextRightAlt(TextDB.GetText(separate_to ? "PO_SEPARATE" : "PO_ALLIANCE"), 900, 200, screen, 0xFFFF);
    }
    if (step == 0) {
        demand_button->DrawAt(592, 232);
        no_tribute_button->DrawAt(592, 256);
        offer_button->DrawAt(592, 280);
        return 0;
    }
    const char* labels[3] = {"PO_FORCED_DISARMAMENT", "PO_MILITARY_ACCESS", "PO_MAKE_PUPPET"};
    CButton* boxes[3] = {disarm_box, access_box, puppet_box};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t by = 232 + 24 * i;
        boxes[i]->SetTarget(screen);
        // The boxes stand on the side that gives: at the right edge with the label to their left
        // in a demand, at the left edge with the label to their right in an offer.
        boxes[i]->DrawAt(demanding ? 888 : 392, by);
        if (!font)
            continue;
        if (demanding)
            font->DrawTextRightAlt(TextDB.GetText(labels[i]), 880, by, screen, 0xFFFF);
        else
            font->DrawTextAlt(TextDB.GetText(labels[i]), 416, by, screen, 0xFFFF);
    }
    if (font) {
        FormatText(line, sizeof line, "%s %d\\%%", TextDB.GetText("PCSELECTED"), peace->points);
        font->DrawTextCentered(line, 648, 370, screen, 0xFFFF);
    }
    available_list->SetTarget(screen);
    // NewList creates the lists without a place on screen and ChooseTribute replaces them, so
    // their position is set again at every draw.
    available_list->SetPosition(544, 184);
    available_list->Draw(argument);
    selected_list->SetTarget(screen);
    selected_list->SetPosition(544, 280);
    selected_list->Draw(argument);
    return 0;
}

const char* CPeaceDialog::GetTooltip(int32_t px, int32_t py)
{
    if (step == 0)
        return nullptr;
    // The returned pointer refers to this shared buffer, so a text is good only until the next
    // call overwrites it.
    static char text[1024];
    if (available_list->ContainsPoint(px, py))
        for (auto* n = available_list->first_visible; n; n = n->next) {
            auto* row = static_cast<CPeaceProvinceRow*>(n->value);
            if (!row->ContainsPoint(px, py))
                continue;
            const CProvince* p = ProvinceAt(int32_t(row->province_id));
            char named[600];
            FormatText(named, sizeof named, "%s (%s)", row->province_name, p ? GetRegionName(p->region) : "");
            FormatText(text, sizeof text, TextDB.GetText(demanding ? "POROLLDEMPROV" : "POROLLOFFPROV"), named);
            return text;
        }
    // The numbers are only printed in the tooltip of a demand; nothing here adds them to the
    // record.
    const struct {
        CButton* box;
        const char* key;
        int32_t points;
    } terms[3] = {{disarm_box, "PO_DISAR", 50}, {access_box, "PO_ACCES", 20}, {puppet_box, "PO_MAKSA", 70}};
    for (const auto& term : terms)
        if (term.box->HitTestPixel(px, py)) {
            if (demanding)
                FormatText(text, sizeof text, TextDB.GetText(term.key), term.points);
            else
                FormatText(text, sizeof text, TextDB.GetText("DIPROL_SUEING"));
            return text;
        }
    // The band left of the lists: one line per province of the terms, in the record's order.
    if (px > x + 24 && px < x + 144 && py >= y + 262 && py <= y + 311) {
        // Each province takes 3 pixels of height: 7 pixels below the top gives index 2, the third
        // province. The band's last pixel gives 49 / 3 = 16, so at most 17 provinces can be
        // pointed at. The bounds test above keeps the difference from going negative before the
        // cast.
        const size_t i = size_t((py - y - 262) / 3);
        if (i < peace->provinces.size()) {
            const CProvince* p = ProvinceAt(int32_t(peace->provinces[i]));
            FormatText(text, sizeof text, TextDB.GetText("POROLLPROV"), p ? p->GetName() : "",
                       TextDB.GetText(demanding ? "POROLLDEMAND" : "POROLLOFFER"));
            return text;
        }
    }
    return nullptr;
}

// Copies the record into a plain offer, joining the two parallel arrays into pairs of province and
// receiver.
CPeaceOffer PeaceOfferOf(const CPeace& record)
{
    CPeaceOffer offer;
    offer.war = record.war;
    offer.target = record.to;
    // Taking the shorter length keeps the loop inside both arrays even if they differ.
    const size_t n = std::min(record.provinces.size(), record.new_owners.size());
    for (size_t i = 0; i < n; ++i)
        offer.provinces.push_back({record.provinces[i], record.new_owners[i]});
    offer.term38 = record.type;
    offer.whole_own_side = record.separate_from;
    offer.whole_target_side = record.separate_to;
    offer.term48 = record.demanding;
    offer.value = uint32_t(record.points);
    // The order is fixed by position: annexation, puppet, access, disarmament. It is not the order
    // of the boxes in the dialog, which has no box for annexation.
    offer.terms62[0] = record.annexation_term;
    offer.terms62[1] = record.puppet_term;
    offer.terms62[2] = record.access_term;
    offer.terms62[3] = record.disarm_term;
    return offer;
}
