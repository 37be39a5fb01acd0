// The data-store names of the utility table, forwarded unchanged to the data-store
// module ("DS"). Without that module mounted the kernel finds no owner and every one of
// them answers 0 with the result untouched.
#include <cstdint>

#include "objmodel/named_call.h"
#include "util/family.h"

namespace util {
namespace {

// The same record (result, count and arguments) under the "DS::" name, sent through the
// kernel; the data-store module's answer is the answer.
template <const char* Target>
uint8_t forward(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  YUB_IEntry* kernel = objmodel::runtimeEntry();
  if (kernel == nullptr || r->argc > YUB_MAX_ARGS) return 0;
  YUB_CallRecord forwarded{};
  forwarded.name = Target;
  forwarded.result = r->result;
  forwarded.argc = r->argc;
  for (uint16_t i = 0; i < r->argc; ++i) forwarded.argv[i] = r->argv[i];
  return kernel->entry(&forwarded);
}

constexpr char kNewIniObj[] = "DS::newIniObj";
constexpr char kNewOdbcObj[] = "DS::newOdbcObj";
constexpr char kNewSQLite3Obj[] = "DS::newSQLite3Obj";
constexpr char kNewStdDA3Obj[] = "DS::newStdDA3Obj";
constexpr char kDelIniObj[] = "DS::delIniObj";
constexpr char kDelOdbcObj[] = "DS::delOdbcObj";
constexpr char kDelSQLite3Obj[] = "DS::delSQLite3Obj";
constexpr char kLoadLDLString[] = "DS::loadLDLString";
constexpr char kLoadLDLFile[] = "DS::loadLDLFile";
constexpr char kLoadLISTString[] = "DS::loadLISTString";
constexpr char kLoadLISTFile[] = "DS::loadLISTFile";
constexpr char kLoadLISTEXTString[] = "DS::loadLISTEXTString";
constexpr char kLoadLISTEXTFile[] = "DS::loadLISTEXTFile";

constexpr Row kRows[] = {
    {"Util::newIniObj", &forward<kNewIniObj>},
    {"Util::newIniObject", &forward<kNewIniObj>},
    {"Util::newOdbcObj", &forward<kNewOdbcObj>},
    {"Util::newOdbcObject", &forward<kNewOdbcObj>},
    {"Util::newSQLite3Obj", &forward<kNewSQLite3Obj>},
    {"Util::newSQLite3Object", &forward<kNewSQLite3Obj>},
    {"Util::newStdDA3Obj", &forward<kNewStdDA3Obj>},
    {"Util::newStdDA3Object", &forward<kNewStdDA3Obj>},
    {"Util::delIniObj", &forward<kDelIniObj>},
    {"Util::deleteIniObject", &forward<kDelIniObj>},
    {"Util::delOdbcObj", &forward<kDelOdbcObj>},
    {"Util::deleteOdbcObject", &forward<kDelOdbcObj>},
    {"Util::delSQLite3Obj", &forward<kDelSQLite3Obj>},
    {"Util::deleteSQLite3Object", &forward<kDelSQLite3Obj>},
    {"Util::delStdDA3Obj", &forward<kDelSQLite3Obj>},
    {"Util::deleteStdDA3Object", &forward<kDelSQLite3Obj>},
    {"Util::loadLDLString", &forward<kLoadLDLString>},
    {"Util::loadLDLFile", &forward<kLoadLDLFile>},
    {"Util::loadLISTString", &forward<kLoadLISTString>},
    {"Util::loadLISTFile", &forward<kLoadLISTFile>},
    {"Util::loadLISTEXTString", &forward<kLoadLISTEXTString>},
    {"Util::loadLISTEXTFile", &forward<kLoadLISTEXTFile>},
};

}  // namespace

std::span<const Row> dataStoreRows() { return kRows; }

}  // namespace util
