/*
 * Builds platform paths for products, geometry and routes, and turns paths or features into
 * slash-joined text. Paths grow from the leaf upwards: the geometry gives its own path, then
 * AddFatherElement puts the representation and the products above it, so the order of the calls is
 * the order of the levels. BuildRouteGeometryPath goes through BuildAppGeometryPath, which in turn
 * uses AddRepOccToPath and BuildProductPath. Builders that start by nulling the path release it
 * again when a platform error is raised, while the text methods keep what they read before the
 * error.
 */
#include "KOVL3dServPathTool.h"

#include <vector>

#include "KOVError.h"
#include "KOVI3DGeoVisu.h"
#include "KOVIAlias.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gObjectMngt.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMProducts.h"
#include "KOVIPathAccess.h"
#include "KOVIPrdObject.h"
#include "KOVISpecObject.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVModelIdentificator.h"
#include "KOVTevProdServices.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::Into;

namespace {

// Names joined by "/", from the last of the list to the first.
KOVUnicodeString JoinedFromLast(const std::vector<KOVUnicodeString>& names) {
  KOVUnicodeString text;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    // The separator goes before every name but the first written, so {"A", "B", "C"} gives "C/B/A"
    // and a single name gets no slash.
    if (it != names.rbegin())
      text += KOVUnicodeString("/");
    text += *it;
  }
  return text;
}

void ReleasePath(KOVPathElement*& path) {
  if (path)
    path->Release();
  // Nulling the caller's pointer lets nested builders share one path: once the inner handler has
  // released it, an outer handler finds null and does nothing.
  path = nullptr;
}

// What a path builder gives when a platform error is raised: the path it was building goes.
auto PathReleased(KOVPathElement*& path) {
  // The path is captured by reference because it is still null when the handler is made; the
  // handler must see the pointer as it stands when the error is raised.
  return [&path](KOVError*) -> long {
    ReleasePath(path);
    return E_FAIL;
  };
}

}  // namespace

// Climbs from the instance to its topmost father and puts each product above the last: for C in B
// in A, the calls add C, B, then A. The path must exist already, and a reference is refused
// because the climb starts from an instance.
long KOVL3dServPathTool::BuildProductPath(KOVBaseUnknown* object, KOVPathElement* path) {
  if (!object || !path)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    const KOVIPrdObject_var product = object;
    if (product == NULL_var || product->IsReference())
      return E_INVALIDARG;
    path->AddFatherElement(object);
    KOVBaseUnknown_var current(object);
    for (;;) {
      const KOVIPrdObject_var currentProduct = current;
      if (currentProduct == NULL_var)
        break;
      KOVBaseUnknown_var father;
      const long read = currentProduct->GetFatherProduct(Into(father));
      // A failed read ends the climb just as a missing father does, and the result is still S_OK
      // with the levels found so far.
      if (FAILED(read) || father == NULL_var)
        break;
      path->AddFatherElement(father);
      current = father;
    }
    return S_OK;
  });
}

long KOVL3dServPathTool::AddRepOccToPath(KOVBaseUnknown* object, KOVPathElement*& path) {
  if (!object || !path)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = object;
  KOVListValKOVBaseUnknown_var representations;
  // The platform list counts from 1, so element 1 is the first representation; the size is tested
  // before it is read. Further representations are ignored.
  if (occurrence == NULL_var || FAILED(occurrence->ListRepOccurrences(representations)) ||
      representations.Size() == 0 || representations[1] == NULL_var)
    return E_FAIL;
  path->AddFatherElement(representations[1]);
  return S_OK;
}

// Finds the named object in the named representation of the product, takes the path that object
// gives, then adds the representation and the products above it. The path is an output: whatever
// pointer it held on entry is overwritten without a release.
long KOVL3dServPathTool::BuildAppGeometryPath(KOVBaseUnknown* object,
                                              const KOVUnicodeString& representation,
                                              const KOVUnicodeString& name, KOVPathElement*& path) {
  path = nullptr;
  if (!object)
    return E_INVALIDARG;
  return Guarded(PathReleased(path), [&]() -> long {
    const KOVIPrdObject_var product = object;
    const bool isInstance = product != NULL_var && !product->IsReference();
    KOVIPLMProducts_var products;
    // Representations are looked up on the reference, so an instance is first resolved to its
    // reference; any other object is queried directly.
    if (isInstance) {
      KOVBaseUnknown_var reference;
      product->GetReferenceProduct(Into(reference));
      products = reference;
    } else {
      products = object;
    }

    KOVBaseUnknown_var repReference, repInstance;
    KOVTevProdServices::GetProdRefRepByName(products, representation, Into(repReference),
                                            Into(repInstance));
    // Each step may yield null and simply leaves the path null; the single test after this block
    // turns all these misses into E_INVALIDARG.
    if (const KOVIL3gObjectMngt_var objects = repReference; objects != NULL_var) {
      KOVBaseUnknown_var found;
      objects->GetObjectByName(name, Into(found));
      const KOVISpecObject_var feature = found;
      if (const KOVIPathAccess_var access = feature; access != NULL_var)
        access->GetPath(path);
    }
    if (!path)
      return E_INVALIDARG;

    if (product->IsReference() && repInstance != NULL_var)
      path->AddFatherElement(repInstance);
    else
      AddRepOccToPath(object, path);
    // The result is not passed on: for a reference this call adds nothing, and the path then ends
    // at the representation with S_OK.
    BuildProductPath(object, path);
    return S_OK;
  });
}

