#include "app/MainWindow.h"
#include "gamescreen/console/Console.h"
#include "gamescreen/messages/HistoryLog.h"

#include "core/Log.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "app/InputTranslation.h"
#include "engine/InputEvent.h"
#include "core/StartupSettings.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/UserConfig.h"
#include "graphics/GameScreenMarkers.h"
#include "gamescreen/overlays/InfoOverlayManager.h"
#include "graphics/BitmapFont.h"
#include "graphics/DirectSound.h"
#include "graphics/MusicPlayer.h"
#include "graphics/Palette.h"
#include "graphics/DrawList.h"
#include "graphics/Screen.h"
#include "graphics/VideoPlayer.h"
#include "map/WorldMap.h"
#include "net/NetworkInterface.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "scenario/GameSession.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "units/PercentageBar.h"

uint8_t ExitRequested = 0;

bool CreateMainWindow()
{
    plat::WindowDesc desc;
    desc.title = WindowTitle;
    desc.width = ScreenWidth;
    desc.height = ScreenHeight;
    desc.fullScreen = WindowedMode == 0;
    desc.proc = MainWindowProc;
    if (!plat::CreateMainWindow(desc)) {
        plat::MessageBoxRequest box;
        box.caption = "Kelvoranis";
        box.text = "Error Creating Window!";
        box.icon = plat::MessageIcon::Error;
        plat::ShowMessageBox(box);
        return false;
    }
    // Full screen draws the game's own cursor; a window keeps the desktop's.
    plat::ShowSystemCursor(WindowedMode != 0);
    return true;
}

namespace {
bool VideoPlaying() { return VideoPlayer && VideoPlayer->playing; }

void QueueMouseEvent(uint16_t type, uintptr_t wParam, intptr_t lParam)
{
    uint32_t l = static_cast<uint32_t>(lParam);
    PostInputEvent(type, 0, static_cast<int32_t>(static_cast<uint32_t>(wParam)), static_cast<int32_t>(l & 0xFFFF),
                   static_cast<int32_t>(l >> 16));
}
}  // namespace

intptr_t MainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    bool timer = GameTimer != nullptr;
    uint32_t l = static_cast<uint32_t>(lParam);
    switch (message) {
    case plat::kMsgDestroy:
    case plat::kMsgQuit:
        if (VideoPlayer)
            VideoPlayer->Stop();
        ShutDownApplication();
        plat::PostQuitMessage(0);
        ExitRequested = 1;
        return 0;
    case plat::kMsgEraseBackground:
        return 0;
    case plat::kMsgActivateApp:
        AppActive = static_cast<int32_t>(wParam);
        if (timer) {
            if (wParam) {
                GameTimer->Resume();
                // A full screen lost its display mode while in the background.
                if (!WindowedMode && Screen)
                    Screen->RestoreVideoMode();
            } else if (!WindowedMode) {
                // Game time stops while a full screen is in the background.
                GameTimer->running = false;
            }
        }
        return 0;
    case plat::kMsgKeyDown:
    case plat::kMsgSysKeyDown:
        if (!timer)
            return 0;
        TranslateKeyMessage(static_cast<uint32_t>(wParam), l);
        if (CtrlDown) {
            uint32_t code = static_cast<uint32_t>(wParam);
            if (code == 107)
                code = '+';
            else if (code == 109)
                code = '-';
            TranslateCharMessage(code, l);
        }
        return 0;
    case plat::kMsgKeyUp:
    case plat::kMsgSysKeyUp:
        if (wParam == 27 && VideoPlaying())
            VideoPlayer->Stop();
        if (timer)
            TranslateKeyUpMessage(static_cast<uint32_t>(wParam), l);
        return 0;
    case plat::kMsgChar:
        if (timer && !CtrlDown)
            TranslateCharMessage(static_cast<uint32_t>(wParam), l);
        return 0;
    case plat::kMsgLButtonDown:
        if (VideoPlaying())
            VideoPlayer->Stop();
        if (timer) {
            LeftButtonDown = 1;
            QueueMouseEvent(_CKVEVT_MOUSELBDOWN_, wParam, lParam);
        }
        return 0;
    case plat::kMsgLButtonUp:
        if (VideoPlaying()) {
            VideoPlayer->Stop();
            return 0;
        }
        if (timer) {
            LeftButtonDown = 0;
            QueueMouseEvent(_CKVEVT_MOUSELBUP_, wParam, lParam);
        }
        return 0;
    case plat::kMsgLButtonDoubleClick:
        if (timer)
            QueueMouseEvent(_CKVEVT_MOUSELBDOUBLECLICK_, wParam, lParam);
        return 0;
    case plat::kMsgRButtonDown:
        if (timer) {
            RightButtonDown = 1;
            QueueMouseEvent(_CKVEVT_MOUSERBDOWN_, wParam, lParam);
        }
        return 0;
    case plat::kMsgRButtonUp:
        if (timer) {
            RightButtonDown = 0;
            QueueMouseEvent(_CKVEVT_MOUSERBUP_, wParam, lParam);
        }
        return 0;
    case plat::kMsgMouseWheel:
        if (timer) {
            int32_t notches = static_cast<int16_t>(static_cast<uint32_t>(wParam) >> 16) / 120;
            PostInputEvent(_CKVEVT_MOUSEWHEEL_, 0, notches, static_cast<int32_t>(l & 0xFFFF) - CScreen::screenRect.left,
                           static_cast<int32_t>(l >> 16) - CScreen::screenRect.top);
        }
        return 0;
    case plat::kMsgMoving: {
        plat::Rect rect;
        if (Screen && plat::GetWindowRect(&rect))
            Screen->SetScreenRect(rect);
        return 0;
    }
    default:
        return plat::DefWindowProc(message, wParam, lParam);
    }
}

