/*
 * Copies features of one part into another, places them by the positions of the two occurrences
 * and keeps them in step with their sources. Import checks its arguments, then ImportInto answers
 * a copy found in the index or has MakeCopy make one and puts it in the part's "External
 * References" set. A copy that is linked, contextual and synchronized recomputes itself from its
 * source when it is read; cutting it or switching synchronization off freezes what it showed last.
 * Occurrences are reached through shared slots that turn null when the occurrence goes. The source
 * queries follow the same links backwards.
 */
#include "imports/Imports.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "KOVDictionary.h"
#include "KOVTevPhysAppServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "control/World.h"
#include "product/Product.h"

// The anchor an occurrence carries for the handles on it: it empties them when it goes with
// the occurrence.
KOV_DECLARE_IID(KOVIStandInOccurrenceAnchor);

class KOVIStandInOccurrenceAnchor : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIStandInOccurrenceAnchor, KOVBaseUnknown)

 public:
  // The handles on an occurrence share this one slot, so emptying it once empties them together.
  virtual std::shared_ptr<KOVStandIn::Occurrence*> Slot() = 0;
};

namespace KOVStandIn {
namespace {
class OccurrenceAnchor : public KOVImplements<KOVIStandInOccurrenceAnchor> {
  KOV_DECLARE_CLASS(OccurrenceAnchor, KOVBaseUnknown)

 public:
  std::shared_ptr<Occurrence*> Slot() override {
    // Filled at the first request; later requests get the same slot back and do not look the
    // occurrence up again.
    if (!*_slot)
      *_slot = Occurrence::FromInterface(GetImpl());
    return _slot;
  }

 protected:
  // Handles may keep the slot longer than the anchor lives, and after this they read null instead
  // of a dead occurrence.
  ~OccurrenceAnchor() override { *_slot = nullptr; }

 private:
  std::shared_ptr<Occurrence*> _slot = std::make_shared<Occurrence*>(nullptr);
};

KOVBaseUnknown* MakeAnchor() {
  return static_cast<KOVIStandInOccurrenceAnchor*>(new OccurrenceAnchor);
}

// Sets ok to false when the feature is no point or cannot tell its coordinates; the value returned
// then means nothing, so test ok first.
KOVMathPoint CoordinatesOrOrigin(Feature* feature, bool& ok) {
  KOVMathPoint coordinates;
  auto* point = dynamic_cast<PointBase*>(feature);
  ok = point && SUCCEEDED(point->Coordinates(coordinates));
  return coordinates;
}

// The largest difference at which a copy still counts as equal to its source, for distances,
// direction differences and bend radii alike: a shift of 1e-10 passes, one of 1e-8 does not.
constexpr double kSame = 1e-9;

// Owned by the copy it refers to, so the reference holds for as long as the relation exists.
// Whoever gets a relation from ListRelations must not delete it or keep it beyond the copy.
class Relation : public KOVOmbOutputRelation {
 public:
  explicit Relation(ImportCopy& copy) : _copy(copy) {}
  unsigned char GetSynchronizationState() override {
    KOVStandIn::StandInCall standInCall("KOVOmbOutputRelation::GetSynchronizationState");
    if (standInCall.Fails())
      return 0;
    // Reports the switch set by SetSynchronization, not whether the copy is up to date;
    // IsSynchronized answers that.
    return _copy.Synchronized();
  }
  int IsSynchronized() override {
    KOVStandIn::StandInCall standInCall("KOVOmbOutputRelation::IsSynchronized");
    if (standInCall.Fails())
      return 0;
    if (!_copy.Linked() || !_copy.Source())
      return 0;
    // A following copy is brought up to date first. A held copy is left alone by Refresh, so the
    // comparison shows whether its source has changed since.
    _copy.Refresh();
    return _copy.Matches() ? 1 : 0;
  }
  long SetSynchronization(unsigned char synchronize) override {
    KOVStandIn::StandInCall standInCall("KOVOmbOutputRelation::SetSynchronization");
    if (standInCall.Fails())
      return E_FAIL;
    return standInCall.Done(_copy.SetSynchronized(synchronize != 0));
  }

