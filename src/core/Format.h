// The one formatter for format texts that come from files (mods replace them): each printf
// conversion is checked against the argument actually given before anything is printed.
//
//   int bad = FormatText(out, sizeof out, TextDB.GetText("DATE_MSG"), day, monthName);
//
// Rules:
// - Conversions: flags "-+ #0", a width, a precision, a length (hh h l ll j z t L) and one of
//   d i u o x X c (any integer, bool, char or enum argument), f F e E g G a A (float or double),
//   s (a text: const char*, char*, char arrays, std::string; null prints "(null)"), p (any pointer).
//   The length is applied to integers as printf would for a correctly typed argument.
// - '*' width or precision is supported: it takes an integer argument (in order, like printf).
// - "%%" writes one '%'.
// - A conversion whose argument is missing or of another kind, an unknown conversion, %n,
//   positional forms ("%1$d"), a width or precision above kMaxFormatField and a '%' at the end
//   are mismatches: their text is written as it stands. A mismatched conversion still consumes the
//   arguments it would have taken (including those of its '*'), so later conversions keep their
//   places. Arguments are never read beyond those given; extra arguments are ignored.
// - The output is always NUL-terminated and never longer than size - 1 bytes (nothing is written
//   when size is 0).
// Returns the number of mismatched conversions (0 when the format matched its arguments).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

inline constexpr int kMaxFormatField = 4096;  // largest width or precision honoured

/** One argument of a checked format, tagged with its kind. */
struct FormatArg {
    enum Kind : uint8_t { Int, UInt, Real, Text, Pointer };
    Kind kind;
    union {
        long long i;
        unsigned long long u;
        double d;
        const char* s;
        const void* p;
    };
};

namespace formatdetail {
template <class T>
FormatArg Make(const T& value)
{
    using D = std::decay_t<T>;
    FormatArg a;
    if constexpr (std::is_same_v<D, std::string>) {
        a.kind = FormatArg::Text;
        a.s = value.c_str();
    } else if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*>) {
        a.kind = FormatArg::Text;
        a.s = value;
    } else if constexpr (std::is_enum_v<D>) {
        using U = std::underlying_type_t<D>;
        return Make(static_cast<U>(value));
    } else if constexpr (std::is_same_v<D, bool>) {
        a.kind = FormatArg::Int;
        a.i = value ? 1 : 0;
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        a.kind = FormatArg::Int;
        a.i = static_cast<long long>(value);
    } else if constexpr (std::is_integral_v<D>) {
        a.kind = FormatArg::UInt;
        a.u = static_cast<unsigned long long>(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = FormatArg::Real;
        a.d = static_cast<double>(value);
    } else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>) {
        a.kind = FormatArg::Pointer;
        a.p = static_cast<const void*>(value);
    } else {
        static_assert(sizeof(D) == 0, "FormatText: unsupported argument type");
    }
    return a;
}
}  // namespace formatdetail

/** Formats with the arguments given as an array; the template below builds it. */
int FormatTextArgs(char* out, size_t size, const char* format, const FormatArg* args, int count);

/** Checked, bounded printf; returns the number of mismatched conversions. */
template <class... Args>
int FormatText(char* out, size_t size, const char* format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatTextArgs(out, size, format, nullptr, 0);
    } else {
        const FormatArg list[] = {formatdetail::Make(args)...};
        return FormatTextArgs(out, size, format, list, static_cast<int>(sizeof...(Args)));
    }
}
