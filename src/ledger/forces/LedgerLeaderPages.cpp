/*
 * Lists the human player's leaders of one category as table rows and opens the leader window on a
 * click. Fill gathers leaders first through the units they command and then from the country's own
 * list, and hands each to AddLeaderRow. The row key carries the leader's id from there to
 * OnRowClicked, which looks the leader up again instead of keeping a pointer.
 */
#include "ledger/forces/LedgerLeaderPages.h"

#include <cstdio>

#include "core/TextDB.h"
#include "country/Country.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "ledger/table/LedgerCells.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "windows/units/LeaderWindow.h"

CLedgerLeadersPageBase::CLedgerLeadersPageBase(const char* titleKey, int32_t index, int32_t leaderCategory)
    : CLedgerTablePage(TextDB.GetText(titleKey), 540), category(leaderCategory)
{
    // These six columns set the order in which AddLeaderRow must append its cells.
    AddColumn(TextDB.GetText("EYRLNAME"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYRLRANK"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYRLSKILL"), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYRLEXP"), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYRLCOMMISION"), false, 180, nullptr);
    AddColumn(TextDB.GetText("EYRLTRAITS"), false, 300, nullptr);
    pageIndex = index;
}

void CLedgerLeadersPageBase::AddLeaderRow(CLeader& leader)
{
    auto* row = new CLedgerRow(6, CFontRegistry::GetFont("eurostilecond14.bmp"), this);
    row->SetKey(leader.GetId());
    row->cells.Append(new CLedgerTextCell(leader.name.c_str()));
    const char* rank = leader.GetRankName();
    row->cells.Append(new CLedgerTextCell(rank ? rank : ""));
    row->cells.Append(new CLedgerNumberCell(float(leader.skill)));
    // The progress is scaled to a percentage: 0.25 becomes 25.
    row->cells.Append(new CLedgerNumberCell(leader.GetExperienceProgress() * 100.0f));
    row->cells.Append(new CLedgerTextCell(leader.unit ? leader.unit->GetName() : ""));
    char traits[1024] = "";
    size_t used = 0;
    // Each set bit from 0 to 30 names one trait, so a mask of 5 lists traits 0 and 2, parted by a
    // comma.
    for (int32_t bit = 0; bit <= 30; ++bit) {
        if (!(leader.traits & (1u << bit)))
            continue;
        const char* trait = GetLeaderTraitName(bit);
        // snprintf returns the length it wanted to write. Stopping when that reaches the space
        // left keeps used below the buffer size, so the subtraction cannot wrap; the text that did
        // fit stays.
        const int n = std::snprintf(traits + used, sizeof traits - used, "%s%s", used ? ", " : "", trait ? trait : "");
        if (n < 0 || size_t(n) >= sizeof traits - used)
            break;  // the cell keeps its own length anyway
        used += size_t(n);
    }
    row->cells.Append(new CLedgerTextCell(traits));
    AddRow(row);
}

void CLedgerLeadersPageBase::Fill()
{
    // Without a player country no rows are added, but the base Fill still runs. Leaders found
    // through a unit are not asked IsActiveCommander; those without a unit must pass it.
    if (CHumanCountry* country = HumanCountry) {
        for (auto* n = country->units.head; n; n = n->next)
            if (CUnit* unit = n->value; unit && unit->leader && unit->leader->category == category)
                AddLeaderRow(*unit->leader);
        // Commanders were listed through their units above.
        for (auto* n = country->leaders.head; n; n = n->next)
            if (CLeader* leader = n->value;
                leader && !leader->unit && leader->category == category && leader->IsActiveCommander())
                AddLeaderRow(*leader);
    }
    CLedgerTablePage::Fill();
}

int32_t CLedgerLeadersPageBase::OnRowClicked(CLedgerRow* row)
{
    CHumanCountry* human = HumanCountry;
    // The id is resolved at the click, so a leader who has lost his command since the fill opens
    // nothing.
    CLeader* leader = row && human ? FindLeaderById(row->key) : nullptr;
    if (!leader || !leader->unit)
        return 1;
    // The leader is set before the window is shown. The cast gives null if the sidebar holds
    // another window type there, and then only the show call is made.
    if (auto* window = dynamic_cast<CLeaderWindow*>(human->GetSidebarWindow(8)))
        window->SetReferenceLeader(leader->GetId());
    human->ShowSidebarWindow(8);
    return 1;
}
