// The two exports of the data-store module library.
#include "datastore_module.h"
#include "objmodel/module_export.h"

YUB_MODULE_EXPORTS(YUB_Module_DataStore)
