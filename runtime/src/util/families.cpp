// The families of utility services, joined. A family file defines one accessor returning
// its row table; it is declared and listed here, one line each.
#include "family.h"

namespace util {

std::span<const Row> frameRows();  // frame.cpp
std::span<const Row> operatorRows();    // operators.cpp
std::span<const Row> comparisonRows();  // comparisons.cpp
std::span<const Row> mathRows();        // math_functions.cpp
std::span<const Row> typeTestRows();    // type_tests.cpp
std::span<const Row> numberRows();      // numbers.cpp
std::span<const Row> numberTextRows();  // number_text.cpp
std::span<const Row> objectRows();      // objects.cpp
std::span<const Row> elementRows();     // elements.cpp
std::span<const Row> outputRows();      // output.cpp
std::span<const Row> dataStoreRows();   // datastore_forward.cpp
std::span<const Row> stringRows();      // strings.cpp
std::span<const Row> colourRows();      // colour_services.cpp

std::span<const Row> timeRows();         // time.cpp
std::span<const Row> syncObjectRows();   // sync_objects.cpp
std::span<const Row> encodingRows();     // encodings.cpp
std::span<const Row> processRows();      // processes.cpp
std::span<const Row> environmentRows();  // environment.cpp
std::span<const Row> networkRows();      // network.cpp
std::span<const Row> sessionRows();      // sessions.cpp

std::span<const Row> fileRows();         // files.cpp
std::span<const Row> folderRows();       // folders.cpp
std::span<const Row> programPathRows();  // program_paths.cpp
std::span<const Row> checksumRows();     // checksums.cpp
std::span<const Row> compressionRows();  // compression.cpp
std::span<const Row> archiveRows();      // archives.cpp

std::span<const Row> consoleRows();      // console.cpp
std::span<const Row> appObjectRows();    // app_object.cpp
std::span<const Row> dialogRows();       // dialogs.cpp
std::span<const Row> cursorRows();       // cursors.cpp
std::span<const Row> speechRows();       // speech.cpp
std::span<const Row> soundRows();        // sound.cpp
std::span<const Row> workbookRows();     // workbooks.cpp
std::span<const Row> downloadRows();     // downloads.cpp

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
