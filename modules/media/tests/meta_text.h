// A container's members as one line of text, for comparing metadata records.
#pragma once
#include <string>

#include "objmodel/container.h"

namespace media_test {

// "name=value;" for each member in order: texts as they are, ints in decimal; "<none>"
// when the value holds no container.
inline std::string membersText(YUB_IX& holder) {
  YUB_IX* held = holder.deref();
  auto* container = held->isObject() ? dynamic_cast<YUB_Container*>(held->getObject()) : nullptr;
  if (container == nullptr) return "<none>";
  std::string text;
  for (int32_t i = 0; i < container->unitCount(); ++i) {
    const ContainerUnit* unit = container->unitAt(i);
    int32_t number = 0;
    std::string value;
    if (unit->value.isInt() && unit->value.getInt(number)) value = std::to_string(number);
    else if (!unit->value.getString(value)) value = "?";
    text += std::string(unit->name.view()) + "=" + value + ";";
  }
  return text;
}

}  // namespace media_test
