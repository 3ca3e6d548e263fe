// Sidebar page 17: one naval division's plate and the ships it sank, in the order they went down.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/SidebarWindow.h"

class CListBox;
class CUnitPlate;

class CShipsSunkWindow : public CSidebarWindow {
public:
    explicit CShipsSunkWindow(CHumanCountry* owner);
    ~CShipsSunkWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void OnButtonPressed(int32_t id) override { (void)id; }

    void RebuildRows();

    CObjectId shown_division;
    CVisual* separator = nullptr;
    CUnitPlate* plate = nullptr;
    CListBox* list = nullptr;
};

void RegisterShipsSunkPage();
