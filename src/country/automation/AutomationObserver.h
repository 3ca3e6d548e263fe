// Hears each task the automation pass is about to run; null in the game, set by tests.
#pragma once
#include <cstdint>

class CCountry;

/** `flags` carries a task's switches (the brigade kinds: 1 naval, 2 land, 4 air), else 0. */
extern void (*AutomationObserver)(const CCountry& country, const char* task, uint32_t flags);

inline void NoteAutomationTask(const CCountry& country, const char* task, uint32_t flags = 0)
{
    if (AutomationObserver)
        AutomationObserver(country, task, flags);
}
