#pragma once
// Imports of the stand-in: linked copies of features of other products, made in a part's
// geometric set "External References". A copy links to its source feature (the link is cut
// when the source goes away) and knows the occurrence it was taken from and the one it was
// made into, without holding them: occurrences hold their parts, so holding them back would
// make rings. Point and port copies carry their source's geometry into the target's frame on
// every read while they follow it; curve copies are carried when made and when their link is
// cut or held.
#include <memory>
#include <vector>

#include "KOVIL3dPort.h"
#include "KOVILinkableObject.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVIMmiContextualImport.h"
#include "KOVIMmiImportExtLink.h"
#include "KOVMathTransformation.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {

class Occurrence;

// An occurrence seen without a reference on it: it reads null once the occurrence is gone.
class OccurrenceHandle {
 public:
  OccurrenceHandle() = default;
  explicit OccurrenceHandle(Occurrence* occurrence);
  Occurrence* Get() const { return _slot ? *_slot : nullptr; }

 private:
  std::shared_ptr<Occurrence*> _slot;
};

// What every copy knows of its import.
class ImportCopy {
 public:
  ImportCopy(const OccurrenceHandle& source, const OccurrenceHandle& target, bool contextual);
  ImportCopy(const ImportCopy&) = delete;
  ImportCopy& operator=(const ImportCopy&) = delete;
  virtual ~ImportCopy();

  // The copy as a feature.
  virtual Feature* Self() = 0;
  // Recomputes the carried geometry from the source (only called while it follows).
  virtual void Carry() = 0;
  // 1 when the carried geometry is what the source gives now.
  virtual bool Matches() = 0;

  Feature* Source() { return Self()->Link("ImportSource"); }
  Occurrence* SourceOccurrence() const { return _source.Get(); }
  Occurrence* TargetOccurrence() const { return _target.Get(); }
  bool Linked() const { return _linked; }
  bool Contextual() const { return _contextual; }
  // Linked, contextual, synchronised, and the source and both occurrences still there.
  bool Follows();
  // From the source occurrence's frame into the target's; false when either is gone.
  bool Transformation(KOVMathTransformation& transformation) const;
  // Refreshes the carried geometry when the copy follows its source.
  void Refresh();
  // Cuts the link (and those of the copies the copy holds): S_OK, or E_FAIL when it has none.
  long Cut();
  virtual void CutHeld() {}

  unsigned char Synchronized() const { return _synchronized ? 1 : 0; }
  long SetSynchronized(bool synchronized);
  long ListRelations(KOVListPtrKOVOmbOutputRelation& relations);
  long Contexts(KOVBaseUnknown*& sourceOccurrence, KOVBaseUnknown*& targetOccurrence) const;
  // For tests: the copy lists a null relation after its own.
  void AddNullRelation() { _nullRelation = true; }

  static ImportCopy* FromInterface(KOVBaseUnknown* object);
  // Reads this copy while it exists and null once it is gone, so that an index can keep it
  // without holding it.
  const std::shared_ptr<ImportCopy*>& Handle() const { return _handle; }

 private:
  std::shared_ptr<ImportCopy*> _handle;
  OccurrenceHandle _source;
  OccurrenceHandle _target;
  bool _contextual;
  bool _linked = true;
  bool _synchronized = true;
  bool _nullRelation = false;
  std::unique_ptr<KOVOmbOutputRelation> _relation;
};

// The import interfaces over a feature kind.
template <class Base>
class Imported : public KOVImplementsOn<Base, KOVIMechanicalImportInternal, KOVIMmiContextualImport,
                                        KOVIMmiImportExtLink, KOVILinkableObject>,
                 public ImportCopy {
 public:
  template <class... Args>
  Imported(const OccurrenceHandle& source, const OccurrenceHandle& target, bool contextual,
           Args&&... args)
      : KOVImplementsOn<Base, KOVIMechanicalImportInternal, KOVIMmiContextualImport,
                        KOVIMmiImportExtLink, KOVILinkableObject>(std::forward<Args>(args)...),
        ImportCopy(source, target, contextual) {}

  Feature* Self() override { return this; }

  // A cut copy is no import any more, also to those that still hold this view of it.
  int IsContextualImport() override {
    KOVStandIn::StandInCall standInCall("KOVIMechanicalImportInternal::IsContextualImport");
    if (standInCall.Fails())
      return 0;
    return Linked() && Contextual() ? 1 : 0;
  }
  long BreakImportLink() override { return Cut(); }
  long GetContexts(KOVBaseUnknown*& sourceOccurrence, KOVBaseUnknown*& targetOccurrence) override {
    return Contexts(sourceOccurrence, targetOccurrence);
  }
  long GetOutputRelations(KOVListPtrKOVOmbOutputRelation& relations) override {
    return ListRelations(relations);
  }
  long GetLinkName(KOVUnicodeString& name) override {
    name = this->Feature::GetName();
    return S_OK;
  }
};

