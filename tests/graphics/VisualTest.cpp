// Visuals share images by name, animate by elapsed ticks and hit-test their frame; the draw list
// draws by depth and hands the animation tick from the top down.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/DrawList.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/Visual.h"
#include "support/TempDir.h"

namespace {

/** The animation tick with its elapsed timer ticks. */
class Tick {
public:
    // The block is declared before the event, so it is zeroed before the event's constructor gets
    // its address. A temporary Tick lives until the end of the full expression, which keeps the
    // pointer from get() valid during the HandleEvent call it is passed to.
    explicit Tick(uint32_t ticks) : event_(block_, sizeof block_)
    {
        event_.SetType(_CKVEVT_TICK_ANIMATIONS_);
        event_.SetU32(14, ticks);
    }
    CKVEvent* operator->() { return &event_; }
    CKVEvent* get() { return &event_; }

private:
    // The tick count is a 32-bit value at offset 14, so it ends exactly at byte 18.
    uint8_t block_[18] = {};
    CKVEvent event_;
};

/** Writes what it is asked to draw and to handle into one shared log. */
class CLogged : public CDrawable {
public:
    // The log is held by reference and must outlive the drawable. The answer is what HandleEvent
    // returns, which lets a test choose how the list or container reacts.
    CLogged(std::string n, std::vector<std::string>& log, int32_t answer = 0) : tag(std::move(n)), log_(log), answer_(answer) {}
    int32_t Draw(int32_t argument) override
    {
        log_.push_back("draw " + tag + std::to_string(argument));
        return 0;
    }
    int32_t HandleEvent(CKVEvent*) override
    {
        log_.push_back("tick " + tag);
        return answer_;
    }
    std::string tag;

private:
    std::vector<std::string>& log_;
    int32_t answer_;
};

class VisualTest : public qvtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // 4 frames of 32 by 8.
        qvtest::WriteFile("gfx/strip.bmp", qvtest::MakeBmp24(128, 8, 0xC08040));
        DrawList = new CDrawList();
    }
    void TearDown() override
    {
        delete DrawList;
        // The list is a global, so it is cleared as well as deleted to leave no dangling pointer
        // for later tests.
        DrawList = nullptr;
        ScreenTest::TearDown();
    }
};

TEST_F(VisualTest, DrawListDrawsByDepthAndTicksFromTheTop)
{
    std::vector<std::string> log;
    CLogged a("A", log), b("B", log), c("C", log, 3), twice("T", log);
    DrawList->Insert(&a, 100, 0);
    DrawList->Insert(&b, 100, 0);
    DrawList->Insert(&c, 50, 0);
    DrawList->Insert(&twice, 350, 0);
    DrawList->Insert(&twice, 90, 1);
    DrawList->DrawAll();
    // Lower depths are drawn first. At the equal depth 100 the later insertion, B, is drawn before
    // A, so A ends up on top and is also ticked before B.
    EXPECT_EQ(log, (std::vector<std::string>{"draw C0", "draw T1", "draw B0", "draw A0", "draw T0"}));
    log.clear();
    // A 3 does not stop the walk; the argument-1 entry gets no tick.
    Tick tick(1);
    EXPECT_EQ(DrawList->HandleEvent(tick.get()), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"tick T", "tick A", "tick B", "tick C"}));
    // Removal with an argument needs an entry with that same argument. Without one, both entries
    // of T go, taking the list from five to three.
    EXPECT_FALSE(DrawList->Remove(&twice, 2));
    DrawList->Remove(&twice);
    EXPECT_EQ(DrawList->entries.size(), 3u);
}

TEST_F(VisualTest, TwoVisualsWrappingInOneFrameGoOnTwoTicks)
{
    // These are on the heap because the list deletes a visual that reports its end.
    auto* low = new CVisual("gfx\\strip.bmp");
    auto* high = new CVisual("gfx\\strip.bmp");
    for (CVisual* v : {low, high}) {
        v->SetFrameCount(4);
        v->ticks_per_frame = 10;
        v->delete_when_done = 1;
    }
    DrawList->Insert(low, 401, 0);
    DrawList->Insert(high, 501, 0);
    const int32_t live = LiveVisualCount;
    // A full cycle is 4 frames of 10 ticks. This tick brings both visuals to frame 2, and the next
    // 20 bring the higher one to the wrap. Its deletion ends the walk, so the lower stays at frame
    // 2 until the third tick.
    EXPECT_EQ(DrawList->HandleEvent(Tick(20).get()), 0);
    EXPECT_EQ(DrawList->HandleEvent(Tick(20).get()), 3);  // both wrap; the higher goes
    EXPECT_EQ(LiveVisualCount, live - 1);
    ASSERT_EQ(DrawList->entries.size(), 1u);
    EXPECT_EQ(DrawList->entries[0].drawable, low);
    EXPECT_EQ(DrawList->HandleEvent(Tick(20).get()), 3);  // the other, which that tick missed, on the next
    EXPECT_TRUE(DrawList->entries.empty());
    EXPECT_EQ(LiveVisualCount, live - 2);
}

