/*
 * Checks the music player from playlist files to the samples that reach the output. Each fixture
 * test gets a game folder of its own, in which every song is a copy of one sample tune, so songs
 * are told apart by path and not by sound. Timers are virtual and the presentation generator is
 * seeded, which makes the timing and the random choices repeat from run to run. The tests load
 * lists and ask for the next song, then look at the chosen path, the state and the log. The last
 * one compares the captured output with a separate decode of the same tune.
 */
#include "graphics/MusicPlayer.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "country/diplomacy/Diplomacy.h"
#include "core/StartupSettings.h"
#include "gamescreen/HumanCountry.h"
#include "platform/Audio.h"
#include "platform/Music.h"
#include "platform/Random.h"
#include "platform/RandomSource.h"
#include "platform/Timer.h"
#include "support/AudioCapture.h"
#include "support/TempDir.h"

namespace {

const std::string kSampleTune = std::string(QV_DATA_DIR) + "/music/sample_theme.mp3";

// Walks the linked list from its head, so the result keeps the order in which the player holds the
// songs.
std::vector<std::string> Songs(const CMusicPlayer& player, int list)
{
    std::vector<std::string> out;
    for (auto* n = player.playlists[list].head; n; n = n->next)
        out.push_back(n->value);
    return out;
}

// A game folder with a music folder; the songs are copies of the sample tune.
class Music : public qvtest::TempDirTest {
protected:
    // The base class goes first, because dir_ and the relative paths used below belong to the
    // folder it sets up.
    void SetUp() override
    {
        TempDirTest::SetUp();
        detail::ResetLogState();
        plat::UseVirtualTimers(true);
        plat::audio::SetHeadlessOutputFile((dir_ / "out.wav").string());
        std::strcpy(MusicFolder, "music");
        std::filesystem::create_directories("music");
        for (const char* song : {"one", "two", "three", "lobby", "nation"})
            std::filesystem::copy_file(kSampleTune, std::string("music/") + song + ".mp3");
        // The first-choice mark belongs to no single player object. Without this reset, a song
        // played in an earlier test would make the first choice here a random one instead of the
        // list's head.
        ResetFirstSongChoice();
        // Songs are drawn from the presentation generator, so a fixed seed gives every run the
        // same sequence.
        plat::SeedPresentationRandom(77);
    }
    // Undoes the global switches before the base class clears up. The timers and the output file
    // are shared by the whole test program and would otherwise carry over into the next test.
    void TearDown() override
    {
        plat::UseVirtualTimers(false);
        plat::audio::SetHeadlessOutputFile("");
        detail::ResetLogState();  // the log files and the error dialogs' answers stay with the test
        TempDirTest::TearDown();
    }
};

TEST_F(Music, PlaylistLinesAndMissingSongs)
{
    // Bare LF "ab" (two characters) is ignored; "xy" with CR LF is three before the cut and stays.
    const std::string longLine(300, 'z');
    // The lone CR LF leaves a single character and is dropped like "ab". The last line has no line
    // end at all and must still be read, which is why "two" closes the expected list.
    qvtest::WriteFile("music/list.txt", "ab\nxy\r\none\n\r\n" + longLine + "\nthree\r\ntwo");
    // This file exists but holds no sound, and the list keeps it all the same: loading a playlist
    // asks whether the file is there, not whether it can be decoded.
    qvtest::WriteFile("music/xy.mp3", "not sound");
    CMusicPlayer player;
    player.LoadPlaylist(CMusicPlayer::kWar, "list.txt");
    EXPECT_EQ(Songs(player, CMusicPlayer::kWar),
              (std::vector<std::string>{"music\\xy.mp3", "music\\one.mp3", "music\\three.mp3", "music\\two.mp3"}));
    // The long line was cut to 255 characters and named no file.
    detail::ResetLogState();
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("MUSIC: music\\" + std::string(255, 'z') + ".mp3 cannot be found! (list.txt)\n"),
              std::string::npos);
    // A run of 256 would mean that the line was cut too late or not at all.
    EXPECT_EQ(log.find(std::string(256, 'z')), std::string::npos);
    // A list file that cannot be found still empties the list: the four songs loaded above are
    // gone afterwards.
    player.LoadPlaylist(CMusicPlayer::kWar, "absent.txt");
    EXPECT_TRUE(player.playlists[CMusicPlayer::kWar].IsEmpty());
    player.LoadPlaylist(7, "list.txt");  // no such list: nothing
}