 private:
  ImportCopy& _copy;
};

// Asks the feature for its port interface; the result is null when it has none, which MakeCopy
// uses as its test for a port.
KOVIL3dPort_var PortOf(Feature* feature) {
  return KOVIL3dPort_var(static_cast<KOVISpecObject*>(feature));
}

// Takes over the reference that a getter added and drops it on return, so the port constructor can
// pass a getter's result straight on without leaking it.
Feature* Held(KOVISpecObject* feature) {
  KOVISpecObject_var held;
  held.Attach(feature);
  return Feature::FromInterface(held);  // the source's feature outlives this call
}
}  // namespace

// ---------------------------------------------------------------------------------- handles

OccurrenceHandle::OccurrenceHandle(Occurrence* occurrence) {
  if (!occurrence)
    return;
  // Must come before the query on the next line, which finds an anchor only once one is registered
  // for the occurrence's type.
  KOVFillDictionary(occurrence->IsA(), IID_KOVIStandInOccurrenceAnchor, &MakeAnchor);
  KOVSmartPtr<KOVIStandInOccurrenceAnchor> anchor(static_cast<KOVIPLMNavOccurrence*>(occurrence));
  if (anchor)
    _slot = anchor->Slot();
}

// ---------------------------------------------------------------------------------- copies

ImportCopy::ImportCopy(const OccurrenceHandle& source, const OccurrenceHandle& target,
                       bool contextual)
    : _handle(std::make_shared<ImportCopy*>(this)),
      _source(source),
      _target(target),
      _contextual(contextual),
      _relation(std::make_unique<Relation>(*this)) {}

// The import index keeps the shared slot after the copy is gone; emptying it lets IndexedCopy
// recognize the dead entry and drop it.
ImportCopy::~ImportCopy() {
  *_handle = nullptr;
}

ImportCopy* ImportCopy::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<ImportCopy*>(object->GetImpl()) : nullptr;
}

bool ImportCopy::Transformation(KOVMathTransformation& transformation) const {
  Occurrence* source = SourceOccurrence();
  Occurrence* target = TargetOccurrence();
  if (!source || !target)
    return false;
  // Goes from the source's frame to the common one and from there into the target's. With the
  // source at x = 100 and the target at x = 30, both unturned, a point at x = 5 becomes 105 and
  // then 75.
  transformation = target->Global().Inverse() * source->Global();
  return true;
}

// A copy that is not contextual fails this test for good and keeps the values it got when it was
// made. A lost source or occurrence stops the updates without any error.
bool ImportCopy::Follows() {
  return _linked && _contextual && _synchronized && Source() && SourceOccurrence() &&
         TargetOccurrence();
}

void ImportCopy::Refresh() {
  if (Follows())
    Carry();
}

long ImportCopy::Cut() {
  KOVStandIn::StandInCall standInCall("KOVIMechanicalImportInternal::BreakImportLink");
  if (standInCall.Fails())
    return E_FAIL;
  // A copy can be cut only once; a second call fails.
  if (!_linked)
    return E_FAIL;
  // Must come before _linked is cleared: Follows would then be false, and the copy would freeze at
  // an outdated value.
  Refresh();
  _linked = false;
  Self()->RemoveAttribute("ImportSource");
  // Lets a port cut the point copies it holds, so they do not go on following their sources after
  // the port has stopped.
  CutHeld();
  // An isolated copy is a plain feature: no longer an import of anything.
  auto* self = static_cast<KOVISpecObject*>(Self());
  Refuse(self, IID_KOVIMechanicalImportInternal);
  Refuse(self, IID_KOVIMmiContextualImport);
  return standInCall.Done(S_OK);
}

