#pragma once
// The spool engine of the spool commands: it forecasts the spools a selection's piping breaks
// into, as spool records, and keeps what the analysis found (single elements, spool ends with
// forbidden behaviours, existing spools) for the dump, creation and modification that follow
// on the same engine. Notifications go to the main application's default callback manager.
#include <iosfwd>

#include "KOVIDOMDocument.h"
#include "KOVIDOMNode.h"
#include "KOVIL3dRetrieveNetwork.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevSpool.h"
#include "KOVL3dModelerExport.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListPtrKOVL3dFluSpoolData.h"
#include "KOVListPtrKOVL3dFluSpoolPartReshuffleData.h"
#include "KOVListPtrKOVL3dGroupofElem.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVNotification.h"
#include "KOVOmxVector.h"
#include "KOVRawCollint.h"
#include "KOVUnicodeString.h"

using KOVListValKOVITevSpool_var = KOVCollection<KOVITevSpool_var>;

class KOVL3dAutoSpoolData;
class KOVL3dAutoSpoolError;

class ExportedByKOVL3dModeler KOVL3dCreateAutoSpools {
 public:
  // The kind of a selected entity.
  enum KOVZeqSelectedEntity : int { PartOccurrence = 1, AssemblyOccurrence = 2, NodeGroup = 3 };

  KOVL3dCreateAutoSpools();
  KOVL3dCreateAutoSpools(const KOVL3dCreateAutoSpools& other);
  KOVL3dCreateAutoSpools& operator=(const KOVL3dCreateAutoSpools& other);
  virtual ~KOVL3dCreateAutoSpools();

  // The forecast of one entity of the kind (a part's whole parent assembly, an assembly, a node
  // group): records appended to spools, named "Spool-1", "Spool-2", ... over the call.
  // mixedModes 1 when the existing spools met have different modes; allowSingle 1 lets a
  // network of one part be a spool. S_FALSE when the part has no spool rule table.
  long AnalyzeDataToCreateSpools(KOVBaseUnknown* entity, const KOVZeqSelectedEntity& kind,
                                 const unsigned char& notify, KOVListPtrKOVL3dFluSpoolData& spools,
                                 unsigned char& mixedModes, const unsigned char& allowSingle);
  // The forecast of a list of objects, kinds giving the kind of each; an object whose parent
  // is in the list is covered by it.
  long AnalyzeDataToCreateMultiPartSpools(KOVListPtrKOVBaseUnknown& objects, KOVRawCollint& kinds,
                                          const unsigned char& notify,
                                          KOVListPtrKOVL3dFluSpoolData& spools,
                                          const unsigned char& allowSingle);

  // Checks each rule table met while testing parts once, in order; the first failing code.
  long CheckUsedTables();

  // --- Creation and modification ---
  // Creates the spools of the held forecast, bringing existing link-mode spools up to date
  // first; appends the created spools and the five result lists. S_FALSE when parts were left
  // out of spools or end them with a forbidden behaviour.
  long CreateSpools(KOVListValKOVBaseUnknown_var& oCreatedSpools,
                    KOVListValKOVBaseUnknown_var& oSingleElements,
                    KOVListValKOVBaseUnknown_var& oForbidInputObjs,
                    KOVListValKOVBaseUnknown_var& oForbidBorderObjs,
                    KOVListValKOVBaseUnknown_var& oBorderBorderObjs,
                    KOVListValKOVBaseUnknown_var& oForbidForbidObjs, unsigned char& oDone);
  // Walks the selection and creates each spool as soon as its members are known; empties the
  // six lists first.
  long CreateSpools(KOVBaseUnknown* iEntity, const KOVZeqSelectedEntity& iKind,
                    const unsigned char& iNotify, KOVListValKOVBaseUnknown_var& oCreatedSpools,
                    KOVListValKOVBaseUnknown_var& oSingleElements,
                    KOVListValKOVBaseUnknown_var& oForbidInputObjs,
                    KOVListValKOVBaseUnknown_var& oForbidBorderObjs,
                    KOVListValKOVBaseUnknown_var& oBorderBorderObjs,
                    KOVListValKOVBaseUnknown_var& oForbidForbidObjs, unsigned char& oDone,
                    const unsigned char& iAllowSingle);
  // Creates the new spools of the forecast and records, as reshuffle records, which members
  // move under which spool or parent.
  long DoSpoolModificationsForManufMode(KOVListPtrKOVL3dFluSpoolData& iSpools);
  // The records of existing spools that no forecast took over; E_FAIL when there are none.
  long GetListofDeletionSpool(KOVListPtrKOVL3dFluSpoolData& list);
  long GetListofPartReshuffleData(KOVListPtrKOVL3dFluSpoolPartReshuffleData& list);
  long GetListofSpoolsBefore(KOVListValKOVITevSpool_var& list);
  // Synchronises the occurrence with its reference; always S_OK.
  long Syncronize(KOVIPLMNavOccurrence*& occurrence);

