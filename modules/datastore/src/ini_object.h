// The ini object a script or host gets from "DS::newIniObj": one ini file, read and
// written with the profile rules of datastore/profile_text.h through the methods "getIntVal"
// (section, key), "getStringVal" (section, key), "setVal" (section, key, value) and
// "delete". Every read reads the file afresh and every write replaces it at once, so
// objects on the same file (and other programs) always see each other's changes.
#pragma once
#include <string>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"

namespace datastore {

class IniObject final : public objmodel::ScriptObject {
public:
  // systemPath: the resolved file path (the file need not exist).
  static IniObject* create(std::string systemPath) noexcept;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // True when object is an ini object of this library that has not been deleted or ended.
  static bool isLive(const YUB_IEntry* object) noexcept;

  const std::string& path() const noexcept { return path_; }

  // Frees the object.
  void destroy() noexcept override;

private:
  void endContent() noexcept override {}  // nothing is held between calls

  explicit IniObject(std::string systemPath);
  ~IniObject();

  std::string path_;
};

}  // namespace datastore
