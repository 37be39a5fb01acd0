// The move net: every position reachable from the six start positions, each node naming its
// successors and whether it is a goal position.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "objmodel/value.h"

namespace puzzle {

// Makes the value (a reference followed) hold a list ("Util::assureObject"), empties it and
// adds each board string in order. False when it cannot be made to hold an object.
bool writeBoardList(YUB_IX* out, const std::vector<std::string>& boards) noexcept;

// Builds the net breadth first into the value (made to hold an object, not emptied: the
// positions it holds count as done). The queue starts with the six start positions; a position
// the net lacks becomes a node {"key", "finish", "nexts"} stored as a member named by its
// board string, and its successors the net lacks are queued. Nodes and successor lists are
// registered containers made here; a value holding no object receives a net made here too.
// A net that is a plain container (that one, or an empty object a script made) holds each
// position's node made when a call first reads it; any other object receives each node with
// "set"(board string, node). The net's member names are read once at the start and kept
// natively beside it. When the queue
// is empty one summary line goes to the debugger output (elements taken, positions held and
// added) and it returns; it returns early when memory runs out (the net keeps the nodes
// stored so far); does nothing when the value cannot be made to hold an object.
void buildNet(YUB_IX* net) noexcept;

// The same walk from other start positions (tests walk small parts of the net this way).
void buildNetFrom(YUB_IX* net, std::span<const char* const> starts) noexcept;

}  // namespace puzzle
