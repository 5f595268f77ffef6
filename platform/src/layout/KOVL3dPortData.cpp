/*
 * Common behaviour of descriptors for a connection place on an occurrence. The public getters ask
 * hooks such as LocalPosition, LocalDirection and LocalOrientation for values in the local frame,
 * then let a KOVL3dContext built on the stored context carry them into the frame of the requested
 * occurrence. Descriptor types redefine those hooks, along with SamePlace and AttributeFeature,
 * and leave the shared steps here. The getters open a StandInCall under their own name and give up
 * with E_FAIL or a neutral value when it reports failure.
 */
#include "KOVL3dPortData.h"

#include <algorithm>
#include <string>

#include "KOVL3dContext.h"
#include "control/Faults.h"
#include "layout/LayoutLookup.h"
#include "specs/Feature.h"

KOVL3dPortData::KOVL3dPortData(KOVIPLMNavOccurrence* context) : _context(context) {}

// The base is built afresh, so no base state such as a reference count comes over from the source.
// The member list is explicit, so a new member that a clone must keep has to be added here as
// well.
KOVL3dPortData::KOVL3dPortData(const KOVL3dPortData& other)
    : KOVBaseUnknown(),
      _context(other._context),
      _reversed(other._reversed),
      _angle(other._angle),
      _offset(other._offset) {}

KOVL3dPortData::~KOVL3dPortData() = default;

long KOVL3dPortData::GetPort(KOVBaseUnknown*& port) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetPort");
  if (standInCall.Fails())
    return E_FAIL;
  // A plain descriptor has no port object, which is S_FALSE rather than an error. SUCCEEDED
  // accepts S_FALSE, so callers must still test the pointer.
  port = nullptr;
  return S_FALSE;
}

long KOVL3dPortData::GetPortContext(KOVIPLMNavOccurrence*& occurrence) {
  occurrence = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetPortContext");
  if (standInCall.Fails())
    return E_FAIL;
  if (!_context)
    return S_FALSE;
  occurrence = _context;
  // The caller receives its own reference and must release it.
  occurrence->AddRef();
  return S_OK;
}

long KOVL3dPortData::GetPortPosition(KOVMathPoint& position, KOVIPLMNavOccurrence* occurrence,
                                     unsigned char) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetPortPosition");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathPoint local;
  const long rc = LocalPosition(local);
  if (FAILED(rc))
    return rc;
  KOVL3dContext context(_context);
  return context.GetRelativePosition(local, position, occurrence);
}

long KOVL3dPortData::GetPortAlignment(KOVMathDirection& alignment,
                                      KOVIPLMNavOccurrence* occurrence) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetPortAlignment");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathVector local;
  const long rc = LocalDirection(local);
  if (FAILED(rc))
    return rc;
  // The reversal is applied to the local vector before the change of frame, so LocalDirection must
  // return the unreversed direction. Position and orientation do not look at this flag.
  if (_reversed)
    local = -local;
  KOVMathVector relative;
  KOVL3dContext context(_context);
  // A null vector has no direction to hand out, so it counts as a failure even when the conversion
  // itself succeeded.
  if (FAILED(context.GetRelativeDirection(local, relative, occurrence)) || relative.IsNull())
    return E_FAIL;
  alignment = relative;
  return S_OK;
}

long KOVL3dPortData::GetPortOrientation(KOVMathDirection& orientation,
                                        KOVIPLMNavOccurrence* occurrence) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetPortOrientation");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathVector local;
  const long rc = LocalOrientation(local);
  if (FAILED(rc))
    return rc;
  KOVMathVector relative;
  KOVL3dContext context(_context);
  if (FAILED(context.GetRelativeDirection(local, relative, occurrence)) || relative.IsNull())
    return E_FAIL;
  orientation = relative;
  return S_OK;
}

long KOVL3dPortData::GetPortTransform(KOVMathTransformation& transform,
                                      KOVIPLMNavOccurrence* occurrence) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetPortTransform");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathPoint origin;
  KOVMathDirection alignment, orientation;
  // All three values are asked for relative to the same occurrence, since mixing frames would give
  // a meaningless axis system. The alignment already carries the reversal.
  if (FAILED(GetPortPosition(origin, occurrence)) ||
      FAILED(GetPortAlignment(alignment, occurrence)) ||
      FAILED(GetPortOrientation(orientation, occurrence)))
    return E_FAIL;
  KOVMathVector first = alignment;
  // Takes out of the orientation its part along the alignment, so that the axes end up
  // perpendicular. With alignment (1,0,0) and orientation (0.6,0,0.8) the product is 0.6, which
  // leaves (0,0,0.8), normalised to (0,0,1), and the second axis becomes (0,1,0).
  KOVMathVector third = orientation - (orientation * first) * first;
  // Nothing is left when the orientation is parallel to the alignment. A port aligned along
  // (0,0,1) with the default orientation (0,0,1) ends here.
  if (!third.Normalize())
    return E_FAIL;
  transform = KOVMathTransformation(KOVMathAxis(origin, first, third ^ first, third));
  return S_OK;
}

long KOVL3dPortData::GetAngle(double& angle) const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetAngle");
  if (standInCall.Fails())
    return E_FAIL;
  angle = _angle;
  return S_OK;
}

// Compares the two alignments, reversals included, in the frame of one occurrence. Failure is
// -1.0, so that it cannot be mistaken for parallel ports at 0.0.
double KOVL3dPortData::GetAngle(KOVL3dPortData* other, KOVIPLMNavOccurrence* occurrence, int) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetAngleTo");
  KOVMathDirection mine, theirs;
  if (standInCall.Fails() || !other || FAILED(GetPortAlignment(mine, occurrence)) ||
      FAILED(other->GetPortAlignment(theirs, occurrence)))
    return -1.0;
  return KOVMathVector(mine).GetAngleTo(KOVMathVector(theirs));
}

