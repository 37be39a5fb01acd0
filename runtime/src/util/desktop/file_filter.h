// File-dialog filters: scripts write them as the MFC file dialog takes them, description
// and pattern pairs between vertical bars and ended by two ("Text|*.txt;*.log|All|*.*||");
// Qt's file dialog takes "Text (*.txt *.log);;All (*.*)".
#pragma once
#include <string>
#include <string_view>

namespace util {

// The Qt form of a filter (GBK in, GBK out). Bars are found character by character, so a
// double-byte character whose second byte is "|" stays whole. A pair with an empty
// description ends the list; a description that already ends in its patterns in
// parentheses is not given them twice. "" for an empty filter.
std::string toQtFileFilter(std::string_view mfcFilter);

}  // namespace util
