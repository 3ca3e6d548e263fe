/*
 * Turns files and players into list rows, and draws a nation's shield with its present state.
 * FillScenarioList searches a folder, reads each file's header into GlobalData and builds a plate
 * from what the read left there, so reading and building must stay in step, file by file. Rows set
 * their own mark on a left release and leave clearing it to whoever owns the list. Player rows and
 * shields keep no copy of the session: each draw looks up DirectPlaySession again, so a changed
 * choice or lag shows at the next frame.
 */
#include "frontend/setup/ScenarioPlate.h"

#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/ModFolder.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/CountryPictures.h"
#include "country/CountryTags.h"
#include "core/TextUtilities.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "net/DirectPlaySession.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScenarioInfoCountry.h"
#include "scenario/ScenarioReader.h"
#include "ui/InputState.h"

// While this is null, a player's row skips the progress text and shows the chosen country.
TransferProgressQuery PlayerRowTransferProgress = nullptr;

namespace {

const char kPlateFont[] = "eurostilecond14.bmp";
const char kPlateButton[] = "gfx\\interface\\frontend\\plate_scenario.bmp";
const char kNoNationFlag[] = "gfx\\map\\flags\\mp.bmp";
const char kLagDots[] = "gfx\\interface\\prickar.bmp";
// The plate constructor treats a saved country of 164 like 0 and shows the fixed flag without
// looking up a nation.
constexpr uint32_t kMultiplayerCountry = 164;

/** The nation record of the global scenario header for that country, or null. */
CScenarioInfoCountry* HeaderNation(uint32_t country)
{
    // HasNation is asked before nations is indexed, so a country the header lacks gives null and
    // callers fall back to the general country data.
    ScenarioInfo* header = GlobalData.scenario;
    return header && header->HasNation(country) ? header->nations[country] : nullptr;
}

std::string Joined(const char* a, const char* b) { return std::string(a) + "\\" + b; }

}  // namespace

// Hands back the argument itself, not a copy, so the result lives no longer than the text passed
// in. A null, empty or refused path gives null, and the reason for a refusal is dropped.
const char* GivenPicture(const char* path)
{
    std::string why;
    return path && path[0] && CheckGivenPath(path, kGivenFileMaxBytes, &why) ? path : nullptr;
}

// The panel picture decides first: when one is named, the country is ignored. Otherwise country 0
// or 164 gets the fixed flag, and another country its own. GetHeight and Draw rely on this choice:
// plate_button exists only with a panel picture, and flag_mode is set only without one.
CScenarioPlate::CScenarioPlate(const char* fileName, const char* folderName, const char* panelPicture,
                               uint32_t country)
{
    if (panelPicture && panelPicture[0]) {
        plate_button = new CButton(kPlateButton, 0, 0);
        picture = new CVisual(GivenPicture(panelPicture));
        picture_mode = 1;
    } else if (country == 0 || country == kMultiplayerCountry) {
        picture = new CVisual(kNoNationFlag);
        flag_mode = 1;
    } else {
        flag_mode = 1;
        // The flag comes from the header now in GlobalData.scenario, so the plate must be built
        // before another file's header takes its place. Without a record there, the country's
        // general flag file serves.
        const CScenarioInfoCountry* nation = HeaderNation(country);
        picture = new CVisual(GivenPicture(nation ? nation->GetFlagPicturePath() : GetCountryFlagFile(country)));
        // The flag waves.
        picture->SetFrameCount(25);
        picture->SetPalette(GetPalette("flag palette.bmp"));
        picture->ticks_per_frame = 5;
    }
    font = CFontRegistry::GetFont(kPlateFont);
    // The row owns these copies and frees them in its destructor, so the caller may reuse its
    // buffers at once, as FillScenarioList does with the GlobalData names.
    file_name = NewTextCopy(fileName);
    folder = NewTextCopy(folderName);
    target = CScreen::backBuffer;
}

// Leaves plate_button and picture null, so GetHeight falls through to the font's line height and
// Draw starts the text at x itself. The key is kept in folder and read back through GetFolder.
CScenarioPlate::CScenarioPlate(CBitmapFont* rowFont, const char* text, const char* key, int32_t rowNumber)
    : number(rowNumber), font(rowFont)
{
    file_name = NewTextCopy(text);
    folder = NewTextCopy(key);
    target = CScreen::backBuffer;
}

// The font comes from the registry and the target is the screen's, so neither is deleted here.
CScenarioPlate::~CScenarioPlate()
{
    delete[] file_name;
    delete[] scenario_name;
    delete[] folder;
    delete plate_button;
    delete picture;
}