long ImportCopy::SetSynchronized(bool synchronized) {
  if (!_linked)
    return E_FAIL;
  // Runs while _synchronized still has its old value, since Follows needs it. Switching on
  // computes nothing here: the next read carries the new values over.
  if (!synchronized)
    Refresh();  // a held copy keeps what it showed last
  _synchronized = synchronized;
  return S_OK;
}

// Appends to the caller's list without clearing it. A cut copy adds no relation and still answers
// S_OK, and with _nullRelation set the list also gets a null entry, so callers must test each one.
long ImportCopy::ListRelations(KOVListPtrKOVOmbOutputRelation& relations) {
  KOVStandIn::StandInCall standInCall("KOVIMmiImportExtLink::GetOutputRelations");
  if (standInCall.Fails())
    return E_FAIL;
  if (_linked)
    relations.Append(_relation.get());
  if (_nullRelation)
    relations.Append(nullptr);
  return S_OK;
}

long ImportCopy::Contexts(KOVBaseUnknown*& sourceOccurrence,
                          KOVBaseUnknown*& targetOccurrence) const {
  sourceOccurrence = targetOccurrence = nullptr;
  Occurrence* source = SourceOccurrence();
  Occurrence* target = TargetOccurrence();
  // Both occurrences are handed out or neither: if one is gone, or the link is cut, both results
  // stay null.
  if (!_linked || !source || !target)
    return E_FAIL;
  sourceOccurrence = static_cast<KOVIPLMNavOccurrence*>(source);
  targetOccurrence = static_cast<KOVIPLMNavOccurrence*>(target);
  sourceOccurrence->AddRef();
  targetOccurrence->AddRef();
  return S_OK;
}

// ---------------------------------------------------------------------------------- points

ImportedPoint::ImportedPoint(const OccurrenceHandle& source, const OccurrenceHandle& target,
                             bool contextual, Feature* from)
    : Imported(source, target, contextual, std::vector<std::string>{"PointImport", "Point"},
               from->GetName()) {
  // The link is set first because Carried starts from Source(). Carried is called directly and not
  // through Refresh, so a copy that is not contextual is placed once as well.
  SetLink("ImportSource", from);
  Carried(_coordinates);
}

bool ImportedPoint::Carried(KOVMathPoint& coordinates) {
  KOVMathTransformation transformation;
  bool ok = false;
  const KOVMathPoint source = CoordinatesOrOrigin(Source(), ok);
  // The result is written only on success, so a failed Carry leaves the last good coordinates in
  // place.
  if (!ok || !Transformation(transformation))
    return false;
  coordinates = transformation * source;
  return true;
}

void ImportedPoint::Carry() {
  Carried(_coordinates);
}

// Computes into a local value and changes nothing; a source that cannot be reached counts as no
// match.
bool ImportedPoint::Matches() {
  KOVMathPoint now;
  return Carried(now) && now.DistanceTo(_coordinates) <= kSame;
}

long ImportedPoint::Coordinates(KOVMathPoint& coordinates) {
  Refresh();
  coordinates = _coordinates;
  return S_OK;
}

// ---------------------------------------------------------------------------------- ports

ImportedPort::ImportedPort(const OccurrenceHandle& source, const OccurrenceHandle& target,
                           bool contextual, Feature* from)
    : KOVImplementsOn(source, target, contextual,
                      std::vector<std::string>{"AxisSystemImport", "AxisSystem", "Point"},
                      from->GetName()) {
  // The link comes first, as Carried needs it. The source is then read through its port interface,
  // so it can itself be an imported port.
  SetLink("ImportSource", from);
  KOVIL3dPort_var port = PortOf(from);
  port->GetGeometryPortType(_type);
  Carried(_axis);
  KOVISpecObject* point = nullptr;
  // The point and the offset point become copies with links of their own, so each follows its
  // source separately from the port's axis.
  if (SUCCEEDED(port->GetPointFeature(point)) && point) {
    _point = new ImportedPoint(source, target, contextual, Held(point));
    Append(_point);
    // Append has made the port hold the child, so the reference from construction can go; _point
    // stays a plain pointer that lives by that hold.
    _point->Release();
  }
  KOVISpecObject* offset = nullptr;
  // A port without an offset point may answer S_FALSE, which passes SUCCEEDED, hence the extra
  // null test.
  if (SUCCEEDED(port->GetOffsetPoint(offset)) && offset) {
    _offset = new ImportedPoint(source, target, contextual, Held(offset));
    Append(_offset);
    _offset->Release();
  }
}

