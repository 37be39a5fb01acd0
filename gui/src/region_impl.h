// The Qt representation behind gui::Region.
#pragma once
#include <QRegion>

#include "gui/region.h"

struct gui::Region::Impl {
  QRegion region;
};
