// The cells of the ledger's tables: a colour prefix and text in one buffer, the value a column sorts
// and totals by, and the bounds-tested array a row keeps them in.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CVisual;

class CLedgerCell {
public:
    static constexpr int32_t kTextSize = 256;
    static constexpr int32_t kPrefixLength = 4;
    /** The text proper after the prefix, the terminator left out. */
    static constexpr int32_t kTextLength = kTextSize - kPrefixLength - 1;

    CLedgerCell();
    // Pages derive cells of their own and rows delete them through this base.
    virtual ~CLedgerCell() = default;
    CLedgerCell(const CLedgerCell&) = delete;
    CLedgerCell& operator=(const CLedgerCell&) = delete;

    virtual float GetValue() const { return 0.0f; }
    /** Strictly before in the column's normal order; equal cells are never before each other. */
    virtual bool IsBefore(const CLedgerCell& other) const { return (void)other, false; }
    virtual bool IsNumeric() const { return false; }
    virtual bool HasIcon() const { return false; }
    virtual bool IsMoney() const { return false; }
    virtual bool IsPercentage() const { return false; }
    /** Runs before every draw of the cell. */
    virtual void Refresh() {}
    /** Drawn at the cell's left when present; the cell owns it. */
    virtual CVisual* GetPicture() const { return nullptr; }
    virtual int32_t GetIconFrame() const { return 0; }
    virtual int32_t GetSortKey() const { return 0; }

    /** A four-byte colour prefix (shorter ones are padded with nothing) and at most kTextLength bytes of
     *  text, always terminated. */
    void SetText(const char* prefix, const char* body);
    /** The text after the prefix. */
    const char* Body() const { return text + kPrefixLength; }

    char text[kTextSize] = {};
};

/** Whole buffers compared byte by byte as unsigned, ASCII letters without their case: below zero when
 *  a comes first. The same on every machine, whatever the sign of plain char. */
int32_t CompareLedgerText(const char* a, const char* b);

class CLedgerTextCell : public CLedgerCell {
public:
    /** Black; no text after the prefix when the text is null. */
    explicit CLedgerTextCell(const char* body);
    bool IsBefore(const CLedgerCell& other) const override;
};

/** A country's name, coloured by its relation to the player's country, with its flag. */
class CLedgerCountryCell : public CLedgerTextCell {
public:
    explicit CLedgerCountryCell(uint32_t countryId);
    ~CLedgerCountryCell() override;
    CVisual* GetPicture() const override { return flag; }

    CVisual* flag = nullptr;
};

/** A division's upgrade progress and its brigades', rebuilt at every draw; "---" once it is gone. */
class CLedgerUpgradeCell : public CLedgerTextCell {
public:
    explicit CLedgerUpgradeCell(const CObjectId& divisionId);
    void Refresh() override;

    CObjectId divisionId;
};

/** Ships and transports of a group: "%i+%i", the first count sorts first. */
class CLedgerUnitPairCell : public CLedgerTextCell {
public:
    CLedgerUnitPairCell() : CLedgerTextCell(nullptr) {}
    /** Ids that find no object are left out. */
    void AddUnit(const CObjectId& unitId);
    bool IsBefore(const CLedgerCell& other) const override;
    void Refresh() override;

    CLinkedList<CObjectId> first;
    CLinkedList<CObjectId> second;
};

/** A whole number, "%.f". */
class CLedgerNumberCell : public CLedgerCell {
public:
    explicit CLedgerNumberCell(float value);
    float GetValue() const override { return value; }
    bool IsBefore(const CLedgerCell& other) const override { return value > other.GetValue(); }
    bool IsNumeric() const override { return true; }

    float value = 0.0f;
};

/** A number with one decimal, "%.1f". */
class CLedgerValueCell : public CLedgerCell {
public:
    explicit CLedgerValueCell(float value);
    float GetValue() const override { return value; }
    bool IsBefore(const CLedgerCell& other) const override { return value > other.GetValue(); }
    bool IsNumeric() const override { return true; }

    float value = 0.0f;
};

/** A share in percent; its total is the average. */
class CLedgerPercentCell : public CLedgerValueCell {
public:
    /** "%.1f\%" unless the page gives its own text. */
    explicit CLedgerPercentCell(float value, const char* body = nullptr);
    bool IsPercentage() const override { return true; }
};

/** Money, "%.2f $"; only the total row makes one. */
class CLedgerMoneyCell : public CLedgerValueCell {
public:
    explicit CLedgerMoneyCell(float value);
    bool IsMoney() const override { return true; }
};

/** A row's cells, at most its capacity. */
class CLedgerCellArray {
public:
    CLedgerCellArray() = default;
    ~CLedgerCellArray();
    CLedgerCellArray(const CLedgerCellArray&) = delete;
    CLedgerCellArray& operator=(const CLedgerCellArray&) = delete;

    /** Drops what it held (deleting the cells) and makes room for that many. */
    void Init(int32_t newCapacity);
    /** 0 when stored; -1 when full, and the cell stays the caller's. */
    int32_t Append(CLedgerCell* cell);
    /** An index outside the cells is the caller's fault: the first cell (null when there is none). */
    CLedgerCell* Get(int32_t index) const;
    int32_t Count() const { return count; }

    CLedgerCell** data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    /** The next cell handed out while the row draws itself. */
    int32_t cursor = 0;
};