void ShutDownApplication()
{
    // 1. The game timer stops first, so no timer callback runs during the rest.
    DestroyGameTimer();
    // The front end's page and the pages' shared shadows go with the screen they were drawn for.
    if (FrontEnd)
        FrontEnd->CloseScreen();
    CFrontEndScreen::ReleaseShadows();
    // 2. The player's settings: the one file written at exit.
    if (UserConfig) {
        UserConfig->Save();
        delete UserConfig;
        UserConfig = nullptr;
    }
    // 3. The game session (its end stops the clock and drops pending events).
    delete GameSession;
    GameSession = nullptr;
    delete HistoryLog;
    HistoryLog = nullptr;
    delete g_console;
    g_console = nullptr;
    // 8. The video player stops a playing video.
    delete VideoPlayer;
    VideoPlayer = nullptr;
    // 9. The music, then sound.
    DeleteMusicPlayer();
    // 12. Sound.
    delete DirectSound;
    DirectSound = nullptr;
    // 13. The unit database, after the last game has ended.
    GlobalData.FreeUnitDatabase();
    // 14. The map.
    DestroyWorldMap();
    delete WorldMap;
    WorldMap = nullptr;
    // The info overlays and the window manager, before the draw list they are entered in.
    DestroyInfoOverlayManager();
    delete WindowManager;
    WindowManager = nullptr;
    FreeWindowFrames();
    FreeButtonSkins();
    // 23. The draw list.
    delete DrawList;
    DrawList = nullptr;
    // The fonts, which start-up owns.
    FreeStartupFonts();
    FreeBattleProgressPictures();
    FreeGameScreenMarkers();
    // 24. The screen.
    if (Screen) {
        Screen->Release();
        delete Screen;
        Screen = nullptr;
    }
    // 25. The input object.
    delete InputState;
    InputState = nullptr;
    // 26. The network interface and its session.
    if (NetworkInterface) {
        NetworkInterface->DestroySession();
        delete NetworkInterface;
        NetworkInterface = nullptr;
    }
}

void CloseHeadlessScreen()
{
    if (Screen) {
        Screen->Release();
        delete Screen;
        Screen = nullptr;
    }
    CScreen::pixelFormat = 2;
    CScreen::colorKey = 0;
    RebuildPaletteTables();
    plat::CloseMainWindowSilently();
}