bool ImportedPort::Carried(KOVMathAxis& axis) {
  KOVIL3dPort_var port = PortOf(Source());
  KOVMathTransformation transformation;
  KOVMathAxis source;
  // When the source is an imported port too, its GetAxis refreshes it first, so a change travels
  // down a chain of copies.
  if (!port || FAILED(port->GetAxis(source)) || !Transformation(transformation))
    return false;
  axis = transformation * source;
  return true;
}

void ImportedPort::Carry() {
  Carried(_axis);
}

// Compares the origin and the first direction, the one GetDirection answers.
bool ImportedPort::Matches() {
  KOVMathAxis now;
  return Carried(now) && now.GetOrigin().DistanceTo(_axis.GetOrigin()) <= kSame &&
         (now.GetFirstDirection() - _axis.GetFirstDirection()).Norm() <= kSame;
}

void ImportedPort::CutHeld() {
  // Either pointer is null when the source had no such point, and a point may already have been
  // cut by itself, in which case another Cut would fail.
  for (ImportedPoint* held : {_point, _offset})
    if (held && held->Linked())
      held->Cut();
}

long ImportedPort::Coordinates(KOVMathPoint& coordinates) {
  Refresh();
  coordinates = _axis.GetOrigin();
  return S_OK;
}

long ImportedPort::GetGeometryPortType(KOVL3gGeomPortTypeEnum& type) {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetGeometryPortType");
  if (standInCall.Fails())
    return E_FAIL;
  // The type was read once at import and is not refreshed with the axis.
  type = _type;
  return S_OK;
}

long ImportedPort::GetPointFeature(KOVISpecObject*& point) {
  point = _point;
  if (!point)
    return E_FAIL;
  point->AddRef();
  return S_OK;
}

long ImportedPort::GetOffsetPoint(KOVISpecObject*& point) {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetOffsetPoint");
  if (standInCall.Fails())
    return E_FAIL;
  point = _offset;
  // A missing offset point is a valid answer, S_FALSE, whereas GetPointFeature treats a missing
  // point as E_FAIL.
  if (!point)
    return S_FALSE;
  point->AddRef();
  return S_OK;
}

long ImportedPort::GetAxis(KOVMathAxis& axis) {
  KOVStandIn::StandInCall standInCall("KOVIMf3DAxisSystem::GetAxis");
  if (standInCall.Fails())
    return E_FAIL;
  Refresh();
  axis = _axis;
  return S_OK;
}

long ImportedPort::GetDirection(KOVMathVector& direction) {
  Refresh();
  direction = _axis.GetFirstDirection();
  return S_OK;
}

long ImportedPort::TestOffsetPoint() {
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::TestOffsetPoint");
  if (standInCall.Fails())
    return E_FAIL;
  if (!_offset)
    return S_FALSE;
  KOVMathPoint offset;
  _offset->Coordinates(offset);
  Refresh();
  // The product is negative when the offset point lies behind the origin, against the port's
  // direction. With the origin at 0 and the direction (1, 0, 0), an offset at x = -5 gives S_OK; x
  // = 5 fails, and so does x = 0.
  return (offset - _axis.GetOrigin()) * _axis.GetFirstDirection() < 0.0 ? S_OK : E_FAIL;
}

// The axis comes from the source alone, so setting it on the copy is refused.
long ImportedPort::SetAxis(const KOVMathAxis&) {
  return E_FAIL;
}

