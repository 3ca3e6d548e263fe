/*
 * Starts songs one after another on the platform's music stream and keeps the playlists they come
 * from. The main loop calls Update, which goes to PlayNextSong when the stream has ended or stands
 * stopped; that picks a path from a list, opens it, plays it and sets the volume again. The state
 * field links the two classes: Open stops the old song first, because Play does nothing while the
 * state is playing. Playlists hold only songs that could be opened when the list was loaded.
 */
#include "graphics/MusicPlayer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/StartupSettings.h"
#include "core/GameSettings.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Music.h"
#include "platform/RandomSource.h"

CMusicPlayer* MusicPlayer = nullptr;
CMusicPlayerScreens MusicPlayerScreens;

namespace {
// The first random song after start-up is the head of its list.
bool firstRandomPick = true;

// Assembles the setting from four bytes, lowest first, so the offset needs no alignment: bytes 80,
// 0, 0, 0 give 80. Before settings exist the music plays at full volume.
int32_t ReadMusicSetting()
{
    if (!GameSettings)
        return 100;
    return static_cast<int32_t>(
        static_cast<uint32_t>(GameSettings->block[kUserConfigMusicVolumeOffset]) |
        (static_cast<uint32_t>(GameSettings->block[kUserConfigMusicVolumeOffset + 1]) << 8) |
        (static_cast<uint32_t>(GameSettings->block[kUserConfigMusicVolumeOffset + 2]) << 16) |
        (static_cast<uint32_t>(GameSettings->block[kUserConfigMusicVolumeOffset + 3]) << 24));
}

bool CanOpen(const char* path)
{
    FILE* f = plat::OpenFile(path, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// The list node owns this copy, and ClearPlaylist frees it with delete[].
char* Copy(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}
}  // namespace

// ---- the media player

CDirectShowPlayer::CDirectShowPlayer() : stream(std::make_unique<plat::music::MusicStream>()) {}

CDirectShowPlayer::~CDirectShowPlayer() = default;

int32_t CDirectShowPlayer::Open(const char* path, int32_t)
{
    Stop();
    return stream->Open(path, plat::audio::OpenDevice()) ? 0 : 1;
}

// Resumes a paused stream as well as starting a stopped one. With wait set, the calling thread is
// held until the song ends, and the state still reads playing afterwards.
int32_t CDirectShowPlayer::Play(bool wait)
{
    if (state == kPlaying)
        return 0;
    if (!stream->IsOpen())
        return 1;
    stream->Play();
    state = kPlaying;
    if (wait)
        while (!PollEnded())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}

int32_t CDirectShowPlayer::Stop()
{
    if (state == kStopped)
        return 0;
    stream->Stop();
    state = kStopped;
    return 0;
}

// Any state but playing, stopped included, leads to playing.
int32_t CDirectShowPlayer::TogglePause()
{
    if (state == kPlaying) {
        stream->Pause();
        state = kPaused;
    } else {
        stream->Play();
        state = kPlaying;
    }
    return 0;
}

int32_t CDirectShowPlayer::SetVolume(int32_t volume)
{
    stream->SetVolume(volume);
    return 0;
}

int32_t CDirectShowPlayer::GetVolume(int32_t* volume)
{
    if (volume)
        *volume = stream->Volume();
    return 0;
}

int32_t CDirectShowPlayer::SetBalance(int32_t balance)
{
    stream->SetBalance(balance);
    return 0;
}

int32_t CDirectShowPlayer::GetBalance(int32_t* balance)
{
    if (balance)
        *balance = stream->Balance();
    return 0;
}

// A paused song never counts as ended, so Update leaves it alone. The state stays playing after
// the end until Open stops the stream for the next song.
bool CDirectShowPlayer::PollEnded()
{
    if (state != kPlaying)
        return false;
    return stream->PollEnded();
}

// ---- playlists

CMusicPlayer::~CMusicPlayer()
{
    for (int32_t n = 0; n < kPlaylistCount; ++n)
        ClearPlaylist(n);
}

void CMusicPlayer::ClearPlaylist(int32_t number)
{
    if (number < 0 || number >= kPlaylistCount)
        return;
    // The nodes hold bare pointers, so the strings must be freed before RemoveAll drops the nodes
    // that lead to them.
    for (auto* node = playlists[number].head; node; node = node->next)
        delete[] node->value;
    playlists[number].RemoveAll();
    if (number == kEvent)
        event_songs_left = 0;
}

void CMusicPlayer::LoadPlaylist(int32_t number, const char* fileName)
{
    if (number < 0 || number >= kPlaylistCount || !fileName)
        return;
    ClearPlaylist(number);
    char path[512];
    std::snprintf(path, sizeof path, "%s\\%s", MusicFolder, fileName);
    // The file reader tries the mod folder first.
    CBinaryFile file(path);
    if (!file.TakeError()) {
        char line[kLineSize];
        while (!file.error) {
            file.ReadLine(line, sizeof line);
            size_t length = std::strlen(line);
            // Skips blank lines; the length is taken before line ends are cut off, so they count
            // towards it.
            if (length <= 2)
                continue;
            while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
                line[--length] = '\0';
            char song[1024];
            bool found = false;
            // Each song is looked up on its own, so a mod can replace one song of a list and leave
            // the others to the music folder.
            if (ModFolder[0]) {
                std::snprintf(song, sizeof song, "%s\\%s\\%s.mp3", ModFolder, MusicFolder, line);
                found = CanOpen(song);
            }
            if (!found) {
                std::snprintf(song, sizeof song, "%s\\%s.mp3", MusicFolder, line);
                found = CanOpen(song);
            }
            if (!found) {
                LogDebug("MUSIC: %s\\%s.mp3 cannot be found! (%s)\n", MusicFolder, line, fileName);
                continue;
            }
            playlists[number].AddTail(Copy(song));
        }
    }
    // Counts the songs found, not the lines read, since PlayNextSong turns this number into a
    // position in the list.
    if (number == kEvent)
        event_songs_left = playlists[kEvent].GetCount();
}

void CMusicPlayer::PlayNextSong()
{
    if (MusicDisabled)
        return;
    const char* song = nullptr;
    if (event_songs_left > 0 && event_songs_left <= playlists[kEvent].GetCount()) {
        // Plays the event's songs once each in file order: with three songs, a counter of 3, 2, 1
        // gives positions 0, 1, 2. At 0 the choice returns to the other lists.
        int32_t position = playlists[kEvent].GetCount() - event_songs_left--;
        auto* node = playlists[kEvent].head;
        while (node && position-- > 0)
            node = node->next;
        song = node ? node->value : nullptr;
    } else {
        event_songs_left = 0;
        int32_t list = kLobby;
        const int32_t atWar = MusicPlayerScreens.playerAtWar ? MusicPlayerScreens.playerAtWar() : -1;
        if (atWar >= 0)
            list = atWar ? kWar : kPeace;
        // A filled nation list wins over lobby, war and peace alike.
        if (!playlists[kNation].IsEmpty())
            list = kNation;
        const int32_t count = playlists[list].GetCount();
        // Returns before the remainder below could divide by zero, and leaves the first pick
        // unspent.
        if (count == 0)
            return;
        int32_t position = 0;
        if (!firstRandomPick)
            position = plat::PresentationRandom().Next() % count;
        firstRandomPick = false;
        auto* node = playlists[list].head;
        while (node && position-- > 0)
            node = node->next;
        song = node ? node->value : nullptr;
    }
    // The file may have gone since the list was loaded. Nothing is stopped here, so Update tries
    // again on its next call.
    if (!song || !CanOpen(song))
        return;
    current_song = song;
    Open(current_song.c_str(), 0);
    Play(false);
    SetVolume(MusicVolumeOf(ReadMusicSetting()));
}

void CMusicPlayer::Update()
{
    if (PollEnded() || state == kStopped)
        PlayNextSong();
}

// Examples: 100 gives 0, 50 gives -1000, 5 gives -1900, and 4 would give -1920 and so becomes
// -10000.
int32_t MusicVolumeOf(int32_t setting)
{
    setting = setting < 0 ? 0 : (setting > 100 ? 100 : setting);
    const int32_t volume = (setting - 100) * 20;
    return volume < -1900 ? -10000 : volume;
}

int32_t SetMusicVolume(int32_t setting)
{
    const int32_t volume = MusicVolumeOf(setting);
    if (MusicPlayer)
        MusicPlayer->SetVolume(volume);
    return volume;
}

// The lists must be loaded before PlayNextSong, which would otherwise find the lobby list empty
// and start nothing.
void CreateMusicPlayer()
{
    delete MusicPlayer;
    MusicPlayer = new CMusicPlayer();
    MusicPlayer->LoadPlaylist(CMusicPlayer::kLobby, "lobby.txt");
    MusicPlayer->LoadPlaylist(CMusicPlayer::kWar, "war.txt");
    MusicPlayer->LoadPlaylist(CMusicPlayer::kPeace, "peace.txt");
    MusicPlayer->PlayNextSong();
}

void DeleteMusicPlayer()
{
    delete MusicPlayer;
    MusicPlayer = nullptr;
}

void ResetFirstSongChoice() { firstRandomPick = true; }

bool HasNationPlaylist() { return MusicPlayer && !MusicPlayer->playlists[CMusicPlayer::kNation].IsEmpty(); }

void SetNationPlaylist(const char* songs)
{
    if (!MusicPlayer)
        return;
    // The name comes from the scenario's file: like an event's, it may only name a playlist file.
    if (songs && *songs && IsPlainFileName(songs))
        MusicPlayer->LoadPlaylist(CMusicPlayer::kNation, songs);
    else
        MusicPlayer->ClearPlaylist(CMusicPlayer::kNation);
}

bool IsPlainFileName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    for (const char* p = name; *p; ++p) {
        // Unsigned, so that bytes from 128 up, as in accented letters, are not taken for control
        // characters where char is signed.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            return false;
    }
    return true;
}
