// The music player: numbered playlists and the song that plays.
#pragma once
#include <cstdint>
#include <string>

class CMusicPlayer {
public:
    static constexpr int32_t kPlaylistCount = 5;

    /** Remembers the playlist file under its number and makes it the current list; false for a
     *  number outside the playlists. */
    bool LoadPlaylist(int32_t number, const char* fileName);
    /** Moves on to the next song of the current list. */
    void PlayNextSong();

    std::string playlist_files[kPlaylistCount];
    int32_t current_playlist = -1;
    uint32_t songs_started = 0;
};

/** Null until start-up creates it. */
extern CMusicPlayer* MusicPlayer;
