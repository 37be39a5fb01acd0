// FrameModel: the command scripts and site lists behind `$$cmds` and `$$navigateTree`, and
// the look-ups in them.
#include <optional>

#include "browser/core/frame_model.h"
#include "browser/core/web_site_lists.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "objmodel/text.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

// The entry's "key" member when the entry is an object holding a string there.
std::optional<std::string> keyOf(YUB_X& entry) {
  if (!entry.isObject() || entry.getObject() == nullptr) return std::nullopt;
  std::string key;
  if (!Wrapper_YUB_IContainer(entry).getString("key", key)) return std::nullopt;
  return key;
}

// The part of a command's key that `accepts` takes for `text`: the whole key when it has at
// most one "#" piece, else (or when the whole key is not taken) the first piece taken; none
// when no part is.
template <class Accepts>
std::optional<std::string> acceptedKey(const std::string& key, const std::string& text,
                                       Accepts accepts) {
  std::vector<std::string> pieces;
  objmodel::splitText(key.c_str(), pieces, "#");
  if (pieces.size() <= 1 && accepts(key, text)) return key;
  for (const std::string& piece : pieces)
    if (accepts(piece, text)) return piece;
  return std::nullopt;
}

// Calls visit(entry, key) for each command entry that has a key, in order, until it answers
// true.
template <class Visit>
void walkKeyedCmds(YUB_X& cmds, Visit visit) {
  Wrapper_YUB_IContainer list(cmds);
  const int32_t size = list.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X at(i), entry;
    if (list.get(&at, &entry) != 1) continue;
    if (std::optional<std::string> key = keyOf(entry); key && visit(entry, *key)) return;
  }
}

}  // namespace

void FrameModel::loadCmdScripts() {
  objmodel::sendUtil_assureObject(&cmds_);
  objmodel::sendUtil_assureObject(&navigateTree_);
  Wrapper_YUB_IContainer(cmds_).clear();
  Wrapper_YUB_IContainer(navigateTree_).clear();
  for (const char* name : kCommandScripts) {
    YUB_X path(std::string("/yubBrowserData/") + name), variables;
    objmodel::sendUtil_newObject(&variables);
    Wrapper_YUB_IContainer vars(variables);
    YUB_X cmdsName("$$cmds"), treeName("$$navigateTree");
    vars.set(&cmdsName, &cmds_);
    vars.set(&treeName, &navigateTree_);
    objmodel::sendRuntime("SE::compileFile", nullptr, {&path, &variables});
  }
}

void FrameModel::loadWebSiteLists() {
  const std::string folder = userFolder();
  for (const std::string& file : webSiteListsIn(folder)) {
    YUB_X table;
    if (objmodel::sendUtil_loadLISTFile((folder + "\\" + file).c_str(), &table) != 1) continue;
    Wrapper_YUB_IContainer rows(table);
    if (!rows.hasTarget()) continue;
    rows.setColumnName(0, "note");
    rows.setColumnName(1, "cmd");
    rows.setColumnName(2, "key");
    if (!Wrapper_YUB_IContainer(cmds_).isObject()) objmodel::sendUtil_assureObject(&cmds_);
    objmodel::sendCall(cmds_.getObject(), "append", nullptr, {&table});
  }
}

bool FrameModel::lookupCmd(const std::string& key, YUB_X& out) {
  YUB_X name(key);
  return Wrapper_YUB_IContainer(cmds_).get(&name, &out) == 1;
}

bool FrameModel::cmdAt(int32_t index, YUB_X& out) {
  YUB_X at(index);
  return Wrapper_YUB_IContainer(cmds_).get(&at, &out) == 1;
}

bool FrameModel::matchCmdKey(const std::string& text, YUB_X& out) {
  bool found = false;
  walkKeyedCmds(cmds_, [&](YUB_X& entry, const std::string& key) {
    if (!acceptedKey(key, text, equalsNoCase)) return false;
    out = entry;
    return found = true;
  });
  return found;
}

void FrameModel::openSmartkeyText(const std::string& text) {
  YUB_X command;
  if (matchCmdKey(text, command))
    host_.openCmd(command);
  else
    host_.openCmdText(text);
}

void FrameModel::matchCmds(const std::string& text, YUB_X& result) {
  objmodel::sendUtil_assureObject(&result);
  Wrapper_YUB_IContainer found(result);
  found.clear();
  walkKeyedCmds(cmds_, [&](YUB_X& entry, const std::string& key) {
    if (std::optional<std::string> matchKey = acceptedKey(key, text, startsWithNoCase)) {
      YUB_X name("matchKey"), value(*matchKey);
      Wrapper_YUB_IContainer(entry).set(&name, &value);
      found.add(&entry);
    }
    return false;
  });
}

}  // namespace browser
