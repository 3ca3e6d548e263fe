/*
 * Turns a format text and an array of tagged arguments into bounded output in one pass from left
 * to right. Literal runs are copied; each conversion is parsed, matched against the kind of the
 * next argument and rebuilt as a short format of known shape, so snprintf never sees the caller's
 * text itself. A conversion that fails a check goes out as its own source text and is counted. All
 * output passes through one writer, which holds the position and the size limit.
 */
#include "core/Format.h"

#include <cstdio>
#include <cstring>

namespace {

// While size_ is above 0, pos_ stays at or below size_ - 1, so the subtractions below cannot wrap
// and a byte is left for the terminator.
class Writer {
public:
    Writer(char* out, size_t size) : out_(out), size_(size) {}

    // Cuts what does not fit and writes no terminator; Finish or a later Print adds it.
    void Put(const char* text, size_t n)
    {
        if (size_ == 0)
            return;
        size_t room = size_ - 1 - pos_;
        if (n > room)
            n = room;
        std::memcpy(out_ + pos_, text, n);
        pos_ += n;
    }

    // printf of one checked conversion straight into the rest of the buffer.
    template <class T>
    void Print(const char* conv_text, int width, int precision, T value)
    {
        if (size_ == 0)
            return;
        // Unlike in Put, room counts the terminator, because snprintf does too.
        size_t room = size_ - pos_;
        int n = std::snprintf(out_ + pos_, room, conv_text, width, precision, value);
        // snprintf returns the uncut length: with room 3 and "12345" it returns 5 but stores "12",
        // so the position moves by 2.
        if (n > 0)
            pos_ += static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room - 1;
        out_[pos_] = '\0';
    }

    void Finish()
    {
        if (size_ > 0)
            out_[pos_] = '\0';
    }

private:
    char* out_;
    size_t size_;
    size_t pos_ = 0;
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int FormatTextArgs(char* out, size_t size, const char* format, const FormatArg* args, int count)
{
    Writer w(out, size);
    if (!format) {
        w.Finish();
        return 0;
    }
    int mismatches = 0;
    int next = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* start = p;
            while (*p && *p != '%')
                ++p;
            w.Put(start, static_cast<size_t>(p - start));
            continue;
        }
        // Kept so that a refused conversion can be copied out unchanged, from its '%' on.
        const char* start = p++;
        if (*p == '%') {
            w.Put("%", 1);
            ++p;
            continue;
        }
        bool ok = true;
        // The conversion rebuilt for snprintf: flags, then "*.*", then our own length.
        char conv_text[16];
        size_t convLen = 0;
        conv_text[convLen++] = '%';
        while (IsFlag(*p)) {
            // Bounds conv_text: '%' and six flags make 7, then '-', "*.*", "ll", the letter and
            // the terminator bring it to 15 of 16 bytes. Further flags are consumed but dropped.
            if (convLen < 7)
                conv_text[convLen++] = *p;
            ++p;
        }
        // Reads a width or precision from an argument or from digits. With neither it gives 0, so
        // "%.f" has precision 0.
        auto readField = [&](int& value) {
            if (*p == '*') {
                ++p;
                if (next >= count) {
                    ok = false;
                    return;
                }
                const FormatArg& a = args[next++];
                if (a.kind == FormatArg::Int)
                    value = static_cast<int>(a.i);
                else if (a.kind == FormatArg::UInt)
                    value = static_cast<int>(a.u);
                else
                    ok = false;
                return;
            }
            long long v = 0;
            bool any = false;
            while (IsDigit(*p)) {
                // Stops adding digits once past the limit, so a long number cannot overflow: 99999
                // stays at 9999 and comes out as 4097, which the callers' range checks refuse.
                if (v <= kMaxFormatField)
                    v = v * 10 + (*p - '0');
                any = true;
                ++p;
            }
            if (*p == '$' && any)
                ok = false;  // positional arguments are not supported
            value = static_cast<int>(v > kMaxFormatField ? kMaxFormatField + 1 : v);
        };
        int width = 0;
        readField(width);
        if (width < 0) {  // a negative '*' width means left-justified, as in printf
            if (width < -kMaxFormatField)
                ok = false;
            width = -width;
            conv_text[convLen++] = '-';
        }
        if (width > kMaxFormatField)
            ok = false;
        // -1 stands for no precision; snprintf takes a negative '*' precision as absent, so one
        // "*.*" shape serves every conversion.
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            readField(precision);
            if (precision > kMaxFormatField)
                ok = false;
            if (precision < 0)
                precision = -1;  // printf: a negative precision is taken as none
        }
        int length = 0;  // 0 none, 1 hh, 2 h, 3 long forms
        if (*p == 'h') {
            ++p;
            length = 2;
            if (*p == 'h') {
                ++p;
                length = 1;
            }
        } else if (*p == 'l') {
            ++p;
            length = 3;
            if (*p == 'l')
                ++p;
        } else if (*p == 'j' || *p == 'z' || *p == 't' || *p == 'L') {
            ++p;
            length = 3;
        }
        char conv = *p;
        // At the end of the format p stays on the terminator, which ends the outer loop.
        if (conv)
            ++p;
        std::memcpy(conv_text + convLen, "*.*", 3);
        convLen += 3;
        const FormatArg* arg = nullptr;
        // strchr also finds the terminator, hence the separate test for '\0'.
        bool takesArg = std::strchr("diuoxXcfFeEgGaAsp", conv) != nullptr && conv != '\0';
        if (!takesArg)
            ok = false;
        else if (next < count)
            arg = &args[next++];
        else
            ok = false;