long ImportedPort::GetRotationParameter(KOVBaseUnknown*& parameter) {
  parameter = nullptr;
  return E_FAIL;
}

// ---------------------------------------------------------------------------------- curves

ImportedCurve::ImportedCurve(const OccurrenceHandle& source, const OccurrenceHandle& target,
                             bool contextual, Feature* from)
    : Imported(source, target, contextual, from->GetName()) {
  SetLink("ImportSource", from);
  // Points() and Radii() are the copy's own lists, filled in place.
  Carried(Points(), Radii());
}

// The source's corners carried into this part, with their bend radii.
bool ImportedCurve::Carried(std::vector<KOVMathPoint>& points, std::vector<double>& radii) {
  auto* curve = dynamic_cast<Curve*>(Source());
  KOVMathTransformation transformation;
  // Checked before the lists are cleared, so a lost source leaves the copy's corners as they were.
  if (!curve || !Transformation(transformation))
    return false;
  points.clear();
  for (const KOVMathPoint& point : curve->Points())
    points.push_back(transformation * point);
  // Only the corners are transformed; the radii are taken over unchanged.
  radii = curve->Radii();
  return true;
}

void ImportedCurve::Carry() {
  Carried(Points(), Radii());
}

bool ImportedCurve::Matches() {
  std::vector<KOVMathPoint> now;
  std::vector<double> radii;
  // The sizes must agree before the loops run, as they index both lists by the length of one.
  if (!Carried(now, radii) || now.size() != Points().size() || radii.size() != Radii().size())
    return false;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (now[i].DistanceTo(Points()[i]) > kSame)
      return false;
  for (std::size_t i = 0; i < radii.size(); ++i)
    if (std::fabs(radii[i] - Radii()[i]) > kSame)
      return false;
  return true;
}

// ---------------------------------------------------------------------------------- others

ImportedFeature::ImportedFeature(const OccurrenceHandle& source, const OccurrenceHandle& target,
                                 bool contextual, Feature* from)
    : Imported(source, target, contextual,
               std::vector<std::string>{"Import", from->GetType().ToUtf8()}, from->GetName()) {
  // Carries no geometry: the copy has the source's name and type and the link back to it.
  SetLink("ImportSource", from);
}

Feature* ExternalReferencesOf(Feature* part, bool make) {
  if (!part)
    return nullptr;
  const KOVUnicodeString name("External References");
  for (Feature* child : part->Children())
    if (child->HasType("GeometricalSet") && child->GetName().Compare(name) == 2)
      return child;
  // With make false this is a pure lookup that leaves the part unchanged.
  if (!make)
    return nullptr;
  // A geometric set is one of the part's shape tools.
  auto* set = new Feature({"GeometricalSet", "KOVIRPFTool"}, name);
  part->Append(set);
  // The part holds the set from here on, so the pointer returned is borrowed and must not be
  // released by the caller.
  set->Release();
  return set;
}