TEST_F(Music, TheModFolderComesFirstForListsAndSongs)
{
    // A list only the mod has, naming a song only the mod has and one only the game has.
    std::filesystem::create_directories("Mod/music");
    qvtest::WriteFile("Mod/music/modlist.txt", "modsong\r\none\r\n");
    std::filesystem::copy_file(kSampleTune, "Mod/music/modsong.mp3");
    // "two" now exists in both folders, so the path kept in the list shows which folder was
    // searched first.
    std::filesystem::copy_file(kSampleTune, "Mod/music/two.mp3");
    qvtest::WriteFile("music/modlist.txt", "three\r\n");  // the mod's copy wins
    std::strcpy(ModFolder, "Mod");
    CMusicPlayer player;
    player.LoadPlaylist(CMusicPlayer::kPeace, "modlist.txt");
    std::vector<std::string> songs = Songs(player, CMusicPlayer::kPeace);
    // The second load replaces the first list instead of adding to it, so the song at index 0 is
    // the one from the rewritten file.
    qvtest::WriteFile("Mod/music/modlist.txt", "two\r\n");
    player.LoadPlaylist(CMusicPlayer::kPeace, "modlist.txt");
    songs.push_back(Songs(player, CMusicPlayer::kPeace).at(0));
    // ModFolder is global and the Music fixture does not clear it itself, so it is emptied here,
    // before the comparison.
    ModFolder[0] = 0;
    EXPECT_EQ(songs, (std::vector<std::string>{"Mod\\music\\modsong.mp3", "music\\one.mp3", "Mod\\music\\two.mp3"}));
}

TEST_F(Music, WhichSongComesNext)
{
    qvtest::WriteFile("music/lobby.txt", "lobby\r\none\r\ntwo\r\n");
    qvtest::WriteFile("music/nation.txt", "nation\r\n");
    qvtest::WriteFile("music/event.txt", "three\r\none\r\ntwo\r\n");
    CMusicPlayer player;
    player.LoadPlaylist(CMusicPlayer::kLobby, "lobby.txt");
    player.PlayNextSong();
    EXPECT_EQ(player.current_song, "music\\lobby.mp3");  // the first choice takes the head
    EXPECT_EQ(player.state, CMediaPlayer::kPlaying);

    // Event songs are played in the order of the file, ahead of the lobby's list. event_songs_left
    // runs down with them, so three songs and three calls end at 0.
    player.LoadPlaylist(CMusicPlayer::kEvent, "event.txt");
    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i) {
        player.PlayNextSong();
        played.push_back(player.current_song);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"music\\three.mp3", "music\\one.mp3", "music\\two.mp3"}));
    EXPECT_EQ(player.event_songs_left, 0);

    // The nation's list wins over every other while it has songs.
    player.LoadPlaylist(CMusicPlayer::kNation, "nation.txt");
    for (int i = 0; i < 10; ++i) {
        player.PlayNextSong();
        EXPECT_EQ(player.current_song, "music\\nation.mp3");
    }
    player.ClearPlaylist(CMusicPlayer::kNation);
    // One song other than the lobby list's head is enough to show that the choice no longer sticks
    // to the head. Twenty draws leave ample room for it.
    bool sawOther = false;
    for (int i = 0; i < 20; ++i) {
        player.PlayNextSong();
        sawOther = sawOther || player.current_song != "music\\lobby.mp3";
    }
    EXPECT_TRUE(sawOther);  // later choices are random

    // Music off in the settings: nothing changes.
    MusicDisabled = 1;
    const std::string before = player.current_song;
    player.PlayNextSong();
    EXPECT_EQ(player.current_song, before);
    MusicDisabled = 0;
}