// The old name is freed before the new one is copied, so the text must not be this row's own
// scenario_name.
void CScenarioPlate::SetScenarioName(const char* text)
{
    delete[] scenario_name;
    scenario_name = NewTextCopy(text);
}

// Adds the gap below the row, 4 pixels for a button plate and 2 for a flag. The button is tested
// first because such a plate has a picture too.
int32_t CScenarioPlate::GetHeight() const
{
    if (plate_button)
        return plate_button->GetHeight() + 4;
    if (picture)
        return picture->GetHeight() + 2;
    return font ? font->line_height : 0;
}

// With x = 100 the row accepts px from 100 to 294, that is 174 of width and 20 of slack.
bool CScenarioPlate::ContainsPoint(int32_t px, int32_t py) const
{
    return px >= x && px <= x + kWidth + kHitSlack && py >= y && py <= y + GetHeight();
}

int32_t CScenarioPlate::HandleEvent(CKVEvent* event)
{
    // The mark is only set here. CSetupScreen::OfferToScenarioList clears the marks of its lists
    // before it marks the chosen row.
    if (ui::EventType(event) == _CKVEVT_MOUSELBUP_ && ContainsPoint(ui::EventX(event), ui::EventY(event)))
        mark = 1;
    if (plate_button)
        plate_button->HandleEvent(event);
    if (picture)
        picture->HandleEvent(event);
    return 0;
}

int32_t CScenarioPlate::Draw(int32_t)
{
    CImage* image = target ? target : CScreen::backBuffer;
    if (plate_button) {
        plate_button->SetTarget(image);
        plate_button->DrawAt(x, y);
        if (picture) {
            picture->SetTarget(image);
            // The picture starts 16 pixels down, which leaves the top of the button for the name
            // written at y + 2.
            picture->DrawAt(x, y + 16);
        }
    } else if (picture) {
        picture->SetTarget(image);
        picture->DrawAt(x, y);
    }
    if (!font || !image)
        return 0;
    // A mark wins over the highlight. Picture plates do not use this colour: their name is written
    // with 0.
    const uint16_t colour = mark          ? RgbToPixel16(255, 255, 255)
                            : highlighted ? RgbToPixel16(255, 255, 0)
                                          : RgbToPixel16(208, 232, 248);
    const char* text = GetShownName();
    if (picture_mode) {
        font->DrawTextCentered(text, x + 100, y + 2, image, 0);
        return 0;
    }
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    // The name starts 4 pixels right of the flag: a flag 20 wide puts it at x + 24. A text row has
    // no flag and gets 0.
    const int32_t d = flag_mode && picture ? picture->GetWidth() + 4 : 0;
    // Names beside a flag are cut 240 pixels from the page's left edge, so a long one stays in the
    // list's column. Text rows may run over the whole 1024 by 768 page.
    const plat::Rect clip{x0, y0, flag_mode ? x0 + 240 : x0 + 1024, y0 + 768};
    font->DrawTextAlt(text, x + d, y + 2, image, colour, &clip);
    return 0;
}

bool FillScenarioList(CListBox* list, const char* folderName, const char* extension, uint8_t readNames)
{
    if (!list || !folderName || !extension)
        return false;
    const std::string pattern = std::string("\\*.") + extension;
    std::string searched = folderName;
    std::vector<plat::FoundEntry> found;
    if (ModFolder[0]) {
        if (std::strcmp(folderName, "scenarios") == 0) {
            // The mod's scenarios when it has any, else the game's own.
            found = plat::FindEntries((Joined(ModFolder, folderName) + pattern).c_str());
            // A folder whose name happens to match the pattern does not count; otherwise it alone
            // would hide the game's own scenarios.
            bool any = false;
            for (const plat::FoundEntry& e : found)
                any = any || !e.isFolder;
            if (any)
                searched = Joined(ModFolder, folderName);
            else
                found = plat::FindEntries((searched + pattern).c_str());
        } else {
            // Saved games and the like belong to the mod alone.
            searched = Joined(ModFolder, folderName);
            found = plat::FindEntries((searched + pattern).c_str());
        }
    } else {
        found = plat::FindEntries((searched + pattern).c_str());
    }
    if (found.empty())
        return false;
    // The extension and its dot: "kvg" gives 4, so "alps.kvg" becomes "alps".
    const size_t cut = std::strlen(extension) + 1;
    for (const plat::FoundEntry& entry : found) {
        if (entry.isFolder)
            continue;
        if (entry.name.size() <= cut)
            continue;  // ".kvg" alone names nothing
        // The name becomes part of a game path: a separator in it would lead out of the folder.
        if (entry.name.find_first_of("\\/:") != std::string::npos)
            continue;
        const std::string name = entry.name.substr(0, entry.name.size() - cut);
        // What the last file left must not show on this one.
        GlobalData.scenarioName[0] = '\0';
        GlobalData.panelName[0] = '\0';
        GlobalData.savedCountry = 0;
        CStatementReader reader(Joined(folderName, entry.name.c_str()).c_str(), "r");
        // At most three reads, ended early by -1 or -2. A file that does not open still gets its
        // plate, with the blank fields set above.
        if (reader.lexer && reader.lexer->file)
            for (int i = 0; i < 3; ++i) {
                const int32_t r = ReadScenarioFile(reader);
                if (r == -1 || r == -2)
                    break;
            }
        // Without readNames, scenario_name stays null and GetShownName falls back to the file
        // name.
        auto* plate = new CScenarioPlate(name.c_str(), folderName, GlobalData.panelName, GlobalData.savedCountry);
        if (readNames)
            plate->SetScenarioName(GlobalData.scenarioName);
        list->AddTail(plate);
    }
    return true;
}

