// The utility module object: construction (filling the name table in the one fixed
// order), its entry and its teardown.
#include "util_module.h"

#include <ctime>
#include <string_view>
#include <unordered_map>

#include "family.h"
#include "objmodel/named_call.h"
#include "platform/builtin_ops.h"
#include "platform/crtrand.h"
#include "platform/repeated_lines.h"
#include "util/desktop/speech_engine.h"

YUB_Module::YUB_Module() {
  platform::crtSrand(static_cast<uint32_t>(std::time(nullptr)));
  table = new YUB_Container();
  std::unordered_map<std::string_view, YUB_Handler> rows;
  for (std::span<const util::Row> family : util::allFamilies())
    for (const util::Row& row : family)
      if (row.name != nullptr && row.handler != nullptr) rows.emplace(row.name, row.handler);
  // The operators' own handlers, before any can be replaced: the script engine evaluates
  // number operands itself only for calls bound to one of these.
  for (const auto& [name, handler] : rows)
    platform::recordBuiltinOperator(platform::builtinOperatorNamed(std::string(name).c_str()),
                                    reinterpret_cast<const void*>(handler));
  for (const char* name : util::utilNameOrder())
    if (auto found = rows.find(name); found != rows.end())
      table->registerMethod(name, found->second);
}

YUB_Module::~YUB_Module() {
  // The library may be unloaded after this: its handlers must not stay recorded.
  for (std::span<const util::Row> family : util::allFamilies())
    for (const util::Row& row : family)
      platform::forgetBuiltinOperator(reinterpret_cast<const void*>(row.handler));
  util::releaseSpeechVoice();
  app.clear();
  separator.clear();
  delete table;
}

uint8_t YUB_Module::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (YUB_Handler handler = table->findMethod(record->name)) return handler(this, record);
  // The whole name is written, however long: the line is built to fit it. A script that calls
  // the name again in the same run (a misspelt name in a loop) only counts.
  try {
    std::string line = "YUB Call Err-- no find func: ";
    line += record->name;
    platform::debugOutputCounted(line);
  } catch (...) {
  }
  return 0;
}