  // Writes the forecast that the caller put into the shared holder, with the objects the last
  // analysis left out of spools, as an XML document (UTF-8, tab-indented, LF line ends). The
  // file is replaced whole or not at all. E_INVALIDARG for an empty path; E_FAIL for a path
  // that is a directory or whose directory is missing, and when the document cannot be made
  // or written.
  long DumpSpoolListToXML(KOVUnicodeString iPath);

  // Sorts the match records of positions first to last, largest count first.
  long SortListofGroupofElem(KOVListPtrKOVL3dGroupofElem& list, int first, int last);

  // The console the analysis writes its progress lines to (standard output unless set); gives
  // the one it replaces. Null sets standard output again.
  static std::ostream* SetTraceStream(std::ostream* stream);
  // The progress lines: the work list's size, an item's index, an item's candidate count.
  static void TraceAssemblySize(int size);
  static void TraceAssemblyIndex(int index);
  static void TraceSpoolsInAssembly(int count);

 protected:
  // Sends the notification when notifications are on and the main application has a default
  // callback manager; otherwise it is dropped. Takes the notification over.
  void DispatchNotification(KOVNotification* notification);

 protected:
  void InitializeData();

  // The child search: candidates, existing spools and the sub-assemblies still to search, among
  // the children of an assembly occurrence or the occurrences of a node group.
  long FindListOfObjForSpoolCreation(KOVIPLMNavOccurrence* occurrence,
                                     KOVListValKOVBaseUnknown_var& subAssemblies);
  long FindListOfObjForSpoolCreationInNodeGroup(KOVBaseUnknown* nodeGroup,
                                                KOVListValKOVBaseUnknown_var& subAssemblies);
  long m_ComputeListOfSpoolMembers(KOVOmxVector<KOVIPLMNavOccurrence_var> children,
                                   KOVListValKOVBaseUnknown_var& subAssemblies);
  // A new spool retriever in place of the one held; E_FAIL when none can be made.
  long MakeRetriever();
  // The walks of the work list, from its first item on, the sub-assemblies found appended to
  // it. An entity's analysis (single) starts each item with no candidate and ends early when
  // the last item leaves too few (ended 1); the first item of a node group's analysis is
  // searched as a node group.
  long ForecastWorkList(KOVListValKOVBaseUnknown_var& work, bool single, bool nodeGroupFirst,
                        bool update, int& counter, KOVListPtrKOVL3dFluSpoolData& spools,
                        unsigned char allowSingle, bool& ended);

  // The forecast loop: spools of the candidates, named "Spool-" and the counter, until no
  // candidate is left.
  long UpdateSpoolData(int count, int& counter, KOVListPtrKOVL3dFluSpoolData& spools,
                       unsigned char allowSingle);
  // Whether the object may be taken into a spool: a part of an application, no insulation,
  // support or equipment, in no spool yet (unless existing spools are updated), and, under item
  // management, an item of a logical line.
  long IsValidObjToAddInSpool(KOVBaseUnknown_var& object, unsigned char& valid);
  long IfValidObjToAddInSpool_ItemCheck(KOVIPLMNavOccurrence_var& occurrence, unsigned char& valid);
  long IsValidObjToStartSpoolCreation(KOVBaseUnknown_var& object, unsigned char& valid);
  long FindStartPartForNextSpoolCreation();
  long UpdateListOfObjForSpool(KOVBaseUnknown_var& start, KOVListValKOVBaseUnknown_var& members,
                               unsigned char allowSingle);
  void FindListOfPartsWithBehavCombination(const KOVListValKOVBaseUnknown_var& parts,
                                           const KOVRawCollint& combinations);
  void ModifyListOfPartsConnToSpoolExtrs(const KOVListValKOVBaseUnknown_var& ends);
  // The same on the lists as the forecast loop holds them.
  struct ForecastLists;
  long FindStartPartForNextSpoolCreation(ForecastLists& lists);
  long UpdateListOfObjForSpool(ForecastLists& lists, KOVBaseUnknown_var& start,
                               KOVListValKOVBaseUnknown_var& members, unsigned char allowSingle);
  void FindListOfPartsWithBehavCombination(ForecastLists& lists,
                                           const KOVListValKOVBaseUnknown_var& parts,
                                           const KOVRawCollint& combinations);
  void ModifyListOfPartsConnToSpoolExtrs(ForecastLists& lists,
                                         const KOVListValKOVBaseUnknown_var& ends);
  // The spool walk from the start (stopping at other groups when asked), the walked objects that
  // were candidates taken out of them in walk order, and those objects' insulations. E_FAIL
  // for a failed or empty walk, an empty member or one without its insulated-part view.
  long TakeWalkedCandidates(ForecastLists& lists, KOVBaseUnknown* start,
                            unsigned char stopAtOtherGroup, KOVListValKOVBaseUnknown_var& members,
                            KOVListValKOVBaseUnknown_var& insulations);

  // The forecast update with the existing spools the analysis found: reference spools, status
  // texts and the deletion records. mixedModes 1 when the existing spools' modes differ.
  long UpdateSpoolsWithExistingSpools(KOVListPtrKOVL3dFluSpoolData& spools,
                                      unsigned char& mixedModes);
  // Gives each forecast the existing spool sharing most of its members; always S_OK.
  long SetReferenceSpools(KOVListPtrKOVL3dFluSpoolData& spools);
  // The members of an existing spool that are not piping parts.
  long FindListOfNonPipingPartsFromSpoolData(const KOVBaseUnknown_var& spool,
                                             KOVListValKOVBaseUnknown_var& parts);

