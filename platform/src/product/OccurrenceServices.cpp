// The occurrence services: a synchronisation that keeps the occurrence as it is (the stand-in's
// occurrences always follow their references) and journals the occurrence's part number; the
// occurrence of an object under a root, where a line (any object that is no occurrence) is its
// own occurrence under every root.
#include "KOVIOccurrenceServices.h"

#include <vector>

#include "KOVIPrdObject.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "product/NewInstances.h"
#include "product/Product.h"

namespace {

class OccurrenceServices : public KOVImplements<KOVIOccurrenceServices> {
 public:
  long Synchronize(KOVIPLMNavOccurrence*& occurrence, int) override {
    KOVStandIn::StandInCall standInCall("KOVIOccurrenceServices::Synchronize");
    if (standInCall.Fails())
      return E_FAIL;
    // The smart pointer asks the occurrence for its product interface. When there is none, the
    // journal entry carries an empty string instead of a part number.
    KOVIPrdObject_var product(occurrence);
    KOVStandIn::Record("KOVIOccurrenceServices::Synchronize",
                       {product ? product->GetPartNumber().ToUtf8() : std::string()});
    return S_OK;
  }

  long GetOccurrence(KOVBaseUnknown* object, KOVIPLMNavOccurrence* root,
                     KOVBaseUnknown*& occurrence) override {
    occurrence = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIOccurrenceServices::GetOccurrence");
    if (standInCall.Fails())
      return E_FAIL;
    // The root is only tested for null; the answer does not depend on which root it is.
    if (!object || !root)
      return E_INVALIDARG;
    // GetImpl leads from whichever interface was passed to the object itself, which is returned
    // with a reference for the caller.
    occurrence = object->GetImpl();
    occurrence->AddRef();
    return S_OK;
  }

  long ListInstancePath(KOVIPLMNavOccurrence* occurrence,
                        KOVListValKOVBaseUnknown_var& instances) override {
    KOVStandIn::StandInCall standInCall("KOVIOccurrenceServices::ListInstancePath");
    if (standInCall.Fails())
      return E_FAIL;
    KOVStandIn::Occurrence* model = KOVStandIn::Occurrence::FromInterface(occurrence);
    if (!model)
      return E_INVALIDARG;
    std::vector<KOVBaseUnknown_var> path;
    // Climbs from the occurrence to the root, putting each instance at the front so that the path
    // reads downwards. The root has no father and adds nothing: for root, A, B the result is the
    // instances of A and B, and for the root alone it is empty.
    for (; model->Father(); model = model->Father()) {
      KOVBaseUnknown* instance = nullptr;
      static_cast<KOVIPLMNavOccurrence*>(model)->GetRelatedInstance(instance);
      KOVBaseUnknown_var held;
      // Takes over the reference that GetRelatedInstance gave, without adding another.
      held.Attach(instance);
      path.insert(path.begin(), held);
    }
    // The list is extended, not replaced: entries the caller already had stay in front of the
    // path.
    for (const KOVBaseUnknown_var& instance : path)
      instances.Append(instance);
    return S_OK;
  }

  long GetOccurrenceOfPath(const KOVListValKOVBaseUnknown_var& instances,
                           KOVIPLMNavOccurrence* root, KOVIPLMNavOccurrence*& occurrence,
                           int make) override {
    occurrence = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIOccurrenceServices::GetOccurrenceOfPath");
    if (standInCall.Fails())
      return E_FAIL;
    KOVStandIn::Occurrence* current = KOVStandIn::Occurrence::FromInterface(root);
    if (!current)
      return E_INVALIDARG;
    // Goes one level down for each instance, starting at the root, so each must be placed directly
    // below the occurrence found before it. An empty path gives the root itself.
    for (const KOVBaseUnknown_var& instance : instances) {
      KOVStandIn::Occurrence* next = nullptr;
      // New instances have no occurrence of their own yet, so they are placed under the current
      // one. Only a make value of exactly 1 allows a new occurrence to be made.
      if (KOVStandIn::IsNewInstance(instance))
        next = KOVStandIn::PlaceNewInstance(instance, current, make == 1);
      else if (KOVStandIn::Occurrence* shown = KOVStandIn::Instance::OccurrenceOf(instance);
               shown && shown->Father() == current)
        next = shown;
      // A step that leads nowhere ends the search with a null result. Occurrences made for earlier
      // steps of the path stay in the tree.
      if (!next)
        return E_FAIL;
      current = next;
    }
    occurrence = static_cast<KOVIPLMNavOccurrence*>(current);
    occurrence->AddRef();
    return standInCall.Done(S_OK, occurrence);
  }
};

}  // namespace

long KOVGetOccurrenceServices(KOVIOccurrenceServices*& services) {
  KOVStandIn::StandInCall standInCall("KOVGetOccurrenceServices");
  services = nullptr;
  if (standInCall.Fails())
    return E_FAIL;
  // Each call makes a separate object, and the creation's reference goes to the caller.
  services = new OccurrenceServices();
  return standInCall.Done(S_OK, services);
}
