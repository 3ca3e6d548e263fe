// The two fonts the set-up pages and their boxes write in.
#pragma once

inline constexpr char kSetupSmallFont[] = "eurostilecond14.bmp";
inline constexpr char kSetupBoldFont[] = "eurostilecond14bold.bmp";
