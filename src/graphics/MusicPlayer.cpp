#include "graphics/MusicPlayer.h"

CMusicPlayer* MusicPlayer = nullptr;

bool CMusicPlayer::LoadPlaylist(int32_t number, const char* fileName)
{
    if (number < 0 || number >= kPlaylistCount)
        return false;
    playlist_files[number] = fileName ? fileName : "";
    current_playlist = number;
    return true;
}

void CMusicPlayer::PlayNextSong()
{
    if (current_playlist >= 0)
        ++songs_started;
}
