// The include statement: resolving the path, guarding against cycles and runaway nesting, and
// the nested compile that adds an included text to the including compile's program.
#include <limits.h>
#include <stdlib.h>
#include <strings.h>

#include <memory>
#include <string>

#include "objmodel/paths.h"
#include "platform/ospath.h"
#include "script/compiler.h"
#include "script/file_reader.h"
#include "script/templates.h"

namespace script {
namespace {

bool hasDrive(const std::string& path) { return path.size() > 2 && path[1] == ':'; }

bool isTemplatePath(const std::string& path) {
  std::string extension;
  objmodel::getFileExtension(extension, path.c_str());
  return strcasecmp(extension.c_str(), ".yubx") == 0;
}

// What identifies the file the reader opens for a path: the operating system's canonical
// path when the file exists (one file reached through links, another letter case or ".."
// has one key), else the page-path resolution of the path. Empty for an empty path.
std::string fileKey(const std::string& path) {
  if (path.empty()) return {};
  std::string resolved;
  objmodel::resolvePagePath(path.c_str(), resolved);
  if (const std::optional<std::string> os = platform::osPathFor(resolved)) {
    char real[PATH_MAX];
    if (::realpath(os->c_str(), real) != nullptr) return real;
  }
  return resolved;
}

// Lends the including compile's program to the nested compiler and always takes it back,
// also when the nested parse throws.
class ProgramLoan {
public:
  ProgramLoan(MyScriptCompiler& owner, MyScriptCompiler& borrower)
      : owner_(owner), borrower_(borrower) {
    borrower_.adoptProgram(owner_.takeProgram());
  }
  ~ProgramLoan() { owner_.adoptProgram(borrower_.takeProgram()); }
  ProgramLoan(const ProgramLoan&) = delete;
  ProgramLoan& operator=(const ProgramLoan&) = delete;

private:
  MyScriptCompiler& owner_;
  MyScriptCompiler& borrower_;
};

}  // namespace

std::string MyScriptCompiler::resolveIncludePath(const std::string& path) const {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    std::string out;
    objmodel::resolvePagePath(path.c_str(), out);
    return out;
  }
  if (!filePath_.empty() && !hasDrive(path)) {
    std::string current, folder, out;
    objmodel::resolvePagePath(filePath_.c_str(), current);
    objmodel::getParentFolder(folder, current.c_str());
    objmodel::getFullPath((folder + "/" + path).c_str(), out);
    return out;
  }
  return path;
}

bool MyScriptCompiler::isCompiling(const std::string& key) const {
  for (const MyScriptCompiler* c = this; c != nullptr; c = c->includer_)
    if (fileKey(c->filePath_) == key) return true;
  return false;
}

void MyScriptCompiler::onInclude(int32_t slot) {
  const tagVALUEINFO* operand = current().slot(slot);
  if (operand == nullptr || !operand->value.isString()) return;
  try {
    std::string path, text;
    if (!operand->value.getString(path) || path.empty()) return;
    const std::string resolved = resolveIncludePath(path);
    if (includeDepth_ >= kMaxCompileIncludeDepth || isCompiling(fileKey(resolved))) return;
    if (!readFileToString(resolved.c_str(), text)) return;
    compileInclude(text, &resolved);
  } catch (...) {
    // Out of memory: the include is skipped like any other that fails.
  }
}

bool MyScriptCompiler::compileInclude(std::string_view text, const std::string* path) {
  try {
    auto nested = std::make_unique<MyScriptCompiler>();
    nested->includer_ = this;
    nested->includeDepth_ = includeDepth_ + 1;
    std::string converted;
    if (path != nullptr) {
      nested->setFilePath(*path);
      if (isTemplatePath(*path)) {
        if (!templateToScript(text, converted)) return false;
        text = converted;
        nested->templateText_ = true;
      }
    }
    bool parsed = false;
    std::size_t marks = 0;
    {
      ProgramLoan loan(*this, *nested);
      marks = nested->mainFunction()->blocks.size();
      nested->lexer().setSource(text);
      parsed = nested->parse() && !nested->failed() && !nested->lexer().stopped();
      if (nested->lexer().stopped()) lexer().endForStop();
    }
    // Marks a failed text left open would be paired with the including text's own blocks.
    if (!parsed && main_->blocks.size() > marks) main_->blocks.resize(marks);
    return parsed;
  } catch (...) {
    return false;
  }
}

}  // namespace script
