// The fuzzed reader and its rules.
#include "pe_icons_fuzz_one.h"

#include <cstdlib>
#include <string_view>

#include "../src/pe_icons.h"

namespace records_fuzz {
namespace {

// Aborts when a decoded image exceeds 1024 pixels on either side; a null image, where nothing
// decoded, passes.
void checkImage(const QImage& image) {
  if (!image.isNull() && (image.width() > 1024 || image.height() > 1024)) std::abort();
}

}  // namespace

void runPeIcons(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const scada_records::pe::MemoryBytes file(bytes);
  // Three non-negative and two negative indexes, so each input is looked up both ways.
  for (int index : {0, 1, 2, -1, -7}) {
    const scada_records::pe::IconLookup found = scada_records::pe::findIcon(file, index);
    if (found.outcome != scada_records::pe::IconLookup::Outcome::Found) {
      // A lookup that found nothing must hand back no image bytes.
      if (!found.image.empty()) std::abort();
      continue;
    }
    if (found.image.size() > scada_records::pe::kMaxImageBytes) std::abort();
    checkImage(scada_records::pe::decodeIconImage(found.image));
  }
  // The raw input is also decoded as an icon image directly.
  checkImage(scada_records::pe::decodeIconImage(bytes));
}

}  // namespace records_fuzz
