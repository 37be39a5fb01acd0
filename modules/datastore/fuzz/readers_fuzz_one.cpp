// The fuzzed paths and their invariants.
#include "readers_fuzz_one.h"

#include <cstdlib>
#include <string_view>

#include "../src/ldl_fill.h"
#include "../src/ldl_reader.h"
#include "../src/list_build.h"
#include "../src/list_reader.h"
#include "../src/script_objects.h"
#include "datastore/profile_text.h"
#include "yubtest/fake_runtime.h"

namespace datastore_fuzz {

void runReaders(const uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  yubtest::FakeRuntime rt;
  {
    // Both inner blocks close before the count check below, so every value built while rt is the
    // runtime has been released by then.
    yubtest::RuntimeScope scope(&rt);
    {
      YUB_X target;
      datastore::newContainer(target);
      datastore::fillFromLdl(datastore::objectOf(target), datastore::parseLdl(text));
    }
    // The same bytes are read once as LIST and once as LISTEXT (withNames true); a build that
    // fails on any text aborts.
    for (bool withNames : {false, true}) {
      YUB_X list;
      if (!datastore::buildList(datastore::parseList(text, withNames), list)) std::abort();
    }
  }
  // Objects still counted here were made and never freed.
  if (!rt.counts.empty()) std::abort();

  namespace profile = datastore::profile;
  // The result is discarded: this call only has to survive arbitrary text.
  profile::findValue(text, "Args", "key");
  std::string written = profile::withValue(text, "Args", "key", "value");
  // Setting "key" must leave it readable as exactly "value", whatever the text held before.
  if (profile::findValue(written, "Args", "key").value_or("") != "value") std::abort();
}

}  // namespace datastore_fuzz