long KOVL3dPortData::GetOffset(double& offset) const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetOffset");
  if (standInCall.Fails())
    return E_FAIL;
  offset = _offset;
  return S_OK;
}

// Mode 0 asks whether both describe the same thing: same type, same context and same place by
// SamePlace. Mode 1 asks only whether the positions coincide, whatever the types. Other modes give
// 0.
int KOVL3dPortData::AreEqual(KOVL3dPortData* other, int mode) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::AreEqual");
  if (standInCall.Fails() || !other)
    return 0;
  if (mode == 0) {
    // Two missing contexts count as equal, one missing context does not. The implementations are
    // compared because two interface pointers to one object may differ.
    const bool sameContext =
        (!_context && !other->_context) ||
        (_context && other->_context && _context->GetImpl() == other->_context->GetImpl());
    return PortType() == other->PortType() && sameContext && SamePlace(*other) ? 1 : 0;
  }
  if (mode != 1)
    return 0;
  KOVMathPoint mine, theirs;
  if (FAILED(GetPortPosition(mine)) || FAILED(other->GetPortPosition(theirs)))
    return 0;
  // The limit is strict: points 0.0005 apart are equal, points 0.002 apart are not.
  return (mine - theirs).Norm() < 0.001 ? 1 : 0;
}

long KOVL3dPortData::GetTurnAngle(double& angle) {
  angle = 0.0;
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetTurnAngle");
  if (standInCall.Fails())
    return E_FAIL;
  // By default there is no turn to measure, reported as S_FALSE with the angle at 0.0.
  return S_FALSE;
}

long KOVL3dPortData::LocalOrientation(KOVMathVector& orientation) {
  orientation = KOVMathVector(0, 0, 1);
  return S_OK;
}

// Enough where type and context already identify the place. A descriptor type with several places
// on one context has to redefine this, or AreEqual in mode 0 would treat them as one.
bool KOVL3dPortData::SamePlace(KOVL3dPortData&) {
  return true;
}

KOVISpecObject_var KOVL3dPortData::AttributeFeature() {
  return KOVISpecObject_var();
}

namespace {
// The features whose text attributes a descriptor reads, in reading order.
std::vector<KOVISpecObject_var> AttributeSources(const KOVISpecObject_var& own,
                                                 KOVBaseUnknown* context) {
  std::vector<KOVISpecObject_var> sources;
  // The descriptor's own feature goes in before the part's, so its value wins in GetAttributeValue
  // when both carry the same name.
  if (own)
    sources.push_back(own);
  if (KOVISpecObject_var part = KOVStandIn::PartFeatureOfOccurrence(context))
    sources.push_back(part);
  return sources;
}
}  // namespace

long KOVL3dPortData::GetAttributes(KOVUnicodeString& text, KOVListValKOVUnicodeString& names,
                                   KOVListValKOVUnicodeString& values, const KOVUnicodeString&) {
  text = KOVUnicodeString();
  names.RemoveAll();
  values.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetAttributes");
  if (standInCall.Fails())
    return E_FAIL;
  // Reads only the descriptor's own feature, while GetAttributeValue and GetAttributeNames also
  // look at the part. Without such a feature the result is S_OK with empty lists.
  const KOVISpecObject_var own = AttributeFeature();
  const KOVStandIn::Feature* feature = KOVStandIn::Feature::FromInterface(own);
  if (!feature)
    return S_OK;
  for (const std::string& name : feature->TextAttributeNames()) {
    KOVUnicodeString value;
    // An unreadable attribute is left out of both lists, so that names and values stay paired by
    // position.
    if (FAILED(own->GetString(name.c_str(), value)))
      continue;
    names.Append(KOVUnicodeString(name));
    values.Append(value);
  }
  return S_OK;
}

long KOVL3dPortData::GetAttributeValue(const KOVUnicodeString& name, KOVUnicodeString& value,
                                       const KOVUnicodeString&) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetAttributeValue");
  if (standInCall.Fails())
    return E_FAIL;
  if (name.IsNull())
    return E_INVALIDARG;
  const std::string key = name.ToUtf8();
  for (const KOVISpecObject_var& source : AttributeSources(AttributeFeature(), _context)) {
    KOVUnicodeString read;
    // The first source that can read the name ends the search, and the output is written only
    // then, so a failed lookup leaves the caller's value alone.
    if (SUCCEEDED(source->GetString(key.c_str(), read))) {
      value = read;
      return S_OK;
    }
  }
  return E_FAIL;
}

long KOVL3dPortData::GetAttributeNames(KOVListValKOVUnicodeString& names, const KOVUnicodeString&) {
  names.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetAttributeNames");
  if (standInCall.Fails())
    return E_FAIL;
  // Names already listed are skipped but the reading order is kept: own names A, B and part names
  // B, C give A, B, C.
  std::vector<std::string> seen;
  for (const KOVISpecObject_var& source : AttributeSources(AttributeFeature(), _context)) {
    const KOVStandIn::Feature* feature = KOVStandIn::Feature::FromInterface(source);
    if (!feature)
      continue;
    for (const std::string& name : feature->TextAttributeNames()) {
      if (std::find(seen.begin(), seen.end(), name) != seen.end())
        continue;
      seen.push_back(name);
      names.Append(KOVUnicodeString(name));
    }
  }
  return S_OK;
}