// A copy of a point.
class ImportedPoint : public Imported<PointBase> {
  KOV_DECLARE_CLASS(ImportedPoint, Feature)

 public:
  ImportedPoint(const OccurrenceHandle& source, const OccurrenceHandle& target, bool contextual,
                Feature* from);
  long Coordinates(KOVMathPoint& coordinates) override;
  void Carry() override;
  bool Matches() override;

 private:
  bool Carried(KOVMathPoint& coordinates);
  KOVMathPoint _coordinates;
};

// A copy of a port's geometry: a point at the port's origin that still answers as a port, with
// copies of the port's point feature and offset point.
class ImportedPort : public KOVImplementsOn<Imported<PointBase>, KOVIL3dPort, KOVIMf3DAxisSystem> {
  KOV_DECLARE_CLASS(ImportedPort, Feature)

 public:
  ImportedPort(const OccurrenceHandle& source, const OccurrenceHandle& target, bool contextual,
               Feature* from);

  long Coordinates(KOVMathPoint& coordinates) override;
  void Carry() override;
  bool Matches() override;
  void CutHeld() override;

  long GetGeometryPortType(KOVL3gGeomPortTypeEnum& type) override;
  long GetPointFeature(KOVISpecObject*& point) override;
  long GetOffsetPoint(KOVISpecObject*& point) override;
  long GetAxis(KOVMathAxis& axis) override;
  long GetDirection(KOVMathVector& direction) override;
  long TestOffsetPoint() override;
  // The first route port point bound to the copy, in the order the bindings were made.
  long GetExistingPortPoint(KOVISpecObject*& point) override;
  // The copy itself: its first direction is the port's.
  long GetDirectionReference(KOVISpecObject*& element) override;
  // A copy's geometry is its source's: it cannot be set, and it has no rotation of its own.
  long SetAxis(const KOVMathAxis& axis) override;
  long GetRotationParameter(KOVBaseUnknown*& parameter) override;
  long GetPlaneComponent(int number, KOVBaseUnknown*& plane) override;

 private:
  bool Carried(KOVMathAxis& axis);
  KOVMathAxis _axis;
  KOVL3gGeomPortTypeEnum _type = KOVL3gGeomPortPlain;
  ImportedPoint* _point = nullptr;  // children of the copy
  ImportedPoint* _offset = nullptr;
};

// A copy of a curve.
class ImportedCurve : public Imported<Curve> {
  KOV_DECLARE_CLASS(ImportedCurve, Curve)

 public:
  ImportedCurve(const OccurrenceHandle& source, const OccurrenceHandle& target, bool contextual,
                Feature* from);
  void Carry() override;
  bool Matches() override;

 private:
  bool Carried(std::vector<KOVMathPoint>& points, std::vector<double>& radii);
};

// A copy of any other feature: it carries no geometry.
class ImportedFeature : public Imported<Feature> {
  KOV_DECLARE_CLASS(ImportedFeature, Feature)

 public:
  ImportedFeature(const OccurrenceHandle& source, const OccurrenceHandle& target, bool contextual,
                  Feature* from);
  void Carry() override {}
  bool Matches() override { return true; }
};

// The part's "External References" set, made when asked to and missing; null otherwise.
Feature* ExternalReferencesOf(Feature* part, bool make);
// The copy of the feature of the source occurrence's part in the target occurrence's part, as
// an import makes it (the one already made when there is one); null when the feature is not of
// the source's part. No reference for the caller: the target's external references hold it.
Feature* ImportInto(Feature* feature, Occurrence* from, Occurrence* to, bool contextual);

}  // namespace KOVStandIn
