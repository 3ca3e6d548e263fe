// The end of a game: the host's check that the end date has come (or that a scripted event forces
// the end), which scores the factions and tells every player the winner once; and the player's way
// out of the finished game to the front end's victory or defeat page.
#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "frontend/FrontEnd.h"
#include "frontend/OkBoxScreen.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/end/FactionScores.h"
#include "gamescreen/end/GameEnd.h"
#include "graphics/Screen.h"
#include "scenario/GameSession.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

GameEndResult DecideGameEnd()
{
    GameEndResult result;
    int32_t scores[kFactionCount] = {};
    bool anyMembers = false;
    for (int32_t f = 0; f < kFactionCount; ++f) {
        scores[f] = FactionScore(FactionAlliance(f));
        anyMembers = anyMembers || FactionHasMembers(FactionAlliance(f));
    }
    if (!anyMembers)
        return result;
    // Ties go to the Axis, then to the Comintern over the Allies.
    const int32_t axis = scores[0], allies = scores[1], comintern = scores[2];
    int32_t winner = 1;
    if (axis >= allies && axis >= comintern) {
        winner = 0;
        result.kind = 3;
    } else if (comintern > axis && comintern >= allies) {
        winner = 2;
        result.kind = 7;
    } else {
        result.kind = 5;
    }
    result.winner = FactionAlliance(winner)->GetLeader();
    return result;
}

CAlliance* WinningFaction(uint32_t kind)
{
    if (kind == 3 || kind == 4)
        return GlobalData.axis;
    if (kind == 5 || kind == 6)
        return GlobalData.allies;
    if (kind == 7 || kind == 8)
        return GlobalData.comintern;
    return nullptr;
}

bool IsGameEndWin(uint32_t kind, uint32_t country)
{
    const CAlliance* faction = WinningFaction(kind);
    return faction && faction->IsMember(country);
}

void CHumanCountry::CheckGameEnd(uint8_t force, int32_t resultKind, const CObjectId& forcingCountry)
{
    if (!GameSession || !GameSession->gameStarted)
        return;
    if (GameSession->endConfirmed) {
        auto* leave = new CKVEvent18B(_CKVEVT_GAME_WINNER_, kSystemReceiverId);
        leave->SetU32(14, GetIndex());
        QueueEvent(leave);
        return;
    }
    if (!IsHost() || game_end_sent || IsTutorialGame())
        return;
    const CGameDate* now = GetCurrentGameDate();
    // A world without an end date (year 0) never ends by the date.
    const bool endReached = now && GlobalData.endDate.year > 0 && now->IsAtOrAfter(GlobalData.endDate);
    if (!force && !endReached)
        return;
    GameEndResult result;
    CObjectId forcing;
    if (force) {
        result.kind = resultKind;
        forcing = forcingCountry;
    } else {
        result = DecideGameEnd();
    }
    game_end_sent = 1;
    LogDebug("The game ends: winner %u, result %d.\n", result.winner, result.kind);
    auto* winner = new CCatalogueEvent(_CKVEVT_WE_HAVE_A_WINNER_, TimeServerAddress);
    winner->SetU32(14, result.winner);
    winner->SetI32(18, result.kind);
    winner->SetId(22, forcing);
    SendEventNow(winner);
    Scheduler.FlushOutgoing();
}

void CHumanCountry::OnGameEnd()
{
    if (!FrontEnd)
        return;
    const uint32_t kind = TimeServer ? TimeServer->GetEndKind() : 0;
    CAlliance* winner = WinningFaction(kind);
    // Kind 2 and unknown kinds keep the text of the last end.
    if (kind == 0)
        FrontEnd->gameEndText = TextDB.GetText("GAME_END_QUIT");
    else if (kind == 1)
        FrontEnd->gameEndText = TextDB.GetText("GAME_END_ELIMINATED");
    else if (winner && (kind == 3 || kind == 5 || kind == 7))
        FrontEnd->gameEndText = winner->GetVictoryText();
    else if (winner)
        FrontEnd->gameEndText = winner->GetDisplayName();
    FrontEnd->gameEndCountry = GetIndex();
    // The page before, if any, is released first: the controller keeps one page at a time.
    FrontEnd->CloseScreen();
    FrontEnd->SwitchScreen(IsGameEndWin(kind, GetIndex()) ? 8 : 9);
    if (auto* page = dynamic_cast<COkBoxScreen*>(FrontEnd->currentScreen)) {
        page->SetText(FrontEnd->gameEndText.c_str());
        page->CreateEndGameView(0);
        page->Draw(0);
        PresentFrame();
        PresentFrame();
    }
    // The game's windows go with it: each once, then the list is emptied without deleting again.
    if (WindowManager) {
        std::vector<CDrawable*> windows;
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (n->value && std::find(windows.begin(), windows.end(), n->value) == windows.end())
                windows.push_back(n->value);
        WindowManager->windows.children.RemoveAll();
        for (CDrawable* window : windows)
            delete window;
    }
}
