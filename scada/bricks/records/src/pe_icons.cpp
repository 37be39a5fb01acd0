// Reading icons out of a PE file's resources, and decoding icon images.
#include "pe_icons.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace scada_records::pe {
namespace {

constexpr uint32_t kIconType = 3;        // RT_ICON
constexpr uint32_t kGroupIconType = 14;  // RT_GROUP_ICON
constexpr uint32_t kHighBit = 0x80000000u;

uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, std::size_t at) {
  return static_cast<uint32_t>(u16(b, at)) | static_cast<uint32_t>(u16(b, at + 2)) << 16;
}

// The file read piece by piece, never past its end.
class FileBytes final : public Bytes {
public:
  explicit FileBytes(const std::string& osPath) {
    fd_ = ::open(osPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = uint64_t(st.st_size);
  }
  ~FileBytes() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, std::size_t n, std::string& out) const override {
    if (offset > size_ || n > size_ - offset) return false;
    out.resize(n);
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, out.data() + done, n - done, off_t(offset + done));
      if (got <= 0) return false;
      done += std::size_t(got);
    }
    return true;
  }

private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

struct Section {
  uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

// The resource section as the reader sees it: relative virtual addresses mapped to file
// offsets through the section table.
class Image {
public:
  explicit Image(const Bytes& file) : file_(file) {}

