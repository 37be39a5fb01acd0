// Page templates: conversion to script text and their compile.
#include "platform/gbk.h"
#include "script/templates.h"

#include "script/compiler.h"

namespace script {

// Mirrors how the scanner decodes a literal (left to right: a byte from 0x80 up is copied
// with the byte after it, a backslash starts an escape, anything else is copied), so each
// piece decodes to exactly the bytes it was made from.
std::string quoteScriptText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  char quote = 0;  // the quote character of the open piece; 0 before the first
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote == 0 || c == quote) {
      if (quote != 0) {
        out += quote;
        out += " + ";
      }
      quote = c == '\'' ? '"' : '\'';
      out += quote;
    }
    if (platform::gbk::isScriptLeadByte(c)) {
      out += c;
      // The second byte goes along unless it would close the piece; the lead byte then ends
      // its piece and is decoded alone.
      if (i + 1 < text.size() && text[i + 1] != quote) out += text[++i];
      continue;
    }
    if (c == '\\') out += '\\';
    out += c;
  }
  if (quote == 0) return "''";
  out += quote;
  return out;
}

bool templateToScript(std::string_view templateText, std::string& script) {
  const std::string_view text = templateText.substr(0, templateText.find('\0'));
  std::string out;
  std::size_t at = 0;
  const auto printRun = [&out](std::string_view run) {
    out += "print ";
    out += quoteScriptText(run);
    out += ';';
  };
  while (at < text.size()) {
    const std::size_t open = text.find("<%", at);
    if (open == std::string_view::npos) {
      printRun(text.substr(at));
      break;
    }
    const std::size_t close = text.find("%>", open + 2);
    if (close == std::string_view::npos) return false;
    if (open > at) printRun(text.substr(at, open - at));
    out.append(text.substr(open + 2, close - open - 2));
    at = close + 2;
  }
  script = std::move(out);
  return true;
}

bool MyScriptCompiler::compileYubx(std::string_view templateText) {
  if (!withinSourceBudget(templateText.size())) return false;
  std::string script;
  if (!templateToScript(templateText, script)) return false;
  templateText_ = true;
  const bool compiled = compile(script);
  templateText_ = false;
  return compiled;
}

}  // namespace script
