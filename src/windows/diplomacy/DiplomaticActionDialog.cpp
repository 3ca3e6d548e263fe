/*
 * Builds the confirmation dialog for an action code and draws those that only inform. A table of
 * 28 rows, indexed by the code, supplies the pictures and titles; the factory gives seven codes a
 * dialog class of their own and the other titled codes an information dialog. An information
 * dialog paints the picture and the closing question first, then the title over them, then the war
 * notes or a chance line, all straight onto the back buffer. The chance is worked out anew at
 * every draw from the current countries, so no dialog stores it.
 */
#include "windows/diplomacy/DiplomaticActionDialog.h"
#include "windows/diplomacy/ExpeditionaryForceDialog.h"
#include "windows/diplomacy/LiberateNationDialog.h"
#include "windows/diplomacy/NegotiationDialog.h"
#include "windows/diplomacy/PeaceConferenceDialog.h"
#include "windows/diplomacy/TradeAgreementDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryNameList.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "platform/RandomSource.h"
#include "ui/ListBox.h"

namespace {

constexpr const char* kDialogBigFont = "eurostilecond24bold.bmp";
constexpr const char* kDialogFont = "eurostilecond14.bmp";

/** One row of the factory: the picture, the title key, a boxed (true) or centred title. */
struct DiploDialogRow {
    const char* picture;
    const char* title;
    bool boxed;
};

// The position in the table is the action code, so rows may not be moved or dropped. A null title
// marks a code that the factory must catch in its switch; the one left over, row 23, has no
// picture either and gets no dialog.
const DiploDialogRow kDiploDialogRows[28] = {
    {"gfx\\interface\\dip_declare_war.bmp", "DECLARE_WAR_TITLE", true},
    {"gfx\\interface\\dip_offer_alliance.bmp", "NEW_ALLIANCE_TITLE", false},
    {"gfx\\interface\\dip_offer_alliance.bmp", "INVITE_ALLIANCE_TITLE", false},
    {"gfx\\interface\\bg_action_negotiations.bmp", "JOIN_ALLIANCE_TITLE", false},
    {"gfx\\interface\\dip_leave_alliance.bmp", "LEAVE_ALLIANCE_TITLE", false},
    {"gfx\\interface\\dip_ban_from_alliance.bmp", "BAN_FROM_ALLIANCE_TITLE", false},
    {"gfx\\interface\\dip_influence_nation.bmp", "INFLUENCE_NATION_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", "COUP_NATION_TITLE", true},
    {"gfx\\interface\\dip_military_access.bmp", "ASK_MILACC_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", "CANCEL_MILACC_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", "REV_MILACC_TITLE", true},
    {"gfx\\interface\\dip_military_controll.bmp", "ASSUME_CONTROL_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", "CANCEL_CONTROL_TITLE", true},
    {"gfx\\interface\\dip_expeditionary_force.bmp", nullptr, false},
    {"gfx\\interface\\dip_guarantee_independence.bmp", "GUARANTEE_INDE_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", "ANNEX_NATION_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", "PUPPET_NATION_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", "DEMAND_TERRITORY_TITLE", true},
    {"gfx\\interface\\bg_action_big_negotiations.bmp", nullptr, false},
    {"gfx\\interface\\dip_offer_non_agression_pact.bmp", "OFFER_NAP_TITLE", true},
    {"gfx\\interface\\dip_cancel_nonagression.bmp", "CANCEL_NAP_TITLE", true},
    {"gfx\\interface\\dip_offer_trade.bmp", nullptr, false},
    {"gfx\\interface\\break_trade_agreement.bmp", nullptr, false},
    {nullptr, nullptr, false},
    {"gfx\\interface\\bg_peace.bmp", nullptr, false},
    {"gfx\\interface\\bg_action_negotiations.bmp", "RELEASE_PUPPET_TITLE", true},
    {"gfx\\interface\\bg_action_negotiations.bmp", nullptr, false},
    {"gfx\\interface\\bg_action_negotiations.bmp", nullptr, false},
};

// Null while there is no human country; the draws and the chance lookup then stop early.
CCountry* DialogPlayer() { return HumanCountry ? static_cast<CCountry*>(HumanCountry.get()) : nullptr; }

}  // namespace

// The list box serves only to wrap the text at 320 pixels and lives for this one call. An unknown
// font name leaves the box with the font it was built with.
void DrawDiplomaticTextBox(const char* text, const char* font, uint16_t colour, bool centred, int32_t x, int32_t y)
{
    CListBox box(320, 140, 0, 0);
    if (CBitmapFont* f = CFontRegistry::GetFont(font))
        box.font = f;
    box.text_colour = colour;
    box.centred = centred ? 1 : 0;
    box.SetTarget(CScreen::backBuffer);
    box.SetPosition(x, y);
    box.AddWrappedText(text);
    box.Draw(0);
}