// Builds the text to show once, cut to the 216 pixel column. The character that brings the sum to
// 216 or more is replaced by "...": with glyphs 10 wide, 21 characters make 210, the 22nd would
// make 220, so 21 characters and the dots are shown.
CPlayerRow::CPlayerRow(CBitmapFont* rowFont, const char* playerName, int32_t playerNumber)
    : player_number(playerNumber), font(rowFont)
{
    target = CScreen::backBuffer;
    std::snprintf(name, sizeof name, "%s", playerName ? playerName : "");
    int32_t sum = 0;
    size_t n = 0;
    for (const char* p = name; *p; ++p) {
        // Without the cast, a character above 127 could be negative and index before the glyph
        // table.
        const auto c = static_cast<uint8_t>(*p);
        const FontGlyph* glyph = font ? font->glyphs[c] : nullptr;
        // A character without a glyph counts with the default width. With no font the sum stays 0
        // and the name is never cut.
        sum += glyph ? glyph->width : font ? font->default_width : 0;
        if (sum >= kNameWidth) {
            // The four bytes include the closing zero. The name holds at most 255 characters, so
            // the dots fit in shown_name's 266.
            std::memcpy(shown_name + n, "...", 4);
            return;
        }
        shown_name[n++] = *p;
    }
    shown_name[n] = '\0';
}

int32_t CPlayerRow::GetWidth() const { return font ? font->GetTextWidth(shown_name) : 0; }
int32_t CPlayerRow::GetHeight() const { return font ? font->line_height : 0; }

int32_t CPlayerRow::HandleEvent(CKVEvent* event)
{
    const int32_t px = ui::EventX(event), py = ui::EventY(event);
    if (ui::EventType(event) == _CKVEVT_MOUSELBUP_ && px >= x && px <= x + GetWidth() + 20 && py >= y &&
        py <= y + GetHeight())
        mark = 1;
    return 0;
}

int32_t CPlayerRow::Draw(int32_t)
{
    CImage* image = CScreen::backBuffer;
    if (!image || !font)
        return 0;
    if (mark)
        image->LightenRect(plat::Rect{x, y, x + kNameWidth, y + font->line_height}, 20);
    font->DrawText(shown_name, x, y, image, RgbToPixel16(224, 224, 224));
    uint64_t sent = 0, total = 0;
    // Progress is shown only on screen 7 and never for player 0. The pointer is tested before the
    // call, and an answer of false lets the row go on to the country.
    if (FrontEnd && FrontEnd->CurrentScreenNumber() == 7 && player_number != 0 && PlayerRowTransferProgress &&
        PlayerRowTransferProgress(player_number, &sent, &total)) {
        char text[32];
        // A total of 0 counts as 0 percent, which avoids a division by zero; 512 of 2048 bytes
        // gives "25/100".
        const uint64_t percent = total ? sent * 100 / total : 0;
        std::snprintf(text, sizeof text, "%llu/100", static_cast<unsigned long long>(percent));
        font->DrawTextRight(text, x + kNameWidth, y, image, RgbToPixel16(192, 64, 0));
        return 0;
    }
    // The player number serves as the slot index, hence both bounds. No session, a number out of
    // range and a slot holding -1 all end in the "no selection" text.
    const int32_t country = DirectPlaySession && player_number >= 0 && player_number < kSessionPlayerSlots
                                ? DirectPlaySession->players[player_number].country
                                : -1;
    if (country != -1) {
        char upper[256];
        ToUpperText(GetCountryName(country), upper);
        font->DrawTextRight(upper, x + kNameWidth, y, image, 0xFFFF);
    } else {
        font->DrawTextRight(TextDB.GetText("FESTR_NOSELECTION"), x + kNameWidth, y, image, RgbToPixel16(192, 64, 0));
    }
    return 0;
}

