// Plays the game screen's videos frame by frame.
#pragma once
#include <cstdint>

class CVideoPlayer {
public:
    CVideoPlayer() = default;
    virtual ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    /** Advances one frame; whether the video still plays. */
    bool UpdateFrame();
    void Stop();

    uint8_t playing = 0;
};

/** The one video player; null before start-up creates it and after shut-down. */
extern CVideoPlayer* VideoPlayer;