namespace {

/** The dialogs that only inform: a title, for some a chance line, for war the notes box. */
class CInformationDialog : public CDiplomaticActionDialog {
public:
    using CDiplomaticActionDialog::CDiplomaticActionDialog;
    int32_t Draw(int32_t argument) override;

private:
    void DrawWarNotes(CCountry& target, CCountry& player, int32_t x, int32_t y);
};

// The base draw comes first because its picture would otherwise cover the text.
int32_t CInformationDialog::Draw(int32_t argument)
{
    CDiplomaticActionDialog::Draw(argument);
    CCountry* target = GetTargetCountry();
    CCountry* player = DialogPlayer();
    // Without a target or a player the picture and the closing question are already painted, and
    // only the texts that need a name or a chance stay away. The code check guards the table index
    // below.
    if (!target || !player || action_code >= 28)
        return 0;
    const DiploDialogRow& row = kDiploDialogRows[action_code];
    const int32_t w = GetWidth();
    char title[512];
    // The title text is a format that takes the target's name. The key cannot be null here, since
    // the factory makes this class only for rows with a title.
    FormatText(title, sizeof title, TextDB.GetText(row.title), target->GetName());
    if (row.boxed) {
        // A boxed title may wrap over several rows; the other kind is a single line centred on the
        // picture, whatever its length.
        DrawDiplomaticTextBox(title, kDialogBigFont, 0xFFFF, true, x + 16, y + 36);
    } else if (CBitmapFont* big = CFontRegistry::GetFont(kDialogBigFont)) {
        big->DrawTextCenteredAlt(title, x + w / 2, y + 36, CScreen::backBuffer, 0xFFFF);
    }
    if (action_code == 0)
        DrawWarNotes(*target, *player, x, y);
    // Codes without a chance return false and draw no line.
    int32_t chance = 0;
    if (DiplomaticDialogChance(action_code, target_country, chance)) {
        char line[256];
        FormatText(line, sizeof line, "%s: %d", TextDB.GetText("T_CHANCE"), chance);
        int32_t red = 0, green = 0;
        DiplomaticChanceColour(chance, red, green);
        if (CBitmapFont* big = CFontRegistry::GetFont(kDialogBigFont))
            big->DrawTextCenteredAlt(line, x + w / 2, y + 200, CScreen::backBuffer, RgbToPixel16(red, green, 0));
    }
    // The alliance offer's explanation lies over its chance line.
    if (action_code == 1)
        DrawDiplomaticTextBox(TextDB.GetText("NEWALL_EXPL"), kDialogFont, RgbToPixel16(255, 189, 0), false, x + 16, y + 68);
    return 0;
}

// Collects up to three notes in one box: a treaty that stands between the two countries, the
// dissent a declaration costs, and the target's allies when it has an alliance. The dissent note
// is added in each case.
void CInformationDialog::DrawWarNotes(CCountry& target, CCountry& player, int32_t dx, int32_t dy)
{
    bool treaty = false;
    // One treaty of type 2 between the pair is enough, so the walk ends at the first match.
    for (auto* n = GlobalData.treaties.head; n && !treaty; n = n->next)
        if (const CTreaty* t = n->value; t && t->type == 2 && t->IsBetween(target.GetIndex(), player.GetIndex()))
            treaty = true;
    CListBox box(320, 140, 0, 0);
    if (CBitmapFont* f = CFontRegistry::GetFont(kDialogFont))
        box.font = f;
    box.text_colour = RgbToPixel16(255, 189, 0);
    box.centred = 1;
    box.SetTarget(CScreen::backBuffer);
    if (treaty)
        box.AddWrappedText(TextDB.GetText("DW_HAVETREATY"));
    char text[4096];
    FormatText(text, sizeof text, TextDB.GetText("DW_DISSENT"), double(target.GetWarDeclarationDissent(player.GetIndex())));
    box.AddWrappedText(text);
    if (CAlliance* alliance = target.GetAlliance()) {
        std::string allies = TextDB.GetText("DW_ALLIES");
        AppendCountryNameList(allies, alliance->members, target.GetIndex(), 0);
        allies += "\n";
        box.AddWrappedText(allies.c_str());
    }
    // Rows are counted only after all text is added, because wrapping decides how many there are.
    // The count then pushes the box down so that short notes end at the bottom of the 140 pixel
    // area: 3 rows of 14 pixels take 42, which leaves 98, so the box starts at dy + 166. From 10
    // such rows on the shift is 0 and the box starts at dy + 68.
    int32_t rows = 0;
    for (auto* n = box.head; n; n = n->next)
        ++rows;
    const int32_t h = box.font ? box.font->line_height : 14;
    box.SetPosition(dx + 16, dy + 68 + std::max(0, 140 - rows * h));
    box.Draw(0);
}

}  // namespace

// The target is kept as a table index and not as a pointer, so each use looks the country up again
// and copes with a slot that has become empty.
CDiplomaticActionDialog::CDiplomaticActionDialog(uint32_t code, uint32_t target, const char* picture)
    : CVisual(picture), target_country(target), action_code(code)
{
    SetTarget(CScreen::backBuffer);
}

