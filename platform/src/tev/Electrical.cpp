/*
 * Models electrical entities as one class, ElecEntity, whose stored ElecData decides what it can
 * answer, and serves the fluidic electrical queries from that data. MakeElecEntity builds an
 * entity and refuses the interfaces foreign to its kind. The service functions take a plain
 * interface pointer, get back to the entity's data through DataOf, and fail when the object is no
 * electrical entity or lacks the value asked for. Nothing is computed or cached here: an answer is
 * what the entity was built with.
 */
#include "tev/Electrical.h"

#include "KOVFluElecServices.h"
#include "KOVIL3dMultiBranchableInstance.h"
#include "KOVITevBranch.h"
#include "KOVITevBranchSegment.h"
#include "KOVITevBranchSegmentExtremity.h"
#include "KOVITevSegmentProfileMgt.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "specs/Feature.h"

namespace KOVStandIn {
namespace {

// Carries just the type number, copied when the profile is made, so it stays valid after the
// entity that handed it out is gone.
class SegmentProfile : public KOVImplements<KOVITevSegmentProfile> {
  KOV_DECLARE_CLASS(SegmentProfile, KOVBaseUnknown)

 public:
  explicit SegmentProfile(int type) : _type(type) {}
  long GetProfileType(int& type) override {
    KOVStandIn::StandInCall standInCall("KOVITevSegmentProfile::GetProfileType");
    if (standInCall.Fails())
      return E_FAIL;
    type = _type;
    return S_OK;
  }

 private:
  int _type;
};

// Electrical entities are features of the electrical model.
class ElecEntity : public KOVImplementsOn<Feature, KOVITevBranchSegment, KOVITevSegmentProfileMgt,
                                          KOVITevBranch, KOVIL3dMultiBranchableInstance> {
  KOV_DECLARE_CLASS(ElecEntity, Feature)

 public:
  // The data is copied whole, so later changes to the caller's struct do not reach the entity. The
  // sub type is also passed to the Feature base.
  explicit ElecEntity(const ElecData& data)
      : KOVImplementsOn(std::vector<std::string>{"ElecEntity"}, KOVUnicodeString(data.subType)),
        _data(data) {}

  // When the entity has no representation the output is overwritten with null and the call fails;
  // a failure of the call itself leaves the output as it was.
  long GetRepresentation(KOVISpecObject_var& representation) override {
    KOVStandIn::StandInCall standInCall("KOVITevBranchSegment::GetRepresentation");
    if (standInCall.Fails())
      return E_FAIL;
    representation = _data.representation;
    return representation != NULL_var ? S_OK : E_FAIL;
  }
  // Makes a new profile object at each successful call, so two calls give two objects with the
  // same type. A profile type of 0 means there is no profile, and the output is then null.
  long GetProfile(KOVITevSegmentProfile*& profile, void*, void*) override {
    profile = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevSegmentProfileMgt::GetProfile");
    if (standInCall.Fails() || _data.profileType == 0)
      return E_FAIL;
    profile = new SegmentProfile(_data.profileType);
    return standInCall.Done(S_OK, profile);
  }

  const ElecData& Data() const { return _data; }

 private:
  ElecData _data;
};

class SegmentExtremity : public KOVImplements<KOVITevBranchSegmentExtremity> {
  KOV_DECLARE_CLASS(SegmentExtremity, KOVBaseUnknown)

 public:
  explicit SegmentExtremity(KOVISpecObject* point) : _point(point) {}
  long GetPoint(KOVBaseUnknown*& point) override {
    point = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevBranchSegmentExtremity::GetPoint");
    if (standInCall.Fails() || _point == NULL_var)
      return E_FAIL;
    point = _point.get();
    // The output is a raw pointer while _point keeps its own reference, so the caller needs one of
    // its own to release.
    point->AddRef();
    return standInCall.Done(S_OK, point);
  }

