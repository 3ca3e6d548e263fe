/*
 * Keeps a list box of province rows in step with a sort mode. Activate and a click on a sort
 * button both lead to RefillProvinceRows, which throws the rows away and inserts new ones where
 * Beats places them. Draw sets the positions of the list and the buttons, and the event and
 * tooltip methods depend on those positions. Rows are cast to CProvinceRow without a check, so no
 * other kind of item may go into the list.
 */
#include "windows/province/ProvinceListWindow.h"

#include "core/TextDB.h"
#include "country/Country.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "windows/units/PopupMenu.h"
#include "windows/units/ProvinceGroupRows.h"

namespace {

CButton* SortButton(const char* path)
{
    auto* b = new CButton(path, 0, -1);
    b->solid = 1;
    return b;
}

// The four outputs have equal weight: 3 metal and 2 oil tie with 5 energy.
float ResourceSum(const CProvince& p)
{
    return p.GetMetalOutput() + p.GetEnergyOutput() + p.GetOilOutput() + p.GetRareMaterialsOutput();
}

}  // namespace

CProvinceListWindow::CProvinceListWindow(CHumanCountry* owner) : CSidebarWindow(owner)
{
    list = new CListBox(224, 504, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    sort_resources = SortButton("gfx\\interface\\button_sort_resources.bmp");
    sort_name = SortButton("gfx\\interface\\button_sort_alphabetic.bmp");
    sort_units = SortButton("gfx\\interface\\button_sort_manpower.bmp");
    sort_industry = SortButton("gfx\\interface\\button_sort_industry.bmp");
    sort_combat = SortButton("gfx\\interface\\button_sort_combat.bmp");
    header = new CVisual("gfx\\interface\\bg_listheader.bmp");
}

CProvinceListWindow::~CProvinceListWindow()
{
    // The rows must go while the list still exists, because DeleteRows reaches them through it.
    DeleteRows();
    delete list;
    delete sort_units;
    delete sort_resources;
    delete sort_industry;
    delete sort_combat;
    delete sort_name;
    delete header;
}

void CProvinceListWindow::DeleteRows()
{
    if (!list)
        return;
    list->DeleteRows();
}

// The comparisons are strict, so two equal provinces answer false either way round and the later
// one goes behind the earlier: two provinces with 3 land divisions each keep their order from the
// controlled list. An invalid id or an unknown mode also answers false.
bool CProvinceListWindow::Beats(int32_t mode, uint32_t newProvince, uint32_t listedProvince)
{
    if (!IsValidProvinceId(int32_t(newProvince)) || !IsValidProvinceId(int32_t(listedProvince)))
        return false;
    const CProvince& a = *GetProvince(newProvince);
    const CProvince& b = *GetProvince(listedProvince);
    switch (mode) {
    case kSortByName: return CompareFoldedNames(a.GetName(), b.GetName()) < 0;
    case kSortByUnits: return a.units.CountLandDivisions(false) > b.units.CountLandDivisions(false);
    case kSortByIndustry: return a.GetIndustrySize() > b.GetIndustrySize();
    case kSortByResources: return ResourceSum(a) > ResourceSum(b);
    // This makes two groups, provinces with combat before those without, and leaves the order
    // inside each group alone.
    case kSortByCombat: return a.HasCombat() && !b.HasCombat();
    default: return false;
    }
}

void CProvinceListWindow::RefillProvinceRows()
{
    // Read before the rows are deleted, since the ratio belongs to the old contents.
    const float ratio = list->GetScrollRatio();
    DeleteRows();
    if (owner) {
        for (auto* c = owner->controlled_provinces.head; c; c = c->next) {
            const uint32_t id = c->value;
            if (!IsValidProvinceId(int32_t(id)))
                continue;
            CListItem* row = CProvinceRow::MakeFull(int32_t(id));
            auto* before = list->head;
            // Stops at the first listed row that the new province beats. By industry, with 5 and 3
            // listed, a 4 passes the 5 and stops at the 3, so it lands between them; reaching the
            // end means it is appended.
            while (before && !Beats(sort_mode, id, uint32_t(static_cast<CProvinceRow*>(before->value)->province)))
                before = before->next;
            if (before)
                list->InsertBefore(row, before);
            else
                list->AddTail(row);
        }
    }
    list->ScrollToTop();
    list->ScrollToRatio(ratio);
}

// Reads the rows and not the controlled list, so the answer is the order as of the last refill.
std::vector<uint32_t> CProvinceListWindow::ListedProvinces() const
{
    std::vector<uint32_t> ids;
    for (auto* n = list->head; n; n = n->next)
        ids.push_back(uint32_t(static_cast<const CProvinceRow*>(n->value)->province));
    return ids;
}

int32_t CProvinceListWindow::HandleEvent(CKVEvent* event)
{
    int32_t answer = list->HandleEvent(event);
    if (answer)
        return answer;
    struct Sort {
        CButton* button;
        int32_t mode;
    };
    const Sort sorts[] = {{sort_name, kSortByName},
                          {sort_combat, kSortByCombat},
                          {sort_industry, kSortByIndustry},
                          {sort_units, kSortByUnits},
                          {sort_resources, kSortByResources}};
    for (const Sort& s : sorts) {
        answer = s.button->HandleEvent(event);
        // Checked before the answer is returned, so a click sorts the list even when the button
        // also reports the event as handled. The flag is cleared here so that later events do not
        // sort again for the same click.
        if (s.button->clicked) {
            s.button->clicked = 0;
            sort_mode = s.mode;
            RefillProvinceRows();
        }
        if (answer)
            return answer;
    }
    return CSidebarWindow::HandleEvent(event);
}

int32_t CProvinceListWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    header->SetPosition(0, 96);
    header->Draw(0);
    const std::pair<CButton*, int32_t> placed[] = {
        {sort_name, 128}, {sort_industry, 152}, {sort_combat, 176}, {sort_resources, 200}, {sort_units, 224}};
    for (const auto& [button, x] : placed) {
        button->SetPosition(x, 96);
        button->Draw(0);
    }
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp"))
        font->DrawText(TextDB.GetText("PROVLIST"), 16, 104, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
    list->SetPosition(16, 128);
    list->Draw(0);
    return 0;
}

void CProvinceListWindow::Activate()
{
    RecolorMap(MapViewerId, CurrentMapMode);
    RefillProvinceRows();
}

const char* CProvinceListWindow::GetTooltipText1(int32_t px, int32_t py)
{
    const std::pair<CButton*, const char*> tips[] = {{sort_name, "PRLI_NAME_IRO"},
                                                     {sort_units, "PRLI_UNIT_IRO"},
                                                     {sort_industry, "PRLI_FACT_IRO"},
                                                     {sort_combat, "PRLI_COMB_IRO"},
                                                     {sort_resources, "PRLI_RESO_IRO"}};
    // The buttons are asked before the list, and a point that hits neither gives null.
    for (const auto& [button, key] : tips)
        if (button->HitTestPixel(px, py))
            return TextDB.GetText(key);
    // Rows scrolled out of view keep their last place: only the list's rectangle asks them.
    if (!list->ContainsPoint(px, py))
        return nullptr;
    for (auto* n = list->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText1(px, py);
    return nullptr;
}

const char* CProvinceListWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (!list->ContainsPoint(px, py))
        return nullptr;
    for (auto* n = list->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText2(px, py);
    return nullptr;
}

void RegisterProvinceListPage()
{
    RegisterSidebarPageMaker(9, [](CHumanCountry* o) -> CSidebarWindow* { return new CProvinceListWindow(o); });
}
