// The window's key messages and the per-frame mouse poll, turned into the engine's input events.
#pragma once
#include <cstdint>

void TranslateKeyMessage(uint32_t virtualKey, uint32_t lParam);
void TranslateCharMessage(uint32_t code, uint32_t lParam);
void TranslateKeyUpMessage(uint32_t virtualKey, uint32_t lParam);
void PollMouse();
