// The two exports of the media module library.
#include "media_module.h"
#include "objmodel/module_export.h"

YUB_MODULE_EXPORTS(YUB_Module_Media)
