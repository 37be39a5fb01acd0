// The two exports of the market-data module library. Sockets need no start-up or clean-up
// on this platform, so the exports do nothing beyond the module object.
#include "ktq_module.h"
#include "objmodel/module_export.h"

YUB_MODULE_EXPORTS(YUB_Module_KTQ)
