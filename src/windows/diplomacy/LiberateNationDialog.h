// Setting a nation that does not exist now free out of provinces the player holds: the nations
// it may liberate, each with its waving flag, and the provinces each would get in its tooltip.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ListBox.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"

class CLiberationRow : public CListItem {
public:
    explicit CLiberationRow(uint32_t country);
    ~CLiberationRow() override;
    CLiberationRow(const CLiberationRow&) = delete;
    CLiberationRow& operator=(const CLiberationRow&) = delete;
    /** Every event goes to the flag, so it waves. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 22; }
    int32_t GetWidth() const override { return 224; }
    /** The nation's title and the provinces of its record the player holds beyond its cores and claims. */
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    CVisual* flag = nullptr;
    uint32_t country_id = 0;
};

/** The provinces the nation would get: joined with ", " and "INVAND" before the last. */
std::string LiberatedProvincesText(uint32_t nation);

class CLiberateNationDialog : public CDiplomaticActionDialog {
public:
    /** The given target is ignored: the target is the nation picked, 0 until then. */
    CLiberateNationDialog(uint32_t code, uint32_t target, const char* picture);
    ~CLiberateNationDialog() override;
    CLiberateNationDialog(const CLiberateNationDialog&) = delete;
    CLiberateNationDialog& operator=(const CLiberateNationDialog&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py) override;
    const char* GetSecondTooltip(int32_t px, int32_t py) override { return (void)px, (void)py, nullptr; }
    /** A nation is picked and it does not exist now. */
    bool CanConfirm() override;

    CListBox* nation_list = nullptr;
};
