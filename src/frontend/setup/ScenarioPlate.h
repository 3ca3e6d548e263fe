// The rows of the game set-up screens: the plate of a scenario or saved game (also the plain text
// row the options box builds on), the players list's name row and a nation's shield button.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "ui/Button.h"
#include "ui/ListBox.h"

class CBitmapFont;
class CVisual;

class CScenarioPlate : public CLinkedList<int32_t>, public CListItem {
public:
    /** A plate: its picture when the file names one, else the flag of the saved game's nation. */
    CScenarioPlate(const char* fileName, const char* folderName, const char* panelPicture, uint32_t country);
    /** A text row: no button, no picture. */
    CScenarioPlate(CBitmapFont* rowFont, const char* text, const char* key, int32_t rowNumber);
    ~CScenarioPlate() override;
    CScenarioPlate(const CScenarioPlate&) = delete;
    CScenarioPlate& operator=(const CScenarioPlate&) = delete;

    void SetScenarioName(const char* text);
    /** Marks the row on a left release inside it; always 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetWidth() const override { return kWidth; }
    int32_t GetHeight() const override;
    /** All edges included; 20 pixels of slack on the right. */
    bool ContainsPoint(int32_t px, int32_t py) const override;
    bool IsMarked() const override { return mark != 0; }
    void SetMark(uint8_t value) override { mark = value; }

    const char* GetFileName() const { return file_name; }
    const char* GetFolder() const { return folder; }
    const char* GetShownName() const { return scenario_name ? scenario_name : file_name; }

    static constexpr int32_t kWidth = 174;
    static constexpr int32_t kHitSlack = 20;

    int32_t number = 0;
    CBitmapFont* font = nullptr;
    uint8_t mark = 0;
    char* file_name = nullptr;
    char* scenario_name = nullptr;
    char* folder = nullptr;
    CButton* plate_button = nullptr;
    CVisual* picture = nullptr;
    uint8_t flag_mode = 0;
    uint8_t picture_mode = 0;
};

/**
 * Adds a plate for every file of the folder with that extension, in name order; false when there is
 * none. With a mod, "scenarios" is the mod's when that holds such a file, else the plain one; any
 * other folder is always the mod's. With `readNames` the plates show the files' game names.
 */
bool FillScenarioList(CListBox* list, const char* folderName, const char* extension, uint8_t readNames);

class CPlayerRow : public CListItem {
public:
    CPlayerRow(CBitmapFont* rowFont, const char* playerName, int32_t playerNumber);

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    bool IsMarked() const override { return mark != 0; }
    void SetMark(uint8_t value) override { mark = value; }

    static constexpr int32_t kNameWidth = 216;

    int32_t player_number = 0;
    CBitmapFont* font = nullptr;
    uint8_t mark = 0;
    char name[256] = {};
    char shown_name[266] = {};
};

/** The host page's view of its transfers: bytes sent and total for a player, false when none. */
using TransferProgressQuery = bool (*)(int32_t playerNumber, uint64_t* sent, uint64_t* total);
/** Set by the host set-up page while it exists. */
extern TransferProgressQuery PlayerRowTransferProgress;

class CCountrySelectButton : public CButton {
public:
    CCountrySelectButton(const char* shieldImage, int32_t countryId);
    ~CCountrySelectButton() override;
    CCountrySelectButton(const CCountrySelectButton&) = delete;
    CCountrySelectButton& operator=(const CCountrySelectButton&) = delete;

    int32_t Draw(int32_t argument) override;

    /** The warning or the number of lag dots (and their frame) for a player's lag. */
    struct LagShown {
        bool lagging;
        int32_t dots;
        int32_t frame;
    };
    static LagShown LagDots(uint32_t lag, bool host);

    uint8_t locked = 0;
    int32_t country = 0;
    CVisual* lag_dots = nullptr;
};