  // The headers and the resource directory's place; false for anything but a PE file.
  bool open() {
    std::string dos;
    if (!file_.read(0, 64, dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    const uint32_t pe = u32(dos, 0x3C);
    std::string head;
    if (!file_.read(pe, 24, head) || head.compare(0, 4, std::string_view("PE\0\0", 4)) != 0)
      return false;
    const uint16_t sectionCount = u16(head, 6);
    const uint16_t optionalSize = u16(head, 20);
    std::string optional;
    if (optionalSize < 2 || !file_.read(uint64_t(pe) + 24, optionalSize, optional)) return false;
    const uint16_t magic = u16(optional, 0);
    const std::size_t countAt = magic == 0x10B ? 92 : magic == 0x20B ? 108 : 0;
    if (countAt == 0 || optional.size() < countAt + 4) return false;
    const uint32_t directories = u32(optional, countAt);
    const std::size_t resourceAt = countAt + 4 + 2 * 8;  // the third data directory
    if (directories < 3 || optional.size() < resourceAt + 8) return false;
    resourceRva_ = u32(optional, resourceAt);
    if (resourceRva_ == 0) return false;
    if (sectionCount == 0 || sectionCount > 96) return false;  // the format's own limit
    std::string table;
    if (!file_.read(uint64_t(pe) + 24 + optionalSize, std::size_t(sectionCount) * 40, table))
      return false;
    for (uint16_t i = 0; i < sectionCount; ++i)
      sections_.push_back({u32(table, i * 40 + 12), u32(table, i * 40 + 8), u32(table, i * 40 + 16),
                           u32(table, i * 40 + 20)});
    return true;
  }

  // n bytes at the relative virtual address, all within one section's bytes in the file.
  bool readRva(uint64_t rva, std::size_t n, std::string& out) const {
    for (const Section& s : sections_) {
      if (rva < s.virtualAddress) continue;
      const uint64_t into = rva - s.virtualAddress;
      if (into >= s.rawSize || n > s.rawSize - into) continue;
      return file_.read(uint64_t(s.rawOffset) + into, n, out);
    }
    return false;
  }

  // n bytes at an offset into the resource tree.
  bool readResource(uint32_t offset, std::size_t n, std::string& out) const {
    return readRva(uint64_t(resourceRva_) + offset, n, out);
  }

private:
  const Bytes& file_;
  uint32_t resourceRva_ = 0;
  std::vector<Section> sections_;
};

struct DirectoryEntry {
  bool named;    // a name (sorted before the ids), not an id
  uint32_t id;   // the id; 0 for a name
  uint32_t target;  // offset of a subdirectory (high bit set) or of a data entry
};

// The entries of the directory at the offset into the resource tree, in stored order.
bool readDirectory(const Image& image, uint32_t offset, std::vector<DirectoryEntry>& out) {
  out.clear();
  std::string head;
  if (!image.readResource(offset, 16, head)) return false;
  const std::size_t count = std::size_t(u16(head, 12)) + u16(head, 14);
  if (count > kMaxDirectoryEntries) return false;
  std::string entries;
  if (count > 0 && !image.readResource(offset + 16, count * 8, entries)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t name = u32(entries, i * 8);
    const bool named = (name & kHighBit) != 0;
    out.push_back({named, named ? 0 : name & 0xFFFFu, u32(entries, i * 8 + 4)});
  }
  return true;
}

// The data of a resource whose name-level entry is given: the first language's data entry
// (the third level; a further directory there is refused), its bytes up to the limit.
bool readData(const Image& image, const DirectoryEntry& nameEntry, std::size_t limit,
              std::string& out) {
  uint32_t dataEntry = nameEntry.target;
  if (dataEntry & kHighBit) {
    std::vector<DirectoryEntry> languages;
    if (!readDirectory(image, dataEntry & ~kHighBit, languages) || languages.empty())
      return false;
    dataEntry = languages.front().target;
    if (dataEntry & kHighBit) return false;  // no fourth level
  }
  std::string record;
  if (!image.readResource(dataEntry, 16, record)) return false;
  const uint32_t size = u32(record, 4);
  if (size > limit) return false;
  return image.readRva(u32(record, 0), size, out);
}

// The name-level entries of one resource type; empty when the type is absent.
bool entriesOfType(const Image& image, const std::vector<DirectoryEntry>& types, uint32_t type,
                   std::vector<DirectoryEntry>& out) {
  out.clear();
  for (const DirectoryEntry& t : types)
    if (!t.named && t.id == type) {
      if (!(t.target & kHighBit)) return false;
      return readDirectory(image, t.target & ~kHighBit, out);
    }
  return true;
}

}  // namespace

bool MemoryBytes::read(uint64_t offset, std::size_t n, std::string& out) const {
  if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
  out.assign(bytes_.substr(std::size_t(offset), n));
  return true;
}

IconLookup findIcon(const Bytes& file, int index) {
  IconLookup result;
  Image image(file);
  if (!image.open()) return result;
  std::vector<DirectoryEntry> types, groups, icons;
  if (!readDirectory(image, 0, types) || !entriesOfType(image, types, kGroupIconType, groups) ||
      groups.empty())
    return result;
  result.outcome = IconLookup::Outcome::NoSuchIcon;
  const DirectoryEntry* group = nullptr;
  if (index >= 0) {
    if (std::size_t(index) < groups.size()) group = &groups[std::size_t(index)];
  } else {
    for (const DirectoryEntry& g : groups)
      if (!g.named && int64_t(g.id) == -int64_t(index)) group = &g;
  }
  std::string directory;
  if (group == nullptr || !readData(image, *group, kMaxGroupBytes, directory) ||
      directory.size() < 6 || u16(directory, 2) != 1)
    return result;
  // The largest image of the group's entries (width and height 0 stand for 256).
  const std::size_t count = std::min<std::size_t>(u16(directory, 4), (directory.size() - 6) / 14);
  int64_t bestArea = -1;
  uint16_t bestBits = 0, bestId = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + i * 14;
    const int64_t width = uint8_t(directory[at]) == 0 ? 256 : uint8_t(directory[at]);
    const int64_t height = uint8_t(directory[at + 1]) == 0 ? 256 : uint8_t(directory[at + 1]);
    const uint16_t bits = u16(directory, at + 6);
    if (width * height > bestArea || (width * height == bestArea && bits > bestBits)) {
      bestArea = width * height;
      bestBits = bits;
      bestId = u16(directory, at + 12);
    }
  }
  if (bestArea < 0 || !entriesOfType(image, types, kIconType, icons)) return result;
  for (const DirectoryEntry& icon : icons)
    if (!icon.named && icon.id == bestId) {
      if (readData(image, icon, kMaxImageBytes, result.image))
        result.outcome = IconLookup::Outcome::Found;
      break;
    }
  return result;
}

QImage decodeIconImage(std::string_view b) {
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (b.substr(0, 8) == kPng) {
    QImage png = QImage::fromData(reinterpret_cast<const uchar*>(b.data()), int(b.size()), "PNG");
    if (png.isNull() || png.width() > 1024 || png.height() > 1024) return {};
    return png.convertToFormat(QImage::Format_ARGB32);
  }
  if (b.size() < 40) return {};
  const uint32_t headerSize = u32(b, 0);
  const int32_t width = int32_t(u32(b, 4)), fullHeight = int32_t(u32(b, 8));
  const uint16_t bits = u16(b, 14);
  const uint32_t compression = u32(b, 16), used = u32(b, 32);
  // Colour rows and mask rows, bottom-up, each of at most 1024 pixels.
  if (headerSize < 40 || headerSize > b.size() || width <= 0 || width > 1024 || fullHeight <= 0 ||
      fullHeight > 2048 || fullHeight % 2 != 0 || compression != 0)
    return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return {};
  const int height = fullHeight / 2;
  const std::size_t colours = bits <= 8 ? (used != 0 && used < (1u << bits) ? used : 1u << bits) : 0;
  const std::size_t paletteAt = headerSize;
  const std::size_t pixelsAt = paletteAt + colours * 4;
  const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
  const std::size_t maskAt = pixelsAt + stride * std::size_t(height);
  const std::size_t maskStride = (std::size_t(width) + 31) / 32 * 4;
  const bool hasMask = b.size() >= maskAt + maskStride * std::size_t(height);
  if (b.size() < maskAt) return {};
  QImage out(width, height, QImage::Format_ARGB32);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = pixelsAt + stride * std::size_t(height - 1 - y);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      uint8_t blue = 0, green = 0, red = 0, alpha = 255;
      if (bits <= 8) {
        const std::size_t bit = std::size_t(x) * bits;
        const uint8_t byte = uint8_t(b[row + bit / 8]);
        const std::size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index < colours) {
          const std::size_t at = paletteAt + index * 4;
          blue = uint8_t(b[at]), green = uint8_t(b[at + 1]), red = uint8_t(b[at + 2]);
        }
      } else {
        const std::size_t at = row + std::size_t(x) * (bits / 8);
        blue = uint8_t(b[at]), green = uint8_t(b[at + 1]), red = uint8_t(b[at + 2]);
        if (bits == 32) {
          alpha = uint8_t(b[at + 3]);
          anyAlpha = anyAlpha || alpha != 0;
        }
      }
      line[x] = qRgba(red, green, blue, alpha);
    }
  }
  // The AND mask: a set bit is a transparent pixel. A 32-bit image with alpha of its own
  // keeps it.
  if (bits == 32 && anyAlpha) return out;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const std::size_t row = maskAt + maskStride * std::size_t(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const bool transparent =
          hasMask && (uint8_t(b[row + std::size_t(x) / 8]) >> (7 - x % 8) & 1) != 0;
      line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xFF000000u);
    }
  }
  return out;
}

ProgramFileIcon programFileIcon(const std::string& osPath, int index) {
  FileBytes file(osPath);
  IconLookup found = findIcon(file, index);
  ProgramFileIcon icon;
  icon.outcome = found.outcome;
  if (found.outcome == IconLookup::Outcome::Found) icon.image = decodeIconImage(found.image);
  return icon;
}

}  // namespace scada_records::pe
