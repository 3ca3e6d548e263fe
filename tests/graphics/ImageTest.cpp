/*
 * Checks images, the screen and the cursor against a headless display. Images are loaded from BMP
 * files that the tests write into their folder, then inspected for depth, colour key, locking and
 * fallback. The screen tests draw into the static back buffer, present it and read the presented
 * frame back. Cursor tests add a mouse position and the cursor table, which is filled again after
 * some mode changes. Tests that alter globals which the fixture does not reset put them back
 * themselves.
 */
#include "graphics/Image.h"

#include <memory>

#include "engine/GameTimer.h"
#include "app/MainWindow.h"
#include "core/StartupSettings.h"
#include "graphics/GraphicsFixture.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace {

using qvtest::ScreenTest;

TEST_F(ScreenTest, ImagesFromFilesReportTheirDepthAndFallBackToTheDummy)
{
    // The picture that replaces a file which cannot be found. Its size of 6 by 4 is how the checks
    // below recognise it.
    qvtest::WriteFile("gfx/dummy.bmp", qvtest::MakeBmp24(6, 4, 0x808080));
    CImage missing("gfx\\nothing.bmp", CImageBase::kSystem, false);
    EXPECT_STREQ(missing.name, "gfx\\dummy.bmp");
    EXPECT_TRUE(missing.IsDummy());
    EXPECT_EQ(missing.width, 6);
    EXPECT_EQ(missing.height, 4);
    // The stand-in is kept in memory, but a changed file is read again.
    CImage again("gfx\\nothing.bmp", CImageBase::kSystem, false);
    EXPECT_EQ(again.width, 6);
    // The new size tells a fresh read from the kept copy.
    qvtest::WriteFile("gfx/dummy.bmp", qvtest::MakeBmp24(7, 5, 0x808080));
    CImage changed("gfx\\other.bmp", CImageBase::kSystem, false);
    EXPECT_TRUE(changed.IsDummy());
    EXPECT_EQ(changed.width, 7);
    EXPECT_EQ(changed.height, 5);
    CImage video("gfx\\other.bmp", CImageBase::kVideo, false);
    EXPECT_TRUE(video.IsDummy());
    EXPECT_EQ(video.width, 7);

    qvtest::WriteFile("rgb.bmp", qvtest::MakeBmp24(3, 2, 0xFF0000));
    // A 24-bit file is converted to the 16-bit screen format, so pure red reads back as 0xF800.
    // Nothing in it matches the colour key, so has_key stays 0.
    CImage rgb("rgb.bmp", CImageBase::kSystem, false);
    EXPECT_STREQ(rgb.name, "rgb.bmp");
    EXPECT_EQ(rgb.bits_per_pixel, 16);
    EXPECT_EQ(rgb.bytes_per_pixel, 2);
    EXPECT_EQ(rgb.mode, CImageBase::kSystem);
    EXPECT_EQ(At(rgb, 2, 1), 0xF800);
    EXPECT_EQ(rgb.has_key, 0);

    // Width 9: the surface is 5 pixels wide (rounded up) and each row holds the 9 indexes.
    qvtest::WriteFile("indexes.bmp", qvtest::MakeBmp8(9, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}));
    CImage indexed("indexes.bmp", CImageBase::kSystem, false);
    EXPECT_EQ(indexed.bits_per_pixel, 8);
    EXPECT_EQ(indexed.bytes_per_pixel, 1);
    ASSERT_NE(indexed.surface, nullptr);
    // Five 16-bit pixels make 10 bytes, enough for the 9 indexes of a row.
    EXPECT_EQ(indexed.surface->Width(), 5);
    EXPECT_EQ(At8(indexed, 8, 0), 9);
    EXPECT_EQ(At8(indexed, 8, 1), 1);
    // The second row runs from 9 down to 1, so column 8 holds index 1, which counts as
    // transparent, and column 7 holds 2, which does not.
    EXPECT_TRUE(indexed.IsTransparentAt(8, 1));
    EXPECT_FALSE(indexed.IsTransparentAt(7, 1));

    qvtest::WriteFile("green.bmp", qvtest::MakeBmp24(2, 2, 0x00FF00));
    // Pure green becomes 0x07E0, the colour key in 565, so the image is marked as having
    // transparent pixels.
    CImage green("green.bmp", CImageBase::kSystem, false);
    EXPECT_EQ(green.has_key, 1);
    EXPECT_TRUE(green.IsTransparentAt(0, 0));

    CImage sized(7, 3, 16, CImageBase::kSystem);
    EXPECT_STREQ(sized.name, "sized image");
    EXPECT_EQ(At(sized, 6, 2), 0);
}

