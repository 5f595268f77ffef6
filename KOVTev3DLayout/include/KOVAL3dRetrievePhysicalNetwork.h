#pragma once
// The physical family of network retrievers: the walk of the connection graph from a start
// part or route, in one of five modes, and the hooks through which each variant decides what a
// connection means. The walk runs on an explicit stack, so that the depth of a network costs
// no stack of the caller's thread, and tests membership of its lists through identity indexes
// kept beside the ordered lists.
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVIL3dRetrieveNetwork.h"
#include "KOVIL3dRoute.h"
#include "KOVL3dPortData.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVRawCollint.h"
#include "KOVUnicodeString.h"

// The options a walk hands to InitializeRetrieval, each 0 or 1 from the caller's byte.
struct KOVL3dRetrievalOptions {
  int ignoreShape = 0;
  int stopAtOtherGroup = 0;
  int stayInStartGroup = 0;
};

class KOVAL3dRetrievePhysicalNetwork : public KOVImplements<KOVIL3dRetrieveNetwork> {
 public:
  KOVAL3dRetrievePhysicalNetwork();

  // KOVIL3dRetrieveNetwork
  long SetDestinationObject(const KOVBaseUnknown_var& object) override;
  long SetListOfPartsToIgnore(const KOVListValKOVBaseUnknown_var& list) override;
  // Appends the objects to those later walks must not enter: the same as handing the ignore
  // list with them appended to SetListOfPartsToIgnore, in the time of the new objects alone.
  void AppendToListOfPartsToIgnore(const KOVListValKOVBaseUnknown_var& list);
  long GetAllConnectedParts(const int& mode, KOVBaseUnknown* start, unsigned char includeStart,
                            unsigned char unused, KOVListValKOVBaseUnknown_var& members,
                            KOVListValKOVBaseUnknown_var& extremities,
                            KOVListValKOVBaseUnknown_var& attached,
                            KOVListValKOVBaseUnknown_var& equipmentSide, KOVL3dPortData* startPort,
                            KOVL3dPortData* referencePort, unsigned char stopAtOtherGroup,
                            unsigned char stayInStartGroup, unsigned char ignoreShape) override;
  long GetListOfInsulations(KOVListValKOVBaseUnknown_var& insulations) override;
  long GetListOfTerminalParts(KOVListValKOVBaseUnknown_var& parts) override;
  long GetListOfExtremityPartsWithBehavCombination(KOVListValKOVBaseUnknown_var& parts,
                                                   KOVRawCollint& combinations) override;
  long GetListOfExtremityPartsWithPorts(KOVListValKOVBaseUnknown_var& parts,
                                        KOVListValKOVBaseUnknown_var& ports) override;

  // The hooks of the variants. The stop object is set to the connected object when the
  // connection is not to be followed; the stopped insulations hold a reference on each entry.
  virtual long ClassifyConnectedObject(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                       KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                                       KOVBaseUnknown_var& stop,
                                       KOVListPtrKOVBaseUnknown& stoppedInsulations,
                                       KOVListValKOVBaseUnknown_var& members,
                                       KOVListValKOVBaseUnknown_var& extremities,
                                       KOVListValKOVBaseUnknown_var& attached,
                                       KOVListValKOVBaseUnknown_var& equipmentSide) = 0;
  virtual long InitializeRetrieval(KOVBaseUnknown* start, KOVL3dPortData* startPort,
                                   KOVL3dPortData* referencePort,
                                   const KOVL3dRetrievalOptions* options) = 0;
  virtual long CollectInsulationsOfPart(int& connectionsLeft, KOVBaseUnknown* current,
                                        const KOVIL3dRoute_var& route,
                                        KOVListPtrKOVBaseUnknown& insulations,
                                        KOVListValKOVBaseUnknown_var& attached) = 0;
  virtual void IsRetrievalStopped(unsigned char& stopped);
  virtual long RemoveUselessMembers(KOVListValKOVBaseUnknown_var& members,
                                    KOVListValKOVBaseUnknown_var& attached,
                                    KOVBaseUnknown_var object);
  virtual long CheckAttributeOfInputPart(KOVBaseUnknown* connected, unsigned char& matches,
                                         unsigned char& keepAsMember);

