// The two list rows of the game messages: a history log line and a message type of the settings
// page. Both wrap their text into lines when built and keep only the lines.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "ui/ListBox.h"

class CBitmapFont;
class CHistoryLogEntry;
class CVisual;

class CMessageRow : public CListItem {
public:
    /** Width: the list's; the text wraps 20 pixels narrower, beside the icon. */
    CMessageRow(CBitmapFont* font, const char* text, const char* icon, int32_t width);
    ~CMessageRow() override;

    /** Replaces the icon; null for none. */
    void SetIcon(const char* imageName);
    int32_t GetHeight() const override;
    int32_t GetWidth() const override { return wrap_width; }
    /** On the row, edges included; the icon's 20 pixels count. */
    bool IsOnRow(int32_t px, int32_t py) const;

    /** Words are cut at 255 characters, lines at 2047. */
    static constexpr int32_t kWordLimit = 255;
    static constexpr int32_t kLineLimit = 2047;

    CLinkedList<char*> m_lines;
    int32_t wrap_width = 0;
    CBitmapFont* font = nullptr;
    CVisual* icon = nullptr;

protected:
    /** Each line at x + 20 from the row's top; clipped to clip when given. */
    void DrawLines(uint16_t rowColour, const plat::Rect* clip);

private:
    void Wrap(const char* text);
    void CloseLine(const char* line);
};

class CHistoryLogRow : public CMessageRow {
public:
    /** Colour -1: the default light blue. */
    CHistoryLogRow(CBitmapFont* font, const char* text, const char* icon, int32_t width, int32_t rowColour);
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    int32_t message_type = -1;
    const CHistoryLogEntry* entry = nullptr;
    uint16_t text_colour = 0;
};

class CMessageSettingsRow : public CMessageRow {
public:
    CMessageSettingsRow(CBitmapFont* font, const char* text, const char* icon, int32_t width);
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The settings page takes only entry rows. */
    bool IsMarked() const override { return true; }

    uint8_t m_clicked = 0;
    /** The message type of the row. */
    int32_t value = -1;
    plat::Rect clip{};
};
