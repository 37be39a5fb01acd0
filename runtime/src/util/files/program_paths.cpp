// The program-path services: the program's, current and temporary folders, the path rule,
// absolute forms, parent and folder parts, separator changes and splitting.
#include <string>

#include "objmodel/paths.h"
#include "platform/gbk.h"
#include "platform/ospath.h"
#include "util/family.h"
#include "util/files/path_forms.h"
#include "util/handler.h"

namespace util {
namespace {

// ---- folders of the program and the process --------------------------------------------

uint8_t getExeDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  if (noResultWanted(r)) return 1;
  std::string folder;
  objmodel::getExeFolder(folder);
  return answerText(r, folder);
}

uint8_t getExeName(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t { return answerText(r, paths::programFile()); });
}

uint8_t getCurrentDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t { return answerText(r, paths::currentFolder().value_or("")); });
}

// Changes the current folder whether or not a result is wanted; failure only in the result.
uint8_t setCurrentDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerBool(r, paths::setCurrentFolder(path));
}

// Ends with "/"; refused when the system has no temporary folder.
uint8_t getTempDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::optional<std::string> folder = paths::tempFolder();
    return folder ? answerText(r, *folder) : 0;
  });
}

// Linux has neither a Windows folder nor a system folder: refused, as for a system that
// reports none.
uint8_t getWindowsDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  return noResultWanted(r) ? 1 : 0;
}

uint8_t getSystemDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  return noResultWanted(r) ? 1 : 0;
}

// ---- path forms ---------------------------------------------------------------------------

// (path): answers the text form(path) gives; what the one-path forms share.
template <typename Form>
uint8_t pathForm(YUB_CallRecord* r, Form form) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return guarded([&]() -> uint8_t { return answerText(r, form(path)); });
}

// Everything before the last separator; "" when there is none or the path is too long.
uint8_t getPrvDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return pathForm(r, [](const std::string& path) {
    std::string parent;
    objmodel::getParentFolder(parent, path.c_str());
    return parent;
  });
}

std::string fullPathOf(const std::string& path) {
  std::string full;
  objmodel::getFullPath(path.c_str(), full);
  return full;
}

uint8_t getFullPath(YUB_IEntry*, YUB_CallRecord* r) noexcept { return pathForm(r, fullPathOf); }

// (path [, base]): the path rule; a base that is missing, empty or not a text is the
// program folder. A path or base longer than the longest path the system opens is refused
// from its length (answer 0, result untouched): the full path would name nothing.
uint8_t getYubFullPath(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if ((r->argc != 1 && r->argc != 2) || !objmodel::argsPresent(r)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path, base, full;
  if (!textArg(r->argv[0], path)) return 0;
  if (r->argc == 2 && !textArg(r->argv[1], base)) base.clear();
  if (path.size() > platform::kMaxPath + 2 || base.size() > platform::kMaxPath + 2) return 0;
  objmodel::resolvePagePath(path.c_str(), full, base.c_str());
  return answerText(r, full);
}

// The drive and folder of the absolute form, ending with "/".
uint8_t getFileDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return pathForm(r, [](const std::string& path) { return paths::folderPart(fullPathOf(path)); });
}

uint8_t stdPath(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return pathForm(r, [](const std::string& path) { return platform::gbk::withSlashes(path); });
}

uint8_t stdWindowsPath(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return pathForm(r, paths::withBackslashes);
}

// (path, drive out, folder out, name out, extension out); the result is not written.
uint8_t splitePath(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 5)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return guarded([&]() -> uint8_t {
    paths::Parts parts = paths::split(path);
    r->argv[1]->setString(parts.drive);
    r->argv[2]->setString(parts.folder);
    r->argv[3]->setString(parts.name);
    r->argv[4]->setString(parts.extension);
    return 1;
  });
}

constexpr Row kRows[] = {
    {"Util::getExeDir", &getExeDir},
    {"Util::getExeDirectory", &getExeDir},
    {"Util::getExePath", &getExeDir},
    {"Util::getPrvDir", &getPrvDir},
    {"Util::getPrvDirectory", &getPrvDir},
    {"Util::getPrvPath", &getPrvDir},
    {"Util::getExeName", &getExeName},
    {"Util::getCurrentDir", &getCurrentDir},
    {"Util::getCurrentDirectory", &getCurrentDir},
    {"Util::getCurrentPath", &getCurrentDir},
    {"Util::getFullPath", &getFullPath},
    {"Util::getSystemDirectory", &getSystemDir},
    {"Util::getSystemDir", &getSystemDir},
    {"Util::getWindowsDirectory", &getWindowsDir},
    {"Util::getWindowsDir", &getWindowsDir},
    {"Util::getTempDirectory", &getTempDir},
    {"Util::getTempDir", &getTempDir},
    {"Util::stdPath", &stdPath},
    {"Util::stdWindowsPath", &stdWindowsPath},
    {"Util::splitePath", &splitePath},
    {"Util::setCurrentDir", &setCurrentDir},
    {"Util::setCurrentDirectory", &setCurrentDir},
    {"Util::getFileDir", &getFileDir},
    {"Util::getYubFullPath", &getYubFullPath},
};

}  // namespace

std::span<const Row> programPathRows() { return kRows; }

}  // namespace util
