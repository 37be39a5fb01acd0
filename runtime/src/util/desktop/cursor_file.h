// Cursor files: a .cur file is an icon directory whose entries carry the hot spot; an .ani
// file is a RIFF "ACON" container whose frames are .cur (or .ico) files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace util {

struct CursorImage {
  std::string iconFile;  // a whole .ico-format file of one image, for an image reader
  int hotX = 0;
  int hotY = 0;
};

// The first image of a .cur file, or the first frame shown by an .ani file (the first of
// its sequence when it has one); nullopt for anything else or a damaged file. The icon
// file given back is the image's own bytes behind a one-entry icon directory, so any
// .ico reader can read it.
std::optional<CursorImage> readCursorFile(std::string_view bytes);

}  // namespace util