CCountrySelectButton::CCountrySelectButton(const char* shieldImage, int32_t countryId)
    : CButton(shieldImage, 0, 0), country(countryId)
{
    lag_dots = new CVisual(kLagDots);
    // Five frames, matching the frame numbers 0 to 4 that LagDots gives out.
    lag_dots->SetFrameCount(5);
}

CCountrySelectButton::~CCountrySelectButton() { delete lag_dots; }

// The bounds are tested in rising order after the warning, so each test needs only its upper
// limit: a lag of 1100 passes 1000, stops at 1200 and gives three dots in frame 2. The host sees
// five dots for every lag up to 2000.
CCountrySelectButton::LagShown CCountrySelectButton::LagDots(uint32_t lag, bool host)
{
    if (lag > 2000)
        return {true, 0, 0};
    if (lag <= 200 || host)
        return {false, 5, 4};
    if (lag <= 1000)
        return {false, 4, 3};
    if (lag <= 1200)
        return {false, 3, 2};
    if (lag <= 1400)
        return {false, 2, 1};
    if (lag <= 1800)
        return {false, 1, 0};
    // From 1801 to 2000 no dot is left, but the warning is not yet due.
    return {false, 0, 0};
}

// Works out the button's state anew at each draw: enabled unless locked, then disabled if another
// player holds the country. A shield thus comes free by itself once that player chooses another.
int32_t CCountrySelectButton::Draw(int32_t argument)
{
    auto disable = [this] {
        if (springs_back)
            SetUp();
        ShowDisabled();
        disabled = 1;
    };
    if (locked)
        disable();
    else
        Enable();
    CImage* image = target ? target : CScreen::backBuffer;
    CBitmapFont* font = CFontRegistry::GetFont(kPlateFont);
    const int32_t centre = x + GetWidth() / 2;
    const int32_t top = y;
    const int32_t bottom = top + GetHeight();
    if (DirectPlaySession && DirectPlaySession->isOpen) {
        // Both limits are needed: playerCount for the slots in use, kSessionPlayerSlots for the
        // size of the array.
        for (int i = 0; i < kSessionPlayerSlots && i < DirectPlaySession->playerCount; ++i) {
            const CPlayerSlot& slot = DirectPlaySession->players[i];
            // The local player's own choice must not disable the shield he has just pressed.
            if (slot.country != country || slot.playerId == DirectPlaySession->localPlayerId)
                continue;
            disable();
            const LagShown shown = LagDots(slot.lagMs, IsHost());
            if (shown.lagging) {
                if (font && image)
                    font->DrawTextCenteredAlt("Lagging", centre, top - 12, image, RgbToPixel16(255, 0, 0));
            } else if (shown.dots > 0 && lag_dots && image) {
                lag_dots->SetTarget(image);
                lag_dots->SetFrame(shown.frame);
                const int32_t w = lag_dots->GetWidth();
                // Centres the group: three dots 8 wide start at centre - 12, centre - 4 and centre
                // + 4.
                for (int32_t d = 0; d < shown.dots; ++d)
                    lag_dots->DrawAt(centre - (shown.dots * w) / 2 + d * w, top - 12);
            }
        }
    }
    // The call names CVisual's Draw, and comes after the state is settled so that the picture
    // matches it.
    CVisual::Draw(argument);
    if (!font || !image)
        return 0;
    const CScenarioInfoCountry* nation = HeaderNation(uint32_t(country));
    const char* label = nation ? nation->GetDisplayName() : GetCountryName(country);
    int32_t labelY = bottom + 3;
    // With more than ten nations, neighbouring labels are set at two heights so they do not run
    // into each other. Centres 36 pixels apart alternate: 300 leaves 12 and drops by 12 pixels,
    // 336 leaves 48 and does not.
    if (GlobalData.scenario && GlobalData.scenario->nationCount > 10 && (centre % 72) < 36)
        labelY += 12;
    font->DrawTextCenteredAlt(label, centre, labelY, image,
                              IsDown() ? RgbToPixel16(255, 255, 0) : RgbToPixel16(255, 255, 255));
    return 0;
}
