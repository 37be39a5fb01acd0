// The frame delays a GIF file states, read from its Graphic Control Extensions: Qt's reader
// answers its own default for a frame whose delay is 0, while the file's value is what
// scripts ask for.
#include "gif_delays.h"


namespace graphics {

namespace {

// Skips a chain of data sub-blocks (each a length byte and that many bytes, ended by 0).
bool skipSubBlocks(QIODevice& file) {
  char size = 0;
  while (file.getChar(&size) && size != 0)
    if (!file.seek(file.pos() + static_cast<unsigned char>(size))) return false;
  return size == 0;
}

}  // namespace

std::optional<std::vector<int>> gifFrameDelays(QIODevice& file, std::size_t images) {
  if (!file.isOpen() || !file.seek(0)) return std::nullopt;
  const QByteArray head = file.read(13);
  if (head.size() < 13 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
    return std::nullopt;
  auto tableBytes = [](unsigned char packed) {
    return (packed & 0x80) ? 3 * (2 << (packed & 7)) : 0;
  };
  if (!file.seek(13 + tableBytes(static_cast<unsigned char>(head[10])))) return std::nullopt;
  std::vector<int> delays;
  int pending = 0;  // the delay of the next image, from the extension before it
  char introducer = 0;
  while (delays.size() < images && file.getChar(&introducer)) {
    if (introducer == 0x3B) break;  // trailer
    if (introducer == 0x21) {
      char label = 0;
      if (!file.getChar(&label)) break;
      if (static_cast<unsigned char>(label) == 0xF9) {
        const QByteArray control = file.peek(5);
        if (control.size() == 5 && control[0] == 4)
          pending = static_cast<unsigned char>(control[2]) |
                    (static_cast<unsigned char>(control[3]) << 8);
      }
      if (!skipSubBlocks(file)) break;
    } else if (introducer == 0x2C) {
      const QByteArray descriptor = file.read(9);
      if (descriptor.size() < 9) break;
      const qint64 data = file.pos() + tableBytes(static_cast<unsigned char>(descriptor[8])) + 1;
      delays.push_back(pending);
      pending = 0;
      if (!file.seek(data) || !skipSubBlocks(file)) break;
    } else {
      break;  // not a block a GIF holds: what came before stands
    }
  }
  return delays;
}

}  // namespace graphics
