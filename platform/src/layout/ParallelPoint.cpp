/*
 * Implements a point that stores its coordinates, offset and modes as fields and its relations to
 * masters, sections and the previous point as named links. The constructor transfers these from a
 * KOVL3gParallelPointData, and CopyWith makes a second point whose links the caller can redirect.
 * Getters of features go through Linked, which adds a reference, and changes to links go through
 * Relink, where null removes the link. The chain of points is stored in one direction: each point
 * links to its previous one, and the next one is found from the links that point back.
 */
#include "layout/ParallelPoint.h"
#include "control/Faults.h"

namespace KOVStandIn {
namespace {
constexpr const char* CurrentMasterLink = "CurrentMasterExtRef";
constexpr const char* NextMasterLink = "NextMasterExtRef";
constexpr const char* MasterCurveLink = "MasterCrvExtRef";
constexpr const char* MasterSectionLink = "MasterSectionExtRef";
constexpr const char* SlaveSectionLink = "SlaveSection";
}  // namespace

ParallelPoint::ParallelPoint(const KOVMathPoint& coordinates, const KOVL3gParallelPointData& data)
    : KOVImplementsOn(std::vector<std::string>{"L3gParallelPoint", "Point"},
                      KOVUnicodeString("ParallelPoint")),
      _coordinates(coordinates) {
  // The results are ignored on purpose of this order: data without details leaves the three fields
  // at their initial values, so a point can be built from empty data.
  data.GetAlgoDetailsForParallelPoint(_offset, _firstMode, _secondMode);
  data.GetMasterCoordsInSlaveContextForParallelPoint(_masterCoordinates);
  data.GetZDirInSlaveContextForParallelPoint(_zDirection);
  const auto link = [this](const char* name, KOVISpecObject* feature) {
    if (feature) {
      Relink(name, feature);
      // The data object's getter added a reference for the caller, and it is given back once the
      // link is made.
      feature->Release();
    }
  };
  // One variable serves all the getters in turn. Each getter sets it to null when it has nothing,
  // so a feature released by the previous step is not linked again.
  KOVISpecObject* feature = nullptr;
  data.GetCurrentMasterExtRefForParallelPoint(feature);
  link(CurrentMasterLink, feature);
  data.GetNextMasterExtRefForParallelPoint(feature);
  link(NextMasterLink, feature);
  data.GetPreviousSlaveForParallelPoint(feature);
  link(PreviousSlaveLink, feature);
  data.GetMasterCrvExtRefForParallelPoint(feature);
  link(MasterCurveLink, feature);
  KOVISpecObject* slaveSection = nullptr;
  data.GetSectionsForParallelPoint(feature, slaveSection);
  link(MasterSectionLink, feature);
  link(SlaveSectionLink, slaveSection);
}

ParallelPoint* ParallelPoint::CopyWith(
    const std::function<Feature*(const char*, Feature*)>& relink) const {
  // The copy starts from empty data, so it has no links until the loop below adds them.
  auto* made = new ParallelPoint(_coordinates, KOVL3gParallelPointData());
  made->_offset = _offset;
  made->_firstMode = _firstMode;
  made->_secondMode = _secondMode;
  made->_masterCoordinates = _masterCoordinates;
  made->_zDirection = _zDirection;
  for (const char* name : {CurrentMasterLink, NextMasterLink, PreviousSlaveLink, MasterCurveLink,
                           MasterSectionLink, SlaveSectionLink})
    if (Feature* linked = Link(name))
      if (Feature* target = relink(name, linked))
        made->SetLink(name, target);
  return made;
}

long ParallelPoint::Coordinates(KOVMathPoint& coordinates) {
  coordinates = _coordinates;
  return S_OK;
}

long ParallelPoint::Linked(const char* name, KOVISpecObject*& feature) {
  feature = nullptr;
  Feature* target = Link(name);
  // A missing link is reported as S_FALSE with a null pointer, so success alone does not mean
  // there is a feature to release.
  if (!target)
    return S_FALSE;
  feature = target;
  feature->AddRef();
  return S_OK;
}

long ParallelPoint::Relink(const char* name, KOVISpecObject* feature) {
  if (feature)
    return SetSpecObject(name, feature);
  // Null takes the link away altogether, and Linked then answers S_FALSE for that name.
  RemoveAttribute(name);
  return S_OK;
}

long ParallelPoint::GetPreviousSlavePoint(KOVISpecObject*& point) {
  return Linked(PreviousSlaveLink, point);
}

long ParallelPoint::GetCurrentMasterExtRef(KOVISpecObject*& reference) {
  return Linked(CurrentMasterLink, reference);
}

long ParallelPoint::GetNextMasterExtRef(KOVISpecObject*& reference) {
  return Linked(NextMasterLink, reference);
}

long ParallelPoint::GetMasterCrvExtRef(KOVISpecObject*& reference) {
  return Linked(MasterCurveLink, reference);
}

long ParallelPoint::GetMasterSectionExtRef(KOVISpecObject*& reference) {
  // Cleared before the call can fail, so the caller does not read an old pointer after E_FAIL.
  reference = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3gParallelPoint::GetMasterSectionExtRef");
  if (standInCall.Fails())
    return E_FAIL;
  return Linked(MasterSectionLink, reference);
}

long ParallelPoint::GetNextSlavePoint(KOVISpecObject*& point) {
  point = nullptr;
  // If B names A as its previous point, asking A finds B here. Links with other names, or from
  // objects that are not parallel points, are skipped, and the first match is returned if several
  // points name this one.
  for (const auto& [source, name] : PointingLinks()) {
    if (name == PreviousSlaveLink && dynamic_cast<ParallelPoint*>(source)) {
      point = source;
      point->AddRef();
      return S_OK;
    }
  }
  return S_FALSE;
}

long ParallelPoint::GetOffset(double& offset) {
  offset = _offset;
  return S_OK;
}

long ParallelPoint::GetFirstMode(int& mode) {
  mode = _firstMode;
  return S_OK;
}

long ParallelPoint::GetSecondMode(int& mode) {
  mode = _secondMode;
  return S_OK;
}

long ParallelPoint::SetPreviousSlavePoint(KOVISpecObject* point) {
  // This also changes the answer of GetNextSlavePoint on the points involved, since that is
  // derived from this link. No second link has to be updated.
  return Relink(PreviousSlaveLink, point);
}

long ParallelPoint::SetNextMasterExtRef(KOVISpecObject* reference) {
  // Only the next master is replaced, and the current master link stays as it is.
  return Relink(NextMasterLink, reference);
}

long ParallelPoint::GetCoordinates(double& x, double& y, double& z) {
  KOVStandIn::StandInCall standInCall("KOVIL3gParallelPoint::GetCoordinates");
  if (standInCall.Fails())
    return E_FAIL;
  _coordinates.GetCoord(x, y, z);
  return S_OK;
}

long ParallelPoint::SetCoordinates(const double& x, const double& y, const double& z) {
  // Only the position changes. The offset, the stored master coordinates and the links are not
  // recalculated from it.
  _coordinates.SetCoord(x, y, z);
  return S_OK;
}

}  // namespace KOVStandIn
