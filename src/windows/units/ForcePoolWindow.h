// Sidebar page 18: the force pool, with the finished production orders that wait for a place and
// the divisions and lone brigades that belong to no unit. A click deploys one (page 19); Shift and
// Ctrl held over a selected division build a selection that page 19 takes when both are released.
#pragma once
#include <cstdint>

#include "ui/SidebarWindow.h"

class CListBox;

class CForcePoolWindow : public CSidebarWindow {
public:
    explicit CForcePoolWindow(CHumanCountry* owner);
    ~CForcePoolWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    void Rebuild();
    /** The bottom line's text; empty with nothing selected. */
    void FormatBottomLine(char* out, size_t size) const;

    CListBox* list = nullptr;

private:
    bool AnyRowGone() const;
    void DeleteRows();
};

void RegisterForcePoolPage();