TEST_F(ScreenTest, AFourBitFileUnderValidationIsReportedOnceAndLoaded)
{
    detail::ResetLogState();
    ValidationSwitch = true;
    // Starting from zero makes the later value 1 mean that the file was reported once.
    ExternalErrorCount = 0;
    qvtest::BmpLayout s;
    s.width = 4;
    s.height = 1;
    s.bits = 4;
    // Sixteen entries of four bytes. Four pixels of 4 bits fill two bytes, padded to a row of
    // four.
    s.table = std::string(64, '\0');
    s.data = std::string(4, '\0');
    qvtest::WriteFile("four.bmp", qvtest::MakeBmp(s));
    CImage image("four.bmp", CImageBase::kSystem, false);
    EXPECT_STREQ(image.name, "four.bmp");
    EXPECT_EQ(ExternalErrorCount, 1);
    detail::ResetLogState();
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("ERROR : Unsupported image bit count (4) for [four.bmp]!\n"), std::string::npos) << log;
    ValidationSwitch = false;
    // The fixture resets ValidationSwitch but not this counter, so the test must clear it.
    ExternalErrorCount = 0;
}

TEST_F(ScreenTest, LocksCountOnceAndALostSurfaceIsRestoredOrGivenUp)
{
    CImage image(8, 8, 16, CImageBase::kSystem);
    uint8_t* first = image.Lock();
    ASSERT_NE(first, nullptr);
    // A second Lock returns the same pointer and leaves the count at 1, so a single Unlock frees
    // the surface however many locks came before.
    EXPECT_EQ(image.Lock(), first);
    EXPECT_EQ(image.lock_count, 1);
    image.Unlock();
    EXPECT_EQ(image.lock_count, 0);
    EXPECT_EQ(image.surface->LockCount(), 0);

    image.surface->Lose();
    EXPECT_NE(image.Lock(), nullptr);  // restored by the lock loop
    image.Unlock();
    // With true the loss is permanent, so Lock must give up with null and leave the count at 0.
    image.surface->Lose(true);
    EXPECT_EQ(image.Lock(), nullptr);  // stays lost: the loop ends
    EXPECT_EQ(image.lock_count, 0);
    image.Fill(0x1234);  // nothing drawn, nothing hangs
}

// One width or height is added or taken away at the edge: -1 becomes 1023 and 1024 becomes 0.
// Scrolling from (0, 0) by (-2, -1) gives 1022 of 1024 and 3 of 4.
TEST_F(ScreenTest, RingOriginWrapsOnce)
{
    CImage image(1024, 4, 16, CImageBase::kSystem);
    image.SetRingOrigin(-1, 0);
    EXPECT_EQ(image.origin_x, 1023);
    image.SetRingOrigin(1024, 0);
    EXPECT_EQ(image.origin_x, 0);
    image.ScrollRingOrigin(-2, -1);
    EXPECT_EQ(image.origin_x, 1022);
    EXPECT_EQ(image.origin_y, 3);
}

TEST_F(ScreenTest, PresentingCopiesTheBackBufferAndNothingWhileInactive)
{
    CScreen::backBuffer->Fill(0x001F);
    const uint64_t before = plat::PresentedFrameCount();
    AppActive = 0;
    // A copy, so the comparison after the call still has the old value.
    const plat::Rect rect = CScreen::screenRect;
    PresentFrame();
    EXPECT_EQ(plat::PresentedFrameCount(), before);
    EXPECT_EQ(CScreen::screenRect.left, rect.left);
    AppActive = 1;
    PresentFrame();
    EXPECT_EQ(plat::PresentedFrameCount(), before + 1);
    ASSERT_NE(plat::LastPresentedFrame(), nullptr);
    // The last pixel of the frame, to show that the copy reaches the far corner.
    EXPECT_EQ(plat::LastPresentedFrame()->PixelAt(1023, 767), 0x001F);
}

