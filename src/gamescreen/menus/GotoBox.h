// The one-line search box of the game screen ('\' or '?'): a province number, a province's name
// or a country's name centres the map there. It pauses a single-player game while it is open.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CEditBox;
class CVisual;

class CGotoBox : public CDrawable {
public:
    /** Closed at first. */
    CGotoBox();
    ~CGotoBox() override;
    CGotoBox(const CGotoBox&) = delete;
    CGotoBox& operator=(const CGotoBox&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The province the text names (a number, then a province's name, then a country's capital);
     *  0 when it names none. */
    static int32_t FindTarget(const char* text);

    CVisual* panel = nullptr;
    CEditBox* field = nullptr;
    uint8_t open = 0;
    /** Shown above the field. */
    const char* message = "";
    /** Set when opening paused the game: only that pause is released. */
    uint8_t requested_pause = 0;

    static constexpr int32_t kOpenKey = -89;
    static constexpr int32_t kQuestionMark = 63;
    static constexpr int32_t kEscape = 14;

private:
    void Close();
};
