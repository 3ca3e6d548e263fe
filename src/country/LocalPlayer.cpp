// The world's name for the local player's country and its screen.
#include "country/LocalPlayer.h"

namespace {
CCountry* LocalCountry = nullptr;
CPlayerView* LocalView = nullptr;
}  // namespace

CCountry* LocalPlayerCountry() { return LocalCountry; }
CPlayerView* LocalPlayerView() { return LocalView; }

void SetLocalPlayer(CCountry* country, CPlayerView* view)
{
    LocalCountry = country;
    LocalView = view;
}
