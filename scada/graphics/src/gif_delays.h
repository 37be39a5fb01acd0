// The frame delays of a GIF file as the file states them.
#pragma once
#include <QIODevice>
#include <cstddef>
#include <optional>
#include <vector>

namespace graphics {

// The delay of each image of the GIF file open as the device (a regular file, read from its
// start), in hundredths of a second (0 for an image without a Graphic Control Extension), in
// file order up to the first damaged block, at most `images` of them (the walk ends there);
// nullopt when the file cannot be read or is not a GIF.
std::optional<std::vector<int>> gifFrameDelays(QIODevice& file, std::size_t images);

}  // namespace graphics
