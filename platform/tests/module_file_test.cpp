/*
 * Checks how Windows module names map to library files: a trailing ".dll" in any letter case
 * becomes ".so" and the rest of the name, separators included, stays as written. findModuleFile
 * then looks for that name in the given folder without regard to case and returns the path of the
 * file as it is on disk, or nothing when no regular file matches.
 */
#include "platform/module_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "yubtest/temp_folder.h"

TEST(ModuleFile, LibraryFileNameTable) {
  struct Case {
    const char* windows;
    const char* library;
  } cases[] = {
      {"", ""},
      {"dll", "dll"},                            // no extension to turn
      {"yubMedia.dll.txt", "yubMedia.dll.txt"},  // ".dll" only at the end
      {"yubMedia.so", "yubMedia.so"},
      {"\\yubScada.dll", "\\yubScada.so"},
      {"C:/app/bin\\yubScriptEngine.dll", "C:/app/bin\\yubScriptEngine.so"},
      {"Z:/b/yubDataStore.DLL", "Z:/b/yubDataStore.so"},
      {"yubRuntime.Dll", "yubRuntime.so"},
  };
  // Only a final ".dll", compared without regard to case, is turned: "dll" with no dot, ".dll" in
  // the middle and names already ending ".so" come back unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    EXPECT_EQ(platform::libraryFileName(c.windows), c.library);
  }
}

// The names the hosts' module tables hold, found among the files the build puts in bin/.
TEST(ModuleFile, FindsTheProgramFolderFileWithoutRegardToCase) {
  // The files are empty because only their names count; "yubMedia.so" gets a file inside it so
  // that it exists as a folder.
  yubtest::TempFolder folder;
  for (const char* file : {"yubSCADA.so", "yubScriptEngine.so", "yubDataStore.so", "yubRuntime.so"})
    folder.write("bin/" + std::string(file), "");
  folder.write("bin/yubMedia.so/inner", "");  // a folder is not a library
  const std::string bin = folder.sys("bin");

  struct Case {
    std::string windows;
    std::optional<std::string> found;
  } cases[] = {
      {bin + "\\\xFF.dll", std::nullopt},  // not GBK
      {bin + "\\yubFive.dll", std::nullopt},
      {bin + "\\yubMedia.dll", std::nullopt},
      {bin + "\\yubScada.dll", bin + "/yubSCADA.so"},
      {bin + "\\yubScriptEngine.dll", bin + "/yubScriptEngine.so"},
      {bin + "/YUBDATASTORE.DLL", bin + "/yubDataStore.so"},
      {bin + "\\yubRuntime.dll", bin + "/yubRuntime.so"},
      {bin + "/yubSCADA.so", bin + "/yubSCADA.so"},
  };
  // A match returns the disk's spelling with "/" before the name, e.g. "yubScada.dll" finds
  // "yubSCADA.so"; a name that is not valid GBK, a missing file or a folder gives nullopt, and a
  // ".so" name is looked up as given.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    EXPECT_EQ(platform::findModuleFile(c.windows), c.found);
  }
}
