// The media module object (namespace "Media"): file metadata and media players.
#pragma once
#include "objmodel/table_module.h"

class YUB_Module_Media final : public objmodel::TableModule {
public:
  YUB_Module_Media() noexcept;
};
