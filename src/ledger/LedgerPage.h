// The base of every ledger page: the operations through which the book and the game screen talk to a
// page, its title, its place on the screen and its number in the book.
#pragma once
#include <cstdint>

#include "core/NamedObject.h"
#include "graphics/Screen.h"

class CKVEvent;
class CScriptNode;
class CStatementReader;

class CLedgerPage : public CNamedObject, public CScreen {
public:
    /** Copies the title (at most 255 bytes); the page stands at (512, 128) as page 0. */
    explicit CLedgerPage(const char* title = "");
    ~CLedgerPage() override = default;

    int32_t HandleEvent(CKVEvent* event) override { return (void)event, 0; }
    /** After the block's opening brace, up to its closing brace: 0, or -2 (also at the end of input). */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** The page number, centred under the page; derived pages call it from their own drawing. */
    virtual int32_t Draw(int32_t target);
    /** Builds what the page shows from the world; `Clear` drops it again. */
    virtual void Fill() {}
    virtual void Clear() {}
    /** The page is 944 pixels wide around its centre. */
    virtual int32_t GetLeft() const { return centreX - 472; }
    virtual int32_t GetTop() const { return top; }
    virtual const char* GetTooltipText(int32_t x, int32_t y) { return (void)x, (void)y, nullptr; }
    virtual const char* GetTooltipText2(int32_t x, int32_t y) { return (void)x, (void)y, nullptr; }
    /** A new block node of what the page saves; null for pages that save nothing. */
    virtual CScriptNode* WriteScript() { return nullptr; }
    virtual int32_t OnClick(int32_t x, int32_t y) { return (void)x, (void)y, 0; }
    virtual int32_t OnClick2(int32_t x, int32_t y) { return (void)x, (void)y, 0; }
    virtual void SetPosition(int32_t newCentreX, int32_t newTop)
    {
        centreX = newCentreX;
        top = newTop;
    }

    char title[256] = {};
    int32_t centreX = 512;
    int32_t top = 128;
    /** The page's place in the book, 0 to 40. */
    int32_t pageIndex = 0;
};

/** The file ended inside a ledger block: reported once, and -2, so the load fails rather than go on
 *  with half a game. */
int32_t LedgerBlockCut(CStatementReader& reader);
