// The in-game options over the menu's background: game speed, unit counters, autosave, effect and
// music volumes. The volumes are heard while the sliders move; OK stores all five and writes
// config.kv, CANCEL only restores the audible volumes.
#pragma once
#include <cstdint>

#include "frontend/setup/OptionsBox.h"
#include "graphics/Drawable.h"

class CListBox;
class CSlider;
class CTextButton;
class CVisual;

/** A radio row whose choice is written into the dialog's working value. */
class CInGameOptionRow : public COptionRow {
public:
    CInGameOptionRow(CBitmapFont* rowFont, const char* label, int32_t* value, uint32_t valueCount,
                     const char* const* valueKeys, int32_t rowId, const CVisual* background);
    int32_t HandleEvent(CKVEvent* event) override;

    int32_t* working = nullptr;
    int32_t row_id = 0;
};

/** A row with a 0..100 slider; its value is the slider's, rounded. */
class CInGameSliderRow : public CScenarioPlate {
public:
    CInGameSliderRow(CBitmapFont* rowFont, const char* label, int32_t* value, int32_t maximum,
                     const CVisual* background);
    ~CInGameSliderRow() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetValue() const;

    int32_t* working = nullptr;
    CSlider* slider = nullptr;
    const char* title = "";
};

class CInGameOptionsDialog : public CDrawable {
public:
    explicit CInGameOptionsDialog(CVisual* menuBackground);
    ~CInGameOptionsDialog() override;
    CInGameOptionsDialog(const CInGameOptionsDialog&) = delete;
    CInGameOptionsDialog& operator=(const CInGameOptionsDialog&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    /** Rows 1..5 of the list: speed, counters, autosave, effects, music. */
    CListItem* Row(int32_t index) const;
    /** The value each row stands at now. */
    int32_t RowValue(int32_t index) const;

    CVisual* background = nullptr;
    uint8_t message_settings_open = 0;
    int32_t game_speed = 3;
    int32_t counters = 0;
    int32_t sound_volume = 100;
    int32_t music_volume = 100;
    int32_t autosave = 1;
    CListBox* rows = nullptr;
    CListItem* open_row = nullptr;
    uint8_t done = 0;
    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
    CTextButton* messages_button = nullptr;

private:
    void StoreAndSave();
    void ApplyVolumes(int32_t effects, int32_t music);
    // The volumes last heard, -1 before the first: a rise from 0 turns sound on.
    int32_t applied_effects = -1;
    int32_t applied_music = -1;
};