 protected:
  ~KOVAL3dRetrievePhysicalNetwork() override;

  // Membership by identity. The walk's output lists and the insulation and terminal-part lists
  // are indexed while a walk runs; every change a hook makes to them goes through these.
  bool IsListed(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object) const;
  void AppendTo(KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object);
  // Removes the first entry of the object; false when it is not there.
  bool RemoveFrom(KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object);
  // Removes the entry at the position (from 1, within the list).
  void RemoveAt(KOVListValKOVBaseUnknown_var& list, int position);

  // What a walk reads of an object, read the first time the walk meets it: the model does not
  // change while a walk runs, and most objects are met from each of their neighbours.
  struct ObjectFacts {
    bool technological = false;    // answers KOVITevObject
    bool named = false;            // gave its application name
    bool unnamed = false;          // gave an empty one
    bool walkApplication = false;  // the walk's application
    bool route = false;
    bool equipment = false;
    bool insulation = false;
    bool support = false;  // a support occurrence or definition
    bool groupRead = false;
    long groupResult = 0;
    KOVBaseUnknown_var group;  // the owner, read when first asked
  };
  ObjectFacts& FactsOf(KOVBaseUnknown* object);
  // The group that owns the object: E_FAIL without a physical view or when the query fails.
  long GroupOf(KOVBaseUnknown* object, KOVBaseUnknown_var& group);

  // Whether the object has more than two ports in its application (a route answers 0).
  long HasMoreThanTwoPorts(KOVBaseUnknown* object, unsigned char& answer);
  // In modes 2 and 3, a connected part of more than two ports ends the walk there: it becomes
  // the stop and an extremity, and a member with its insulations. E_FAIL when its ports cannot
  // be counted.
  long StopAtBranchPart(KOVBaseUnknown* connected, KOVBaseUnknown_var& stop,
                        KOVListValKOVBaseUnknown_var& members,
                        KOVListValKOVBaseUnknown_var& extremities);

  KOVBaseUnknown_var _hUnkSelectedPart;
  KOVUnicodeString _ApplicationName;
  int _RetrievalMode = 0;
  KOVListValKOVBaseUnknown_var _ListOfInsulations;
  KOVListValKOVBaseUnknown_var _ListOfTerminalParts;
  KOVListValKOVBaseUnknown_var _ListOfPartsToIgnore;
  // Equipment of another application entered by the walk, taken out of the members by
  // identity when the walk ends.
  KOVListValKOVBaseUnknown_var _ListOfEquipmentToRemove;

 private:
  struct Frame;
  class Frames;
  struct Index;
  struct Tables;

  long Walk(KOVBaseUnknown* usePort, KOVBaseUnknown* start, KOVListValKOVBaseUnknown_var& members,
            KOVListValKOVBaseUnknown_var& extremities, KOVListValKOVBaseUnknown_var& attached,
            KOVListValKOVBaseUnknown_var& equipmentSide);
  // The walk of one object up to its second pass: a frame pushed when it has connections to
  // follow.
  long EnterObject(KOVBaseUnknown* usePort, KOVBaseUnknown* current, KOVBaseUnknown* excludePort,
                   KOVBaseUnknown* previous, KOVListValKOVBaseUnknown_var& members,
                   KOVListValKOVBaseUnknown_var& extremities,
                   KOVListValKOVBaseUnknown_var& attached,
                   KOVListValKOVBaseUnknown_var& equipmentSide, Frames& stack);
  long IsBranchConnectionBetweenRoutes(KOVBaseUnknown* route1, KOVBaseUnknown* route2,
                                       unsigned char& joined, unsigned char secondPass);
  long GetRouteExtremityPortAtPoint(KOVBaseUnknown_var& route, KOVBaseUnknown_var& point,
                                    KOVBaseUnknown_var& port);

  void IndexList(KOVListValKOVBaseUnknown_var& list);
  void DropIndexes();

  // The identity indexes of the lists and what the walk knows of each object met.
  std::unique_ptr<Tables> _tables;
  std::unordered_set<KOVBaseUnknown*> _ignored;  // identities of _ListOfPartsToIgnore
  bool _platformErrorInWalk = false;
};
