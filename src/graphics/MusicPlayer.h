// Music: MP3 songs one at a time from five playlists (the lobby's, war, peace, the chosen
// nation's and a scripted event's), the next one started when the last has ended.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/LinkedList.h"

namespace plat::music {
class MusicStream;
}

/** A media player's interface; results are 0 for success. */
class CMediaPlayer {
public:
    enum : int32_t { kPlaying = 0, kStopped = 1, kPaused = 2 };
    virtual ~CMediaPlayer() = default;
    virtual int32_t Open(const char* path, int32_t flag) = 0;
    virtual int32_t Play(bool wait) = 0;
    virtual int32_t Stop() = 0;
    virtual int32_t TogglePause() = 0;
    virtual int32_t SetVolume(int32_t volume) = 0;
    virtual int32_t GetVolume(int32_t* volume) = 0;
    virtual int32_t SetBalance(int32_t balance) = 0;
    virtual int32_t GetBalance(int32_t* balance) = 0;
    virtual bool PollEnded() = 0;

    int32_t state = kStopped;
};

/** The media player on the platform's MP3 stream. */
class CDirectShowPlayer : public CMediaPlayer {
public:
    CDirectShowPlayer();
    ~CDirectShowPlayer() override;
    int32_t Open(const char* path, int32_t flag) override;
    int32_t Play(bool wait) override;
    int32_t Stop() override;
    int32_t TogglePause() override;
    int32_t SetVolume(int32_t volume) override;
    int32_t GetVolume(int32_t* volume) override;
    int32_t SetBalance(int32_t balance) override;
    int32_t GetBalance(int32_t* balance) override;
    bool PollEnded() override;

    plat::music::MusicStream& Stream() { return *stream; }

protected:
    std::unique_ptr<plat::music::MusicStream> stream;
};

class CMusicPlayer : public CDirectShowPlayer {
public:
    static constexpr int32_t kPlaylistCount = 5;
    enum : int32_t { kLobby = 0, kWar = 1, kPeace = 2, kNation = 3, kEvent = 4 };
    static constexpr int32_t kLineSize = 256;

    ~CMusicPlayer() override;

    /** Once per turn of the main loop: the next song when this one ended or none plays. */
    void Update();
    void PlayNextSong();
    /** Replaces playlist n with the songs of a playlist file of the music folder. */
    void LoadPlaylist(int32_t number, const char* fileName);
    void ClearPlaylist(int32_t number);

    CLinkedList<char*> playlists[kPlaylistCount];
    int32_t event_songs_left = 0;
    /** The song last started (a copy: the lists may change under it). */
    std::string current_song;
};

/** Null until start-up creates it. */
extern CMusicPlayer* MusicPlayer;

/** What the songs ask of the game screen, which fills it at start-up. */
struct CMusicPlayerScreens {
    /** -1 without a player's country (the lobby's songs), else 1 at war, 0 at peace. */
    int32_t (*playerAtWar)() = nullptr;
};
extern CMusicPlayerScreens MusicPlayerScreens;

/** Start-up: a new player with the lobby, war and peace lists, and its first song. */
void CreateMusicPlayer();
void DeleteMusicPlayer();
bool HasNationPlaylist();
/** Before a game: the chosen nation's `songs` playlist becomes list 3, or list 3 is emptied when the
 *  nation names none (or names anything but a file of the music folder). */
void SetNationPlaylist(const char* songs);
/** The player's music setting (0 to 100) as the volume it sets: (setting - 100) x 20, silent below -1900. */
int32_t MusicVolumeOf(int32_t setting);
/** Applies a setting to the playing music; answers the volume set. */
int32_t SetMusicVolume(int32_t setting);
/** Whether a text names a file of the music folder itself: no folders, no drive, nothing hidden above. */
bool IsPlainFileName(const char* name);
/** Tests: the next random choice is again the first since start-up. */
void ResetFirstSongChoice();
