/*
 * Turns an engine write into one report line: the first line with trailing blanks cut, or, after
 * the context mark, the mark, one space and the quote's first line.
 */
#include "host/runtime/engine_report.h"

namespace hostkit {
namespace {

std::string firstLine(std::string_view text) {
  text = text.substr(0, text.find_first_of("\r\n"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string engineReportLine(std::string_view write) {
  static constexpr std::string_view kContext = kContextMark;
  if (!write.starts_with(kContext)) return firstLine(write);
  std::string_view quote = write.substr(kContext.size());
  quote = quote.substr(0, quote.find_first_of("\r\n"));
  const std::size_t start = quote.find_first_not_of(" \t");
  // Only blanks after the mark: the mark alone.
  if (start == std::string_view::npos) return std::string(kContext);
  return std::string(kContext) + " " + firstLine(quote.substr(start));
}

}  // namespace hostkit