TEST_F(VisualTest, VisualsShareOneImageByNameAndPrivateCopiesStayApart)
{
    const uint32_t before = imagecache::EntryCount();
    auto first = std::make_unique<CVisual>("gfx\\dummy.bmp");
    // A visual made without a name takes the dummy picture, so it shares the first one's image and
    // adds no cache entry.
    auto second = std::make_unique<CVisual>();
    ASSERT_EQ(first->image, second->image);
    EXPECT_EQ(first->image->reference_count, 2);
    EXPECT_EQ(imagecache::EntryCount(), before + 1);
    // The entry lasts as long as one visual still uses the image; the release by the last one
    // removes it from the cache.
    first.reset();
    EXPECT_EQ(imagecache::Find("gfx\\dummy.bmp"), second->image);
    second.reset();
    EXPECT_EQ(imagecache::Find("gfx\\dummy.bmp"), nullptr);
    EXPECT_EQ(imagecache::EntryCount(), before);

    // Case variants usually hash apart and load twice.
    CVisual upper("gfx\\STRIP.bmp"), lower("gfx\\strip.bmp");
    EXPECT_NE(upper.image, lower.image);
    CVisual other("gfx\\strip.bmp");
    ASSERT_EQ(other.image, lower.image);
    CPalette* palette = GetPalette("shared.act");
    lower.SetPalette(palette);
    EXPECT_EQ(other.GetPalette(), palette);  // a shared image's palette reaches every visual of it
    // Going private gives up this visual's share, so the count on the common image falls from 2 to
    // 1.
    ASSERT_TRUE(other.MakeImagePrivate());
    EXPECT_NE(other.image, lower.image);
    EXPECT_EQ(lower.image->reference_count, 1);
    other.image->Fill(0x1234);
    EXPECT_NE(At(*lower.image, 0, 0), 0x1234);  // the other does not see the private copy's pixels
    // A visual made from a size has no shared image to copy, so the call reports false.
    CVisual sized(8, 8, 16);
    EXPECT_FALSE(sized.MakeImagePrivate());
    CVisual bare;
    // Only the first release has an image to give up. Afterwards the visual is still usable and
    // reports a height of 0.
    EXPECT_TRUE(bare.ReleaseImage());
    EXPECT_FALSE(bare.ReleaseImage());
    EXPECT_EQ(bare.GetHeight(), 0);
}

TEST_F(VisualTest, AMissingFrontEndPictureIsSaidOnce)
{
    qvtest::WriteFile("gfx/interface/frontend/broken.bmp", "BM no bitmap at all");
    // With the game's dummy picture there, as it ships, a missing one stands as the dummy.
    for (const bool withDummy : {false, true}) {
        SCOPED_TRACE(withDummy ? "with the dummy picture" : "without it");
        if (withDummy) {
            std::filesystem::copy_file("gfx/strip.bmp", "gfx/dummy.bmp");
            // The second round must find only its own lines in the log.
            std::filesystem::remove("savedebug.txt");
        }
        {
            // Two visuals ask for the same missing name while both are alive, which is what the
            // single expected log line is about. The inner scope destroys all six before the log
            // is read and before the next round loads the names again.
            CVisual missing("GFX\\interface\\frontend\\nothing.bmp");
            CVisual again("GFX\\interface\\frontend\\nothing.bmp");
            CVisual broken("gfx\\interface\\frontend\\broken.bmp");
            CVisual dummy;
            CVisual fine("gfx\\strip.bmp");
            CVisual world("gfx\\map\\nothing.bmp");  // the world's pictures are its own choice
        }
        detail::ResetLogState();
        const std::string log = qvtest::ReadFile("savedebug.txt");
        const std::string line = "ERROR : The picture GFX\\interface\\frontend\\nothing.bmp is missing or no bitmap";
        ASSERT_NE(log.find(line), std::string::npos) << log;
        // Searching from one character past the first match must find nothing, which proves the
        // line occurs exactly once.
        EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
        EXPECT_NE(log.find("The picture gfx\\interface\\frontend\\broken.bmp"), std::string::npos) << log;
        // The dummy's name must not appear even in the first round, when that file is absent too.
        for (const char* quiet : {"dummy.bmp", "strip.bmp", "map\\nothing.bmp"})
            EXPECT_EQ(log.find(quiet), std::string::npos) << quiet << "\n" << log;
    }
}