// Feeds the move through the input layer, as a real one would come, and the next presentation
// reads the cursor position from there.
void MoveMouse(int x, int y)
{
    plat::RawEvent move;
    move.kind = plat::RawKind::MouseMove;
    move.x = x;
    move.y = y;
    plat::Input().Feed(move);
}

TEST_F(ScreenTest, TheCursorTableAndTheCursorAtPresentation)
{
    qvtest::WriteFile("gfx/interface/cursor_active.bmp", qvtest::MakeBmp24(16, 16, 0xFFFFFF));
    // Slot 0 is never handed out: the first image gets 1 and the count becomes 2. That leaves 0
    // free to mean no cursor, and a refused load.
    EXPECT_EQ(LoadCursorImage("gfx\\interface\\cursor_active.bmp"), 1);
    EXPECT_EQ(CScreen::cursorCount, 2);
    SetCurrentCursor(1);
    // Windowed: never drawn.
    CScreen::backBuffer->Fill(0);
    MoveMouse(10, 10);
    PresentFrame();
    // (12, 12) lies inside a 16 by 16 cursor at (10, 10), so it would be white if the cursor were
    // drawn.
    EXPECT_EQ(plat::LastPresentedFrame()->PixelAt(12, 12), 0);

    CImage* earlier = CScreen::backBuffer;  // a new mode keeps it until the screen goes
    // The last argument false asks for full screen, where the cursor is drawn into the frame.
    ASSERT_TRUE(screen_->SetVideoMode(1024, 768, 16, false));
    EXPECT_NE(CScreen::backBuffer, earlier);
    EXPECT_EQ(CScreen::retiredBackBuffers.back(), earlier);
    FreeCursorImages();
    EXPECT_EQ(LoadCursorImage("gfx\\interface\\cursor_active.bmp"), 1);
    SetCurrentCursor(1);
    CScreen::backBuffer->Fill(0);
    // Clears the mark that the cursor was already drawn in this frame, so the next presentation
    // draws it.
    CScreen::wrapper->cursor_drawn = 0;
    // From (1020, 760) a 16 by 16 cursor would reach past both edges; columns 1020 to 1023 and
    // rows 760 to 767 remain. Column 1019 is just outside it.
    MoveMouse(1020, 760);
    PresentFrame();
    const plat::Surface* frame = plat::LastPresentedFrame();
    EXPECT_EQ(frame->PixelAt(1023, 767), 0xFFFF);  // cut at the edges
    EXPECT_EQ(frame->PixelAt(1019, 767), 0);
    // Once a frame: a second draw before the flip draws nothing.
    MoveMouse(100, 100);
    CScreen::wrapper->DrawCursor(CScreen::cursorTable[1], CScreen::cursorTable[0]);
    EXPECT_EQ(plat::PrimarySurface()->PixelAt(100, 100), 0xFFFF);
    CScreen::wrapper->DrawCursor(CScreen::cursorTable[1], CScreen::cursorTable[0]);

    // Current cursor 0, or one not below the count: no cursor.
    SetCurrentCursor(0);
    MoveMouse(50, 50);
    PresentFrame();
    EXPECT_EQ(plat::LastPresentedFrame()->PixelAt(52, 52), 0);

    // Sixteen cursor images fit; a 17th is refused.
    for (int i = CScreen::cursorCount; i < CScreen::kCursorSlots; ++i)
        EXPECT_EQ(LoadCursorImage("gfx\\interface\\cursor_active.bmp"), i);
    EXPECT_EQ(LoadCursorImage("gfx\\interface\\cursor_active.bmp"), 0);
    EXPECT_EQ(CScreen::cursorCount, CScreen::kCursorSlots);
}

