// The two tooltip texts are filled line by line: a line the builder formats goes through a
// temporary of 256 characters, a text another part hands over is copied as it is, and neither
// ever writes past the text's last character.
#pragma once
#include <cstddef>
#include <cstring>

#include "core/Format.h"

class CTooltipText {
public:
    static constexpr size_t kLineSize = 256;

    /** The buffer is emptied; size counts the terminator. */
    CTooltipText(char* buffer, size_t size) : text_(buffer), size_(size)
    {
        if (size_ > 0)
            text_[0] = '\0';
    }

    /** Copied up to what the text can still hold (a cut keeps the terminator). */
    void Append(const char* part)
    {
        if (!part || size_ == 0)
            return;
        size_t length = std::strlen(text_);
        while (*part && length + 1 < size_)
            text_[length++] = *part++;
        text_[length] = '\0';
    }

    /** A format from the text database, filled through the line temporary. */
    template <class... Args>
    void AppendFormat(const char* format, const Args&... args)
    {
        char line[kLineSize];
        FormatText(line, sizeof line, format ? format : "", args...);
        Append(line);
    }

    void Clear()
    {
        if (size_ > 0)
            text_[0] = '\0';
    }
    bool IsEmpty() const { return size_ == 0 || text_[0] == '\0'; }

private:
    char* text_;
    size_t size_;
};
