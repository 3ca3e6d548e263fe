// A headless screen with the sample world's pictures and fonts, a clock whose raw ticks the test
// sets, and input events built as the translation posts them.
#pragma once
#include <filesystem>
#include <memory>

#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "graphics/BitmapFont.h"
#include "graphics/GraphicsFixture.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"

namespace qvtest {

class UiTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "gfx", "gfx",
                              std::filesystem::copy_options::recursive);
        LoadStartupFonts();
        GameTimer = new CGameTimer();
        ResetInputState();
        // Windows opened without a place open where a fresh program opens them, whatever ran before.
        CascadePosition = CPoint{300, 100};
    }
    void TearDown() override
    {
        delete GameTimer;
        GameTimer = nullptr;
        ResetInputState();
        FreeStartupFonts();
        ScreenTest::TearDown();
    }

    /** The sample world's texts: its config folder copied here and the text database loaded. */
    static void LoadSampleTexts()
    {
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "config", "config",
                              std::filesystem::copy_options::recursive);
        TextDB.LoadAll(0);
    }
    /** The texts, the window frames of styles 16 and 8 and the button skins; no window covers the
     *  screen yet. */
    static void LoadSampleWindowParts()
    {
        LoadSampleTexts();
        LoadWindowFrames(16);
        LoadWindowFrames(8);
        LoadButtonSkins();
        ResetCoveredSpans();
    }
    std::unique_ptr<CInputEvent> Input(uint16_t type, int32_t x = 0, int32_t y = 0, int32_t code = 0, int32_t word = 0)
    {
        auto e = std::make_unique<CInputEvent>(type, kSystemReceiverId);
        e->Fill(code, word, x, y);
        return e;
    }
    std::unique_ptr<CKVEvent14> Tick() { return std::make_unique<CKVEvent14>(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId); }
    void Mouse(int32_t x, int32_t y, bool left)
    {
        MousePosition = CPoint{x, y};
        LeftButtonDown = left ? 1 : 0;
    }
    void Now(uint32_t ticks) { GameTimer->rawTicks = ticks; }
    CBitmapFont* Font(const char* name = "eurostilecond14.bmp") { return CFontRegistry::GetFont(name); }
};

}  // namespace qvtest
