// The two exports of the script-engine module library.
#include "engine_module.h"
#include "objmodel/module_export.h"

YUB_MODULE_EXPORTS(YUB_Module_ScriptEngine)
