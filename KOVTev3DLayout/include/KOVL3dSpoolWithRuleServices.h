#pragma once
// How spooling applies the spool rule table of a piping specification: the table that governs
// an object, the behaviour of an object by the end-style categories of its ports, whether a
// spool walk may pass from one object to the next, and the line identifier, support and
// equipment questions asked of every candidate. No state.
//
// End-style categories are 1 to 4 (1 input, 2 border, 3 forbid, 4 the fourth category); any
// other value makes a classification fail. A table that holds no rule counts as no table.
#include "KOVBaseUnknown.h"
#include "KOVIPrdObject.h"
#include "KOVITevSpoolRuleTable.h"
#include "KOVL3dModelerExport.h"
#include "KOVResult.h"

class ExportedByKOVL3dModeler KOVL3dSpoolWithRuleServices {
 public:
  // The behaviour of an object for spooling (0: not classified).
  enum KOVEL3dObjectBehavior : int {
    KOVL3dBehaviorNone = 0,
    KOVL3dBehavior1 = 1,
    KOVL3dBehavior2 = 2,
    KOVL3dBehavior3 = 3,
    KOVL3dBehavior4 = 4
  };
  // The combination of the categories found on an object's ports (0: none).
  enum KOVEL3dObjectBehavCombination : int {
    KOVL3dCombinationNone = 0,
    KOVL3dAllInput = 1,
    KOVL3dBorderInput = 2,
    KOVL3dForbidInput = 3,
    KOVL3dForbidBorder = 4,
    KOVL3dBorderBorder = 5,
    KOVL3dForbidForbid = 6,
    KOVL3dAllFourth = 7,
    KOVL3dBorderFourth = 8,
    KOVL3dInputFourth = 9
  };

  // The spool rule table of the object's specification. S_OK with the table; S_FALSE, table
  // untouched, when the specification has none or it holds no rule; S_OK with the table
  // untouched when the discipline has no specification resource; E_INVALIDARG for a null
  // object; E_FAIL when a query or a resource call fails.
  static long GetSpoolRuleTable(KOVBaseUnknown* object, KOVITevSpoolRuleTable_var& table);
  // The object's behaviour and combination by the categories of its ports (of a route, its
  // two ends). E_FAIL for a table that holds no rule, a failed category or one outside 1 to 4;
  // S_OK with both 0 for an object without an application name. The classification of a
  // route by the ports of its discipline's port type is not offered here: E_NOTIMPL.
  static long GetBehaviorOfObjectForAllEndStyles(KOVBaseUnknown* object,
                                                 KOVITevSpoolRuleTable_var& table,
                                                 KOVEL3dObjectBehavior& behaviour,
                                                 KOVEL3dObjectBehavCombination& combination);
  // Whether a spool of the line identifier (null: none) may go on from the current object
  // through its port into the next object through the next port: canNavigate 1 when both
  // ports are of category 1, the line identifiers are the same and the next object's
  // behaviour is 1 or 2. E_FAIL for a table that holds no rule.
  static long GetNavigationStatus(KOVBaseUnknown* currentObject, KOVBaseUnknown* currentPort,
                                  KOVBaseUnknown* nextObject, KOVBaseUnknown* nextPort,
                                  KOVBaseUnknown* lineId, KOVITevSpoolRuleTable_var& table,
                                  unsigned char& canNavigate,
                                  KOVEL3dObjectBehavCombination& combination);
  // The object's line identifier, its first group (one reference for the caller). S_OK with
  // isSet 0 for an object in no group; E_INVALIDARG for a null object or a lineId already set.
  static long GetLineIdIfSet(KOVBaseUnknown* object, KOVBaseUnknown*& lineId, unsigned char& isSet);
  static long IsObjSuppOrEquip(KOVBaseUnknown_var& object, unsigned char& isSupport,
                               unsigned char& isEquipment);
  // Whether the product's reference is a valid typed object of its discipline. S_OK with
  // isValid 0 for a reference of no discipline; E_INVALIDARG for a null product; E_FAIL when
  // the reference or the discipline's types cannot be had.
  static long IsAProductValidTypedObject(KOVIPrdObject* product, unsigned char& isValid);
};
