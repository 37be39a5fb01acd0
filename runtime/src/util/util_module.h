// YUB_Module: the runtime's built-in utility module (module 1, namespace "Util"). It
// answers every "Util::" name from one name table; the family files hold the handlers.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/abi.h"
#include "objmodel/container.h"
#include "objmodel/value.h"

class YUB_Module final : public YUB_IEntry {
public:
  // Registers every name of the registration order that some family answers. Throws
  // only when memory runs out.
  YUB_Module();
  virtual ~YUB_Module();
  YUB_Module(const YUB_Module&) = delete;
  YUB_Module& operator=(const YUB_Module&) = delete;

  // A name of the table runs its handler with (this module, record) and its answer is
  // passed on; an unknown name writes "YUB Call Err-- no find func: <name>" to the
  // debugger output and answers 0.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // State the families share (members in their fixed order).
  YUB_Container* table = nullptr;  // name -> handler; grows only through "Util::injectAPI"
  std::string separator = " ";     // written after or between printed values
  int32_t lineWidth = 80;          // default width of the text layout services
  YUB_X app;                       // the host's application object ("Util::setApp")
  int32_t midiDeviceId = 0;        // the open MIDI device of the sound services, 0 none
};
