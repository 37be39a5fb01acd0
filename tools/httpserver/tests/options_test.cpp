// The server's command line.
#include <gtest/gtest.h>

#include "httpserver/options.h"

namespace {

// Each case either names the exact error text parseOptions must give, or the port, root and parent
// it must accept; an empty argument list expects port 90 and an empty root.
TEST(OptionsTest, PortRootAndParent) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
    int port;
    const char* root;
    // Defaults to 0, so only cases that pass --parent give it a value.
    int parent = 0;
  } cases[] = {
      {{"--parent"}, "--parent needs a value", 0, ""},
      {{"--parent", "0"}, "bad process id 0", 0, ""},
      {{"--parent", "-5"}, "bad process id -5", 0, ""},
      {{"--parent", "12x"}, "bad process id 12x", 0, ""},
      {{"--port", "0", "--parent", "4321"}, nullptr, 0, "", 4321},
      {{"--port"}, "--port needs a value", 0, ""},
      {{"--root"}, "--root needs a value", 0, ""},
      {{"--port", "x"}, "bad port x", 0, ""},
      {{"--port", "65536"}, "bad port 65536", 0, ""},
      {{"--port", "-1"}, "bad port -1", 0, ""},
      {{"--port", "8080x"}, "bad port 8080x", 0, ""},
      {{"-p", "80"}, "unknown argument -p", 0, ""},
      {{}, nullptr, 90, ""},
      {{"--port", "0"}, nullptr, 0, ""},
      {{"--root", "/srv/www", "--port", "8090"}, nullptr, 8090, "/srv/www"},
  };
  for (const Case& c : cases) {
    // The trace shows only the first argument, so several "--port" cases are told apart by the
    // failing values.
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0] + " ...");
    std::string error;
    std::optional<httpserver::Options> options = httpserver::parseOptions(c.args, error);
    // A refused case checks only the error text, never the fields.
    if (c.error != nullptr) {
      EXPECT_FALSE(options);
      EXPECT_EQ(error, c.error);
      continue;
    }
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, c.port);
    EXPECT_EQ(options->root, c.root);
    EXPECT_EQ(options->parent, c.parent);
  }
}

TEST(OptionsTest, TheDefaultRootIsTheWebRootBesideTheProgramFolder) {
  std::string root = httpserver::defaultWebRoot();
  // Checked first: with fewer than eight characters, the substr start below would be out of range
  // and throw.
  ASSERT_GE(root.size(), 8u);
  EXPECT_EQ(root.substr(root.size() - 8), "wwwroot/");
  EXPECT_EQ(root[0], '/');
}

}  // namespace