namespace {
// Climbs to the topmost father. A feature without one is its own root, and null stays null;
// callers compare the root with an occurrence's part to see whether the feature belongs to it.
Feature* RootOf(Feature* feature) {
  while (feature && feature->Father())
    feature = feature->Father();
  return feature;
}

// Drops the reference GetOccurrence added when it returns, so the result is borrowed.
Occurrence* OccurrenceOf(KOVIPLMProducts* products) {
  KOVIPLMNavOccurrence* occurrence = nullptr;
  if (!products || FAILED(products->GetOccurrence(occurrence)))
    return nullptr;
  KOVIPLMNavOccurrence_var held;
  held.Attach(occurrence);
  return Occurrence::FromInterface(held);
}

// The order of the tests matters: a feature that is both a port and a point must be copied as a
// port, or its axis would be lost. What fits no test becomes an ImportedFeature, so a copy is made
// in each case.
Feature* MakeCopy(const OccurrenceHandle& source, const OccurrenceHandle& target, bool contextual,
                  Feature* from) {
  if (PortOf(from))
    return new ImportedPort(source, target, contextual, from);
  if (dynamic_cast<PointBase*>(from))
    return new ImportedPoint(source, target, contextual, from);
  if (dynamic_cast<Curve*>(from))
    return new ImportedCurve(source, target, contextual, from);
  return new ImportedFeature(source, target, contextual, from);
}

// Adds a reference to each object for the caller. The source and its occurrence must not be null,
// which Step ensures; the product may be, and productOut then keeps the null its caller put there.
long HandOutSource(Occurrence* product, KOVBaseUnknown*& productOut, Feature* source,
                   KOVBaseUnknown*& sourceOut, Occurrence* sourceProduct,
                   KOVBaseUnknown*& sourceProductOut) {
  if (product) {
    productOut = static_cast<KOVIPLMNavOccurrence*>(product);
    productOut->AddRef();
  }
  sourceOut = static_cast<KOVISpecObject*>(source);
  sourceOut->AddRef();
  sourceProductOut = static_cast<KOVIPLMNavOccurrence*>(sourceProduct);
  sourceProductOut->AddRef();
  return S_OK;
}

// The copies Import made, by source feature, source occurrence and target occurrence, as the
// platform indexes its imports. The index holds handles, not the copies: an entry whose copy is
// gone reads null and is dropped when met, and a live one is taken only after it is checked
// against the copy itself (still linked to that source, still in that set), so a cut link, a
// copy moved out of its set or an address reused by a later object never answers.
struct ImportKey {
  // The three addresses are only compared and hashed, never followed, so they may outlast their
  // objects.
  const void* source;
  const void* from;
  const void* to;
  bool operator==(const ImportKey& other) const {
    return source == other.source && from == other.from && to == other.to;
  }
};
struct ImportKeyHash {
  std::size_t operator()(const ImportKey& key) const {
    const std::hash<const void*> hash;
    std::size_t seed = hash(key.source);
    // The running seed goes into each step, so the order counts and an import from A to B does not
    // simply hash like one from B to A.
    for (const void* part : {key.from, key.to})
      seed ^= hash(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
  }
};
struct ImportIndex {
  std::unordered_map<ImportKey, std::vector<std::shared_ptr<ImportCopy*>>, ImportKeyHash> copies;
};

// The copy of the feature from the occurrence into the target, in the set, when one is there.
Feature* IndexedCopy(Feature* set, Feature* feature, Occurrence* from, Occurrence* to) {
  // The index belongs to the current world, so copies made in another world are not found.
  ImportIndex& index = CurrentWorld().Get<ImportIndex>();
  auto found = index.copies.find({feature, from, to});
  if (found == index.copies.end())
    return nullptr;
  auto& handles = found->second;
  std::vector<Feature*> answers;
  // The step forward is left to the body because erase already returns the next entry.
  for (auto handle = handles.begin(); handle != handles.end();) {
    ImportCopy* copy = **handle;
    if (!copy) {
      handle = handles.erase(handle);
      continue;
    }
    if (copy->Linked() && copy->Source() == feature && copy->SourceOccurrence() == from &&
        copy->TargetOccurrence() == to && copy->Self()->Father() == set)
      answers.push_back(copy->Self());
    // A live entry that does not match now is kept: a copy taken out of the set may be put back
    // and answer again.
    ++handle;
  }
  // Erasing the entry ends the life of the handles reference as well; only answers is read after
  // this.
  if (handles.empty())
    index.copies.erase(found);
  if (answers.size() <= 1)
    return answers.empty() ? nullptr : answers.front();
  // Several copies answer (one taken out of the set and put back, say): the first in the set.
  for (Feature* child : set->Children())
    if (std::find(answers.begin(), answers.end(), child) != answers.end())
      return child;
  return answers.front();
}

// The key must be built from the same three objects that IndexedCopy looks up, or the copy would
// be made anew on the next import.
void IndexCopy(Feature* copy, Feature* feature, Occurrence* from, Occurrence* to) {
  if (ImportCopy* imported = dynamic_cast<ImportCopy*>(copy))
    CurrentWorld().Get<ImportIndex>().copies[{feature, from, to}].push_back(imported->Handle());
}

// One step back: the copy's source and its occurrence, when the copy is a traceable import.
bool Step(KOVBaseUnknown* feature, ImportCopy*& copy, Feature*& source, Occurrence*& holder) {
  // The copy is written in any case, the source and the holder only on success; the loop in
  // GetImportFeatureSourceDeep depends on that.
  copy = ImportCopy::FromInterface(feature);
  if (!copy || !copy->Linked() || !copy->Source() || !copy->SourceOccurrence())
    return false;
  source = copy->Source();
  holder = copy->SourceOccurrence();
  return true;
}
}  // namespace

Feature* ImportInto(Feature* feature, Occurrence* from, Occurrence* to, bool contextual) {
  // The feature must sit in the part of the occurrence it is said to come from, and an import into
  // the same occurrence is refused.
  if (!feature || !from || !to || from == to || RootOf(feature) != from->Reference()->Part())
    return nullptr;
  Feature* set = ExternalReferencesOf(to->Reference()->Part(), true);
  if (!set)
    return nullptr;
  // A copy already there is returned as it is: the contextual argument has no effect on it.
  if (Feature* copy = IndexedCopy(set, feature, from, to))
    return copy;
  Feature* copy = MakeCopy(OccurrenceHandle(from), OccurrenceHandle(to), contextual, feature);
  set->Append(copy);
  IndexCopy(copy, feature, from, to);
  static_cast<KOVISpecObject*>(copy)->Release();  // the set holds it
  return copy;
}

}  // namespace KOVStandIn

