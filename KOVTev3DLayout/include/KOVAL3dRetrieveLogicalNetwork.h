#pragma once
// The logical family of network retrievers: the walk of a schematic (logical) network of
// piping and HVAC diagrams from a logical object, collecting the objects of its logical line
// that the walk reaches and the extremities where it ended, each with the port at which it was
// met. The walk runs on an explicit stack and tests membership of the members and extremities
// through identity counts kept beside the ordered lists.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KOVAL3dRetrievePhysicalNetwork.h"
#include "KOVBaseUnknown.h"
#include "KOVIL3dRetrieveNetwork.h"
#include "KOVL3dPortData.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVRawCollint.h"
#include "KOVUnicodeString.h"

class KOVAL3dRetrieveLogicalNetwork : public KOVImplements<KOVIL3dRetrieveNetwork> {
 public:
  KOVAL3dRetrieveLogicalNetwork();

  // KOVIL3dRetrieveNetwork
  long SetDestinationObject(const KOVBaseUnknown_var& object) override;
  long SetListOfPartsToIgnore(const KOVListValKOVBaseUnknown_var& list) override;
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

  // The hooks of the variants. The marked object is set to the connected object when the
  // connection is not to be followed.
  virtual long InitializeRetrieval(KOVBaseUnknown* start, KOVL3dPortData* startPort,
                                   KOVL3dPortData* referencePort,
                                   const KOVL3dRetrievalOptions* options) = 0;
  virtual void IsRetrievalStopped(unsigned char& stopped);
  virtual long UpdateDataMembersSpecific(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                         KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                                         KOVBaseUnknown_var& marked,
                                         KOVListValKOVBaseUnknown_var& members,
                                         KOVListValKOVBaseUnknown_var& extremities,
                                         KOVListValKOVBaseUnknown_var& extremityPorts);
  virtual long RemoveUselessMembers(KOVListValKOVBaseUnknown_var& members,
                                    KOVListValKOVBaseUnknown_var& attached,
                                    KOVBaseUnknown_var object);
  virtual int ReservedOperation();

  // The logical-object tests; a null or unusable object answers false.
  // A logical object (KOVITevLogical), or an occurrence whose related object is one; the
  // logical object, when asked for, is handed out (one reference).
  unsigned char IsLogicalObject(const KOVBaseUnknown_var& object,
                                KOVBaseUnknown** logical = nullptr);
  unsigned char IsLogicalRoute(const KOVBaseUnknown_var& object);
  unsigned char IsLogicalBranch(const KOVBaseUnknown_var& object);
  unsigned char IsLogicalEquipment(const KOVBaseUnknown_var& object);
  unsigned char IsLogicalLogicalToPhysicalLinkExist(const KOVBaseUnknown_var& object);

  // The objects of the object's logical line, one reference each (the list's earlier entries
  // released first); S_FALSE when the object belongs to no group.
  long GetPartLineIDInformation(const KOVBaseUnknown_var& object,
                                KOVListPtrKOVBaseUnknown& lineMembers);
  long GetLineIDOccurrenceInRootContext(KOVBaseUnknown* lineId, KOVBaseUnknown* occurrence,
                                        KOVBaseUnknown*& lineOccurrence);

 protected:
  ~KOVAL3dRetrieveLogicalNetwork() override;

  // Membership by identity; the walk's members and extremities are indexed while it runs, and
  // every change a hook makes to them goes through these.
  bool IsListed(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object) const;
  void AppendTo(KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object);
  bool RemoveFrom(KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object);
  // Appends the object to the extremities with the port, when it is not already one.
  void AppendExtremity(KOVListValKOVBaseUnknown_var& extremities,
                       KOVListValKOVBaseUnknown_var& ports, KOVBaseUnknown* object,
                       KOVBaseUnknown* port);
  void ReleaseLineMembers();

  KOVBaseUnknown_var _hUnkSelectedPart;
  KOVUnicodeString _ApplicationName;
  int _RetrievalMode = 0;
  KOVListValKOVBaseUnknown_var _ListOfPartsToIgnore;
  KOVListPtrKOVBaseUnknown _ListPUnkLineIdMembers;  // one reference on each element
  KOVListValKOVBaseUnknown_var _ListOfExtremityParts;
  KOVListValKOVBaseUnknown_var _ListOfExtremityPartsPort;

 private:
  struct Frame;
  class Frames;
  struct Index;

  long FindAllConnectedParts(KOVBaseUnknown* usePort, KOVBaseUnknown* current,
                             KOVBaseUnknown* excludePort, KOVBaseUnknown* previous,
                             KOVListValKOVBaseUnknown_var& members,
                             KOVListValKOVBaseUnknown_var& extremities,
                             KOVListValKOVBaseUnknown_var& attached,
                             KOVListValKOVBaseUnknown_var& equipmentSide,
                             KOVListValKOVBaseUnknown_var& extremityPorts);
  // The walk of one object up to its second pass; a frame is pushed when it has connections
  // to follow.
  long EnterObject(KOVBaseUnknown* usePort, KOVBaseUnknown* current, KOVBaseUnknown* excludePort,
                   KOVBaseUnknown* previous, KOVListValKOVBaseUnknown_var& members,
                   KOVListValKOVBaseUnknown_var& extremities,
                   KOVListValKOVBaseUnknown_var& equipmentSide,
                   KOVListValKOVBaseUnknown_var& extremityPorts, Frames& stack);
  long RefineListOfConnParts(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                             KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                             KOVBaseUnknown_var& marked, KOVListValKOVBaseUnknown_var& members,
                             KOVListValKOVBaseUnknown_var& extremities,
                             KOVListValKOVBaseUnknown_var& equipmentSide,
                             KOVListValKOVBaseUnknown_var& extremityPorts);
  bool IsTypedByApplication(const KOVBaseUnknown_var& object, const KOVUnicodeString& pidType,
                            const KOVUnicodeString& hidType, unsigned char otherApplication);

  void IndexList(KOVListValKOVBaseUnknown_var& list);
  // Empties the indexes; their room is kept for the next walk's lists.
  void DropIndexes();
  std::vector<Index> _indexes;
  std::vector<Index> _spareIndexes;
  // Texts read from the model and compared at once, kept so that reading them again reuses
  // their room.
  KOVUnicodeString _typeRead, _applicationRead;
  bool _platformErrorInWalk = false;
  bool _typeUnreadInWalk = false;  // an equipment test could not read an object's type
  std::unordered_set<KOVBaseUnknown*> _enteredLinked;  // linked objects walked, by identity
};
