// One row of the table of the 251 game message types: its key (the prefix of all its texts),
// the window kind that presents it, its category (the colour of its frame) and its three display
// flags in three copies: the built-in default, the current value posting obeys, and a copy that
// the editing dialogs restore on cancel.
#pragma once
#include <cstdint>

inline constexpr int32_t kGameMessageTypeCount = 251;

/** The generated table's row. */
struct CGameMessageTypeRow {
    const char* key;
    uint8_t window_kind;
    uint8_t category;
    char mode;  // 'O' off, 'L' log, 'B' box, 'P' pause
};
extern const CGameMessageTypeRow kGameMessageTypeRows[kGameMessageTypeCount];

/** The four display modes, numbered as their radio buttons. */
enum EMessageMode : int32_t { kModeOff = 1, kModeLog = 2, kModeBox = 3, kModePause = 4 };

class CGameMessageType {
public:
    /** The copies of each flag. */
    enum ECopy : int32_t { kDefault = 0, kCurrent = 1, kSaved = 2 };
    static constexpr uint32_t kProposalKind = 4;

    /** From the generated row, every copy at the default. */
    void Init(uint32_t type, const CGameMessageTypeRow& row);

    /** Off when not displayed, then pause, then box, else log. */
    int32_t GetMode(ECopy copy = kCurrent) const;
    /** Off keeps the box flag; a mode outside 1 to 4 changes nothing. */
    void SetMode(int32_t mode, ECopy copy = kCurrent);
    void CopyFlags(ECopy from, ECopy to);

    uint8_t& Box(ECopy copy = kCurrent) { return flags[copy].box; }
    uint8_t& Display(ECopy copy = kCurrent) { return flags[copy].display; }
    uint8_t& Pause(ECopy copy = kCurrent) { return pause[copy]; }

    uint32_t index = 0;
    uint32_t window_kind = 0;
    struct {
        uint8_t box;
        uint8_t display;
    } flags[3] = {};
    uint8_t pause[3] = {};
    const char* key = "";
    uint32_t category = 0;
};
