// A set of named flags with 16-bit values (the global flags, a country's AI flags).
#pragma once
#include <cstdint>
#include <map>
#include <string>

class CFlagSet {
public:
    void SetFlag(const char* name, int32_t value) { flags_[name] = value; }
    void IncrementFlag(const char* name, int32_t value) { flags_[name] += value; }
    /** Adds to the flag (created with the value when absent); the value wraps at 16 bits. */
    void AddToFlag(const char* name, int16_t value)
    {
        int32_t& flag = flags_[name];
        flag = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(flag) + static_cast<uint16_t>(value)));
    }
    bool HasFlag(const char* name) const { return flags_.count(name) != 0; }
    /** 0 for a flag that is not set. */
    int32_t GetFlag(const char* name) const
    {
        auto it = flags_.find(name);
        return it == flags_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, int32_t> flags_;
};
