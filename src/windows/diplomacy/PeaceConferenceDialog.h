// Suing for peace: first tribute, none or a demand; then the provinces moved between the list of
// those that may change hands and the terms, disarmament, access and puppet, and the choice of a
// peace for the whole side or a separate one, under the war score. Confirming posts the record.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ObjectId.h"
#include "ui/ListBox.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"

class CAlliance;
class CButton;
class CPeace;
class CTextButton;
struct CPeaceOffer;

/** The most pairs one offer carries: its event's size is a 16-bit count of 78 + 8 per pair. */
inline constexpr int32_t kPeaceOfferPairLimit = 8182;

class CPeaceProvinceRow : public CListItem {
public:
    CPeaceProvinceRow(uint32_t province, const char* provinceName, const char* receiverName, int32_t worth,
                      CListBox* own, CListBox* other);
    /** A left release on the row moves it to the other list and keeps the left list's scroll. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 10; }
    int32_t GetWidth() const override { return 90; }
    const char* GetTooltipText1(int32_t px, int32_t py) override { return (void)px, (void)py, province_name; }

    int32_t value = 0;
    CListBox* own_list = nullptr;
    CListBox* other_list = nullptr;
    char receiver_name[256] = {};
    char province_name[256] = {};
    uint32_t province_id = 0;
};

/** Before the first row whose name is greater, ASCII case folded; else at the end. */
void InsertPeaceRowSorted(CPeaceProvinceRow* row, CListBox* list);

class CPeaceDialog : public CDiplomaticActionDialog {
public:
    CPeaceDialog(uint32_t code, uint32_t target, const char* picture);
    ~CPeaceDialog() override;
    CPeaceDialog(const CPeaceDialog&) = delete;
    CPeaceDialog& operator=(const CPeaceDialog&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py) override;
    const char* GetSecondTooltip(int32_t px, int32_t py) override { return (void)px, (void)py, nullptr; }
    bool UsesWindowButtons() override { return step == 1; }
    bool UsesWideButtonLayout() override { return true; }
    /** An offer too large for one event is refused: the dialog stays open. */
    bool CanConfirm() override;
    CPeace* GetPeaceOffer() override { return peace; }

    void PrepareTerms();
    void FillProvinceLists();
    void SyncPeaceRecord();
    void RecomputeWarScore();
    void ResetTerms();

    CButton* player_shield = nullptr;
    CButton* target_shield = nullptr;
    uint32_t target_id = 0;
    int32_t war_score = 0;
    CObjectId war_id;
    CAlliance* player_side = nullptr;
    CAlliance* target_side = nullptr;
    CPeace* peace = nullptr;
    /** By province id, sized by the map's province count. */
    std::vector<uint32_t> proposed_owner;
    CListBox* available_list = nullptr;
    CListBox* selected_list = nullptr;
    int32_t step = 0;
    uint8_t demanding = 1;
    uint8_t separate_from = 0;
    uint8_t separate_to = 0;
    CButton* disarm_box = nullptr;
    CButton* access_box = nullptr;
    CButton* puppet_box = nullptr;
    CTextButton* offer_button = nullptr;
    CTextButton* no_tribute_button = nullptr;
    CTextButton* demand_button = nullptr;

private:
    void ChooseTribute(uint8_t demand, const char* titleKey);
    void HandleShield(CButton* shield, uint32_t country, CAlliance* side, uint8_t& flag, int32_t& result,
                      CKVEvent* event);
    void DeleteLists();
    CListBox* NewList();
};

/** The posting form of a record: the pairs, flags, terms and points as the command builder takes them. */
CPeaceOffer PeaceOfferOf(const CPeace& record);
