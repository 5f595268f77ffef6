#pragma once
// Product services of the domain: imports of features across products and their sources.
#include "KOVBaseUnknown.h"
#include "KOVIPLMProducts.h"
#include "KOVIPrdObject.h"
#include "KOVIType.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVTevProdServices {
 public:
  // A linked copy of the source feature, made in the geometric set "External References" of
  // the target's part (made when missing) with its geometry carried from the source
  // occurrence's frame into the target occurrence's. The products give those occurrences; the
  // source feature must belong to the source's product and the target (a feature, or the
  // occurrence itself) to the target's. With the first flag set the copy follows its source
  // (a contextual import); a feature already imported from the same occurrence and still
  // linked gives its copy again. The mode and the other flags are not read. Non-negative with
  // the copy (one reference) on success.
  static long Import(KOVBaseUnknown* source, KOVBaseUnknown* target, short mode,
                     KOVBaseUnknown*& imported, KOVIPLMProducts* sourceProducts,
                     KOVIPLMProducts* targetProducts, const unsigned char& flag1,
                     const unsigned char& flag2, const unsigned char& flag3,
                     const unsigned char& flag4);

  // The source of an imported feature, one import back: the occurrence the copy was made in,
  // the source feature and the occurrence that holds it (one reference each; the first is null
  // once its occurrence is gone). E_FAIL with all three null for a feature that is no linked
  // import or whose source is gone. The flags and the context are not read: the stand-in
  // records the occurrences with the import.
  static long GetImportFeatureSourceShallow(KOVBaseUnknown* feature, KOVBaseUnknown*& product,
                                            KOVBaseUnknown*& source, KOVBaseUnknown*& sourceProduct,
                                            unsigned char flag1, unsigned char flag2,
                                            KOVBaseUnknown* context);
  // The same, followed through chains of imports to the origin feature and its occurrence;
  // the product is the one the feature itself was made in.
  static long GetImportFeatureSourceDeep(KOVBaseUnknown* feature, KOVBaseUnknown*& product,
                                         KOVBaseUnknown*& source, KOVBaseUnknown*& sourceProduct,
                                         unsigned char flag1, unsigned char flag2,
                                         KOVBaseUnknown* context);
  // The linked copies (appended, one reference each, in the order they were made) that the
  // source feature gave when imported from the occurrence that holds it, in whatever part they
  // were made: the platform keeps its imports indexed by source. A copy whose link was cut is
  // not listed. E_INVALIDARG without a feature or an occurrence.
  static long ListImportsOfFeature(KOVBaseUnknown* source, KOVBaseUnknown* sourceProduct,
                                   KOVListValKOVBaseUnknown_var& imports);
  // The instance (one reference, a KOVIPrdObject) of an occurrence's product seen from the
  // context product. E_INVALIDARG without a product or a context; E_FAIL for a root
  // occurrence or anything that is no occurrence.
  static long GetInstanceInContext(KOVBaseUnknown* product, KOVBaseUnknown* context,
                                   KOVBaseUnknown*& instance);
  // The occurrence (one reference) that stands for a product object in the root context of
  // the context product: the object itself when it is an occurrence, the occurrence an
  // instance stands for; null with S_FALSE when that occurrence and the context sit under
  // different roots. E_INVALIDARG for a missing context or object; E_FAIL for a product that
  // is neither an occurrence nor an instance. The path is not read.
  static long GetPrdObjOccInRootContext(KOVIPrdObject* context, KOVIPrdObject* object,
                                        KOVIPrdObject*& occurrence, KOVBaseUnknown* path);
  // The part features (appended) of the representation instances of a product occurrence
  // (its KOVIPLMRepInstances view). The filter is not read. E_INVALIDARG for null.
  // The representation reference (the part's feature container, one reference) that the
  // geometry feature belongs to; E_FAIL with null when it belongs to none.
  static long GetRepRefByGeometry(KOVBaseUnknown* geometry, KOVBaseUnknown*& representation);
  // The product reference that the representation reference belongs to (one reference);
  // E_FAIL with null when none.
  static long GetRefPrdByRepRef(KOVBaseUnknown* representation, KOVBaseUnknown*& product);
  static long ListPartsFromProduct(KOVBaseUnknown* product, KOVListValKOVBaseUnknown_var& parts,
                                   KOVBaseUnknown* filter);
  // The product's representation of that name, as a reference and an instance (one reference
  // each). A stand-in product has one representation, its part's feature container, named "";
  // it serves as both. E_FAIL for another name or a product without a part.
  static long GetProdRefRepByName(KOVIPLMProducts* products, const KOVUnicodeString& name,
                                  KOVBaseUnknown*& representation, KOVBaseUnknown*& instance);
  // The occurrence of a new product reference under the father occurrence, as seen from the
  // active path (the father itself or one of its ancestors): a new instance of the product
  // in the father at its origin, and its occurrence (one reference). E_INVALIDARG for null;
  // E_FAIL when the father does not stand under the active path.
  static long GetOccWithRespectToPathOfActiveOcc(KOVBaseUnknown* activePath, KOVBaseUnknown* father,
                                                 KOVBaseUnknown* product,
                                                 KOVBaseUnknown*& occurrence);
  // Removes the product occurrence from its father with the instance it stands for; the
  // reference goes with its last holder. E_INVALIDARG for null; E_FAIL for a root or an
  // object that is no occurrence.
  static long RemoveProduct(KOVBaseUnknown* occurrence);
  // S_OK when the two objects are the same product (one occurrence, or an occurrence and its
  // instance), E_FAIL when they are not; E_INVALIDARG for a null one.
  static long IsEqual(KOVBaseUnknown* first, KOVBaseUnknown* second);
  // A new product reference of the type, with the name as its part number (one reference).
  // The option is not read. E_INVALIDARG for no type; E_FAIL for a type without a name.
  static long CreateProductReference(const KOVUnicodeString& name, KOVIType* type,
                                     KOVBaseUnknown*& reference, int option);
  // Appends the representations of the product reference (knowledge objects, each with its
  // "V_usage"). E_INVALIDARG for null; E_FAIL for an object that is no product.
  static long ListProdRefReps(KOVBaseUnknown* reference,
                              KOVListValKOVBaseUnknown_var& representations);
  // The text path of the object in the product tree: the part numbers of its occurrences from
  // the root down, each after a "/". Negative with the path untouched for an object that is no
  // occurrence.
  static long GetPathOfImpactedSpool(KOVBaseUnknown* object, KOVUnicodeString& path);
};
