// An address as a person reads it in the address box: the file path of a "scheme://" address
// in the form of this host ("edit://Z:/tmp/a.txt" reads "edit:///tmp/a.txt"). Typed again,
// the shown form opens the same file: the address dispatch gives a host path its drive form
// back. GBK in and out.
#pragma once
#include <string>
#include <string_view>

namespace browser {

std::string shownAddress(std::string_view address);

}  // namespace browser
