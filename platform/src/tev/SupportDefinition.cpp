/*
 * Keeps a support's elements, items and frames on extensions of its reference product. The Add
 * functions find the extension by asking the reference for its interface, so the type has to be
 * bound first; without it they report E_FAIL or 0. Definition queries on an occurrence are
 * redirected to the reference's extension, so its occurrences share one set of lists, while frames
 * are read from the instance that is asked.
 */
#include "tev/SupportDefinition.h"

#include "KOVDictionary.h"
#include "KOVIFluSupportReference.h"
#include "KOVISptSupportDefinition.h"
#include "control/Faults.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {
class SupportDefinition : public KOVImplements<KOVISptSupportDefinition> {
  KOV_DECLARE_CLASS(SupportDefinition, KOVBaseUnknown)

 public:
  // The name is the reference's part number, or an empty string when no reference is found.
  KOVUnicodeString GetDefinitionName() override {
    Product* reference = Reference();
    return reference ? reference->GetPartNumber() : KOVUnicodeString();
  }

  long GetElements(KOVListValKOVBaseUnknown_var& elements) override {
    KOVStandIn::StandInCall standInCall("KOVISptSupportDefinition::GetElements");
    if (standInCall.Fails())
      return E_FAIL;
    SupportDefinition* own = Own();
    if (!own)
      return E_FAIL;
    // Elements come out in the order they were added, which is what gives them their positions for
    // callers that pick one by index.
    for (const KOVISpecObject_var& element : own->_elements)
      elements.Append(KOVBaseUnknown_var(element.get()));
    return S_OK;
  }

  long GetItemCount(int& count) override {
    KOVStandIn::StandInCall standInCall("KOVISptSupportDefinition::GetItemCount");
    if (standInCall.Fails())
      return E_FAIL;
    count = 0;
    SupportDefinition* own = Own();
    if (!own)
      return E_FAIL;
    count = static_cast<int>(own->_items.size());
    return S_OK;
  }

  // Items have no sub-items: the flag changes nothing.
  long GetItemElements(int item, KOVListValKOVBaseUnknown_var& elements, int) override {
    KOVStandIn::StandInCall standInCall("KOVISptSupportDefinition::GetItemElements");
    if (standInCall.Fails())
      return E_FAIL;
    SupportDefinition* own = Own();
    if (!own)
      return E_FAIL;
    // Item numbers start at 1 while the vector starts at 0: with two items, 1 and 2 read entries 0
    // and 1, and 0 or 3 is refused.
    if (item < 1 || item > static_cast<int>(own->_items.size()))
      return E_INVALIDARG;
    for (const KOVISpecObject_var& element : own->_items[static_cast<std::size_t>(item - 1)])
      elements.Append(KOVBaseUnknown_var(element.get()));
    return S_OK;
  }

  void Add(Feature* element) { _elements.emplace_back(static_cast<KOVISpecObject*>(element)); }
  // Returns the new item's number, which is the list size after the insertion, so the first item
  // is 1. An item's elements are kept apart from _elements and need not appear there.
  int AddItem(const std::vector<Feature*>& elements) {
    std::vector<KOVISpecObject_var>& item = _items.emplace_back();
    for (Feature* element : elements)
      item.emplace_back(static_cast<KOVISpecObject*>(element));
    return static_cast<int>(_items.size());
  }

  // The result is null when the reference has no definition or another class answers for it. The
  // pointer carries no reference for the caller, so it is for immediate use, not for keeping.
  static SupportDefinition* Of(Product* reference) {
    if (!reference)
      return nullptr;
    KOVISptSupportDefinition_var definition(static_cast<KOVIPrdObject*>(reference));
    return dynamic_cast<SupportDefinition*>(definition.get());
  }

