/*
 * Builds the text rows that describe a country's diplomatic standing and the list that holds them.
 * BuildRelationSummary creates the list, reads the country table, the global treaties and wars and
 * each country's diplomacy, and turns each finding into a sentence. A sentence becomes a
 * CRelationIconRow, whose constructor wraps it, joins the list and creates further rows for the
 * remaining lines, so a bare "new" is enough to add one. Rows appear in the order they are
 * created, which makes the order of the calls the order on screen. The list deletes its rows; the
 * caller receives the list.
 */
#include "windows/diplomacy/RelationRows.h"

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"

namespace {

// Pixels. A line must stay below this width, so one measuring exactly 326 already breaks.
constexpr int32_t kWrapLimit = 326;
/** Rows keep their texts within this, like the page's formatting buffer. */
constexpr size_t kRelationTextSize = 8192;

// Without a font every width is 0, so text then breaks only at its own line breaks.
int32_t WidthOf(const CBitmapFont* font, const std::string& s) { return font ? font->GetTextWidth(s.c_str()) : 0; }

// The id is unsigned, so a negative number converted to it becomes huge and fails the range test.
// Callers must expect null, both for such ids and for empty table slots.
CCountry* RelationCountry(uint32_t id) { return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr; }

}  // namespace

// Collects characters into a word and moves it to the line at a space, a line break or the end. If
// line and word together reach the limit, the line is stored first: with a line of 300 pixels and
// a word of 30, the sum 330 is over 326, so the word starts the next line. A single word wider
// than the limit is not split and gets a line to itself. Null or empty text gives no lines.
std::vector<std::string> CRelationIconRow::Wrap(const CBitmapFont* font, const char* text)
{
    std::vector<std::string> out;
    std::string line, word;
    // Skips an empty line, so an over-wide first word does not leave a blank line before it.
    auto flush = [&] {
        if (!line.empty())
            out.push_back(line);
        line.clear();
    };
    for (const char* p = text ? text : "";; ++p) {
        const char c = *p;
        if (c == '\0') {
            // The last word has no space after it to trigger the test, so it is measured here. A
            // text ending in a line break adds no blank line, because the flush finds nothing to
            // store.
            if (WidthOf(font, line) + WidthOf(font, word) >= kWrapLimit)
                flush();
            line += word;
            flush();
            break;
        }
        if (c == '\n' || c == '\r') {
            if (WidthOf(font, word) + WidthOf(font, line) < kWrapLimit) {
                line += word;
            } else {
                flush();
                line = word;
            }
            out.push_back(line);  // stored even when empty
            line.clear();
            word.clear();
        } else if (c == ' ') {
            // The space stays with its word and counts towards the width.
            word += c;
            if (WidthOf(font, line) + WidthOf(font, word) >= kWrapLimit)
                flush();
            line += word;
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

// With a list, the row keeps only its first line and the list owns it. Without one, it keeps all
// its lines and the creator must delete it.
CRelationIconRow::CRelationIconRow(CBitmapFont* rowFont, const char* text, int32_t frame, CListBox* owningList, int32_t)
    : font(rowFont), list(owningList)
{
    icon = new CVisual("gfx\\interface\\small_diplomatic_icons_24_bit.bmp");
    icon->SetFrameCount(8);
    icon->SetFrame(frame);
    lines = Wrap(font, text);
    if (!list)
        return;
    // Joining comes before the continuation rows are made, since each of them appends itself too.
    // Lines A, B and C thus leave A here and put B and then C behind it.
    list->AddTail(this);
    // One row per line: the continuation rows follow with frame 0.
    while (lines.size() > 1) {
        // The line is copied before the erase destroys it. Wrapping it again yields at most one
        // line, because the same words meet the same tests, so a continuation row never splits
        // further.
        const std::string next = lines[1];
        lines.erase(lines.begin() + 1);
        new CRelationIconRow(font, next.c_str(), 0, list);
    }
}

CRelationIconRow::~CRelationIconRow() { delete icon; }

int32_t CRelationIconRow::GetHeight() const { return int32_t(lines.size()) * (font ? font->line_height : 0); }

// Text starts 22 pixels right of the icon and moves down by the same line height that GetHeight
// multiplies, so drawn and reported heights agree.
int32_t CRelationIconRow::Draw(int32_t argument)
{
    icon->SetTarget(CScreen::backBuffer);
    icon->SetPosition(x, y);
    icon->Draw(argument);
    int32_t at = y;
    for (const std::string& line : lines) {
        if (font)
            font->DrawTextAlt(line.c_str(), x + 22, at, CScreen::backBuffer, 0xFFFF);
        at += font ? font->line_height : 0;
    }
    return 0;
}

// The loop frees the rows but not the nodes it walks. RemoveAll then drops the nodes, so no
// pointer to a deleted row is left for the base destructor.
CRelationList::~CRelationList()
{
    for (auto* n = head; n; n = n->next)
        delete n->value;
    RemoveAll();
}

void AppendCountryNames(std::string& text, const CLinkedList<uint32_t>& ids, uint32_t excluded, int32_t wrapWidth)
{
    // Counts the names still to be written, which decides the separator after each one. For ids 3,
    // 5, 8, 9 with 5 excluded it starts at 3: a comma follows 3, "DIAND" follows 8 and nothing
    // follows 9.
    int32_t n = 0;
    bool holdsExcluded = false;
    for (auto* node = ids.head; node; node = node->next) {
        ++n;
        holdsExcluded = holdsExcluded || node->value == excluded;
    }
    if (holdsExcluded)
        --n;
    int32_t running = 0;
    for (auto* node = ids.head; node; node = node->next) {
        if (node->value == excluded)
            continue;
        const CCountry* c = RelationCountry(node->value);
        const std::string name = c ? c->GetName() : "";
        // An estimate of 10 per byte of the name, not a measured width. The callers here pass
        // 99999, which takes 10,000 bytes of names and so lies beyond the 8192 bound on the text;
        // their lines are broken by Wrap instead.
        running += 10 * int32_t(name.size());
        std::string piece;
        if (running > wrapWidth) {
            piece += "\n";
            running = 0;
        }
        piece += name;
        if (n > 2)
            piece += ", \xA7Y";
        else if (n == 2)
            piece += TextDB.GetText("DIAND");
        --n;
        // A piece that does not fit is left out whole, so no colour code is ever cut.
        if (text.size() + piece.size() >= kRelationTextSize)
            break;
        text += piece;
    }
}

// A lone member gets a row only if the alliance is a faction. With more members, the leader of a
// faction gets a sentence naming it, then the partners after a line break; any other member gets
// just the partners. The country itself is left out of the names.
void CRelationList::AddAllianceLine(uint32_t country)
{
    const CCountry* c = RelationCountry(country);
    CAlliance* a = c ? c->GetAlliance() : nullptr;
    if (!a || !a->IsMember(country))
        return;
    int32_t count = 0;
    for (auto* n = a->members.head; n; n = n->next)
        ++count;
    std::string text;
    char buffer[1024];
    if (count > 1) {
        if (a->GetLeader() == country && a->IsFaction()) {
            FormatText(buffer, sizeof buffer, "%s %s %s.\n%s", c->GetName(), TextDB.GetText("DIMIL_LONE"),
                       a->GetDisplayName(), TextDB.GetText("DIMIL"));
            text = buffer;
        } else {
            text = TextDB.GetText("DIMIL");
        }
        AppendCountryNames(text, a->members, country, 99999);
    } else if (a->IsFaction()) {
        FormatText(buffer, sizeof buffer, "%s %s %s.", c->GetName(), TextDB.GetText("DIMIL_LONE"), a->GetDisplayName());
        text = buffer;
    } else {
        return;
    }
    new CRelationIconRow(CFontRegistry::GetFont("eurostilecond14.bmp"), text.c_str(), 3, this);
}

// Names the allies on the given side, or uses the "alone" text when the country is its only
// member, then appends the enemies. A country not on that side adds nothing, so the caller can
// offer both sides of a war.
void CRelationList::AddWarLine(uint32_t country, const CAlliance* side, const CLinkedList<uint32_t>& enemies)
{
    if (!side || !side->IsMember(country))
        return;
    int32_t count = 0;
    for (auto* n = side->members.head; n; n = n->next)
        ++count;
    std::string text;
    if (count > 1) {
        text = TextDB.GetText("DIWAR");
        AppendCountryNames(text, side->members, country, 99999);
    } else {
        text = TextDB.GetText("DIWARALONE");
    }
    text += TextDB.GetText("DIAGAINST");
    AppendCountryNames(text, enemies, country, 99999);
    new CRelationIconRow(CFontRegistry::GetFont("eurostilecond14.bmp"), text.c_str(), 4, this);
}

void CRelationList::AddNamesLine(const char* key, const CLinkedList<uint32_t>& ids, uint32_t country, int32_t frame)
{
    if (ids.IsEmpty())
        return;
    std::string text = TextDB.GetText(key);
    AppendCountryNames(text, ids, country, 99999);
    new CRelationIconRow(CFontRegistry::GetFont("eurostilecond14.bmp"), text.c_str(), frame, this);
}

void CRelationList::AddRelationLines(uint32_t country)
{
    const CCountry* c = RelationCountry(country);
    if (!c)
        return;
    AddAllianceLine(country);
    // Each war is offered twice with the sides swapped, and the membership test in AddWarLine
    // picks the one that applies. Wars lacking either side are skipped before their members are
    // read.
    for (auto* n = GlobalData.wars.head; n; n = n->next) {
        const CWar* war = n->value;
        if (!war || !war->attackers || !war->defenders)
            continue;
        AddWarLine(country, war->attackers, war->defenders->members);
        AddWarLine(country, war->defenders, war->attackers->members);
    }
    CLinkedList<uint32_t> granted, granting;
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        const CCountry* other = CountryTable[i];
        if (!other)
            continue;
        // The two lists ask opposite questions: here the country's own diplomacy is asked about i,
        // below the other country's diplomacy is asked about this one.
        if (c->GetDiplomacy() && c->GetDiplomacy()->HasMilitaryAccess(i))
            granted.AddTail(i);
        if (other->GetDiplomacy() && other->GetDiplomacy()->HasMilitaryAccess(country))
            granting.AddTail(i);
    }
    AddNamesLine("DIACCESS", granted, country, 2);
    AddNamesLine("DIACCESS2", granting, country, 2);
    granted.RemoveAll();
    granting.RemoveAll();
}

// One pass over the table fills five lists, and the index ties each to its entry in kLines:
// lists[2], the claims, goes out under "WECLAIMSON" with icon 7. Changing the order of one means
// changing the other. Empty lists produce no row.
void CRelationList::AddGuaranteeAndControlLines(uint32_t country)
{
    const CCountry* c = RelationCountry(country);
    if (!c)
        return;
    CLinkedList<uint32_t> lists[5];
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        const CCountry* other = CountryTable[i];
        if (!other)
            continue;
        if (c->GetDiplomacy() && c->GetDiplomacy()->HasGuarantee(i))
            lists[0].AddTail(i);
        if (other->GetDiplomacy() && other->GetDiplomacy()->HasGuarantee(country))
            lists[1].AddTail(i);
        if (c->core_claim_marks[i])
            lists[2].AddTail(i);
        if (c->military_control[i])
            lists[3].AddTail(i);
        // The index is within the table, because RelationCountry returned a country for it above.
        if (other->military_control[country])
            lists[4].AddTail(i);
    }
    static const struct {
        const char* key;
        int32_t frame;
    } kLines[5] = {{"DIGUAR", 1}, {"DIGUAR2", 1}, {"WECLAIMSON", 7}, {"CONTROLSBY", 1}, {"WECONTROLS", 1}};
    for (int k = 0; k < 5; ++k) {
        AddNamesLine(kLines[k].key, lists[k], country, kLines[k].frame);
        lists[k].RemoveAll();
    }
}

// Never returns null: an id without a country gives an empty list. The caller owns the result.
CRelationList* BuildRelationSummary(uint32_t id)
{
    auto* list = new CRelationList(344, 166, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    const CCountry* s = RelationCountry(id);
    if (!s)
        return list;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    char text[kRelationTextSize];
    if (const uint32_t master = MasterIdOf(s); master != 0) {
        FormatText(text, sizeof text, TextDB.GetText("DIP_PUPPET"), s->GetName(), GetCountryName(int32_t(master)));
        new CRelationIconRow(font, text, 5, list);
    }
    for (uint32_t p = 0; p < uint32_t(kCountryTableSize); ++p)
        if (const CCountry* puppet = CountryTable[p]; puppet && MasterIdOf(puppet) == id) {
            FormatText(text, sizeof text, TextDB.GetText("DIP_PURPUPPET"), s->GetName(), puppet->GetName());
            new CRelationIconRow(font, text, 5, list);
        }
    for (auto* n = GlobalData.treaties.head; n; n = n->next) {
        const CTreaty* t = n->value;
        if (!t || (t->countries[0] != id && t->countries[1] != id))
            continue;
        // Picks the partner, whichever slot the country holds: for id 7 and the pair 7, 12 it is
        // 12. Only types 1 and 2 produce a row below.
        const uint32_t other = t->countries[1] == id ? t->countries[0] : t->countries[1];
        char date[128];
        FormatGameDate(date, t->expiry);
        if (t->type == 2) {
            FormatText(text, sizeof text, TextDB.GetText("DIPEACETREATY"), GetCountryName(int32_t(other)), date);
            new CRelationIconRow(font, text, 4, list);
        } else if (t->type == 1) {
            char expiry[256];
            FormatText(expiry, sizeof expiry, TextDB.GetText("TRADE_EXPIRATION_DATE"), date);
            char head[1024];
            FormatText(head, sizeof head, TextDB.GetText("DIP_NON_AGGRESSION"), GetCountryName(int32_t(id)),
                       GetCountryName(int32_t(other)));
            const std::string row = std::string(head) + " " + expiry;
            new CRelationIconRow(font, row.c_str(), 3, list);
        }
    }
    list->text_colour = RgbToPixel16(255, 255, 255);
    list->AddRelationLines(id);
    list->AddGuaranteeAndControlLines(id);
    CLinkedList<uint32_t> lists[4];
    // Lists 0 and 1 collect the countries with an embargo against this one, lists 2 and 3 those it
    // has embargoed itself. The order must match kKeys.
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        const CCountry* other = CountryTable[c];
        if (!other)
            continue;
        if (other->HasTradeEmbargoAgainst(id))
            lists[0].AddTail(c);
        if (other->HasTechEmbargoAgainst(id))
            lists[1].AddTail(c);
        if (s->HasTradeEmbargoAgainst(c))
            lists[2].AddTail(c);
        if (s->HasTechEmbargoAgainst(c))
            lists[3].AddTail(c);
    }
    static const char* const kKeys[4] = {"DIPLOMACY_UNDER_TRADE_EMBARGO", "DIPLOMACY_UNDER_TECH_EMBARGO",
                                         "DIPLOMACY_TRADE_EMBARGO_TO", "DIPLOMACY_TECH_EMBARGO_TO"};
    for (int k = 0; k < 4; ++k) {
        if (lists[k].IsEmpty())
            continue;
        // Repeats the steps of AddNamesLine, which is private to the list and cannot be called
        // from this free function.
        std::string row = TextDB.GetText(kKeys[k]);
        AppendCountryNames(row, lists[k], id, 99999);
        new CRelationIconRow(font, row.c_str(), 3, list);
        lists[k].RemoveAll();
    }
    list->ScrollToTop();
    return list;
}
