// The statements of a country's standing: rows of a small icon and a text wrapped at 326 pixels,
// one row per line, the list that owns them, and the summary the diplomacy page shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/LinkedList.h"
#include "ui/ListBox.h"

class CAlliance;
class CBitmapFont;
class CVisual;

class CRelationIconRow : public CListItem {
public:
    /** Wraps the text, joins the list and splits into continuation rows (icon frame 0). */
    CRelationIconRow(CBitmapFont* font, const char* text, int32_t frame, CListBox* list, int32_t unused = 0);
    ~CRelationIconRow() override;
    CRelationIconRow(const CRelationIconRow&) = delete;
    CRelationIconRow& operator=(const CRelationIconRow&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override;
    int32_t GetWidth() const override { return 344; }

    /** The text's lines as the wrap makes them (before the split), widths in the font. */
    static std::vector<std::string> Wrap(const CBitmapFont* font, const char* text);

    std::vector<std::string> lines;
    CBitmapFont* font = nullptr;
    CVisual* icon = nullptr;
    CListBox* list = nullptr;
};

/** Owns its rows; shows no tooltips. */
class CRelationList : public CListBox {
public:
    CRelationList(int32_t width, int32_t height, int32_t style, int32_t parameter)
        : CListBox(width, height, style, parameter)
    {
    }
    ~CRelationList() override;
    CRelationList(const CRelationList&) = delete;
    CRelationList& operator=(const CRelationList&) = delete;
    const char* GetTooltipText1(int32_t px, int32_t py) override { return (void)px, (void)py, nullptr; }
    const char* GetTooltipText2(int32_t px, int32_t py) override { return (void)px, (void)py, nullptr; }
    /** The alliance line of the country, icon 3, when it is a participant. */
    void AddAllianceLine(uint32_t country);
    /** One war line, icon 4, when the country fights on that side. */
    void AddWarLine(uint32_t country, const CAlliance* side, const CLinkedList<uint32_t>& enemies);
    /** The alliance line, a line per war in the war list's order, the two access lines. */
    void AddRelationLines(uint32_t country);
    /** Guarantees both ways, claims, military control both ways. */
    void AddGuaranteeAndControlLines(uint32_t country);

private:
    /** A key's text and the names of the ids, as a row; nothing for no ids. */
    void AddNamesLine(const char* key, const CLinkedList<uint32_t>& ids, uint32_t country, int32_t frame);
};

/** Appends the listed countries' names but the excluded: ", §Y" between, "DIAND" before the last,
 *  a line break once the running length passes the wrap width; never past the text's bound. */
void AppendCountryNames(std::string& text, const CLinkedList<uint32_t>& ids, uint32_t excluded, int32_t wrapWidth);

/** The summary of a country: puppet rows, peace and pact rows, the alliance line, the embargo rows. */
CRelationList* BuildRelationSummary(uint32_t country);