 private:
  // The reference the definition belongs to: the extended object, or an occurrence's reference.
  Product* Reference() {
    // The occurrence is tried first, so that an extension sitting on one resolves to the product
    // it instantiates; otherwise the extended object is taken as the product itself.
    if (Occurrence* occurrence = Occurrence::FromInterface(GetImpl()))
      return occurrence->Reference();
    return Product::FromInterface(GetImpl());
  }
  // The extension that holds the lists: the reference's.
  SupportDefinition* Own() {
    Product* reference = Reference();
    if (!reference)
      return nullptr;
    // On the reference itself this instance already holds the lists. On an occurrence this
    // instance's own lists stay unused and the reference's extension is looked up.
    return reference == Product::FromInterface(GetImpl()) ? this : Of(reference);
  }

  std::vector<KOVISpecObject_var> _elements;
  std::vector<std::vector<KOVISpecObject_var>> _items;
};

// A support reference's frames: an origin and three planes each, from 1. An occurrence has
// none of its own.
class SupportFrames : public KOVImplements<KOVIFluSupportReference> {
  KOV_DECLARE_CLASS(SupportFrames, KOVBaseUnknown)

 public:
  struct Frame {
    KOVMathPoint origin;
    KOVMathPlane planes[3];
  };

  long GetDefinition(int index, KOVMathPoint& origin, KOVMathPlane& first, KOVMathPlane& second,
                     KOVMathPlane& third) override {
    KOVStandIn::StandInCall standInCall("KOVIFluSupportReference::GetDefinition");
    if (standInCall.Fails())
      return E_FAIL;
    // Frame numbers start at 1, like item numbers. The outputs are untouched when the number is
    // refused.
    if (index < 1 || index > static_cast<int>(_frames.size()))
      return E_INVALIDARG;
    const Frame& frame = _frames[static_cast<std::size_t>(index - 1)];
    origin = frame.origin;
    first = frame.planes[0];
    second = frame.planes[1];
    third = frame.planes[2];
    return S_OK;
  }

  int Add(const Frame& frame) {
    _frames.push_back(frame);
    return static_cast<int>(_frames.size());
  }

  static SupportFrames* Of(Product* reference) {
    if (!reference)
      return nullptr;
    KOVIFluSupportReference_var frames(static_cast<KOVIPrdObject*>(reference));
    return dynamic_cast<SupportFrames*>(frames.get());
  }

 private:
  std::vector<Frame> _frames;
};

KOVBaseUnknown* MakeSupportFrames() {
  return static_cast<KOVIFluSupportReference*>(new SupportFrames);
}

KOVBaseUnknown* MakeSupportDefinition() {
  return static_cast<KOVISptSupportDefinition*>(new SupportDefinition);
}
}  // namespace

void BindSupportDefinition(const char* type) {
  KOVFillDictionary(type, IID_KOVISptSupportDefinition, MakeSupportDefinition);
}

void BindSupportFrames(const char* type) {
  KOVFillDictionary(type, IID_KOVIFluSupportReference, MakeSupportFrames);
}

int AddSupportFrame(Product* reference, const KOVMathPoint& origin, const KOVMathPlane& first,
                    const KOVMathPlane& second, const KOVMathPlane& third) {
  SupportFrames* frames = SupportFrames::Of(reference);
  // Add returns the size after the insertion, at least 1, so 0 can't be mistaken for a frame
  // number.
  return frames ? frames->Add({origin, {first, second, third}}) : 0;
}

long AddSupportElement(Product* reference, Feature* element) {
  SupportDefinition* definition = SupportDefinition::Of(reference);
  // A null element gets the same E_FAIL as a missing definition, and nothing is added.
  if (!definition || !element)
    return E_FAIL;
  definition->Add(element);
  return S_OK;
}

int AddSupportItem(Product* reference, const std::vector<Feature*>& elements) {
  SupportDefinition* definition = SupportDefinition::Of(reference);
  // An empty list still creates a numbered item: GetItemCount counts it and GetItemElements
  // succeeds without appending anything.
  return definition ? definition->AddItem(elements) : 0;
}

}  // namespace KOVStandIn
