// Reading and writing margins and paddings.
#include "scada/bricks/edges.h"

#include "objmodel/named_call.h"
#include "scada/bricks/ldl_writer.h"

bool scadaEdges::read(YUB_X& value, scadaEdges& out) {
  // Resetting first means a value that is not an object gives false with every side at zero.
  out = scadaEdges{};
  YUB_IEntry* object = value.getObject();
  if (object == nullptr) return false;
  auto member = [&](const char* key, int32_t& n) {
    YUB_X k(key), v;
    // A key counts only when "get" answers 1 and its value reads as an integer.
    return objmodel::sendCall(object, "get", &v, {&k}) == 1 && v.getInt(n);
  };
  int32_t n = 0;
  // The broad keys come first so the narrower ones override them: size 4 with left 1 gives left 1
  // and the other three sides 4.
  if (member("size", n)) out.left = out.right = out.top = out.bottom = n;
  if (member("sizeX", n)) out.left = out.right = n;
  if (member("sizeY", n)) out.top = out.bottom = n;
  if (member("left", n)) out.left = n;
  if (member("right", n)) out.right = n;
  if (member("top", n)) out.top = n;
  if (member("bottom", n)) out.bottom = n;
  return true;
}

void scadaEdges::write(std::string& out, const char* prefix, const scadaEdges& edges) {
  const struct {
    const char* key;
    int32_t value;
  } sides[] = {{"left", edges.left}, {"right", edges.right}, {"top", edges.top},
               {"bottom", edges.bottom}};
  std::string line;
  for (const auto& side : sides) {
    // Zero sides are skipped, which read restores anyway because it starts from zero.
    if (side.value == 0) continue;
    scadaLDL::writeDottedInt(side.key, line, prefix, side.value);
    out.append(line);
  }
}
