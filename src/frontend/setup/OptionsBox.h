// The game options box of the set-up screens: one row per rule with its radio buttons, the
// scenario's own on/off options after them; the values a scenario fixes are copied in and locked,
// clients look without changing, and the host's Accept stores the values and sends them.
#pragma once
#include <cstdint>

#include "frontend/setup/ScenarioPlate.h"
#include "graphics/Drawable.h"
#include "ui/ButtonGroup.h"

class CButton;
class CListBox;
class CVisual;

class COptionRow : public CScenarioPlate {
public:
    /** A value at or above the count shows (and stores) the highest one; a negative one none. */
    COptionRow(CBitmapFont* rowFont, const char* label, int32_t value, uint32_t valueCount,
               const char* const* valueKeys, int32_t optionNumber);
    ~COptionRow() override;
    COptionRow(const COptionRow&) = delete;
    COptionRow& operator=(const COptionRow&) = delete;

    /** The id of the radio button that is down; -1 for none. */
    int32_t GetValue() const;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    static constexpr uint32_t kMaxValues = 10;

    int32_t option = 0;
    CButtonGroup* group = nullptr;
    uint32_t count = 0;
    const char* const* keys = nullptr;
    CButton* radios[kMaxValues] = {};
    uint8_t changeable = 1;
    /** Where the chosen value's text stands right of the row, and the colour of the chosen choice. */
    int32_t value_offset = 158;
    uint16_t chosen_colour = 0;
};

class COptionsBox : public CDrawable {
public:
    COptionsBox(CButton* backButton, CButton* acceptButton);
    ~COptionsBox() override;
    COptionsBox(const COptionsBox&) = delete;
    COptionsBox& operator=(const COptionsBox&) = delete;

    /** 1 when the box is to close (read `accepted`), else the list's answer. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** Rebuilds the rows from the player's settings and places everything. */
    void Open();

    /** The row of that list position, or null. */
    COptionRow* RowAt(int32_t index) const;
    int32_t RowCount() const;

    /** The settings word each of the ten fixed rows stores into, in list order. */
    static const int kRowOffsets[10];

    CListBox* list = nullptr;
    CVisual* background = nullptr;
    CButton* back_button = nullptr;
    CButton* accept_button = nullptr;
    CButton* ok_button = nullptr;
    uint8_t accepted = 0;
    COptionRow* remembered = nullptr;

private:
    void Store();
    void SendOptions();
};