 private:
  KOVISpecObject_var _point;
};

// Goes through GetImpl because callers may hold any interface of the entity. Null and objects of
// other classes give null. The result points into the entity, so it must not be used once the
// entity is released.
const ElecData* DataOf(KOVBaseUnknown* object) {
  auto* entity = object ? dynamic_cast<ElecEntity*>(object->GetImpl()) : nullptr;
  return entity ? &entity->Data() : nullptr;
}

// An object that is no electrical entity gives a default string, which the services below test
// with IsNull.
KOVUnicodeString SubTypeOf(KOVBaseUnknown* object) {
  const ElecData* data = DataOf(object);
  return data ? KOVUnicodeString(data->subType) : KOVUnicodeString();
}

// Shared by the two lookup services below. On success the caller owns one reference; on failure
// the output is null.
long MultiBranchableOf(KOVBaseUnknown* object, KOVBaseUnknown*& multiBranchable) {
  multiBranchable = nullptr;
  const ElecData* data = DataOf(object);
  if (!data || data->multiBranchable == NULL_var)
    return E_FAIL;
  multiBranchable = data->multiBranchable.get();
  multiBranchable->AddRef();
  return S_OK;
}

}  // namespace

KOVBaseUnknown* MakeElecEntity(const ElecData& data) {
  // The entity inherits several interfaces, so the conversion to KOVBaseUnknown goes through one
  // named interface.
  KOVITevBranchSegment& entity = *new ElecEntity(data);
  KOVBaseUnknown* made = &entity;
  // Each kind answers its own interface only; a segment also has its profile view.
  if (data.kind != ElecKind::Segment) {
    // The tests are independent, not alternatives: a Bundle passes all three and so refuses all
    // four interfaces, leaving its content to be read through the services, while a Branch loses
    // the two segment ones and the multi-branchable one.
    Refuse(made, IID_KOVITevBranchSegment);
    Refuse(made, IID_KOVITevSegmentProfileMgt);
  }
  if (data.kind != ElecKind::Branch)
    Refuse(made, IID_KOVITevBranch);
  if (data.kind != ElecKind::MultiBranchable)
    Refuse(made, IID_KOVIL3dMultiBranchableInstance);
  return made;
}

KOVBaseUnknown* MakeSegmentExtremity(KOVISpecObject* point) {
  return static_cast<KOVITevBranchSegmentExtremity*>(new SegmentExtremity(point));
}

}  // namespace KOVStandIn

long KOVFluElecServices::GetMultiBranchableInContext(KOVBaseUnknown* object, KOVBaseUnknown*,
                                                     KOVBaseUnknown*& multiBranchable) {
  multiBranchable = nullptr;
  KOVStandIn::StandInCall standInCall("KOVFluElecServices::GetMultiBranchableInContext");
  if (standInCall.Fails())
    return E_FAIL;
  return KOVStandIn::MultiBranchableOf(object, multiBranchable);
}

long KOVFluElecServices::RetrieveMultiBranchable(KOVBaseUnknown* object,
                                                 KOVBaseUnknown*& multiBranchable,
                                                 KOVBaseUnknown*) {
  multiBranchable = nullptr;
  KOVStandIn::StandInCall standInCall("KOVFluElecServices::RetrieveMultiBranchable");
  if (standInCall.Fails())
    return E_FAIL;
  return KOVStandIn::MultiBranchableOf(object, multiBranchable);
}

long KOVFluElecServices::GetPLMReferenceFromSegment(const KOVBaseUnknown_var& segment,
                                                    KOVBaseUnknown_var& reference) {
  reference = NULL_var;
  KOVStandIn::StandInCall standInCall("KOVFluElecServices::GetPLMReferenceFromSegment");
  if (standInCall.Fails())
    return E_FAIL;
  const KOVStandIn::ElecData* data = KOVStandIn::DataOf(segment.get());
  if (!data || data->reference == NULL_var)
    return E_FAIL;
  // Both sides are smart pointers, so no explicit AddRef is needed, unlike in MultiBranchableOf.
  reference = data->reference;
  return S_OK;
}

// Only the first entity has to have a sub type. With a first of "Wire" and a second object that is
// no electrical entity, the call succeeds with same at 0.
long KOVFluElecServices::GetSubTypeFromElecEntity(KOVBaseUnknown* entity, KOVBaseUnknown* other,
                                                  KOVUnicodeString& subType,
                                                  KOVUnicodeString& otherSubType,
                                                  unsigned char& same) {
  same = 0;
  KOVStandIn::StandInCall standInCall("KOVFluElecServices::GetSubTypeFromElecEntity");
  if (standInCall.Fails())
    return E_FAIL;
  subType = KOVStandIn::SubTypeOf(entity);
  otherSubType = KOVStandIn::SubTypeOf(other);
  if (subType.IsNull())
    return E_FAIL;
  same = subType == otherSubType ? 1 : 0;
  return S_OK;
}

long KOVFluElecServices::GetSubtypeFromElecEntity(KOVBaseUnknown* entity,
                                                  KOVUnicodeString& subType) {
  KOVStandIn::StandInCall standInCall("KOVFluElecServices::GetSubtypeFromElecEntity");
  if (standInCall.Fails())
    return E_FAIL;
  subType = KOVStandIn::SubTypeOf(entity);
  return subType.IsNull() ? E_FAIL : S_OK;
}

// Adds to the list without emptying it: a list of 2 entries and a bundle of 3 segments give 5. An
// object of another kind fails even if its data holds segments.
long KOVFluElecServices::ListBundleSegments(KOVBaseUnknown* bundle,
                                            KOVListValKOVBaseUnknown_var& segments) {
  KOVStandIn::StandInCall standInCall("KOVFluElecServices::ListBundleSegments");
  if (standInCall.Fails())
    return E_FAIL;
  const KOVStandIn::ElecData* data = KOVStandIn::DataOf(bundle);
  if (!data || data->kind != KOVStandIn::ElecKind::Bundle)
    return E_FAIL;
  for (const KOVBaseUnknown_var& segment : data->segments)
    segments.Append(segment);
  return S_OK;
}
