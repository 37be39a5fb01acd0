// The data-store module object (namespace "DS"): the LDL and LIST readers, the ini objects
// and the database objects (ODBC, SQLite and data-access, database_object.h), answering
// through one name table; unknown names answer 0 without a message.
#pragma once
#include "objmodel/table_module.h"

class YUB_Module_DataStore final : public objmodel::TableModule {
public:
  YUB_Module_DataStore() noexcept;
};
