// The file services: whole files read and written as byte buffers or texts, files
// created, deleted, moved and copied, and what the system knows of a file. Which services
// apply the path rule and which pass paths unchanged is fixed per service and noted at each.
#include <cstring>
#include <string>

#include "util/family.h"
#include "util/files/byte_args.h"
#include "util/files/default_apps.h"
#include "util/files/file_entries.h"
#include "util/files/file_info.h"
#include "util/files/file_io.h"
#include "util/files/path_args.h"
#include "util/handler.h"
#include "util/result_list.h"

namespace util {
namespace {

// ---- content --------------------------------------------------------------------------

// (path unchanged, target): the whole file into the target's byte buffer. Works whether or
// not a result is wanted: the target is its effect. The file is read first into a buffer of
// the call's own, as long work with the script lock let go (fileio::readAll); the target is
// looked at only afterwards, since another thread may have changed it meanwhile. A stop
// leaves the target as it was.
uint8_t readFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  fileio::InputFile file;
  if (!file.open(path) || file.size() > fileio::kMaxWholeFile) return answerInt(r, 0);
  std::optional<fileio::OwnBytes> bytes = fileio::readAll(file);
  if (!bytes) return answerInt(r, 0);
  std::optional<bytes::Target> target =
      bytes::makeBuffer(r->argv[1], static_cast<int32_t>(bytes->size));
  if (!target) return answerInt(r, 0);
  if (bytes->size != 0) std::memcpy(target->data, bytes->data.get(), bytes->size);
  return answerInt(r, 1);
}

// (path under the path rule): the file's text up to its first zero byte. A file that
// cannot be read gives the empty text and answers 0, so callers tell a missing file from
// an empty one.
uint8_t readTextFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  std::optional<std::string> text = fileio::readText(pageRulePath(path));
  if (!text) {
    answerText(r, "");
    return 0;
  }
  return answerText(r, *text);
}

// (path unchanged, data, length): creates or empties the file and writes the bytes; a
// null pointer or a length of 0 or less leaves an empty file.
uint8_t writeFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  std::string path;
  bytes::Source source;
  if (!textArg(r->argv[0], path) || !bytes::readSource(r->argv[1], r->argv[2], source)) return 0;
  if (source.data == nullptr || source.length <= 0)
    return answerBool(r, fileio::writeBytes(path, {}, false));
  std::optional<std::string_view> data = bytes::liveBytes(source);
  if (!data) return 0;
  return answerBool(r, fileio::writeBytes(path, *data, false));
}

// (path unchanged, data, length): appends the bytes; a null pointer or a length of 0 or
// less touches nothing and gives 1.
uint8_t appendFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  std::string path;
  bytes::Source source;
  if (!textArg(r->argv[0], path) || !bytes::readSource(r->argv[1], r->argv[2], source)) return 0;
  if (source.data == nullptr || source.length <= 0) return answerInt(r, 1);
  std::optional<std::string_view> data = bytes::liveBytes(source);
  if (!data) return 0;
  return answerBool(r, fileio::appendBytes(path, *data));
}

// (path under the path rule, text): makes the missing folders and writes the text's bytes
// unchanged.
uint8_t writeTextFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string path, text;
  if (!textArg(r->argv[0], path) || !textArg(r->argv[1], text)) return 0;
  return answerBool(r, fileio::writeBytes(pageRulePath(path), text, true));
}

// (path unchanged, text): appends in text mode, each line feed written as CR LF; 1 only
// when the file was opened, written and closed.
uint8_t appendTextFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string path, text;
  if (!textArg(r->argv[0], path) || !textArg(r->argv[1], text)) return 0;
  return answerBool(r, fileio::appendText(path, text));
}

// ---- entries ----------------------------------------------------------------------------

// (path under the path rule): makes the missing folders, creates or empties the file.
uint8_t createEmptyFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerBool(r, fileio::createEmpty(pageRulePath(path)));
}

// (path under the path rule).
uint8_t deleteFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerBool(r, entries::removeFile(pageRulePath(path)));
}

// (from, to, both under the path rule): never replaces an existing target.
uint8_t moveFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string from, to;
  if (!textArg(r->argv[0], from) || !textArg(r->argv[1], to)) return 0;
  return answerBool(r, entries::moveEntry(pageRulePath(from), pageRulePath(to)));
}

// (from, to, both under the path rule): makes the target's folders; replaces a target.
uint8_t copyFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string from, to;
  if (!textArg(r->argv[0], from) || !textArg(r->argv[1], to)) return 0;
  return answerBool(r, entries::copyFile(pageRulePath(from), pageRulePath(to)));
}

// ---- questions --------------------------------------------------------------------------

// (path unchanged): 1 for an existing file or folder.
uint8_t isFileExist(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerBool(r, entries::exists(path));
}

// (path unchanged): the low 32 bits of the size; 0 when it cannot be opened as a file.
uint8_t getFileSize(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerInt(r, entries::fileSizeLow(path));
}

// (path unchanged, target): the target becomes a container holding the record's nine
// ints in their fixed order; for an entry that cannot be read it stays empty (result 0).
uint8_t getFileInfo(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  YUB_IEntry* record = assuredContainer(static_cast<YUB_X*>(r->argv[1]->deref()));
  if (record == nullptr) return answerInt(r, 0);
  objmodel::sendCall(record, "clear", nullptr);
  std::optional<fileinfo::Record> info = fileinfo::read(path);
  if (!info) return answerInt(r, 0);
  const std::pair<const char*, int32_t> members[] = {
      {"fileAttributes", info->attributes},
      {"fileSizeLow", info->sizeLow},
      {"fileSizeHigh", info->sizeHigh},
      {"fileCreationDate", info->creation.date},
      {"fileCreationTime", info->creation.time},
      {"fileLastAccessDate", info->lastAccess.date},
      {"fileLastAccessTime", info->lastAccess.time},
      {"fileLastWriteDate", info->lastWrite.date},
      {"fileLastWriteTime", info->lastWrite.time},
  };
  for (const auto& [name, value] : members) {
    YUB_X key(name), number(value);
    objmodel::sendCall(record, "set", nullptr, {&key, &number});
  }
  return answerInt(r, 1);
}

// (document, folder, out): out becomes the program that opens the document ("" when none);
// the result is 1 when one was found.
uint8_t findExecutable(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  std::string document, folder;
  if (!textArg(r->argv[0], document) || !textArg(r->argv[1], folder)) return 0;
  std::optional<std::string> program = apps::findProgram(document, folder);
  r->argv[2]->setString(program ? program->c_str() : "");
  return answerBool(r, program.has_value());
}

constexpr Row kRows[] = {
    {"Util::deleteFile", &deleteFile},
    {"Util::renameFile", &moveFile},
    {"Util::moveFile", &moveFile},
    {"Util::copyFile", &copyFile},
    {"Util::readTextFile", &readTextFile},
    {"Util::writeTextFile", &writeTextFile},
    {"Util::appendTextFile", &appendTextFile},
    {"Util::getFileSize", &getFileSize},
    {"Util::isFileExist", &isFileExist},
    {"Util::createEmptyFile", &createEmptyFile},
    {"Util::readFile", &readFile},
    {"Util::writeFile", &writeFile},
    {"Util::appendFile", &appendFile},
    {"Util::findExecutable", &findExecutable},
    {"Util::getFileInfo", &getFileInfo},
};

}  // namespace

std::span<const Row> fileRows() { return kRows; }

}  // namespace util
