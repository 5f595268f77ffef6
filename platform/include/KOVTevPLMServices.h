#pragma once
// PLM services of the domain.
#include "KOVIPLMNavOccurrence.h"
#include "KOVIType.h"
#include "KOVIVrqObject.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVIVrqParm_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVTevPLMServices {
 public:
  // The knowledge type of the name (one reference); E_FAIL for an empty name.
  static long RetrieveKnowledgeType(const KOVUnicodeString& name, KOVIType*& type);
  // Appends the attributes of a technological object, in its own application's view, as
  // knowledge parameters (one reference each): the named ones, or all when no names are given;
  // with a non-zero flag only those holding a value. E_INVALIDARG for a null object; E_FAIL
  // when the object has no attribute access.
  static long GetAllAttributesOfObject(KOVBaseUnknown* object,
                                       KOVListValKOVBaseUnknown_var& parameters,
                                       const KOVListValKOVUnicodeString* names = nullptr,
                                       int flag = 0);
  // Appends the attributes of the reference whose names are given, as knowledge parameters
  // (one reference each); names it does not have are skipped. E_INVALIDARG for null.
  static long ListAttributesFromReferenceToCopy(KOVIVrqObject* reference,
                                                const KOVListValKOVUnicodeString& names,
                                                KOVListValKOVIVrqParm_var& parameters);
  // The instance name of an occurrence: the part number of its reference. E_FAIL for an
  // object that is no occurrence.
  static long GetInstanceName(KOVBaseUnknown* object, KOVUnicodeString& name);
  // The object's PLM identifier; E_FAIL for an object that has none.
  static long GetPLMID(KOVBaseUnknown* object, KOVUnicodeString& id);
  // Whether the object is of the type of that name: answer 1 when its type is the name.
  // E_INVALIDARG for a null object or an empty name; E_FAIL when its type cannot be read.
  static long DoesObjectSupportType(KOVBaseUnknown* object, const KOVUnicodeString& type,
                                    unsigned char& answer);
  // The root occurrence of the occurrence's tree (one reference; itself for a root). E_FAIL
  // for an object that is no occurrence.
  static long GetRootFather(KOVBaseUnknown* occurrence, KOVBaseUnknown*& root);
  // The root occurrence of the object's tree (one reference; itself for a root). E_FAIL for an
  // object that is no occurrence.
  static long GetRootFatherNew(KOVBaseUnknown* object, KOVIPLMNavOccurrence*& root);
};
