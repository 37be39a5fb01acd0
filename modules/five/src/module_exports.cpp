// The two exports of the five-in-a-row module library.
#include "five_module.h"
#include "objmodel/module_export.h"

YUB_MODULE_EXPORTS(YUB_Module_Five)
