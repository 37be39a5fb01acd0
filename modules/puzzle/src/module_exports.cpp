// The two exports of the puzzle module library.
#include "objmodel/module_export.h"
#include "puzzle_module.h"

YUB_MODULE_EXPORTS(YUB_Module_HuaRongDao)
