/*
 * Offers the nations the player can liberate and turns the picked one into the dialog's target.
 * The rows are made once, on construction, from the player's candidates. Each event goes to the
 * list first, and the selected row's id is then copied into the target, which the confirm check
 * and the line under the list read. A row's tooltip works out which provinces the player would
 * give up for that nation.
 */
#include "windows/diplomacy/LiberateNationDialog.h"

#include <vector>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/war/RevoltDefinition.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"

namespace {

CCountry* LiberatingPlayer() { return HumanCountry ? static_cast<CCountry*>(HumanCountry.get()) : nullptr; }

// Goes by the id and not through a country object, because a nation to be liberated has an empty
// slot in the country table. Unknown ids give an empty string, never null.
const char* LiberationNationName(uint32_t id)
{
    const char* name = id < uint32_t(kCountryTableSize) ? GetCountryName(int32_t(id)) : nullptr;
    return name ? name : "";
}

}  // namespace

// The row owns its flag, an animation of 25 frames that starts at the first.
CLiberationRow::CLiberationRow(uint32_t country) : country_id(country)
{
    flag = new CVisual(GetCountryFlagFile(country));
    flag->SetPalette(::GetPalette("flag palette.bmp"));
    flag->SetFrameCount(25);
    flag->SetFrame(0);
    flag->ticks_per_frame = 5;
    flag->tick_counter = 0;
}

CLiberationRow::~CLiberationRow() { delete flag; }

// The flag gets the event for its animation, and the 0 lets the event travel on.
int32_t CLiberationRow::HandleEvent(CKVEvent* event)
{
    flag->HandleEvent(event);
    return 0;
}

int32_t CLiberationRow::Draw(int32_t argument)
{
    flag->SetTarget(CScreen::backBuffer);
    flag->SetPosition(x + 4, y);
    flag->Draw(argument);
    if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
        bold->DrawTextAlt(LiberationNationName(country_id), x + 32, y + 3, CScreen::backBuffer, 0xFFFF);
    return 0;
}

// Starts with the title and appends the provinces from the nation's revolt record that the player
// controls. Without a player or a valid nation, the title stands alone.
std::string LiberatedProvincesText(uint32_t nation)
{
    char title[512];
    FormatText(title, sizeof title, TextDB.GetText("LIBVAS_TITLE"), LiberationNationName(nation));
    std::string text = title;
    const CCountry* player = LiberatingPlayer();
    if (!player || nation == 0 || nation >= uint32_t(kCountryTableSize))
        return text;
    const CRevoltDefinition& record = RevoltDefinitions[nation];
    std::vector<const CProvince*> found;
    for (const CLinkedList<int32_t>* list : {&record.minimum, &record.extra, &record.claims})
        for (auto* n = list->head; n; n = n->next) {
            // The record comes from a file: only ids on the map.
            if (n->value <= 0 || n->value >= GetProvinceCount())
                continue;
            const CProvince* p = ProvinceAt(n->value);
            // Only provinces under the player's control count, and those among the player's own
            // cores or claims are kept back.
            if (p && p->controller == player && !player->core_provinces.Contains(uint32_t(n->value)) &&
                !player->claimed_provinces.Contains(uint32_t(n->value)))
                found.push_back(p);
        }
    const size_t k = found.size();
    for (size_t i = 0; i < k; ++i) {
        text += found[i]->GetName();
        // The separator depends on how many names still follow. With three names, the first is
        // followed by a comma (two left), the second by the INVAND text (one left) and the last by
        // nothing.
        if (k - i - 1 >= 2)
            text += ", ";
        else if (k - i - 1 == 1)
            text += TextDB.GetText("INVAND");
    }
    return text;
}

const char* CLiberationRow::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    // One text all rows share, valid until the next call.
    static std::string shared;
    shared = LiberatedProvincesText(country_id);
    return shared.c_str();
}

// The passed target is ignored and the base gets 0, since here the target means the nation to be
// freed and none is picked yet. Confirming stays barred until a row is chosen.
CLiberateNationDialog::CLiberateNationDialog(uint32_t code, uint32_t target, const char* picture)
    : CDiplomaticActionDialog(code, 0, picture)
{
    (void)target;
    nation_list = new CListBox(224, 170, 0, 0);
    nation_list->SetTarget(CScreen::backBuffer);
    if (CCountry* player = LiberatingPlayer()) {
        CLinkedList<uint32_t> ids;
        player->GetLiberationCandidates(ids);
        for (auto* n = ids.head; n; n = n->next)
            if (n->value < uint32_t(kCountryTableSize))
                nation_list->AddTail(new CLiberationRow(n->value));
        ids.RemoveAll();
    }
}

CLiberateNationDialog::~CLiberateNationDialog()
{
    // The rows are deleted by hand before the list is emptied; the walk still needs the nodes that
    // hold them.
    for (auto* n = nation_list->head; n; n = n->next)
        delete n->value;
    nation_list->RemoveAll();
    delete nation_list;
}

// The slot must still be empty at this moment: the list is not refilled, so a nation that has come
// into being since the dialog opened remains listed but cannot be confirmed.
bool CLiberateNationDialog::CanConfirm()
{
    return target_country != 0 && target_country < uint32_t(kCountryTableSize) && !CountryTable[target_country];
}

int32_t CLiberateNationDialog::HandleEvent(CKVEvent* event)
{
    const int32_t answer = nation_list->HandleEvent(event);
    // Read after the list has handled the event, so a click counts at once. With nothing selected,
    // the last picked nation stays the target.
    if (auto* row = static_cast<CLiberationRow*>(nation_list->selected))
        target_country = row->country_id;
    return answer ? answer : CVisual::HandleEvent(event);
}

const char* CLiberateNationDialog::GetTooltip(int32_t px, int32_t py)
{
    return nation_list->ContainsPoint(px, py) ? nation_list->GetTooltipText1(px, py) : nullptr;
}

int32_t CLiberateNationDialog::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    // Skips the base dialog's closing question by drawing the picture alone.
    CVisual::Draw(argument);
    const int32_t w = GetWidth();
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp"))
        big->DrawTextCenteredAlt(TextDB.GetText("LIB_NATION_TITLE"), x + w / 2, y + 22, CScreen::backBuffer, 0xFFFF);
    nation_list->SetTarget(CScreen::backBuffer);
    nation_list->SetPosition(x + 80, y + 54);
    nation_list->Draw(argument);
    // Zero means no nation has been picked, and then no line names one.
    if (target_country != 0) {
        char text[512];
        FormatText(text, sizeof text, TextDB.GetText("VASSAL_CURRENT"), LiberationNationName(target_country));
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp"))
            font->DrawTextCenteredAlt(text, x + w / 2, y + 244, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
    }
    return 0;
}
