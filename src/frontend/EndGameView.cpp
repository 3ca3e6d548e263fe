/*
 * Gathers the result of a finished game once, in the constructor, and draws it on every frame. If
 * the winner recorded in GlobalData is a scripted event, its name, description and shield are
 * shown; otherwise each faction with members gets a row with emblem, text and bar. The points are
 * kept in the view, but the texts and member flags are globals that each new view overwrites, so
 * Draw shows those of the view built last.
 */
#include "frontend/EndGameView.h"

#include <cstring>

#include "core/TextUtilities.h"
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/TimeServer.h"
#include "events/ScriptedEvent.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/ProgressBar.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "ui/ListBox.h"

char EndGameTotalTexts[kEndFactionCount][256] = {};
uint8_t EndGameFactionHasMembers[kEndFactionCount] = {};

namespace {
CAlliance* Faction(int32_t which)
{
    switch (which) {
    case kEndAxis: return GlobalData.axis;
    case kEndAllies: return GlobalData.allies;
    default: return GlobalData.comintern;
    }
}

// The faction whose alliance is the country's, -1 for none.
int32_t FactionOf(const CCountry* country)
{
    const CAlliance* alliance = country ? country->GetAlliance() : nullptr;
    // A country without an alliance must leave here: a faction can be null as well, and the
    // comparison below would then take the two nulls for a match.
    if (!alliance)
        return -1;
    for (int32_t f = 0; f < kEndFactionCount; ++f)
        if (alliance == Faction(f))
            return f;
    return -1;
}
}  // namespace

uint32_t CEndGameView::Percent(uint32_t points, uint32_t total)
{
    if (total == 0)
        return 0;
    // The product is formed in double because points * 100 would overflow 32 bits from about 43
    // million points. The cut drops fractions, so three equal shares show 33 each, 99 together.
    const double share = static_cast<double>(points) * 100.0 / static_cast<double>(total);
    if (share <= 0.0)
        return 0;
    return share >= 100.0 ? 100u : static_cast<uint32_t>(share);
}

void CEndGameView::BackgroundName(uint32_t code, char* out, uint32_t size)
{
    if (!out || size == 0)
        return;
    // The name is emptied first, so a code matched by no case below, such as 2, leaves an empty
    // string.
    out[0] = '\0';
    if (code == 0 || code == 1) {
        FormatText(out, size, "%s", "gfx/interface/frontend/endgame_quit.bmp");
        return;
    }
    static const char* const kFixed[kEndFactionCount] = {"gfx/interface/frontend/endgame_axis.bmp",
                                                         "gfx/interface/frontend/endgame_allies.bmp",
                                                         "gfx/interface/frontend/endgame_comintern.bmp"};
    // The codes come in pairs, two for each faction: 3 and 4, 5 and 6, 7 and 8.
    int32_t faction = -1;
    if (code == 3 || code == 4)
        faction = kEndAxis;
    else if (code == 5 || code == 6)
        faction = kEndAllies;
    else if (code == 7 || code == 8)
        faction = kEndComintern;
    if (faction < 0)
        return;
    const CAlliance* alliance = Faction(faction);
    // The name goes into a path: only a plain name does.
    if (alliance && alliance->name[0] && IsPlainNamePart(alliance->name))
        FormatText(out, size, "gfx/interface/frontend/endgame_%s.bmp", alliance->name);
    else
        FormatText(out, size, "%s", kFixed[faction]);
}

