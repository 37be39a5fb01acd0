// The module object and its table of "HuaRongDao::" handlers. Every handler checks its exact
// argument count, that every argument is present and the kinds it reads (references
// followed), and refuses (0, nothing written) on a mismatch; past the checks it answers 1
// with its outcome as an int result.
#include "puzzle_module.h"

#include <string>

#include "board.h"
#include "board_object.h"
#include "move_net.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "out_values.h"
#include "successors.h"

namespace {

using namespace puzzle;

bool argsAre(const YUB_CallRecord* r, uint16_t n) {
  return objmodel::argcIs(r, n) && objmodel::argsPresent(r);
}

// The int result of a call that passed its checks.
uint8_t answer(YUB_CallRecord* r, int32_t value) {
  if (r->result != nullptr) r->result->setInt(value);
  return 1;
}

// Copying texts may run out of memory; nothing throws across a named call.
template <class Body>
uint8_t guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

// ---- board conversions ------------------------------------------------------------------

// (board object, out string): the string receives the letters written, also when the
// writing stopped part way.
uint8_t convertBoardToString(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  YUB_IEntry* object = objectIn(r->argv[0]);
  if (object == nullptr) return 0;
  return guarded([&] {
    Grid grid;
    readBoardObject(object, grid);
    std::string text;
    const bool written = writeBoard(grid, text);
    target(r->argv[1])->setString(text);
    return answer(r, written);
  });
}

// (board string, out board object): the object is written only when the laying succeeded.
uint8_t convertStringToBoard(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  return guarded([&]() -> uint8_t {
    std::string board;
    if (!textIn(r->argv[0], board)) return 0;
    Grid grid;
    return answer(r, layBoard(board, grid) && writeBoardObject(r->argv[1], grid));
  });
}

// (board string, index, out x, out y): the anchor of the block at that index.
uint8_t getXY(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 4)) return 0;
  return guarded([&]() -> uint8_t {
    std::string board;
    int32_t index = 0;
    if (!textIn(r->argv[0], board) || !target(r->argv[1])->isInt()) return 0;
    target(r->argv[1])->getInt(index);
    int x = 0, y = 0;
    if (!anchorOf(board, index, x, y)) return answer(r, 0);
    target(r->argv[2])->setInt(x);
    target(r->argv[3])->setInt(y);
    return answer(r, 1);
  });
}

// (letter, out object): "cx" and "cy" of the block the first character names; an empty
// string is refused.
uint8_t getBlockSize(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  return guarded([&]() -> uint8_t {
    std::string letter;
    if (!textIn(r->argv[0], letter) || letter.empty()) return 0;
    BlockSize size;
    if (!blockSize(letter[0], size)) return answer(r, 0);
    YUB_IEntry* object = assureObject(r->argv[1]);
    if (object == nullptr) return answer(r, 0);
    const Wrapper_YUB_IContainer fields(object);
    fields.clear();
    YUB_X cx("cx"), cy("cy"), width(size.width), height(size.height);
    fields.set(&cx, &width);
    fields.set(&cy, &height);
    return answer(r, 1);
  });
}

// (board string): 1 for a goal position.
uint8_t isEndingNode(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  return guarded([&]() -> uint8_t {
    std::string board;
    if (!textIn(r->argv[0], board)) return 0;
    return answer(r, isEnding(board));
  });
}

// (out container): emptied, then the six start positions in order; the result is its size.
uint8_t getBeginNodes(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  return guarded([&]() -> uint8_t {
    const std::vector<std::string> nodes(kBeginNodes.begin(), kBeginNodes.end());
    if (!writeBoardList(r->argv[0], nodes)) return answer(r, 0);
    return answer(r, Wrapper_YUB_IContainer(objectIn(r->argv[0])).getSize());
  });
}

// (net): builds the whole move net into the value; blocks until it is complete.
uint8_t createNet(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  buildNet(r->argv[0]);
  return answer(r, 1);
}

// (image string, board string, out board object): the object's cells hold identity
// characters; it is written only when the laying succeeded.
uint8_t convertImgToBoard(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  return guarded([&]() -> uint8_t {
    std::string image, board;
    if (!textIn(r->argv[0], image) || !textIn(r->argv[1], board)) return 0;
    Grid grid;
    return answer(r, layImage(image, board, grid) && writeBoardObject(r->argv[2], grid));
  });
}

// (image board object, board object, out string): the string always receives the text;
// success only for a complete scan of exactly 12 characters.
uint8_t convertBoardToImg(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  YUB_IEntry* imageObject = objectIn(r->argv[0]);
  YUB_IEntry* boardObject = objectIn(r->argv[1]);
  if (imageObject == nullptr || boardObject == nullptr) return 0;
  return guarded([&] {
    Grid image, letters;
    readBoardObject(imageObject, image);
    readBoardObject(boardObject, letters);
    std::string text;
    const bool written = writeImage(image, letters, text);
    target(r->argv[2])->setString(text);
    return answer(r, written);
  });
}

// (board string, out list): the list receives the successor positions; the result is 1
// when there is at least one.
uint8_t getCntNodes(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  return guarded([&]() -> uint8_t {
    std::string board;
    if (!textIn(r->argv[0], board)) return 0;
    const std::vector<std::string> found = successors(board);
    writeBoardList(r->argv[1], found);
    return answer(r, !found.empty());
  });
}

// The module's names in their fixed order.
constexpr objmodel::NamedHandler kCalls[] = {
    {"HuaRongDao::convertBoardToString", &convertBoardToString},
    {"HuaRongDao::convertStringToBoard", &convertStringToBoard},
    {"HuaRongDao::getXY", &getXY},
    {"HuaRongDao::getBlockSize", &getBlockSize},
    {"HuaRongDao::isEndingNode", &isEndingNode},
    {"HuaRongDao::getBeginNodes", &getBeginNodes},
    {"HuaRongDao::createNet", &createNet},
    {"HuaRongDao::convertImgToBoard", &convertImgToBoard},
    {"HuaRongDao::convertBoardToImg", &convertBoardToImg},
    {"HuaRongDao::getCntNodes", &getCntNodes},
};

}  // namespace

YUB_Module_HuaRongDao::YUB_Module_HuaRongDao() noexcept : TableModule("HuaRongDao", kCalls) {}
