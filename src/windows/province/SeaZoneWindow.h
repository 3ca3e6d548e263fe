// Sidebar page 1: the selected sea zone's picture and name, its neighbouring sea zones, the
// player's units in it and, for a strait, whether it is closed to the player and who holds it.
#pragma once
#include <cstdint>

#include "ui/SidebarWindow.h"

class CCountry;
class CListBox;

class CSeaZoneWindow : public CSidebarWindow {
public:
    explicit CSeaZoneWindow(CHumanCountry* owner);
    ~CSeaZoneWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** The player's own units standing in the selected sea zone, in the province's order. */
    void RefillUnits();
    /** The guarding land province of a strait; 0 for any other sea zone. */
    static int32_t GetStraitGuardProvince(int32_t seaZone);
    /** The indicator's text: blocked or not with the guard's controller, the guard's name, and
     *  the one strait's note; empty over a sea zone that is no strait. */
    static const char* StraitText(int32_t seaZone, const CCountry* viewer);
    /** The picture file the page shows for the sea zone: its own, else the sea picture. */
    static const char* ChoosePicture(int32_t seaZone, char* out, size_t size);

    CVisual* picture = nullptr;
    CVisual* overlay = nullptr;
    CListBox* units = nullptr;
    CVisual* strait_indicator = nullptr;
    CVisual* guard_shield = nullptr;
    CListBox* neighbours = nullptr;

private:
    static void DeleteRows(CListBox* list);
};

void RegisterSeaZonePage();