TEST_F(Music, TheNationsListKeepsWarAndPeaceSilent)
{
    // The sample's nation list, as the set-up screens hand it over from the scenario's header.
    std::filesystem::copy_file(std::string(QV_DATA_DIR) + "/music/sample_u00.txt", "music/sample_u00.txt");
    std::filesystem::copy_file(kSampleTune, "music/sample_theme.mp3");
    // The war and peace lists share no song, so the set of songs heard tells which list was in
    // use. The test loads no list by hand, so the files have to be there before the player is
    // created.
    qvtest::WriteFile("music/war.txt", "one\r\ntwo\r\n");
    qvtest::WriteFile("music/peace.txt", "three\r\nlobby\r\n");
    qvtest::WriteFile("music/lobby.txt", "lobby\r\n");
    plat::SeedRandom(9);
    const uint32_t gameDraws = plat::RandomState();
    CreateMusicPlayer();
    ASSERT_TRUE(MusicPlayer);
    EXPECT_FALSE(HasNationPlaylist());
    CHumanCountry human{1};
    // The global points at a local object and has to be set back to null before this function
    // returns.
    HumanCountry = &human;
    struct Case {
        const char* songs;
        bool atWar;
        std::set<std::string> allowed;
    };
    const std::set<std::string> war{"music\\one.mp3", "music\\two.mp3"};
    const std::set<std::string> peace{"music\\three.mp3", "music\\lobby.mp3"};
    const std::set<std::string> nation{"music\\sample_theme.mp3"};
    // The order of the cases matters. The empty name must remove the nation's list left by the
    // case before it. The last name leads to a file that does exist, so it is refused for its
    // folder part and not because nothing was found.
    const Case cases[] = {{"sample_u00.txt", true, nation}, {"sample_u00.txt", false, nation}, {"", true, war},
                          {"", false, peace}, {"..\\music\\sample_u00.txt", true, war}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.songs) + (c.atWar ? " at war" : " at peace"));
        SetNationPlaylist(c.songs);
        EXPECT_EQ(HasNationPlaylist(), c.allowed == nation);
        human.GetDiplomacy()->at_war = c.atWar ? 1 : 0;
        std::set<std::string> heard;
        // Sixteen choices from a list of one or two songs: heard must end up with 1 entry for the
        // nation and 2 for war or peace.
        for (int i = 0; i < 16; ++i) {
            MusicPlayer->PlayNextSong();
            heard.insert(MusicPlayer->current_song);
        }
        for (const std::string& song : heard)
            EXPECT_TRUE(c.allowed.count(song)) << song;
        EXPECT_EQ(heard.size(), c.allowed.size());  // the random choice reaches every song
    }
    HumanCountry = nullptr;
    DeleteMusicPlayer();
    // Every choice drew from the presentation's generator.
    EXPECT_EQ(plat::RandomState(), gameDraws);
}

TEST_F(Music, AFileThatIsNotSoundIsPassedOver)
{
    qvtest::WriteFile("music/bad.mp3", "this is a text file with a name that lies\n");
    qvtest::WriteFile("music/lobby.txt", "bad\r\none\r\n");
    CMusicPlayer player;
    player.LoadPlaylist(CMusicPlayer::kLobby, "lobby.txt");
    player.PlayNextSong();
    EXPECT_EQ(player.current_song, "music\\bad.mp3");
    EXPECT_EQ(player.state, CMediaPlayer::kStopped);
    // The failed song leaves the player stopped, and Update moves on to another one. The random
    // choice may pick the bad file again, so the loop allows up to 50 turns.
    for (int turn = 0; turn < 50 && player.state != CMediaPlayer::kPlaying; ++turn)
        player.Update();
    EXPECT_EQ(player.state, CMediaPlayer::kPlaying);
    EXPECT_EQ(player.current_song, "music\\one.mp3");
}

