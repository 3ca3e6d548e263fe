// The player's automation options: signed words of the settings block, bytes 906 to 1009. The front
// end hands its copy down at start-up and whenever a word changes; a network client's words are the
// host's, taken with the host's options.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int kAutomationOptionsFirst = 906;
inline constexpr int kAutomationOptionsEnd = 1010;  // one past the last byte of word 1006

// Byte positions of the words in the settings block.
inline constexpr int kOptAutoResourceConvoys = 906;
inline constexpr int kOptAutoSupplyConvoys = 910;
inline constexpr int kOptConvoyShipBalancing = 914;
inline constexpr int kOptAutoAssignLeaders = 918;
inline constexpr int kOptAutoPromoteLeaders = 922;
inline constexpr int kOptTradeOffer = 934;
inline constexpr int kOptTradeCancel = 938;
inline constexpr int kOptTradeHelpAllies = 942;
inline constexpr int kOptTradeGiveBlueprints = 946;
inline constexpr int kOptAutoBudget = 954;
inline constexpr int kOptBudgetModeConsumer = 958;
inline constexpr int kOptBudgetModeSupplies = 962;
inline constexpr int kOptBudgetModeProduction = 966;
inline constexpr int kOptBudgetModeUpgrade = 970;
inline constexpr int kOptBudgetModeReinforcement = 974;
inline constexpr int kOptNavalBrigades = 978;
inline constexpr int kOptLandBrigades = 982;
inline constexpr int kOptAirBrigades = 986;
inline constexpr int kOptBrigadePriority = 990;
inline constexpr int kOptPolicyTarget = 994;
inline constexpr int kOptPolicyReport = 998;
inline constexpr int kOptAutoConversion = 1002;
inline constexpr int kOptAutoEspionage = 1006;

/** Copies bytes 906..1009 of a settings block of `size` bytes; a shorter block leaves the rest 0. */
void SetAutomationOptions(const uint8_t* block, size_t size);
/** The signed little-endian word at that byte position; 0 outside the range or misaligned. */
int32_t GetAutomationOption(int offset);
/** One word, for the front end's change and for tests. */
void SetAutomationOption(int offset, int32_t value);
/** All words 0. */
void ClearAutomationOptions();