using namespace KOVStandIn;

long KOVTevProdServices::Import(KOVBaseUnknown* source, KOVBaseUnknown* target, short,
                                KOVBaseUnknown*& imported, KOVIPLMProducts* sourceProducts,
                                KOVIPLMProducts* targetProducts, const unsigned char& flag1,
                                const unsigned char&, const unsigned char&, const unsigned char&) {
  imported = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::Import");
  if (standInCall.Fails())
    return E_FAIL;
  if (!source || !target || !sourceProducts || !targetProducts)
    return E_INVALIDARG;
  Occurrence* from = OccurrenceOf(sourceProducts);
  Occurrence* to = OccurrenceOf(targetProducts);
  Feature* feature = Feature::FromInterface(source);
  // Wrong but present arguments give E_FAIL, while missing ones gave E_INVALIDARG above.
  if (!from || !to || from == to || !feature || RootOf(feature) != from->Reference()->Part())
    return E_FAIL;
  // The target may be a feature inside the part or an occurrence of it; either way it must lead to
  // the same part as targetProducts.
  Feature* part = RootOf(Feature::FromInterface(target));
  if (!part)
    if (Occurrence* occurrence = Occurrence::FromInterface(target))
      part = occurrence->Reference()->Part();
  if (!part || part != to->Reference()->Part())
    return E_FAIL;

  // Any nonzero flag1 makes a new copy contextual; the other flags are not read.
  Feature* copy = ImportInto(feature, from, to, flag1 != 0);
  if (!copy)
    return E_FAIL;
  imported = static_cast<KOVISpecObject*>(copy);
  // This reference is the caller's, on top of the one the set holds.
  imported->AddRef();
  return standInCall.Done(S_OK, imported);
}

long KOVTevProdServices::GetImportFeatureSourceShallow(
    KOVBaseUnknown* feature, KOVBaseUnknown*& product, KOVBaseUnknown*& source,
    KOVBaseUnknown*& sourceProduct, unsigned char, unsigned char, KOVBaseUnknown*) {
  product = source = sourceProduct = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetImportFeatureSourceShallow");
  if (standInCall.Fails())
    return E_FAIL;
  ImportCopy* copy = nullptr;
  Feature* from = nullptr;
  Occurrence* holder = nullptr;
  if (!Step(feature, copy, from, holder))
    return E_FAIL;
  // Goes back one link only. The product is the occurrence the copy was made for and can be null
  // with S_OK when that occurrence is gone.
  return HandOutSource(copy->TargetOccurrence(), product, from, source, holder, sourceProduct);
}

