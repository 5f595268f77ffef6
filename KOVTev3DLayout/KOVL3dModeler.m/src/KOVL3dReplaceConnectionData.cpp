// The record of one port of a replaced part connected to a route.
#include "KOVL3dReplaceConnectionData.h"

#include <utility>

KOVL3dReplaceConnectionData::~KOVL3dReplaceConnectionData() {
  if (KOVIL3dRoute* route = std::exchange(_Route, nullptr))
    route->Release();
}
