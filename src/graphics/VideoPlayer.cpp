#include "graphics/VideoPlayer.h"

CVideoPlayer* VideoPlayer = nullptr;

CVideoPlayer::~CVideoPlayer() { Stop(); }

bool CVideoPlayer::UpdateFrame()
{
    // No video decoder yet: a started video ends at its first frame.
    playing = 0;
    return false;
}

void CVideoPlayer::Stop() { playing = 0; }