CCountry* CDiplomaticActionDialog::GetTargetCountry() const
{
    // The index is unsigned, so this one comparison covers every value outside the table.
    return target_country < uint32_t(kCountryTableSize) ? CountryTable[target_country] : nullptr;
}

// Dialogs that do not want the closing question bypass this method and call the plain visual's
// draw instead.
int32_t CDiplomaticActionDialog::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    CVisual::Draw(argument);
    const int32_t centre = x + GetWidth() / 2;
    if (CBitmapFont* big = CFontRegistry::GetFont(kDialogBigFont))
        big->DrawTextCenteredAlt(TextDB.GetText("DWMLORD"), centre, y + 220, CScreen::backBuffer, 0xFFFF);
    if (CBitmapFont* small = CFontRegistry::GetFont(kDialogFont)) {
        small->DrawTextCenteredAlt(TextDB.GetText("DWAREYOUSURE1"), centre, y + 242, CScreen::backBuffer, 0xFFFF);
        small->DrawTextCenteredAlt(TextDB.GetText("DWAREYOUSURE2"), centre, y + 254, CScreen::backBuffer, 0xFFFF);
    }
    return 0;
}

const char* DiplomaticDialogPicture(uint32_t code) { return code < 28 ? kDiploDialogRows[code].picture : nullptr; }

// The caller owns the returned dialog and must be ready for null.
CDiplomaticActionDialog* CreateDiplomaticActionDialog(uint32_t code, uint32_t target)
{
    // The switch has to run before the table check: its codes all have a null title and would be
    // turned away there.
    switch (code) {
    case 18: return new CNegotiationDialog(code, target, kDiploDialogRows[code].picture);
    case 13: return new CExpeditionaryForceDialog(code, target, kDiploDialogRows[code].picture);
    case 21: return new COfferTradeAgreementDialog(code, target, kDiploDialogRows[code].picture);
    case 22: return new CCancelTradeAgreementDialog(code, target, kDiploDialogRows[code].picture);
    case 24: return new CPeaceDialog(code, target, kDiploDialogRows[code].picture);
    case 26: return new CLiberateNationDialog(code, target, kDiploDialogRows[code].picture);
    case 27: return new CRefuseForcesDialog(code, target, kDiploDialogRows[code].picture);
    default: break;
    }
    // The range test stands first because the other two read the table. Among the codes below 28
    // that reach this point, just 23 fails.
    if (code >= 28 || !kDiploDialogRows[code].picture || !kDiploDialogRows[code].title)
        return nullptr;
    return new CInformationDialog(code, target, kDiploDialogRows[code].picture);
}

// Runs from pure red at 0 to pure green at 100, each at most 250. A chance of 33 gives green 82.5,
// cut to 82, and red 167.5, cut to 167. Chances outside 0 to 100 would leave that range.
void DiplomaticChanceColour(int32_t chance, int32_t& red, int32_t& green)
{
    green = int32_t(std::trunc(2.5 * double(chance)));
    red = int32_t(std::trunc(250.0 - 2.5 * double(chance)));
}

// When the answer is false, the chance is left untouched, so callers must not read it unless they
// set it before.
bool DiplomaticDialogChance(uint32_t code, uint32_t target, int32_t& chance)
{
    CCountry* player = DialogPlayer();
    CCountry* other = target < uint32_t(kCountryTableSize) ? CountryTable[target] : nullptr;
    if (!player || !other)
        return false;
    const uint32_t self = player->GetIndex();
    // Most codes ask how the target would answer, which can be foretold only if the computer leads
    // it; for another controller they report no chance.
    const bool computer = CountryControllerKind[target] == 0;
    switch (code) {
    case 1:
    case 2:
        if (!computer)
            return false;
        chance = other->GetAllianceInviteChance(self, plat::PresentationRandom());
        return true;
    case 3:
        if (!computer)
            return false;
        chance = other->GetAllianceJoinChance(self, plat::PresentationRandom());
        return true;
    // Influence and coup depend on the player's own odds, so they show a chance whoever leads the
    // target. Only influence is clamped to 0 to 100 here.
    case 6: chance = std::clamp(player->GetInfluenceChance(target), 0, 100); return true;
    case 7: chance = player->GetCoupChance(target); return true;
    case 8:
        if (!computer)
            return false;
        chance = other->GetMilitaryAccessChance(self);
        return true;
    case 11: {
        if (!computer)
            return false;
        // All or nothing: the target's IC must lie strictly below the player's IC times the
        // modifier, cut to a whole number. With 101 IC and a modifier of 0.5 the limit is 50, so a
        // target with 49 gives 100 and one with 50 gives 0.
        const double f = player->GetDiplomaticActionCostModifier(11, target);
        chance = other->GetIC() < int32_t(std::trunc(double(player->GetIC()) * f)) ? 100 : 0;
        return true;
    }
    case 17:
        if (!computer)
            return false;
        chance = other->GetTerritoryDemandChance(self);
        return true;
    case 19:
        if (!computer)
            return false;
        chance = other->GetNonAggressionChance(self);
        return true;
    default: return false;
    }
}
