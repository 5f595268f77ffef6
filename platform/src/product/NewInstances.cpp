/*
 * Keeps a father and child product together as an instance object before any occurrence shows it,
 * and makes the occurrences on demand. Callers hold the instance through its KOVIPrdObject
 * interface, and the free functions find the implementation again through GetImpl. Placement first
 * looks for an occurrence already made under the same father, so repeated requests give the same
 * one for as long as it lives.
 */
#include "product/NewInstances.h"

#include <vector>

#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "control/Faults.h"
#include "imports/Imports.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

class NewInstance : public KOVImplements<KOVIPrdObject> {
 public:
  // Neither pointer is tested, so both products must be non-null. Each is counted here and given
  // back in the destructor.
  NewInstance(Product* father, Product* child) : _father(father), _child(child) {
    static_cast<KOVIPrdObject*>(_father)->AddRef();
    static_cast<KOVIPrdObject*>(_child)->AddRef();
  }
  // A copy would share both products without counting them, and its destructor would release them
  // a second time.
  NewInstance(const NewInstance&) = delete;
  NewInstance& operator=(const NewInstance&) = delete;

  KOVUnicodeString GetPartNumber() override { return _child->GetPartNumber(); }
  long GetReferenceProduct(KOVBaseUnknown*& reference) override {
    reference = static_cast<KOVIPrdObject*>(_child);
    reference->AddRef();
    return S_OK;
  }
  int IsReference() override { return 0; }
  long GetFatherProduct(KOVBaseUnknown*& father) override {
    father = static_cast<KOVIPrdObject*>(_father);
    father->AddRef();
    return S_OK;
  }
  // The first occurrence made for the instance, as the interface.
  long GetRelatedObject(const KOVIID& iid, void** object) override {
    *object = nullptr;
    // A handle whose occurrence is gone gives null and is passed over, so the answer comes from
    // the earliest one still there.
    for (const OccurrenceHandle& placed : _placed)
      if (Occurrence* occurrence = placed.Get())
        return static_cast<KOVIPLMNavOccurrence*>(occurrence)->QueryInterface(iid, object);
    return E_NOINTERFACE;
  }

  Occurrence* Place(Occurrence* father, bool make) {
    if (!father || father->Reference() != _father)
      return nullptr;
    // One instance can stand under several occurrences of its father reference: with that
    // reference shown twice, the list grows to two entries, told apart by their fathers.
    for (const OccurrenceHandle& placed : _placed)
      if (Occurrence* occurrence = placed.Get(); occurrence && occurrence->Father() == father)
        return occurrence;
    if (!make)
      return nullptr;
    auto* occurrence = new Occurrence(_child, father, KOVMathTransformation());  // held by father
    // Gives back the creation's reference, so the occurrence lives exactly as long as the tree
    // keeps it.
    static_cast<KOVIPLMNavOccurrence*>(occurrence)->Release();
    _placed.emplace_back(occurrence);
    return occurrence;
  }

 protected:
  ~NewInstance() override {
    static_cast<KOVIPrdObject*>(_child)->Release();
    static_cast<KOVIPrdObject*>(_father)->Release();
  }

 private:
  Product* _father;
  Product* _child;
  std::vector<OccurrenceHandle> _placed;  // seen, not held: the tree holds them
};

NewInstance* NewInstanceOf(KOVBaseUnknown* object) {
  return object ? dynamic_cast<NewInstance*>(object->GetImpl()) : nullptr;
}

}  // namespace

KOVIPrdObject* MakeNewInstance(Product* father, Product* child) {
  return static_cast<KOVIPrdObject*>(new NewInstance(father, child));
}

bool IsNewInstance(KOVBaseUnknown* object) {
  return NewInstanceOf(object) != nullptr;
}

Occurrence* PlaceNewInstance(KOVBaseUnknown* instance, Occurrence* father, bool make) {
  NewInstance* model = NewInstanceOf(instance);
  return model ? model->Place(father, make) : nullptr;
}

}  // namespace KOVStandIn
