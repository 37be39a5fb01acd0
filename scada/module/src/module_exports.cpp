// The two exports of the SCADA module library.
#include "objmodel/module_export.h"
#include "scada_module.h"

YUB_MODULE_EXPORTS(YUB_Module_SCADA)
