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

std::vector<std::string> keyPieces(const std::string& key) {
  std::vector<std::string> pieces;
  objmodel::splitText(key.c_str(), pieces, "#");
  return pieces;
}

// Each entry of the command list that has a key, in order, with the form of its key that
// `accepts` takes: the whole key when it is a single piece, else the first of its pieces
// (split at "#") that it takes; entries whose key it takes in no form are passed over. The
// walk ends when `visit` answers true.
template <class Accepts, class Visit>
void walkKeys(YUB_X& cmds, Accepts accepts, Visit visit) {
  const int32_t size = Wrapper_YUB_IContainer(cmds).getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X at(i), entry;
    if (Wrapper_YUB_IContainer(cmds).get(&at, &entry) != 1) continue;
    const std::optional<std::string> key = keyOf(entry);
    if (!key) continue;
    const std::vector<std::string> pieces = keyPieces(*key);
    std::optional<std::string> accepted;
    if (pieces.size() <= 1 && accepts(*key)) {
      accepted = *key;
    } else {
      for (const std::string& piece : pieces)
        if (accepts(piece)) {
          accepted = piece;
          break;
        }
    }
    if (accepted && visit(entry, *accepted)) return;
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
  walkKeys(
      cmds_, [&](const std::string& key) { return equalsNoCase(key, text); },
      [&](YUB_X& entry, const std::string&) {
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
  walkKeys(
      cmds_, [&](const std::string& key) { return startsWithNoCase(key, text); },
      [&](YUB_X& entry, const std::string& matchKey) {
        YUB_X name("matchKey"), value(matchKey);
        Wrapper_YUB_IContainer(entry).set(&name, &value);
        found.add(&entry);
        return false;
      });
}

}  // namespace browser
