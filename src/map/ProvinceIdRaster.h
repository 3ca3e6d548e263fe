// The province-id raster of the whole map ("map\id.tbl"): rows of runs of province ids.
#pragma once
#include <cstdint>
#include <vector>

class CProvince;

inline constexpr int32_t kMapPixelWidth = 29952;
/** An x position taken round the date line into 0..kMapPixelWidth - 1. */
inline int32_t WrapMapX(int32_t x)
{
    x %= kMapPixelWidth;
    return x < 0 ? x + kMapPixelWidth : x;
}
inline constexpr int32_t kMapPixelHeight = 11520;

/** A run record: start column in the low 16 bits, province id in the high 16 bits. */
inline uint32_t MakeRun(int32_t start, int32_t id)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(id)) << 16) | static_cast<uint16_t>(start);
}
inline int32_t RunStart(uint32_t run) { return static_cast<int32_t>(run & 0xFFFFu); }
inline int32_t RunId(uint32_t run) { return static_cast<int16_t>(run >> 16); }

class CProvinceIdRaster {
public:
    /** Empty: zero runs and row starts. */
    CProvinceIdRaster();
    explicit CProvinceIdRaster(const char* path);
    virtual ~CProvinceIdRaster();
    CProvinceIdRaster(const CProvinceIdRaster&) = delete;
    CProvinceIdRaster& operator=(const CProvinceIdRaster&) = delete;

    /**
     * Reads runCount, the row starts and the runs. A file too short for its count, or whose rows
     * are not well formed, is reported and leaves the raster empty: false.
     */
    bool Load(const char* path);
    /** Writes the raster in the file's form (mode "wb"); false when a write failed. */
    bool Save(const char* path) const;
    /** Replaces the raster by rows of runs (each row's runs in start order, no end record). */
    void SetRows(const std::vector<std::vector<uint32_t>>& rows);

    /** Row starts and runs hold a whole map. */
    bool IsValid() const { return valid_; }
    /** The id at a map pixel; 0 outside rows 0..11519; x wraps by one period. */
    int32_t GetIdAt(int32_t x, int32_t y) const;
    /** n ids of row y (clamped into the map) from column x on, wrapping from 29951 to 0. */
    void ReadRow(int32_t x, int32_t y, int32_t* out, int32_t n) const;
    /** The nearest land province in the 32 by 32 window around a point; the excluded id when none. */
    int32_t FindNearestLandProvince(int32_t x, int32_t y, int32_t excludedId, const CProvince* provinces,
                                    int32_t count);

    /** The runs of row y: [first, last) in `runs`, the end record excluded. */
    void GetRowRuns(int32_t y, uint32_t* first, uint32_t* last) const;
    /** The row is one run of id 0. */
    bool IsRowEmpty(int32_t y) const;

    uint32_t runCount = 0;
    std::vector<uint32_t> runs;
    uint32_t rowStart[kMapPixelHeight];

private:
    /** Index of the run holding column x (0..29951) of row y. */
    uint32_t FindRun(int32_t x, int32_t y) const;
    void Clear();
    /** Fills rowEmpty_ from the runs; called whenever the runs change. */
    void NoteEmptyRows();

    std::vector<int32_t> scratch_;
    std::vector<uint8_t> rowEmpty_;  // per row: one run of id 0 (the builders ask per pixel)
    bool valid_ = false;
};
