// The data-store module object (namespace "DS"): the LDL and LIST readers and the ini
// objects, answering through one name table. The ODBC, SQLite and data-access names are
// in the table so that a script binds them like any other, but they are not built and
// answer 0; so do unknown names, without a message.
#pragma once
#include "objmodel/table_module.h"

class YUB_Module_DataStore final : public objmodel::TableModule {
public:
  YUB_Module_DataStore() noexcept;
};
