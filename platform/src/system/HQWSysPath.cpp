/*
 * Builds a path level by level: "a" and "a/" followed by "b" both give "a/b", and an empty path
 * gets no leading slash.
 */
#include "HQWSysPath.h"

#include "control/Faults.h"

HQWSysPath& HQWSysPath::Append(const KOVUnicodeString& level) {
  KOVStandIn::StandInCall standInCall("HQWSysPath::Append");
  if (standInCall.Fails() || level.IsNull())
    return *this;
  const int length = _path.GetLengthInChar();
  if (length > 0 && _path[length - 1] != KOVUnicodeChar('/'))
    _path.Append(KOVUnicodeString("/"));
  _path.Append(level);
  return *this;
}