TEST_F(VisualTest, AnimationCarriesTicksAndWrapsOnce)
{
    CVisual v("gfx\\strip.bmp");
    v.SetFrameCount(4);
    ASSERT_EQ(v.frame_width, 32);
    v.ticks_per_frame = 10;
    // 35 ticks at 10 a frame advance three frames and carry 5. Frame 3 starts at 3 * 32 = 96 in
    // the strip.
    EXPECT_EQ(v.HandleEvent(Tick(35).get()), 0);
    EXPECT_EQ(v.current_frame, 3);
    EXPECT_EQ(v.tick_counter, 5);
    EXPECT_EQ(v.source_rect.left, 96);
    v.delete_when_done = 1;
    // The carried 5 plus 10 is enough for one more frame, which wraps to 0. The answer 1 only
    // tells the owner that the visual is done; HandleEvent does not delete it, so one on the stack
    // is fine here.
    EXPECT_EQ(v.HandleEvent(Tick(10).get()), 1);  // the wrapping tick
    EXPECT_EQ(v.current_frame, 0);

    CVisual once("gfx\\strip.bmp");
    once.SetFrameCount(4);
    once.ticks_per_frame = 10;
    once.play_once = once.delete_when_done = 1;
    // 39 ticks stop one short of the full 40, and the next tick completes the cycle. After that
    // play_once has ended the animation, so further ticks change nothing and answer 0.
    EXPECT_EQ(once.HandleEvent(Tick(39).get()), 0);
    EXPECT_EQ(once.HandleEvent(Tick(1).get()), 1);
    EXPECT_FALSE(once.IsAnimated());
    EXPECT_EQ(once.HandleEvent(Tick(50).get()), 0);
    EXPECT_EQ(once.current_frame, 0);
}

TEST_F(VisualTest, HitTestsUseTheFrameAroundTheOrigin)
{
    CVisual v("gfx\\strip.bmp");
    v.SetFrameCount(4);
    v.SetOrigin(16, 16);
    v.SetPosition(100, 100);
    // The left edge is 100 - 16 = 84 and the right edge, 84 + 32 = 116, is exclusive, so 115 hits
    // and 116 misses.
    EXPECT_TRUE(v.HitTestRect(84, 84));
    EXPECT_TRUE(v.HitTestRect(115, 84));
    EXPECT_FALSE(v.HitTestRect(116, 84));
    EXPECT_FALSE(v.HitTestRect(83, 84));
    EXPECT_TRUE(v.HitTestPixel(84, 84));  // an opaque pixel
    v.DrawAt(100, 100);
    EXPECT_EQ(At(*CScreen::backBuffer, 84, 84), RgbToPixel16(0xC0, 0x80, 0x40));
    // The whole strip has one colour, so a different pixel just right of the frame shows that only
    // one frame was drawn.
    EXPECT_NE(At(*CScreen::backBuffer, 116, 84), RgbToPixel16(0xC0, 0x80, 0x40));
}

TEST_F(VisualTest, ContainerOffersFromTheTopAndMovesOrDeletes)
{
    std::vector<std::string> log;
    CVisualContainer box;
    auto* a = new CLogged("A", log, 2);
    auto* b = new CLogged("B", log, 3);
    box.AddTail(a);
    box.AddTail(b);
    // CLogged never reads its event, so null will do. The tail is the top: B is asked first, and
    // its 3 keeps A from being asked.
    EXPECT_EQ(box.HandleEvent(nullptr), 3);
    EXPECT_EQ(log, std::vector<std::string>{"tick B"});
    box.Remove(b);
    box.children.AddHead(b);  // now A on top answers 2 and stays on top
    log.clear();
    EXPECT_EQ(box.HandleEvent(nullptr), 3);
    EXPECT_EQ(box.children.tail->value, a);
    // A child answering 1 is taken out, so the count returns to 2 while the container itself
    // answers 3.
    auto* gone = new CLogged("G", log, 1);
    box.AddTail(gone);
    EXPECT_EQ(box.HandleEvent(nullptr), 3);
    EXPECT_EQ(box.children.count, 2);
    log.clear();
    box.Draw(7);
    // Drawing runs from head to tail, the reverse of the event order, so the top child is painted
    // last.
    EXPECT_EQ(log, (std::vector<std::string>{"draw B7", "draw A7"}));
}

}  // namespace
