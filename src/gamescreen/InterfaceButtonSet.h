// The game screen's fixed buttons, read from config\buttons.txt: 66 slots by button id, each
// holding the button its file section made; the set owns them and places, hides and greys them.
#pragma once
#include <cstdint>

#include "gamescreen/buttons/InterfaceButton.h"

class CStatementReader;
class CVisual;

/** The button ids of the file's names (9 and 10 have none). */
enum : int32_t {
    BUTTON_LOCATE_ARMIES = 0,
    BUTTON_LOCATE_NAVIES = 1,
    BUTTON_VIEW_TECH = 2,
    BUTTON_VIEW_PROD = 3,
    BUTTON_VIEW_DIP = 4,
    BUTTON_ZOOM_IN = 5,
    BUTTON_ZOOM_OUT = 6,
    BUTTON_SHOW_ALL = 7,
    BUTTON_SHOW_OWN = 8,
    BUTTON_SPLIT_ARMY = 11,
    BUTTON_CREATE_DETACHMENT = 12,
    BUTTON_CREATE_UNIT = 13,
    BUTTON_REORGANISE_ARMY = 14,
    BUTTON_DISBAND_ARMY = 15,
    BUTTON_UNLOAD_ARMY = 16,
    BUTTON_BUILD_ARMY = 17,
    BUTTON_BUILD_NAVY = 18,
    BUTTON_DECLARE_WAR = 19,
    BUTTON_OFFER_PEACE = 20,
    BUTTON_SAVE_GAME = 21,
    BUTTON_LOAD_GAME = 22,
    BUTTON_GAME_SETTING = 23,
    BUTTON_EXIT_KELVORAN = 24,
    BUTTON_VIEW_STATISTICS = 25,
    BUTTON_VIEW_PROVINCES = 26,
    BUTTON_VIEW_DECISIONS = 27,
    BUTTON_VIEW_ARMY = 28,
    BUTTON_VIEW_NAVY = 29,
    BUTTON_VIEW_AIR = 30,
    BUTTON_VIEW_COMBAT = 31,
    BUTTON_VIEW_FORCEPOOL = 32,
    BUTTON_MAPMODE_WEATHER = 33,
    BUTTON_MAPMODE_POLITICAL = 34,
    BUTTON_MAPMODE_NORMAL = 35,
    BUTTON_MAPMODE_D = 36,
    BUTTON_MAPMODE_E = 37,
    BUTTON_MAPMODE_F = 38,
    BUTTON_MAPMODE_G = 39,
    BUTTON_MAPMODE_H = 40,
    BUTTON_MAPMODE_I = 41,
    BUTTON_MAPMODE_J = 42,
    BUTTON_MAPMODE_K = 43,
    BUTTON_MAPMODE_L = 44,
    BUTTON_VP = 45,
    BUTTON_CANCEL_CONSTRUCTION = 46,
    BUTTON_QUICK_SAVE = 47,
    BUTTON_QUICK_LOAD = 48,
    BUTTON_SELECT_ALL = 49,
    BUTTON_REORGANISE = 50,
    BUTTON_VIEW_PROVINCE = 51,
    BUTTON_ENTER_PROVINCE = 52,
    BUTTON_VIEW_COUNTRY = 53,
    BUTTON_SEND_DIPLOMAT = 54,
    BUTTON_VIEW_PORT = 55,
    BUTTON_VIEW_EYR_PAGE = 56,
    BUTTON_PAUSE = 57,
    BUTTON_EDITOR_CITY = 58,
    BUTTON_EDITOR_PORT = 59,
    BUTTON_EDITOR_UNIT = 60,
    BUTTON_EDITOR_MANUFACTORY = 61,
    BUTTON_EDITOR_FORT = 62,
    BUTTON_EDITOR_AA = 63,
    BUTTON_VIEW_INT = 64,
    BUTTON_SHOW_ARROWS = 65,
};

/** One row of the names the file may use. */
struct ButtonNameRow {
    int32_t id;
    char name[256];
};
inline constexpr int32_t kButtonNameCount = 64;
extern const ButtonNameRow ButtonNameTable[kButtonNameCount];

class CInterfaceButtonSet {
public:
    static constexpr int32_t kButtonCount = 66;
    static constexpr int32_t kPauseButton = BUTTON_PAUSE;

    /** Empty slots, no file read. */
    CInterfaceButtonSet() = default;
    /** Reads the button file at once (Load). */
    explicit CInterfaceButtonSet(const char* path);
    /** DeleteAll. */
    ~CInterfaceButtonSet();
    CInterfaceButtonSet(const CInterfaceButtonSet&) = delete;
    CInterfaceButtonSet& operator=(const CInterfaceButtonSet&) = delete;

    /** Clears the slots (deleting what they held) and reads the file; a missing file leaves the set empty. */
    void Load(const char* path);
    /** The top level: 0 at the end of the file, -2 after a key that is no button kind. */
    int32_t ParseSections(CStatementReader& reader);

    /** Null outside 0..65 and where the file made no button. */
    InterfaceButton* GetButton(int32_t id) const;
    void EnableButton(int32_t id);
    /** A momentary button is released first; then the disabled frame and flag. */
    void DisableButton(int32_t id);
    void ReleaseButton(int32_t id);
    /** Back to its home position, then enabled. */
    void ShowButton(int32_t id);
    /** Parked at (-1000, -1000). */
    void HideButton(int32_t id);
    void HideAll();
    void SetTooltipValue(int32_t id, int32_t value);
    /** Letter case ignored; -1 for a name not in the table. */
    static int32_t LookupButtonId(const char* name);
    /** Every button leaves the window manager and is deleted. */
    void DeleteAll();

    /** A button's destructor: the slot is emptied only while it still holds that button. */
    void ForgetButton(const InterfaceButton* button);

    InterfaceButton* slots[kButtonCount] = {};
    /** Drawn over disabled shadowed buttons; none is assigned by the game screen. Not owned. */
    CVisual* shadow = nullptr;
};
