#pragma once
// Selection paths (KOVPathElement) for geometry shown inside a product structure: the path of
// a route's geometry, of a named object of a product's representation, of a geometry under a
// product path, and the products above an instance; and the texts of a path or of a feature's
// chain of fathers, names from the leaf up joined by "/". No state.
//
// A path handed out through a reference belongs to the caller; it is null on every failure.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVPathElement.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dServPathTool {
 public:
  KOVL3dServPathTool() = delete;

  // The path of the named object of the named representation of the product (an instance or
  // a reference), under the product and its fathers. E_INVALIDARG when it cannot be found.
  static long BuildAppGeometryPath(KOVBaseUnknown* object, const KOVUnicodeString& representation,
                                   const KOVUnicodeString& name, KOVPathElement*& path);
  // The geometry's own path under the product path.
  static long BuildGeometryPath(KOVBaseUnknown* geometry, KOVPathElement* productPath,
                                KOVPathElement*& path);
  // Adds the instance and its fathers on the root side of the path. E_INVALIDARG for a
  // product reference, leaving the path unchanged.
  static long BuildProductPath(KOVBaseUnknown* object, KOVPathElement* path);
  // The path of the geometry of the route selected by the path.
  static long BuildRouteGeometryPath(KOVPathElement* selection, KOVPathElement*& path);
  // Adds the model object and, depth first, the model objects of its representation's
  // children.
  static void BuildPathElementForKOVModelForRep3D(KOVBaseUnknown* model, KOVPathElement*& path);
  // The names of the feature and its fathers, the feature first.
  static long BuildSpecPath(KOVBaseUnknown* object, KOVUnicodeString& text);
  // The names of the path's elements (aliases, else class names), the leaf first.
  static long ConvertPath(KOVPathElement* path, KOVUnicodeString& text);

 private:
  // Adds the object's first representation occurrence on the root side of the path.
  static long AddRepOccToPath(KOVBaseUnknown* object, KOVPathElement*& path);
};
