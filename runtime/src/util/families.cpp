// The families of utility services, joined. A family file defines one accessor returning
// its row table; it is declared and listed here, one line each, whichever subfolder of util/
// the file lives in (the comment names it).
#include "util/family.h"

namespace util {

std::span<const Row> frameRows();  // frame.cpp
std::span<const Row> operatorRows();    // numbers/operators.cpp
std::span<const Row> comparisonRows();  // numbers/comparisons.cpp
std::span<const Row> mathRows();        // numbers/math_functions.cpp
std::span<const Row> typeTestRows();    // numbers/type_tests.cpp
std::span<const Row> numberRows();      // numbers/numbers.cpp
std::span<const Row> numberTextRows();  // numbers/number_text.cpp
std::span<const Row> objectRows();      // objects/objects.cpp
std::span<const Row> elementRows();     // objects/elements.cpp
std::span<const Row> outputRows();      // console/output.cpp
std::span<const Row> dataStoreRows();   // objects/datastore_forward.cpp
std::span<const Row> stringRows();      // text/strings.cpp
std::span<const Row> colourRows();      // colours/colour_services.cpp

std::span<const Row> timeRows();         // system/time.cpp
std::span<const Row> syncObjectRows();   // system/sync_objects.cpp
std::span<const Row> encodingRows();     // text/encodings.cpp
std::span<const Row> processRows();      // system/processes.cpp
std::span<const Row> environmentRows();  // system/environment.cpp
std::span<const Row> networkRows();      // network/network.cpp
std::span<const Row> sessionRows();      // system/sessions.cpp

std::span<const Row> fileRows();         // files/files.cpp
std::span<const Row> folderRows();       // files/folders.cpp
std::span<const Row> programPathRows();  // files/program_paths.cpp
std::span<const Row> checksumRows();     // files/checksums.cpp
std::span<const Row> compressionRows();  // files/compression.cpp
std::span<const Row> archiveRows();      // files/archives.cpp

std::span<const Row> consoleRows();      // console/console.cpp
std::span<const Row> appObjectRows();    // desktop/app_object.cpp
std::span<const Row> dialogRows();       // desktop/dialogs.cpp
std::span<const Row> cursorRows();       // desktop/cursors.cpp
std::span<const Row> speechRows();       // desktop/speech.cpp
std::span<const Row> soundRows();        // desktop/sound.cpp
std::span<const Row> workbookRows();     // workbooks/workbooks.cpp
std::span<const Row> downloadRows();     // network/downloads.cpp

std::span<const std::span<const Row>> allFamilies() {
  static const std::span<const Row> families[] = {
      frameRows(),
      operatorRows(),
      comparisonRows(),
      mathRows(),
      typeTestRows(),
      numberRows(),
      numberTextRows(),
      objectRows(),
      elementRows(),
      outputRows(),
      dataStoreRows(),
      stringRows(),
      colourRows(),
      timeRows(),
      syncObjectRows(),
      encodingRows(),
      processRows(),
      environmentRows(),
      networkRows(),
      sessionRows(),
      fileRows(),
      folderRows(),
      programPathRows(),
      checksumRows(),
      compressionRows(),
      archiveRows(),
      consoleRows(),
      appObjectRows(),
      dialogRows(),
      cursorRows(),
      speechRows(),
      soundRows(),
      workbookRows(),
      downloadRows(),
  };
  return families;
}

}  // namespace util
