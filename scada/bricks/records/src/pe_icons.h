// The icons a Windows program file (PE) holds among its resources: the icon groups
// (RT_GROUP_ICON) and their images (RT_ICON). The reader checks every offset and size
// against the file and walks no deeper than the three levels of the resource tree (type,
// name, language), so any file, however broken, is read in bounded time and memory.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>

namespace scada_records::pe {

// Where a reader's bytes come from: a file read piece by piece, or bytes in memory.
class Bytes {
public:
  virtual ~Bytes() = default;
  virtual uint64_t size() const = 0;
  // Exactly n bytes from offset into out; false when they are not all there.
  virtual bool read(uint64_t offset, std::size_t n, std::string& out) const = 0;
};

class MemoryBytes final : public Bytes {
public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, std::size_t n, std::string& out) const override;

private:
  std::string_view bytes_;
};

// Limits: an icon image's bytes, a group's bytes, and the entries of one resource directory.
inline constexpr std::size_t kMaxImageBytes = 4u << 20;
inline constexpr std::size_t kMaxGroupBytes = 6 + 14 * 1024;
inline constexpr std::size_t kMaxDirectoryEntries = 4096;

// What a file says about the icon asked for.
struct IconLookup {
  enum class Outcome {
    NoIcons,  // no program file, or one without icon groups
    NoSuchIcon,  // icon groups, but none of that index (or its image is missing or broken)
    Found,
  } outcome = Outcome::NoIcons;
  std::string image;  // Found: the bytes of the group's largest image (PNG or a DIB)
};

// The icon of the given index as Windows counts it: 0, 1, … the icon groups in the order the
// resource directory lists them; a negative index -n the group whose resource id is n. Of the
// group's images the largest (width times height, then the most bits per pixel) is chosen.
IconLookup findIcon(const Bytes& file, int index);

// An icon image decoded: a PNG, or a device-independent bitmap of 1, 4, 8, 24 or 32 bits per
// pixel whose height counts its colour rows and its AND mask (a 32-bit image whose alpha is
// all 0 takes its transparency from the mask). A null image for anything else.
QImage decodeIconImage(std::string_view image);

// The icon of a program file at osPath, read as above; the file is read only where the
// reader looks.
struct ProgramFileIcon {
  IconLookup::Outcome outcome = IconLookup::Outcome::NoIcons;
  QImage image;  // Found, decoded (null when the image could not be decoded)
};
ProgramFileIcon programFileIcon(const std::string& osPath, int index);

}  // namespace scada_records::pe
