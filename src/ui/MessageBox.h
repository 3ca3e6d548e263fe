// The game's message box: a window with one text and an OK button.
#pragma once
#include <cstdint>
#include <string>

class CMessageBox {
public:
    /** Opens with the text (copied). */
    CMessageBox(const char* text, int32_t parameter);

    std::string text;
    int32_t parameter;
};

/** The boxes opened so far, the last one kept open; owned here. */
extern int32_t MessageBoxesOpened;
extern CMessageBox* OpenMessageBox;
/** Opens a box with the localised text of the key. */
void ShowMessageBoxText(const char* key);
