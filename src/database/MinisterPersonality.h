// Minister personalities: what a minister does for his country, as a list of typed commands read
// from db\ministers\minister_personalities.txt once at start-up.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CStatementReader;

inline constexpr int32_t kMinisterCommandTypeUnset = 20;
inline constexpr int32_t kMinisterCommandWhichUnset = 353;
inline constexpr int32_t kMinisterCommandWhenUnset = 18;
/** The posts 0..9, and 10 for any. */
inline constexpr int32_t kAnyGovernmentPosition = 10;

class MinisterCommand {
public:
    virtual ~MinisterCommand() = default;
    /** After the opening brace, to and including the closing one: 0, or -2 at the first error. */
    virtual int32_t Read(CStatementReader& reader);
    /** Fills the unset which and when the way the command's type wants them. */
    void ApplyDefaults();
    bool IsValid() const;

    int32_t type = kMinisterCommandTypeUnset;
    int32_t which = kMinisterCommandWhichUnset;
    int32_t when = kMinisterCommandWhenUnset;
    float value = 0.0f;
};

class MinisterPersonality {
public:
    MinisterPersonality() = default;
    MinisterPersonality(const MinisterPersonality&) = delete;
    MinisterPersonality& operator=(const MinisterPersonality&) = delete;
    virtual ~MinisterPersonality();
    /** After the opening brace: 0 at the closing brace, -2 at the first error (the rest of the
     *  block is left to the caller). */
    virtual int32_t Read(CStatementReader& reader);

    /** Clamped to -1..10000. */
    void SetValue(int32_t newValue);
    void SetEffectsText(const char* text);
    const char* GetKeyName() const { return keyName ? keyName : ""; }
    const char* GetName() const { return name ? name : ""; }
    const char* GetDescription() const { return description ? description : ""; }
    const char* GetEffectsText() const { return effectsText ? effectsText : ""; }

    int32_t post = kAnyGovernmentPosition;
    int32_t number = 0;
    char* keyName = nullptr;
    char* name = nullptr;
    char* description = nullptr;
    char* effectsText = nullptr;
    CLinkedList<MinisterCommand*> commands;
    /** 0: not given in the file. */
    int32_t value = 0;
};

/** Every new minister's personality; the file's `generic` one replaces the built-in default. */
MinisterPersonality* GetGenericPersonality();
void SetGenericPersonality(MinisterPersonality* personality);

int32_t GetMinisterCommandType(const char* token);
int32_t GetMinisterCommandWhen(const char* token);
int32_t GetMinisterCommandWhich(const char* token);
/** The keywords of the which codes; null outside 0..352. */
const char* GetMinisterCommandWhichKeyword(int32_t code);
inline constexpr int32_t kMinisterWhichCount = 353;
inline constexpr int32_t kMisspeltPersonalityCount = 31;

void LoadMinisterPersonalities();
/** Deletes every personality and empties the list; the generic one falls back to the default. */
void FreeMinisterPersonalities();
MinisterPersonality* FindPersonalityById(int32_t number);
/** Letter case ignored; one substitution from the table of misspelt names; null when none. */
MinisterPersonality* FindPersonalityByName(const char* name);

/** The worth of the commands for the computer opponent; 0 without commands. */
int32_t ComputePersonalityValue(const MinisterPersonality& personality);
/** The start-up pass: computes and logs the values the file leaves at 0. */
void ComputePersonalityValues();
void BuildPersonalityEffectsText(MinisterPersonality& personality);
/** The diplomatic cost table's index of a which code; 28 for none. */
int32_t GetDiplomaticActionIndex(int32_t which);