        if (ok) {
            switch (conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                if (arg->kind != FormatArg::Int && arg->kind != FormatArg::UInt) {
                    ok = false;
                    break;
                }
                unsigned long long bits = arg->kind == FormatArg::Int ? static_cast<unsigned long long>(arg->i) : arg->u;
                bool isSigned = conv == 'd' || conv == 'i';
                // The value is always passed as a long long, so the rebuilt conversion always says
                // "ll"; the length written in the format acts only through the casts below.
                std::memcpy(conv_text + convLen, "ll", 2);
                conv_text[convLen + 2] = conv;
                conv_text[convLen + 3] = '\0';
                if (isSigned) {
                    long long v = static_cast<long long>(bits);
                    // Narrows as the written length asks: 300 under "%hhd" prints 44.
                    if (length == 0)
                        v = static_cast<int>(v);
                    else if (length == 1)
                        v = static_cast<signed char>(v);
                    else if (length == 2)
                        v = static_cast<short>(v);
                    w.Print(conv_text, width, precision, v);
                } else {
                    unsigned long long v = bits;
                    // A signed -1 under "%u" is cut to 32 bits here and prints 4294967295, not the
                    // 64-bit value.
                    if (length == 0)
                        v = static_cast<unsigned>(v);
                    else if (length == 1)
                        v = static_cast<unsigned char>(v);
                    else if (length == 2)
                        v = static_cast<unsigned short>(v);
                    w.Print(conv_text, width, precision, v);
                }
                break;
            }
            case 'c': {
                if ((arg->kind != FormatArg::Int && arg->kind != FormatArg::UInt) || length != 0 || precision >= 0) {
                    ok = false;
                    break;
                }
                conv_text[convLen] = 'c';
                conv_text[convLen + 1] = '\0';
                w.Print(conv_text, width, precision, static_cast<int>(static_cast<unsigned char>(arg->u)));
                break;
            }
            case 's': {
                if (arg->kind != FormatArg::Text || length != 0) {
                    ok = false;
                    break;
                }
                conv_text[convLen] = 's';
                conv_text[convLen + 1] = '\0';
                w.Print(conv_text, width, precision, arg->s ? arg->s : "(null)");
                break;
            }
            case 'p': {
                // Character pointers and strings are tagged Text, so "%p" has to accept that kind
                // as well.
                if ((arg->kind != FormatArg::Pointer && arg->kind != FormatArg::Text) || length != 0 || precision >= 0) {
                    ok = false;
                    break;
                }
                conv_text[convLen] = 'p';
                conv_text[convLen + 1] = '\0';
                w.Print(conv_text, width, precision, arg->kind == FormatArg::Text ? static_cast<const void*>(arg->s) : arg->p);
                break;
            }
            // The length is ignored here, since every real argument is stored as a double: "%Lf"
            // is rebuilt without its 'L'.
            default: {  // the floating conversions
                if (arg->kind != FormatArg::Real) {
                    ok = false;
                    break;
                }
                conv_text[convLen] = conv;
                conv_text[convLen + 1] = '\0';
                w.Print(conv_text, width, precision, arg->d);
                break;
            }
            }
        }
        if (!ok) {
            ++mismatches;
            // Each failed check leaves before Print, so nothing of this conversion has been
            // written yet.
            w.Put(start, static_cast<size_t>(p - start));
        }
    }
    w.Finish();
    return mismatches;
}