  // The elements of the forecast document.
  long GetSpoolListNode(KOVIDOMNode_var& node);
  long GetSpoolNode(int index, KOVL3dAutoSpoolData* holder, KOVIDOMNode_var& node);
  long GetSpoolLineIDName(int index, KOVL3dAutoSpoolData* holder, KOVUnicodeString& lineId);
  long GetSpoolMemberNode(KOVBaseUnknown_var& member, KOVIDOMNode_var& node);
  long GetSpoolMemberInstanceNameNode(KOVBaseUnknown_var& member, KOVIDOMNode_var& node);
  long GetSpoolMemberSubpartTypeNode(KOVBaseUnknown_var& member, KOVIDOMNode_var& node);
  long GetstructurepathNode(KOVBaseUnknown_var& member, KOVIDOMNode_var& node);
  long GetListofotherpartsNode(KOVIDOMNode_var& node);
  long GetListofsingleElementsNode(KOVIDOMNode_var& node);
  long GetListofObjWithForbidInputBehavNode(KOVIDOMNode_var& node);
  long GetListofObjWithForbidBorderBehavNode(KOVIDOMNode_var& node);
  long GetListofObjWithBorderBorderBehavNode(KOVIDOMNode_var& node);
  long GetListofObjWithForbidForbidBehavNode(KOVIDOMNode_var& node);
  long GetPLMIDMemberNode(KOVBaseUnknown_var& object, KOVIDOMNode_var& node);
  // A list element of the objects, each a Member named by its PLM identifier; skipping an
  // object whose Member cannot be made, or leaving the list out.
  long GetObjectListNode(const char* name, const KOVListValKOVBaseUnknown_var& objects,
                         bool skipFailed, KOVIDOMNode_var& node);
  // A new element of the forecast document, null when none can be made.
  KOVIDOMElement_var NewElement(const char* name);
  void CopyFrom(const KOVL3dCreateAutoSpools& other);

  // Creation and modification.
  long CreateSpool(const KOVUnicodeString& iName, KOVBaseUnknown_var& iStart,
                   KOVIPLMNavOccurrence* iParentOcc, KOVITevSpool_var& oSpool,
                   unsigned char iNameChanged);
  long CreateSpoolAndUpdateListOfObjForSpool(const KOVUnicodeString& iName,
                                             KOVBaseUnknown_var& iStart, KOVBaseUnknown*& oSpool,
                                             unsigned char& oCreated);
  long CreateSpoolAndUpdateListOfObjForSpool(ForecastLists& lists, const KOVUnicodeString& iName,
                                             KOVBaseUnknown_var& iStart, KOVBaseUnknown*& oSpool,
                                             unsigned char& oCreated);
  long DoSpoolModificationsForLinkMode(KOVListPtrKOVL3dFluSpoolData& ioSpools);
  // The end of both creations once spools were made: the five lists handed out, the
  // information error raised when one of them is not empty (S_FALSE).
  long EndCreation(KOVListValKOVBaseUnknown_var& oSingleElements,
                   KOVListValKOVBaseUnknown_var& oForbidInputObjs,
                   KOVListValKOVBaseUnknown_var& oForbidBorderObjs,
                   KOVListValKOVBaseUnknown_var& oBorderBorderObjs,
                   KOVListValKOVBaseUnknown_var& oForbidForbidObjs, unsigned char& oDone);
  static void TraceInformationError(const KOVL3dAutoSpoolError* error, int line, const char* file);
  void ReleaseHeld();

 protected:
  KOVIL3dRetrieveNetwork* _Retriever = nullptr;  // one reference
  KOVIPLMNavOccurrence_var _RootOcc;
  KOVListValKOVBaseUnknown_var _ListOfRuleTables;
  KOVListValKOVBaseUnknown_var _ListOfCandidates;
  KOVListValKOVBaseUnknown_var _ListOfSpoolEndParts;
  KOVListValKOVBaseUnknown_var _ListOfSingleElements;
  KOVListValKOVBaseUnknown_var _ListOfForbidInputObjs;
  KOVListValKOVBaseUnknown_var _ListOfForbidBorderObjs;
  KOVListValKOVBaseUnknown_var _ListOfBorderBorderObjs;
  KOVListValKOVBaseUnknown_var _ListOfInsulationMembers;
  KOVListValKOVBaseUnknown_var _ListOfForbidForbidObjs;
  unsigned char _Notify = 0;
  KOVIDOMDocument* _ForecastDocument = nullptr;  // one reference
  KOVListValKOVITevSpool_var _ListOfSpoolsToDelete;
  KOVListValKOVITevSpool_var _ListOfSpoolsBefore;
  int _SpoolMode = 0;
  KOVListPtrKOVL3dFluSpoolPartReshuffleData _ListOfPartReshuffleData;
  KOVListPtrKOVL3dFluSpoolData _ListOfDeletionSpoolData;
};