long KOVTevProdServices::GetImportFeatureSourceDeep(KOVBaseUnknown* feature,
                                                    KOVBaseUnknown*& product,
                                                    KOVBaseUnknown*& source,
                                                    KOVBaseUnknown*& sourceProduct, unsigned char,
                                                    unsigned char, KOVBaseUnknown*) {
  product = source = sourceProduct = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetImportFeatureSourceDeep");
  if (standInCall.Fails())
    return E_FAIL;
  ImportCopy* first = nullptr;
  Feature* from = nullptr;
  Occurrence* holder = nullptr;
  // The first step has to succeed: a feature that is not a linked import gives E_FAIL, not itself.
  if (!Step(feature, first, from, holder))
    return E_FAIL;
  // Back through copies of copies, as far as their links stand.
  ImportCopy* copy = nullptr;
  Feature* further = nullptr;
  Occurrence* furtherHolder = nullptr;
  // Step writes into separate variables, so when it fails at the end of the chain, from and holder
  // still name the last source reached. If B copies A and C copies B, a query on C gives A here
  // and B from the shallow one; the product remains C's own target.
  while (Step(static_cast<KOVISpecObject*>(from), copy, further, furtherHolder)) {
    from = further;
    holder = furtherHolder;
  }
  return HandOutSource(first->TargetOccurrence(), product, from, source, holder, sourceProduct);
}

long KOVTevProdServices::ListImportsOfFeature(KOVBaseUnknown* source, KOVBaseUnknown* sourceProduct,
                                              KOVListValKOVBaseUnknown_var& imports) {
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::ListImportsOfFeature");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* feature = Feature::FromInterface(source);
  Occurrence* holder = Occurrence::FromInterface(sourceProduct);
  if (!feature || !holder)
    return E_INVALIDARG;
  // Each copy links to its source, so the source's incoming links are the index.
  for (const auto& [pointing, name] : feature->PointingLinks()) {
    // Other features point here too, a line by its "Start" link for example; those are no imports.
    if (name != "ImportSource")
      continue;
    ImportCopy* copy = ImportCopy::FromInterface(static_cast<KOVISpecObject*>(pointing));
    // One part can be placed by several occurrences that share its features, so only copies taken
    // through the given occurrence are listed. They are added to whatever the caller's list
    // already holds.
    if (copy && copy->Linked() && copy->Source() == feature && copy->SourceOccurrence() == holder)
      imports.Append(KOVBaseUnknown_var(static_cast<KOVISpecObject*>(pointing)));
  }
  return S_OK;
}

long KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(KOVBaseUnknown* referencePoint,
                                                             KOVBaseUnknown* branch,
                                                             KOVBaseUnknown*& mainOccurrence) {
  mainOccurrence = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint");
  // The branch only has to be present; the answer is worked out from the reference point alone.
  if (standInCall.Fails() || !referencePoint || !branch)
    return E_FAIL;
  KOVBaseUnknown *product = nullptr, *source = nullptr;
  // The main occurrence is the one holding the source of the imported reference point. A failure
  // armed on this inner call therefore fails the whole query.
  const long rc = KOVTevProdServices::GetImportFeatureSourceShallow(referencePoint, product, source,
                                                                    mainOccurrence, 0, 0, nullptr);
  // The product and the source came with a reference each and are not needed, so they are released
  // whatever the result.
  if (product)
    product->Release();
  if (source)
    source->Release();
  if (SUCCEEDED(rc) && mainOccurrence)
    return S_OK;
  if (mainOccurrence)
    mainOccurrence->Release();
  mainOccurrence = nullptr;
  return E_FAIL;
}
