#include "graphics/PatternPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/StartupSettings.h"
#include "graphics/DirectSound.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/RandomSource.h"
#include "platform/Timer.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

// The effects 0 to 33 loaded from one small file, as start-up loads them; ticks every 15 ms.
class Patterns : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        plat::UseVirtualTimers(true);
        plat::audio::SetHeadlessOutputFile("");
        saved_ = SoundEffectsEnabled;
        SoundEffectsEnabled = 1;
        qvtest::WriteFile("shot.wav", qvtest::MakeWave({}));
        sound_ = std::make_unique<CDirectSound>();
        for (int id = 0; id < 34; ++id)
            ASSERT_TRUE(sound_->LoadSound(id, "shot.wav", id < 12));
        DirectSound = sound_.get();
        // The mixer's clock was started first, so at equal times it pulls before the tick.
        tick_.reset(plat::CreateTimer());
        tick_->Start(15, [] { PatternPlayer::Tick(); });
        PatternPlayer::PublishListeningPoint(0, 0);
    }
    void TearDown() override
    {
        tick_.reset();
        PatternPlayer::Clear();
        DirectSound = nullptr;
        sound_.reset();
        SoundEffectsEnabled = saved_;
        plat::UseVirtualTimers(false);
        TempDirTest::TearDown();
    }
    void Advance(uint64_t ms)
    {
        for (uint64_t t = 0; t < ms; t += 5)
            plat::AdvanceVirtualTime(5);
    }
    std::vector<plat::audio::PlayRecord> Log() { return sound_->device->GetMixer().PlayLog(); }

    uint8_t saved_ = 1;
    std::unique_ptr<CDirectSound> sound_;
    std::unique_ptr<plat::Timer> tick_;
};

TEST_F(Patterns, TheLandBattleKeepsItsRhythmAndIsHeardNearTheCentre)
{
    auto* near = new CPatternRun(LandBattlePattern, 4, 1000, 0);  // d 125: volume 67
    PatternPlayer::Play(near);
    PatternPlayer::Play(near);
    EXPECT_EQ(PatternPlayer::RunCount(), 1);
    Advance(1000);
    auto log = Log();
    ASSERT_GE(log.size(), 2u);
    // Step 0 plays at the first tick and waits 8 updates of 4 ticks: 480 ms to step 1.
    EXPECT_EQ(log[1].timeMs - log[0].timeMs, 480u);
    EXPECT_EQ(near->step_index, 3);
    for (const auto& play : log) {
        EXPECT_GE(play.slot, 6);
        EXPECT_LE(play.slot, 11);
    }
    EXPECT_EQ(near->GetAudibility(0, 0), 67);
    PatternPlayer::Stop(near);
    EXPECT_EQ(PatternPlayer::RunCount(), 0);
    delete near;

    // d = 384 is out of hearing: the run goes on stepping in silence.
    sound_->device->GetMixer().ClearPlayLog();
    CPatternRun far(LandBattlePattern, 4, 3072, 0);
    EXPECT_EQ(far.GetAudibility(0, 0), 0);
    PatternPlayer::Play(&far);
    Advance(1000);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(far.step_index, 3);
    // The listening point moves to it: heard at full 192 - 0.
    PatternPlayer::PublishListeningPoint(3072, 0);
    EXPECT_EQ(far.GetAudibility(3072, 0), 192);
    Advance(1000);
    EXPECT_FALSE(Log().empty());
    PatternPlayer::Stop(&far);
}

TEST_F(Patterns, StepsChainWaitAndEnd)
{
    auto step = [](uint32_t op, uint8_t count, uint32_t sound, uint8_t volume) {
        SoundStep s{};
        s.op = op;
        s.count = count;
        s.sounds[0] = sound;
        s.volume = volume;
        return s;
    };
    // A positionless run: silent step (volume 0) waiting 2, two plays in one tick, a wait, the end.
    const SoundStep steps[] = {step(kStepPlay, 2, 20, 0), step(kStepPlay, 0, 21, 100), step(kStepPlay, 0, 22, 100),
                               step(kStepWait, 0, 0, 0), step(kStepPlay, 3, 23, 100), step(kStepEnd, 0, 0, 0)};
    CPatternRun run(steps, 1, -1, -1);
    EXPECT_EQ(run.Step(0, 0), 1);  // step 0: silent, waits 2
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(run.Step(0, 0), 1);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(run.Step(0, 0), 1);  // steps 1 to 4 in one tick
    auto log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].slot, 21);
    EXPECT_EQ(log[1].slot, 22);
    EXPECT_EQ(log[2].slot, 23);
    EXPECT_EQ(run.Step(0, 0), 1);
    EXPECT_EQ(run.Step(0, 0), 1);
    EXPECT_EQ(run.Step(0, 0), 0);  // the end step

    // The player deletes a run that ends (the sanitizers see a double delete or a leak).
    auto* ending = new CPatternRun(steps, 1, -1, -1);
    PatternPlayer::Play(ending);
    Advance(200);
    EXPECT_EQ(PatternPlayer::RunCount(), 0);
}

TEST_F(Patterns, PlaysAndTicksNeverMoveTheGameGenerator)
{
    plat::SeedRandom(4242);
    const uint32_t before = plat::RandomState();
    CPatternRun land(LandBattlePattern, 1, 0, 0), air(AirBattlePattern, 1, 10, 10), sea(NavalBattlePattern, 1, -1, -1),
        bombard(BombardmentPattern, 1, 0, 0);
    for (CPatternRun* r : {&land, &air, &sea, &bombard})
        PatternPlayer::Play(r);
    Advance(15 * 250);
    for (int i = 0; i < 1000; ++i)
        sound_->PlayOneOf3(0, 1, 2);
    EXPECT_EQ(plat::RandomState(), before);
    EXPECT_GT(Log().size(), 1000u);
    for (CPatternRun* r : {&land, &air, &sea, &bombard})
        PatternPlayer::Stop(r);
}

}  // namespace
