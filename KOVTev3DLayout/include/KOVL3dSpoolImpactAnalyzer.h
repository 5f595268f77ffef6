#pragma once
// What a change to a spool touches: the spools reached from it through the engineering
// connections of its members, its connections that leave it, the routes and parts at its
// ends, and whether a part lies in it. No state: one object serves any number of calls.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevSpool.h"
#include "KOVL3dModelerExport.h"
#include "KOVListPtrKOVIPLMNavOccurrence.h"
#include "KOVListValKOVBaseUnknown_var.h"

class ExportedByKOVL3dModeler KOVL3dSpoolImpactAnalyzer {
 public:
  KOVL3dSpoolImpactAnalyzer();
  KOVL3dSpoolImpactAnalyzer(const KOVL3dSpoolImpactAnalyzer&);
  KOVL3dSpoolImpactAnalyzer& operator=(const KOVL3dSpoolImpactAnalyzer&);
  virtual ~KOVL3dSpoolImpactAnalyzer();

  // --- Impact ---
  // The spools reached from the spool through impact, the last found first and the spool
  // itself last. S_FALSE with an empty list when a spool is met a second time; metAgain (set
  // to 0 first), examinedSpool and spoolMetAgain then tell where (each optional; the two
  // objects come with a reference for the caller).
  long GetImpactingSpools(KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& impactingSpools,
                          unsigned char* metAgain, KOVBaseUnknown** examinedSpool,
                          KOVBaseUnknown** spoolMetAgain);

  // --- Connections that leave a spool ---
  // The spool's own engineering connections with an end outside it (dependent), and those
  // whose ends cannot be told (undetermined).
  long GetDependentSpoolCnx(KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& dependent,
                            KOVListValKOVBaseUnknown_var& undetermined);
  // Deletes the connections in order; S_FALSE for an empty list.
  long DeleteDependentSpoolCnx(KOVListValKOVBaseUnknown_var& connections);

  // --- Ends of a spool ---
  // Of the parts, those with a free port or a port joined outside the spool, and the
  // connections at such ports.
  long GetExtremityPartMCXConnection(KOVBaseUnknown* spoolOccurrence,
                                     KOVListPtrKOVIPLMNavOccurrence& extremityParts,
                                     KOVListValKOVBaseUnknown_var& parts,
                                     KOVListValKOVBaseUnknown_var& connections);
  // The spool's member occurrences, routes and other parts (insulations left out); one
  // reference per entry, which the caller releases.
  long GetListOfRouteAndPartOccInsideSpool(KOVBaseUnknown* spoolOccurrence, KOVITevSpool* spool,
                                           KOVListPtrKOVIPLMNavOccurrence& routes,
                                           KOVListPtrKOVIPLMNavOccurrence& parts);
  // The routes whose contextual links point into another spool, the parts at the spool's ends
  // and the connections that leave it.
  long GetSpoolExtremity(KOVBaseUnknown* spoolOccurrence, KOVITevSpool* spool,
                         KOVListValKOVBaseUnknown_var& extremityRoutes,
                         KOVListValKOVBaseUnknown_var& extremityParts,
                         KOVListValKOVBaseUnknown_var& connections);
  // inside: 1 when the spool holding the part is the given spool reference.
  long IsPartInsideCurrentSpoolRef(KOVIPLMNavOccurrence_var& part,
                                   KOVBaseUnknown_var& spoolReference, unsigned char& inside);

  // --- External references ---
  // The routes and insulations of the spool whose references leave it (toIsolate, and those
  // whose links cannot be traced, unresolved), and whether contextual links under the spool
  // must change context (set to 0 first). S_FALSE when the spool has no route or insulation.
  long AnalyzeIfExtRefsExistFromObjectsOutsideSelSpool(KOVBaseUnknown* spool,
                                                       KOVListValKOVBaseUnknown_var& toIsolate,
                                                       KOVListValKOVBaseUnknown_var& unresolved,
                                                       unsigned char& changeContextRequired);
  // Cuts the imported references of the occurrences that come from outside the spool (those
  // that cannot be traced after all the others), then moves the contextual links under the
  // spool into its context. Work done before a failure stays.
  long IsolateExtRefsFromObjectsOutsideSpool(KOVBaseUnknown* spool,
                                             KOVListValKOVBaseUnknown_var& occurrences);
  // Holds (synchronize 0) or resynchronises (1) the imported references of the occurrences
  // that come from outside the spool. A held reference at a route end is replaced by an
  // engineering connection between the route and the part; resynchronising deletes the
  // connections at that route end. changed counts the references whose state changed.
  long ManageExternalRefSynchronization(KOVBaseUnknown* spool,
                                        KOVListValKOVBaseUnknown_var& occurrences,
                                        unsigned char synchronize, int& changed);

 protected:
  // The spool or group that holds the occurrence: its owner, else its father occurrence.
  long CheckIfSpoolExistsInPath(KOVIPLMNavOccurrence_var& occurrence, KOVBaseUnknown_var& spool);
  // The spool occurrence and, breadth first, every occurrence under it that has children.
  long GetListOfPrdOccsWithChildrenUnderSelectedSpool(
      KOVIPLMNavOccurrence_var& spoolOccurrence, KOVListValKOVBaseUnknown_var& productOccurrences);
  // Appends the children of every occurrence, with a reference each.
  long GetRecursiveListOfAllChildrenUnderSelectedSpool(
      KOVListValKOVBaseUnknown_var& productOccurrences, KOVListPtrKOVIPLMNavOccurrence& children);
  // Appends the engineering connections the occurrences' references aggregate.
  long GetRecursiveListOfAllMCXUnderSelectedSpool(KOVListValKOVBaseUnknown_var& productOccurrences,
                                                  KOVListValKOVBaseUnknown_var& connections);
  // The spools that the spool's members are joined to through connections not its own.
  long GetImpactedSpoolInternal(KOVBaseUnknown* spool, KOVListValKOVBaseUnknown_var& impacted);
  // Of the occurrences, those whose contextual links point into another spool.
  long GetListOfOccFromWhichToIsolateExtRefs(KOVIPLMNavOccurrence_var& spoolOccurrence,
                                             KOVListValKOVBaseUnknown_var& occurrences,
                                             KOVListValKOVBaseUnknown_var& toIsolate,
                                             KOVListValKOVBaseUnknown_var& unresolved);
  // The routes and insulations among all the children of the spool and its sub-assemblies.
  long GetListOfOccToAnalyzeForIsolatingExtRefs(KOVBaseUnknown* spool,
                                                KOVListValKOVBaseUnknown_var& occurrences);
  // required: 1 when a contextual link of one of the occurrences runs through the spool.
  long IsChangeContextRequiredForObjectsUnderSpool(KOVBaseUnknown* spool,
                                                   KOVListValKOVBaseUnknown_var& occurrences,
                                                   unsigned char& required);
  long IsChangeContextReqForContextualLink(KOVBaseUnknown* spool, const KOVBaseUnknown_var& link,
                                           unsigned char& required);
  // Gives the first link of each occurrence that runs through the spool the spool's context.
  long ChangeContextOfExtRefUnderSpool(KOVBaseUnknown* spool);
  // The product objects of the occurrence's path below the first spool in it.
  long GetPOFIUptoSpool(KOVIPLMNavOccurrence* occurrence, KOVListValKOVBaseUnknown_var& path);
};
