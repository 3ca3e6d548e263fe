// The tables behind the command descriptions, and the number writer of the multiplier row.
#pragma once
#include <cstddef>
#include <cstdint>

namespace describe {

/** How a row's format is found: a text key, a literal of our own, or a key's text copied as it stands. */
enum class RowForm : uint8_t { Key, Literal, Copy };

/** One argument of a row, in the order the format takes them. */
enum class A : uint8_t {
    None,
    CnW, CnWr, CoW, CoWr, PnW, PnWr, PnTruncV, RsnW, WtnW, SliderLeftW,
    BrigadeNameTruncV, BuildingNameW, DivisionNameTruncV, DivisionNameW, DivisionShortW, MissionNameW,
    NintV, Rsign, SignV, Text, TruncV, V, V100, W, WeatherTruncV, WeatherWh, WhenText,
    TextOfKey, LeaderW, LeaderByIdW, MinisterW, TeamW, TechW, EventW,
};

inline constexpr int kMaxRowArgs = 6;

/** A row whose text is one format filled with arguments the table names. */
struct PlainRow {
    int16_t code;
    RowForm form;
    const char* format;   // the key, the literal, or the key whose text is copied
    const char* textKey;  // the key of the TextOfKey argument, if any
    A args[kMaxRowArgs];
};

/** The unit-model attribute families: each a literal format of the same arguments. */
enum class ModelFamily : uint8_t { B1, B2, B3, B4, B6 };
struct ModelRow {
    int16_t code;
    ModelFamily family;
    const char* label;
};

/** A country modifier: its label, its default's position among the country constants, and
 *  whether it is one of the floored percentages. */
struct ModifierRow {
    int16_t code;
    const char* label;
    int32_t defaultPosition;
    bool floored;
};

extern const PlainRow* const PlainRows;
extern const size_t PlainRowCount;
extern const ModelRow* const ModelRows;
extern const size_t ModelRowCount;
extern const ModifierRow* const ModifierRows;
extern const size_t ModifierRowCount;

/** The codes described by hand, in code order. */
extern const int16_t* const HandRowCodes;
extern const size_t HandRowCount;

/** Five significant digits; fixed between the decimal exponents -1 and 4, else a mantissa, "e", a
 *  sign and three exponent digits; trailing fraction zeros go but the point stays ("1.05", "12."). */
void WriteFiveDigits(double value, char* out, size_t capacity);

}  // namespace describe
