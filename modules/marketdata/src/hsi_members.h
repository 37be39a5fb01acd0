// The item codes of the index members that "newMultiItemsHSIMembers" and a future analyser
// of the index future "EHIFC" follow, in the order they are added.
#pragma once

namespace marketdata {

inline constexpr const char* kHsiMemberCodes[] = {
    "E00001", "E00002", "E00003", "E00004", "E00005", "E00006", "E00011", "E00012", "E00013",
    "E00016", "E00017", "E00019", "E00023", "E00066", "E00083", "E00101", "E00144", "E00151",
    "E00267", "E00291", "E00293", "E00322", "E00330", "E00386", "E00388", "E00494", "E00688",
    "E00700", "E00762", "E00836", "E00857", "E00883", "E00939", "E00941", "E01044", "E01088",
    "E01109", "E01199", "E01299", "E01398", "E01880", "E01898", "E01928", "E02318", "E02388",
    "E02600", "E02628", "E03328", "E03988",
};
static_assert(sizeof kHsiMemberCodes / sizeof kHsiMemberCodes[0] == 49);

// The index future whose analyser follows the index "EHSI" and its members.
inline constexpr const char* kIndexFutureCode = "EHIFC";
inline constexpr const char* kIndexCode = "EHSI";

}  // namespace marketdata