TEST_F(ScreenTest, ResetReloadsTheCursorAndPresentRectShowsOneRectangle)
{
    // ResetVideoMode loads this picture itself, so the file must exist before the call.
    qvtest::WriteFile("gfx/interface/cursor_active.bmp", qvtest::MakeBmp24(16, 16, 0xFFFFFF));
    CImage* earlier = CScreen::backBuffer;
    screen_->ResetVideoMode();
    EXPECT_NE(CScreen::backBuffer, earlier);
    EXPECT_EQ(CScreen::backBuffer->width, 1024);
    EXPECT_EQ(CScreen::cursorCount, 2);
    EXPECT_EQ(CScreen::currentCursor, 1);
    CImage* kept = CScreen::backBuffer;
    // Unlike the reset, restoring keeps the back buffer and does not add a second copy of the
    // cursor.
    screen_->RestoreVideoMode();
    EXPECT_EQ(CScreen::backBuffer, kept);
    EXPECT_EQ(CScreen::cursorCount, 2);

    CScreen::backBuffer->Fill(0x00FF);
    // Clears what is on show, so any pixel outside the rectangle stays 0.
    plat::PrimarySurface()->Fill(0);
    // Right and bottom are excluded: columns 10 to 29 and rows 20 to 39 are copied.
    PresentRect(plat::Rect{10, 20, 30, 40});
    const plat::Surface* frame = plat::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->PixelAt(10, 20), 0x00FF);
    EXPECT_EQ(frame->PixelAt(29, 39), 0x00FF);
    EXPECT_EQ(frame->PixelAt(30, 39), 0);
    EXPECT_EQ(frame->PixelAt(9, 20), 0);
}

TEST_F(ScreenTest, AnUnknownDesktopFormatFailsTheModeSet)
{
    // The mode set reads this setting, so it is changed before the call. The failed attempt must
    // leave pixelFormat at its former value of 2.
    plat::Headless().format = plat::kFormatUnknown;
    EXPECT_FALSE(screen_->SetVideoMode(640, 480, 16, true));
    EXPECT_EQ(CScreen::pixelFormat, 2);
    plat::Headless().format = plat::kFormat555;
    ASSERT_TRUE(screen_->SetVideoMode(640, 480, 16, true));
    EXPECT_EQ(CScreen::pixelFormat, 1);
    // Green has five bits in 555, so pure green is 31 << 5 = 0x03E0 instead of 0x07E0.
    EXPECT_EQ(CScreen::colorKey, 0x03E0u);
    CImage* back = CScreen::backBuffer;
    ASSERT_TRUE(screen_->ChangeVideoMode(640, 480, 16, true));
    EXPECT_EQ(CScreen::backBuffer, back);  // kept: whoever draws there goes on working
}

}  // namespace

TEST_F(ScreenTest, ActivationInFullScreenRestoresTheModeAndItsCursor)
{
    qvtest::WriteFile("gfx/interface/cursor_active.bmp", qvtest::MakeBmp24(16, 16, 0xFFFFFF));
    CGameTimer timer;
    CGameTimer* previousTimer = GameTimer;
    // The global points at a local object for the length of the test and must be put back before
    // that object goes.
    GameTimer = &timer;
    const int32_t previousWindowed = WindowedMode;

    WindowedMode = 1;
    // Empties the table, so any count above 0 later comes from the activation message.
    FreeCursorImages();
    MainWindowProc(plat::kMsgActivateApp, 1, 0);
    EXPECT_EQ(CScreen::cursorCount, 0);  // windowed: nothing to restore

    WindowedMode = 0;
    MainWindowProc(plat::kMsgActivateApp, 0, 0);
    EXPECT_EQ(CScreen::cursorCount, 0);
    // The first parameter is 1 for activation and 0 for deactivation. Only activation in full
    // screen fills the table again: slot 0 plus the loaded cursor makes 2, and that cursor becomes
    // current.
    MainWindowProc(plat::kMsgActivateApp, 1, 0);
    EXPECT_EQ(CScreen::cursorCount, 2);
    EXPECT_EQ(CScreen::currentCursor, 1);
    EXPECT_EQ(AppActive, 1);

    // The fixture's TearDown resets neither of these two globals.
    WindowedMode = previousWindowed;
    GameTimer = previousTimer;
}