CEndGameView::CEndGameView(int32_t) : CDrawable("endgameview")
{
    const uint32_t code = TimeServer ? TimeServer->GetEndKind() : 0;
    const CObjectId ending = GlobalData.winner;
    // The event stays null when the winner is of another kind or no longer found as a scripted
    // event; the ending then falls back to the faction picture.
    CScriptedEvent* event = nullptr;
    if (ending.kind == kKindScriptedEvent)
        event = dynamic_cast<CScriptedEvent*>(FindRegisteredObject(ending));
    if (event) {
        eventEnding = 1;
        background = new CVisual("gfx/interface/frontend/endgame_battle.bmp");
        // The view holds its own copies of both texts, released with delete[] in the destructor,
        // so it does not depend on the event staying alive.
        eventName = NewTextCopy(event->name);
        eventDescription = NewTextCopy(event->desc);
        if (const char* file = GetCountryShieldFile(event->country)) {
            shield = new CVisual(file);
            shield->SetFrameCount(4);
            shield->SetFrame(0);
            shield->SetPalette(GetPalette("shield palette.bmp"));
        }
    } else {
        char name[300];
        BackgroundName(code, name, sizeof name);
        background = new CVisual(name);
    }

    if (ProvinceArray)
        for (int32_t p = 1; p < ProvinceCount; ++p) {
            const CProvince* province = GetProvince(static_cast<uint32_t>(p));
            if (province->victory_points <= 0 || !province->controller)
                continue;
            const int32_t f = FactionOf(province->controller);
            if (f < 0)
                continue;
            points[f] += static_cast<uint32_t>(province->victory_points);
            totalPoints += static_cast<uint32_t>(province->victory_points);
        }
    for (int32_t f = 0; f < kEndFactionCount; ++f) {
        // The flag is a global and may still be set from an earlier view, so it is cleared before
        // the test for a missing faction.
        EndGameFactionHasMembers[f] = 0;
        const CAlliance* alliance = Faction(f);
        if (!alliance)
            continue;
        for (auto* n = alliance->members.head; n; n = n->next) {
            const CCountry* member = GetCountry(n->value);
            if (!member)
                continue;
            // The members' own points are added to those of the provinces. The sum is cut to a
            // whole number after each member: 10 points and two members with 2.5 each give 12,
            // then 14, not 15.
            points[f] = static_cast<uint32_t>(static_cast<float>(points[f]) + member->victory_points);
            totalPoints = static_cast<uint32_t>(static_cast<float>(totalPoints) + member->victory_points);
            // Set only for a member that GetCountry finds; a faction without one gets no row in
            // Draw.
            EndGameFactionHasMembers[f] = 1;
        }
    }
    for (int32_t f : {kEndAllies, kEndComintern, kEndAxis}) {
        const CAlliance* alliance = Faction(f);
        // An emblem and a total text are set for a missing faction too, so no entry keeps an older
        // view's text.
        emblems[f] = new CVisual(alliance ? alliance->ledger_picture : "");
        FormatText(EndGameTotalTexts[f], sizeof EndGameTotalTexts[f], "%s", alliance ? alliance->GetTotalText() : "");
    }
    bar = new CProgressBar(100, 400, 26, 101, 0);
}

CEndGameView::~CEndGameView()
{
    delete background;
    delete[] eventName;
    delete[] eventDescription;
    for (CVisual* emblem : emblems)
        delete emblem;
    delete shield;
    delete bar;
}

int32_t CEndGameView::Draw(int32_t)
{
    CImage* back = CScreen::backBuffer;
    if (!back)
        return 0;
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    if (background) {
        background->SetTarget(back);
        background->DrawAt(x0, y0);
    }
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond20bold.bmp");
    // An event ending is drawn completely in this branch and returns; the points were counted all
    // the same but are not shown.
    if (eventEnding) {
        if (shield) {
            shield->SetTarget(back);
            // One visual serves both sides: it is drawn twice at different places.
            shield->DrawAt(x0 + 160, y0 + 240);
            shield->DrawAt(x0 + 880, y0 + 240);
        }
        if (font)
            font->DrawTextCenteredAlt(eventName ? eventName : "", x0 + 512, y0 + 240, back, 0xFFFF);
        // The box is built anew for each drawing and wraps the description to its width of 400.
        CListBox description(400, 400, 0, 0);
        description.text_colour = 0xFFFF;
        description.SetTarget(back);
        description.SetPosition(x0 + 312, y0 + 270);
        description.AddWrappedText(eventDescription ? eventDescription : "");
        description.Draw(0);
        return 0;
    }
    int32_t y = y0 + 112;
    for (int32_t f = 0; f < kEndFactionCount; ++f) {
        // Skipped factions leave no gap, as y moves on only after a drawn row. If the Axis has no
        // members, the Allies take the row at 112 and the Comintern the one at 272.
        if (!EndGameFactionHasMembers[f])
            continue;
        if (emblems[f]) {
            emblems[f]->SetTarget(back);
            emblems[f]->DrawAt(x0 + 192, y);
        }
        // All rows share one bar, so its place and values must be set again before each drawing.
        bar->target = back;
        bar->SetPosition(x0 + 432, y + 32);
        bar->scale = totalPoints;
        bar->value = static_cast<int32_t>(points[f]);
        bar->percent = Percent(points[f], totalPoints);
        bar->Draw(0);
        if (font)
            font->DrawTextCenteredAlt(EndGameTotalTexts[f], x0 + 272, y + 20, back, 0xFFFF);
        y += 160;
    }
    return 0;
}