TEST(MusicVolume, SettingsBecomeDecibels)
{
    // From 5 upwards the result is (setting - 100) * 20 in hundredths of a decibel: 50 gives -50 *
    // 20 = -1000 and 5 gives -95 * 20 = -1900. Below 5 it drops straight to -10000, which is
    // silence. Settings outside 0 to 100 act like the nearer end.
    const int cases[][2] = {{100, 0}, {50, -1000}, {5, -1900}, {4, -10000}, {0, -10000}, {150, 0}, {-20, -10000}};
    for (const auto& c : cases)
        EXPECT_EQ(MusicVolumeOf(c[0]), c[1]) << c[0];
    EXPECT_TRUE(IsPlainFileName("war2.txt"));
    for (const char* bad : {"", "..", "..\\settings.cfg", "/etc/passwd", "a/b.txt", "c:x.txt", "a\tb"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST_F(Music, TheSinkPlaysWhatTheDecoderDecodesAndTellsTheEndOnce)
{
    // libmpg123's own decode of the tune, 16-bit as the stream asks for it.
    std::vector<int16_t> expected;
    {
        mpg123_handle* h = mpg123_new(nullptr, nullptr);
        ASSERT_TRUE(h);
        mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clears every output format first, so that the loop below leaves signed 16-bit as the one
        // encoding the decoder can choose, at any rate and with one or two channels.
        mpg123_format_none(h);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        ASSERT_EQ(mpg123_open(h, kSampleTune.c_str()), MPG123_OK);
        unsigned char buffer[16384];
        size_t done = 0;
        int result;
        do {
            result = mpg123_read(h, buffer, sizeof buffer, &done);
            const auto* s = reinterpret_cast<const int16_t*>(buffer);
            // The samples are added before the result is tested, because the read that reports the
            // end may still deliver bytes. Two bytes make one sample, and left and right
            // alternate.
            expected.insert(expected.end(), s, s + done / 2);
        } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
        mpg123_delete(h);
    }
    ASSERT_GT(expected.size(), 48000u * 2 * 19);  // about 20 seconds

    {
        plat::music::MusicStream stream;
        ASSERT_TRUE(stream.Open("music\\one.mp3", plat::audio::OpenDevice()));
        ASSERT_EQ(stream.Rate(), 48000u);
        ASSERT_EQ(stream.Channels(), 2);
        stream.Play();
        int ends = 0;
        uint64_t endMs = 0;
        // Runs 22 seconds for a tune of about 20, so an end reported a second time would be
        // counted too.
        for (uint64_t ms = 0; ms < 22000; ms += 50) {
            // The decoder works in real time while the mixer follows the virtual clock. Without
            // this wait the clock could run ahead of the decoded data and leave gaps in the
            // output. The limit of 2000 tries keeps a stuck decoder from hanging the test.
            for (int wait = 0; wait < 2000 && !stream.DecoderCaughtUp(); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            plat::AdvanceVirtualTime(50);
            if (stream.PollEnded()) {
                ++ends;
                endMs = ms + 50;
            }
        }
        EXPECT_EQ(ends, 1);
        // Two samples make a frame and 48000 frames a second: 1,920,000 samples would be 960,000
        // frames, or 20,000 ms. The end may come up to 100 ms later, which is two steps of the
        // loop.
        const uint64_t lengthMs = expected.size() / 2 * 1000 / 48000;
        EXPECT_GE(endMs, lengthMs);
        EXPECT_LE(endMs, lengthMs + 100);
    }
    const qvtest::Capture wav = qvtest::ReadCapture((dir_ / "out.wav").string());
    ASSERT_GE(wav.samples.size(), expected.size());
    // Differences are counted and checked once, so a shifted stream gives one figure instead of a
    // failure for each sample.
    size_t differing = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        differing += wav.samples[i] != expected[i];
    EXPECT_EQ(differing, 0u);
    for (size_t i = expected.size(); i < wav.samples.size(); ++i)
        ASSERT_EQ(wav.samples[i], 0) << i;
}

}  // namespace
