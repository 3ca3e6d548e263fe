// The game messages on the player's screen: the table of the 251 message types with the player's
// display settings, and the sink the posts reach (engine/GameMessages.h). A post leaves a dated
// history line and, in box or pause mode, opens a pop-up with a sound.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/ObjectId.h"
#include "engine/GameMessages.h"
#include "gamescreen/messages/GameMessageType.h"

class CUserConfig;
class CKVEvent;
class CImage;
class CVisual;

class CGameMessageDisplay {
public:
    /** The type's text for its current box flag: the "_LOG" text, or the pop-up's header and
     *  parts joined by ';'; false when the type is not displayed or out of the table. */
    static bool FormatText(int32_t type, char* out, size_t size);
    /** One finished text: a history line when the type's box flag is clear, else a pop-up. */
    static void Show(int32_t type, uint32_t country, const char* text, int32_t province, const CObjectId& object,
                     int32_t sidebarPage);

    // The table and the settings file
    /** Null outside 0 to 250. */
    static CGameMessageType* GetType(int32_t type);
    static void LoadDisplaySettings(const CUserConfig& config);
    static void StoreDisplaySettings(CUserConfig& config);
    /** A proposal's current box flag; false for the other kinds. */
    static bool IsProposalShownInBox(int32_t type);
    static void GetGroupColour(int32_t* red, int32_t* green, int32_t* blue, int32_t type);
    /** Every type back at its built-in default. */
    static void ResetToDefaults();
    /** The type's pop-up holds a single-player game; false outside the table. */
    static bool PausesGame(int32_t type);

    // The settings page the in-game options open over the menu's background: every type but six
    // under six headers, the selected type's four modes, OK, CANCEL and DEFAULT.
    static void OpenSettingsPage(CVisual* parent);
    static void CloseSettingsPage();
    /** 0 not handled, 3 consumed, 1 OK or CANCEL (close the page), or a button's answer. */
    static int32_t HandleEvent(CKVEvent* event);
    static int32_t Draw(CImage* target);
    /** Puts down the radio button of the selected type's mode. */
    static void ShowSelectedMode();
    /** The radio button that is down becomes the selected type's mode. */
    static void ApplySelectedMode();
    static bool IsSettingsPageOpen();
    /** The page's widgets, for the frames and tests that look at them; null while closed. */
    struct SettingsPage;
    static SettingsPage* GetSettingsPage();

    static constexpr int32_t kDisplayOffset = 16;
    static constexpr int32_t kBoxOffset = 267;
    static constexpr int32_t kPauseOffset = 518;

    /** The sink registered at start-up: the history line, then the pop-up by the type's settings. */
    static void Take(const CGameMessages::Record& record);

    static CGameMessageType types[kGameMessageTypeCount];
};

/** Replaces each "%t" by the form of address of the local player's victory points; inserted
 *  texts are not scanned again. 0 points without a local player. */
void ExpandMasterCall(char* text, size_t size);
