// What the record tests share: property objects read from LDL text by the real reader, and
// members of them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"

namespace records_test {

// A new object filled from LDL text (lines "(key)\tvalue" or "[key]\tvalue", CR LF or LF).
inline YUB_X objectFromLdl(const std::string& text) {
  YUB_X object, ldl(text), done;
  objmodel::sendUtil_newObject(&object);
  EXPECT_EQ(objmodel::sendRuntime("Util::loadLDLString", &done, {&ldl, &object}), 1);
  return object;
}

// The member of an object (none when absent).
inline YUB_X memberOf(const YUB_X& object, const char* key) {
  YUB_X name(key), out;
  objmodel::sendCall(object.getObject(), "get", &out, {&name});
  return out;
}

// The member "key" of the object the LDL text makes: objectFromLdl("(font.size)\t5"), "font".
inline YUB_X subObject(const std::string& ldl, const char* key) {
  YUB_X object = objectFromLdl(ldl);
  return memberOf(object, key);
}

}  // namespace records_test
