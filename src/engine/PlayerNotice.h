// A message box of a text key for the local player: the widget room shows it, through the shower it
// registers at start-up. Before that, or in a program without a screen, the key goes to the log.
#pragma once

using PlayerNoticeShower = void (*)(const char* key);
void RegisterPlayerNoticeShower(PlayerNoticeShower shower);
void ShowPlayerNotice(const char* key);