// Joins two paths: the geometry's own path below, the elements of productPath above. Only the
// reading position of productPath changes.
long KOVL3dServPathTool::BuildGeometryPath(KOVBaseUnknown* geometry, KOVPathElement* productPath,
                                           KOVPathElement*& path) {
  path = nullptr;
  if (!geometry || !productPath)
    return E_INVALIDARG;
  return Guarded(PathReleased(path), [&]() -> long {
    const KOVIPathAccess_var access = geometry;
    if (access != NULL_var)
      access->GetPath(path);
    if (!path)
      return E_INVALIDARG;
    // The walk must go from leaf to top, since each added element becomes the new top: products
    // Root/A/B are added as B, A, Root and keep their order above the geometry.
    productPath->InitToLeafElement();
    while (KOVBaseUnknown* element = productPath->NextFatherElement())
      path->AddFatherElement(element);
    return S_OK;
  });
}

long KOVL3dServPathTool::BuildRouteGeometryPath(KOVPathElement* selection, KOVPathElement*& path) {
  path = nullptr;
  if (!selection)
    return E_INVALIDARG;
  return Guarded(PathReleased(path), [&]() -> long {
    // A selection that already holds the geometric route needs no search; the caller gets a copy
    // of its own, independent of the selection.
    if (selection->FindElement(IID_KOVIL3gGeomRoute)) {
      path = new KOVPathElement(*selection);
      return S_OK;
    }
    KOVBaseUnknown* occurrence = selection->FindElement(IID_KOVIPLMNavOccurrence);
    const KOVIL3dRoute_var route = occurrence;
    KOVISpecObject_var geometricRoute;
    if (route != NULL_var)
      route->GetGeomRoute(geometricRoute);
    const KOVBaseUnknown_var geometry = geometricRoute;
    if (geometry == NULL_var)
      return E_INVALIDARG;

    // The geometric route's type name serves as the object name to look up, and the path is built
    // from the occurrence found in the selection.
    const long rc = BuildAppGeometryPath(occurrence, KOVUnicodeString(),
                                         KOVUnicodeString(geometry->IsA()), path);
    if (path) {
      selection->InitToTopElement();
      path->InitToTopElement();
      KOVBaseUnknown* selectionTop = selection->NextChildElement();
      KOVBaseUnknown* builtTop = path->NextChildElement();
      if (selectionTop && builtTop && KOVComCmp(selectionTop, builtTop) == 0) {
        // Above the first element the two share, the selection's own products go on top.
        KOVBaseUnknown* shared = nullptr;
        while (KOVBaseUnknown* element = selection->NextChildElement())
          if (path->FindElement(element)) {
            shared = element;
            break;
          }
        if (shared) {
          std::vector<KOVBaseUnknown_var> above;
          // The fathers are gathered before any is added, and added in the order met, nearest
          // first, because AddFatherElement always works at the top.
          while (KOVBaseUnknown* element = selection->NextFatherElement())
            above.emplace_back(element);
          for (const KOVBaseUnknown_var& element : above)
            path->AddFatherElement(element);
        }
      }
    }
    return rc;
  });
}

// Adds the model, then walks its visual representation depth first and adds the object behind each
// child. For M with children A and B, where A has child C, the order of the calls is M, A, C, B.
void KOVL3dServPathTool::BuildPathElementForKOVModelForRep3D(KOVBaseUnknown* model,
                                                             KOVPathElement*& path) {
  if (!path || !model)
    return;
  path->AddFatherElement(model);
  const KOVI3DGeoVisu_var visu = model;
  if (visu == NULL_var)
    return;
  KOVSmartPtr<KOV3DRep> rep;
  visu->GetRep(Into(rep));
  if (!rep)
    return;
  // The loop ends at the first null child. A child with no identified object is skipped together
  // with everything below it.
  for (int i = 0; const KOV3DRep* child = rep->GetChild(i); ++i)
    if (KOVBaseUnknown* object = KOVModelIdentificator(child).GetId())
      BuildPathElementForKOVModelForRep3D(object, path);
}

long KOVL3dServPathTool::BuildSpecPath(KOVBaseUnknown* object, KOVUnicodeString& text) {
  text = KOVUnicodeString();
  const KOVISpecObject_var feature = object;
  if (feature == NULL_var)
    return E_INVALIDARG;
  std::vector<KOVUnicodeString> names;
  // A raised error ends the walk: the names read until then make the text.
  Guarded([&] {
    // The walk works on its own variable, starting at the feature and replacing it by its father
    // until there is none.
    KOVISpecObject_var current = feature;
    while (current != NULL_var) {
      names.push_back(current->GetName());
      current = Adopt(current->GetFather());
    }
  });
  // The feature first, the topmost father last.
  text = JoinedFromLast(std::vector<KOVUnicodeString>(names.rbegin(), names.rend()));
  // Success depends on the text alone, so a walk cut short after one readable name still returns
  // S_OK.
  return text.IsNull() ? E_FAIL : S_OK;
}

long KOVL3dServPathTool::ConvertPath(KOVPathElement* path, KOVUnicodeString& text) {
  text = KOVUnicodeString();
  if (!path)
    return E_INVALIDARG;
  std::vector<KOVUnicodeString> names;
  // A raised error ends the walk: the names read until then make the text.
  Guarded([&] {
    // The reading position belongs to the path object, so it is reset here and is left moved for
    // the caller.
    path->InitToTopElement();
    while (KOVBaseUnknown* element = path->NextChildElement()) {
      const KOVIAlias_var alias = element;
      // An element without an alias is shown by its type name, so that no level is missing from
      // the text. Names are read top first and come out leaf first.
      names.push_back(alias != NULL_var ? alias->GetAlias() : KOVUnicodeString(element->IsA()));
    }
  });
  text = JoinedFromLast(names);
  return text.IsNull() ? E_FAIL : S_OK;
}
