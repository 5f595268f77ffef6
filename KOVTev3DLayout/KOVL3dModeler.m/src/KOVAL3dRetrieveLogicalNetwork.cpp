// The logical walk: GetAllConnectedParts and the walk of each object reached, in the order of a
// depth-first recursion over the connections, run on an explicit stack of frames; the
// logical-object tests and the logical line of an object.
#include "KOVAL3dRetrieveLogicalNetwork.h"

#include <memory>
#include <utility>

#include "KOVAL3dRetrievePhysicalNetwork/WalkTables.h"
#include "KOVIOccurrenceServices.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevAppObject.h"
#include "KOVITevConnectable.h"
#include "KOVITevGroupable.h"
#include "KOVITevLogical.h"
#include "KOVITevLogicalLine.h"
#include "KOVITevObject.h"
#include "KOVITevPort.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dListedObjects.h"
#include "KOVPLMNavHelpers.h"
#include "KOVTevPLMServices.h"
#include "KOVTevServListTool.h"
#include "KOVUBRTraceServices.h"

using namespace KOVL3d;

namespace {

// Being positive, it passes the FAILED test, so the callers have to compare it by value. It must
// also differ from S_OK and S_FALSE, which the guarded steps return themselves.
constexpr long kRaised = 2;  // no code of the walk's: a platform error was raised

// Hands the code back so that a failure can be traced and returned in one statement; the yes-or-no
// tests pass 0 to answer no.
long Traced(int line, const char* method, long rc = E_FAIL) {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dRetrieveLogicalNetwork", "unexpected", line,
                                           method, __FILE__);
  return rc;
}

// False means that the name could not be read. An empty name that was read still gives true, and
// RefineListOfConnParts relies on that difference.
bool ApplicationOf(KOVBaseUnknown* object, KOVUnicodeString& application) {
  const KOVITevObject_var tev = Query<KOVITevObject>(object);
  return tev != NULL_var && SUCCEEDED(tev->GetApplicationName(application));
}

// Empties a text read again and again, keeping its room: a copy of the empty text keeps the
// characters' room, where a fresh text would give it back.
KOVUnicodeString& Emptied(KOVUnicodeString& text) {
  static const KOVUnicodeString empty;
  text = empty;
  return text;
}

// The three lists describe one connection per position, so they are shortened together; removing
// from only one would pair objects with foreign ports.
void RemoveConnection(KOVListPtrKOVBaseUnknown& own, KOVListPtrKOVBaseUnknown& connected,
                      KOVListPtrKOVBaseUnknown& ports, int position) {
  own.RemovePosition(position);
  connected.RemovePosition(position);
  ports.RemovePosition(position);
}

}  // namespace

// An object whose connections are left to follow: its second pass resumes at the position.
struct KOVAL3dRetrieveLogicalNetwork::Frame {
  // Keeps a reference on the object for as long as its frame is on the stack.
  KOVBaseUnknown_var current;
  KOVListPtrKOVBaseUnknown own, connected, ports;  // no references: the model holds them
  // The next connection to follow, counted from 1; one more than the size of the lists means that
  // the frame is finished.
  int position = 1;
};

// The frames of a walk, bottom first. Slots are kept once made, so that the lists of a frame
// that ended keep their room for the next object's connections; a slot's address does not
// change while it is on the stack.
class KOVAL3dRetrieveLogicalNetwork::Frames {
 public:
  bool Empty() const { return _size == 0; }
  std::size_t Size() const { return _size; }
  Frame& At(std::size_t index) { return *_slots[index]; }
  // The slot above the top, emptied, for the object being entered; on the stack once Push is
  // called.
  Frame& Next() {
    // A new slot is made only when all existing ones are on the stack; otherwise the one left by
    // an ended frame is used again, and the resets below clear what that object left in it.
    if (_slots.size() == _size)
      _slots.push_back(std::make_unique<Frame>());
    Frame& frame = *_slots[_size];
    frame.current = NULL_var;
    frame.own.RemoveAll();
    frame.connected.RemoveAll();
    frame.ports.RemoveAll();
    frame.position = 1;
    return frame;
  }
  // Only counts, so the slot must have been made ready by Next before; without that the size would
  // run past the slots.
  void Push() { ++_size; }
  // Lets go of the object of a slot made ready but not pushed.
  void DropNext() {
    // After a Push this looks at the slot above the pushed frame, so calling it at the end of each
    // entry does not touch a frame that is on the stack.
    if (_slots.size() > _size)
      _slots[_size]->current = NULL_var;
  }
  // Takes the frame at the index off the stack; those above it move down one place.
  void Erase(std::size_t index) {
    _slots[index]->current = NULL_var;
    // Moves the freed slot just above the remaining frames, where Next picks it up. With four
    // frames, erasing index 1 turns the order 0, 1, 2, 3 into 0, 2, 3, 1 and the size becomes 3.
    // Only the owning pointers move, not the frames.
    std::rotate(_slots.begin() + static_cast<std::ptrdiff_t>(index),
                _slots.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                _slots.begin() + static_cast<std::ptrdiff_t>(_size));
    --_size;
  }

 private:
  std::vector<std::unique_ptr<Frame>> _slots;
  // Number of slots on the stack; the vector may hold more that wait to be used again.
  std::size_t _size = 0;
};

struct KOVAL3dRetrieveLogicalNetwork::Index {
  // Not owned: the list belongs to the walk or its caller and has to outlive the index, which is
  // why GetAllConnectedParts drops the indexes before it returns.
  const KOVListValKOVBaseUnknown_var* list = nullptr;
  KOVL3d::IdentityCounts counts;
};

KOVAL3dRetrieveLogicalNetwork::KOVAL3dRetrieveLogicalNetwork() = default;

KOVAL3dRetrieveLogicalNetwork::~KOVAL3dRetrieveLogicalNetwork() {
  // The line members are raw pointers with a reference each, which the list would not give back by
  // itself.
  ReleaseLineMembers();
  _ListOfExtremityParts.RemoveAll();
  _ListOfExtremityPartsPort.RemoveAll();
  _ListOfPartsToIgnore.RemoveAll();
  _hUnkSelectedPart = NULL_var;
}

void KOVAL3dRetrieveLogicalNetwork::ReleaseLineMembers() {
  for (KOVBaseUnknown* object : _ListPUnkLineIdMembers)
    if (object)
      object->Release();
  // Emptied after the releases, so that a second call does not release the same references again.
  _ListPUnkLineIdMembers.RemoveAll();
}

long KOVAL3dRetrieveLogicalNetwork::SetDestinationObject(const KOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRetrieveLogicalNetwork::SetListOfPartsToIgnore(
    const KOVListValKOVBaseUnknown_var& list) {
  // An empty list is refused and the earlier one stays in force, so this call cannot be used to
  // clear it. The list also outlasts a walk, as GetAllConnectedParts does not reset it.
  if (list.Size() == 0)
    return E_INVALIDARG;
  _ListOfPartsToIgnore = list;
  return S_OK;
}

long KOVAL3dRetrieveLogicalNetwork::GetListOfInsulations(KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRetrieveLogicalNetwork::GetListOfTerminalParts(KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRetrieveLogicalNetwork::GetListOfExtremityPartsWithBehavCombination(
    KOVListValKOVBaseUnknown_var&, KOVRawCollint&) {
  return E_NOTIMPL;
}

// Part and port belong together by position, so lists of different length are a failure. Without
// extremities the answer is S_FALSE and the caller's lists keep their content; they are emptied
// only when there is something to put in.
long KOVAL3dRetrieveLogicalNetwork::GetListOfExtremityPartsWithPorts(
    KOVListValKOVBaseUnknown_var& parts, KOVListValKOVBaseUnknown_var& ports) {
  if (_ListOfExtremityParts.Size() != _ListOfExtremityPartsPort.Size())
    return Traced(__LINE__, "GetListOfExtremityPartsWithPorts");
  if (_ListOfExtremityParts.Size() == 0)
    return S_FALSE;
  parts.RemoveAll();
  ports.RemoveAll();
  parts.Append(_ListOfExtremityParts);
  ports.Append(_ListOfExtremityPartsPort);
  return S_OK;
}

// With this answer the stop tests in FindAllConnectedParts and EnterObject do not end anything.
void KOVAL3dRetrieveLogicalNetwork::IsRetrievalStopped(unsigned char& stopped) {
  stopped = 0;
}

// Leaves the marked object null, so RefineListOfConnParts keeps the connection to be followed.
long KOVAL3dRetrieveLogicalNetwork::UpdateDataMembersSpecific(
    KOVBaseUnknown*, KOVBaseUnknown*, KOVBaseUnknown*, KOVBaseUnknown*, KOVBaseUnknown_var&,
    KOVListValKOVBaseUnknown_var&, KOVListValKOVBaseUnknown_var&, KOVListValKOVBaseUnknown_var&) {
  return S_OK;
}

long KOVAL3dRetrieveLogicalNetwork::RemoveUselessMembers(KOVListValKOVBaseUnknown_var&,
                                                         KOVListValKOVBaseUnknown_var&,
                                                         KOVBaseUnknown_var object) {
  // The handle is a copy passed by value, so clearing it does not touch the caller's object.
  // FindAllConnectedParts does not look at the code returned below.
  object = NULL_var;
  return E_NOTIMPL;
}

int KOVAL3dRetrieveLogicalNetwork::ReservedOperation() {
  return 0;
}

// ---- membership by identity

void KOVAL3dRetrieveLogicalNetwork::IndexList(KOVListValKOVBaseUnknown_var& list) {
  Index index;
  // An index dropped by an earlier walk is taken first, for the room its counts still have.
  if (!_spareIndexes.empty()) {
    index = std::move(_spareIndexes.back());
    _spareIndexes.pop_back();
  }
  index.list = &list;
  // Counts and not a mere set: an object listed twice has the count 2, so one removal still leaves
  // it listed. Null entries are not counted. Whatever is appended to the list without AppendTo
  // after this point is unknown to the index.
  for (const KOVBaseUnknown_var& object : list)
    if (object != NULL_var)
      ++index.counts[Identity(object.get())];
  _indexes.push_back(std::move(index));
}

void KOVAL3dRetrieveLogicalNetwork::DropIndexes() {
  for (Index& index : _indexes) {
    index.counts.clear();  // keeps its room
    _spareIndexes.push_back(std::move(index));
  }
  _indexes.clear();
}

bool KOVAL3dRetrieveLogicalNetwork::IsListed(const KOVListValKOVBaseUnknown_var& list,
                                             KOVBaseUnknown* object) const {
  return KOVL3d::IsListed(_indexes, list, object, KOVL3d::Nulls::Unlisted);
}

// Gets the indexes along with the list, so that the counts can follow the change; lists that were
// indexed should be changed through here and RemoveFrom during a walk.
void KOVAL3dRetrieveLogicalNetwork::AppendTo(KOVListValKOVBaseUnknown_var& list,
                                             KOVBaseUnknown* object) {
  KOVL3d::AppendTo(_indexes, list, object, KOVL3d::Nulls::Unlisted);
}

bool KOVAL3dRetrieveLogicalNetwork::RemoveFrom(KOVListValKOVBaseUnknown_var& list,
                                               KOVBaseUnknown* object) {
  return KOVL3d::RemoveFrom(_indexes, list, object, KOVL3d::Nulls::Unlisted);
}

// Keeps the extremities and their ports paired by position. An object reached first through port
// P1 and later through P2 stays one entry with P1; a null port is appended too, so that the
// lengths remain equal.
void KOVAL3dRetrieveLogicalNetwork::AppendExtremity(KOVListValKOVBaseUnknown_var& extremities,
                                                    KOVListValKOVBaseUnknown_var& ports,
                                                    KOVBaseUnknown* object, KOVBaseUnknown* port) {
  if (IsListed(extremities, object))
    return;
  AppendTo(extremities, object);
  ports.Append(KOVBaseUnknown_var(port));
}

// ---- logical-object tests

unsigned char KOVAL3dRetrieveLogicalNetwork::IsLogicalObject(const KOVBaseUnknown_var& object,
                                                             KOVBaseUnknown** logical) {
  // Cleared before anything else, so that each answer of 0 leaves the caller with null and nothing
  // to release.
  if (logical)
    *logical = nullptr;
  if (object == NULL_var)
    return static_cast<unsigned char>(Traced(__LINE__, "IsLogicalObject", 0));
  KOVBaseUnknown_var found;
  // The object itself may be logical; otherwise the reference behind its occurrence is tried, and
  // the instance only when no reference is obtained. A reference that exists but is not logical
  // ends the test without trying the instance.
  if (Query<KOVITevLogical>(object.get()) != NULL_var) {
    found = object;
  } else {
    const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object.get());
    if (occurrence == NULL_var)
      return static_cast<unsigned char>(Traced(__LINE__, "IsLogicalObject", 0));
    KOVBaseUnknown_var related;
    const long rc = occurrence->GetRelatedReference(Into(related));
    if (FAILED(rc) || related == NULL_var) {
      related = NULL_var;
      occurrence->GetRelatedInstance(Into(related));
    }
    if (related == NULL_var || Query<KOVITevLogical>(related.get()) == NULL_var)
      return 0;
    found = related;
  }
  if (logical) {
    // The base interface is handed out with a reference of its own, which the caller must release
    // or adopt. If it cannot be had, the answer is 0 although a logical object was found.
    const KOVBaseUnknown_var base = QueryBase(found.get());
    if (base == NULL_var)
      return 0;
    *logical = base.get();
    (*logical)->AddRef();
  }
  return 1;
}

bool KOVAL3dRetrieveLogicalNetwork::IsTypedByApplication(const KOVBaseUnknown_var& object,
                                                         const KOVUnicodeString& pidType,
                                                         const KOVUnicodeString& hidType,
                                                         unsigned char otherApplication) {
  // The text is a member shared with EnterObject and RefineListOfConnParts, so each call of a
  // route or branch test overwrites what they read into it.
  KOVUnicodeString& application = Emptied(_applicationRead);
  if (object == NULL_var || !ApplicationOf(object.get(), application))
    return Traced(__LINE__, "IsTypedByApplication", 0) != 0;
  // The application chooses which of the two type names is asked for. An object of another
  // application is not asked at all and gets the answer the caller fixed in otherApplication.
  const KOVUnicodeString* type = Identical(application, "KOVPID")   ? &pidType
                                 : Identical(application, "KOVHID") ? &hidType
                                                                    : nullptr;
  if (!type)
    return otherApplication != 0;
  unsigned char answer = 0;
  // Anything but S_OK counts as unread here, S_FALSE included, and gives the answer no.
  if (KOVTevPLMServices::DoesObjectSupportType(object.get(), *type, answer) != S_OK)
    return Traced(__LINE__, "IsTypedByApplication", 0) != 0;
  return answer != 0;
}

unsigned char KOVAL3dRetrieveLogicalNetwork::IsLogicalRoute(const KOVBaseUnknown_var& object) {
  static const KOVUnicodeString pipe("Piping_Logical_Pipe"), duct("HVAC_Logical_Duct");
  // The last argument makes each object of an application other than the two known ones count as a
  // route, which exempts it from the stop tests of the walk. The same object is no branch, since
  // IsLogicalBranch passes 0.
  return IsTypedByApplication(object, pipe, duct, 1) ? 1 : 0;
}

unsigned char KOVAL3dRetrieveLogicalNetwork::IsLogicalBranch(const KOVBaseUnknown_var& object) {
  static const KOVUnicodeString piping("Piping_Logical_Branch"), hvac("HVAC_Logical_Branch");
  return IsTypedByApplication(object, piping, hvac, 0) ? 1 : 0;
}

unsigned char KOVAL3dRetrieveLogicalNetwork::IsLogicalEquipment(const KOVBaseUnknown_var& object) {
  const KOVITevAppObject_var appObject = Query<KOVITevAppObject>(object.get());
  KOVUnicodeString& type = Emptied(_typeRead);
  if (appObject == NULL_var || FAILED(appObject->GetTypeName(type))) {
    // Not known to be no equipment: a walk that asked cannot answer for its network.
    _typeUnreadInWalk = true;
    return static_cast<unsigned char>(Traced(__LINE__, "IsLogicalEquipment", 0));
  }
  // The type name has to be identical, so an object whose type has another name is no equipment
  // here, however related the type may be.
  return Identical(type, "PLMTevLogicalEquipment") ? 1 : 0;
}

unsigned char KOVAL3dRetrieveLogicalNetwork::IsLogicalLogicalToPhysicalLinkExist(
    const KOVBaseUnknown_var& object) {
  KOVBaseUnknown* raw = nullptr;
  // The object comes back with a reference, which Adopt takes over below so that it is given up on
  // each return path.
  if (!IsLogicalObject(object, &raw) || !raw)
    return 0;
  const KOVBaseUnknown_var logical = Adopt(raw);
  const KOVITevLogical_var view = Query<KOVITevLogical>(logical.get());
  unsigned char linked = 0;
  // A link state that cannot be read is traced and answered with 0, and the walk then treats the
  // object as an unlinked one.
  if (view == NULL_var || FAILED(view->HasPhysicalLink(linked)))
    return static_cast<unsigned char>(Traced(__LINE__, "IsLogicalLogicalToPhysicalLinkExist", 0));
  return linked ? 1 : 0;
}

// ---- the logical line

long KOVAL3dRetrieveLogicalNetwork::GetPartLineIDInformation(
    const KOVBaseUnknown_var& object, KOVListPtrKOVBaseUnknown& lineMembers) {
  // The incoming list must own a reference for each entry, since these are released before the
  // list is used again. A list filled with borrowed pointers must not be passed in.
  for (KOVBaseUnknown* member : lineMembers)
    if (member)
      member->Release();
  lineMembers.RemoveAll();
  if (object == NULL_var)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object.get());
  if (occurrence == NULL_var)
    return Traced(__LINE__, "GetPartLineIDInformation");
  const KOVITevGroupable_var groupable = Query<KOVITevGroupable>(occurrence.get());
  if (groupable == NULL_var)
    return Traced(__LINE__, "GetPartLineIDInformation");
  KOVListValKOVBaseUnknown_var groups;
  if (FAILED(groupable->ListGroups(groups, 0)))
    return Traced(__LINE__, "GetPartLineIDInformation");
  // An object without a group has no line, which is no error: S_FALSE comes with an empty list.
  if (groups.Size() == 0)
    return S_FALSE;
  // Only the first group is taken as the line; further groups are not looked at.
  const KOVBaseUnknown_var lineId = groups[1];
  if (lineId == NULL_var)
    return Traced(__LINE__, "GetPartLineIDInformation");
  // The group is not asked for its objects directly: its occurrence under the same root as the
  // object is looked up first, and the line interface is taken from that.
  KOVBaseUnknown_var lineOccurrence;
  if (FAILED(
          GetLineIDOccurrenceInRootContext(lineId.get(), occurrence.get(), Into(lineOccurrence))))
    return Traced(__LINE__, "GetPartLineIDInformation");
  const KOVITevLogicalLine_var line = Query<KOVITevLogicalLine>(lineOccurrence.get());
  if (line == NULL_var)
    return Traced(__LINE__, "GetPartLineIDInformation");
  // A line without objects is a failure, because the object it was found through should be on it.
  if (FAILED(line->ListObjects(lineMembers, 1)) || lineMembers.Size() == 0)
    return Traced(__LINE__, "GetPartLineIDInformation");
  return S_OK;
}

long KOVAL3dRetrieveLogicalNetwork::GetLineIDOccurrenceInRootContext(
    KOVBaseUnknown* lineId, KOVBaseUnknown* occurrence, KOVBaseUnknown*& lineOccurrence) {
  // Cleared first, so that each early return below leaves the caller with null.
  lineOccurrence = nullptr;
  if (!lineId || !occurrence)
    return E_INVALIDARG;
  KOVBaseUnknown_var rootFather;
  if (FAILED(KOVTevPLMServices::GetRootFather(occurrence, Into(rootFather))))
    return E_FAIL;
  const KOVIPLMNavOccurrence_var navigation = Query<KOVIPLMNavOccurrence>(occurrence);
  KOVIPLMNavOccurrence_var root;
  // The root occurrence above the given object is the context in which the line is looked up;
  // without it the line could not be placed in the same structure, so the call ends with E_FAIL.
  if (navigation == NULL_var ||
      FAILED(KOVPLMNavHelpers::GetRootOccurrence(navigation.get(), Into(root))))
    return E_FAIL;
  if (root == NULL_var)
    return E_FAIL;
  KOVIOccurrenceServices_var services;
  const long made = KOVGetOccurrenceServices(Into(services));
  if (FAILED(made) || services == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var found;
  if (FAILED(services->GetOccurrence(lineId, root.get(), Into(found))))
    return E_FAIL;
  if (found == NULL_var)
    return E_FAIL;
  return HandOut(QueryBase(found.get()), lineOccurrence);
}

// ---- the walk

long KOVAL3dRetrieveLogicalNetwork::GetAllConnectedParts(
    const int& mode, KOVBaseUnknown* start, unsigned char includeStart, unsigned char,
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& extremities,
    KOVListValKOVBaseUnknown_var& attached, KOVListValKOVBaseUnknown_var& equipmentSide,
    KOVL3dPortData* startPort, KOVL3dPortData* referencePort, unsigned char stopAtOtherGroup,
    unsigned char stayInStartGroup, unsigned char ignoreShape) {
  // Everything left from an earlier walk goes before the arguments are checked, so a refused call
  // also leaves empty lists and no old extremities to be read afterwards.
  members.RemoveAll();
  extremities.RemoveAll();
  attached.RemoveAll();
  equipmentSide.RemoveAll();
  _ListOfExtremityParts.RemoveAll();
  _ListOfExtremityPartsPort.RemoveAll();
  _platformErrorInWalk = false;
  _typeUnreadInWalk = false;
  _enteredLinked.clear();
  // Only modes 4 and 5 belong to this walk. The two group rules exclude each other, so a request
  // for both is refused and neither is given priority.
  if (!start || (mode != 4 && mode != 5) || (stopAtOtherGroup && stayInStartGroup))
    return E_INVALIDARG;
  _hUnkSelectedPart = start;
  if (!IsLogicalObject(_hUnkSelectedPart))
    return E_INVALIDARG;

  // The port on the start object, given by a logical port descriptor of the start object.
  KOVBaseUnknown_var portOnStart;
  if (startPort) {
    KOVIPLMNavOccurrence_var context;
    const long contextRead = startPort->GetPortContext(Into(context));
    if (FAILED(contextRead) || context == NULL_var)
      return Traced(__LINE__, "GetAllConnectedParts");
    // The port must sit on the start object itself, compared by identity; a port of another object
    // is a wrong argument, while a context that cannot be read is a traced failure.
    if (Identity(context.get()) != Identity(start))
      return E_INVALIDARG;
    if (startPort->PortType() != KOVL3dPortTypeLogicalStart)
      return E_INVALIDARG;
    const long portRead = startPort->GetPort(Into(portOnStart));
    if (FAILED(portRead) || portOnStart == NULL_var)
      return Traced(__LINE__, "GetAllConnectedParts");
  }

  // A logical equipment is walked from the object on its port.
  KOVBaseUnknown_var walkStart = _hUnkSelectedPart;
  KOVBaseUnknown_var usePort = portOnStart;
  // The start must be judged before the port is used, since an equipment cannot be walked without
  // one: the port says which of its connections to take.
  const bool startIsEquipment = IsLogicalEquipment(_hUnkSelectedPart) != 0;
  if (startIsEquipment) {
    const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(start);
    if (connectable == NULL_var || portOnStart == NULL_var)
      return Traced(__LINE__, "GetAllConnectedParts");
    KOVListPtrKOVBaseUnknown own, connected, ports;
    if (FAILED(connectable->ListConnections(own, connected, ports, 0)) ||
        own.Size() != connected.Size() || own.Size() != ports.Size())
      return Traced(__LINE__, "GetAllConnectedParts");
    // The port is looked up among the equipment's own ports and its first position picks the
    // neighbour. With own ports A, B, C and port B, the position is 2 and the walk starts at
    // connected[2].
    KOVRawCollint positions;
    if (FAILED(KOVTevServListTool::LocateInList(own, portOnStart.get(), positions)) ||
        positions.Size() == 0 || positions[1] < 1)
      return Traced(__LINE__, "GetAllConnectedParts");
    const int at = positions[1];
    walkStart = connected[at];
    // Two equipments joined directly are refused, as the walk would have to begin at another
    // equipment.
    if (walkStart == NULL_var || IsLogicalEquipment(walkStart))
      return Traced(__LINE__, "GetAllConnectedParts");
    // The given port lies on the equipment and means nothing on the neighbour. Only a neighbour
    // with a physical link gets its own port instead, which EnterObject records beside the
    // extremity and also uses to narrow its connections.
    usePort = NULL_var;
    if (IsLogicalLogicalToPhysicalLinkExist(walkStart)) {
      usePort = ports[at];
      if (usePort == NULL_var)
        return E_FAIL;
    }
  }

  // An equipment or a linked object belongs to the border of the network, so it is put among the
  // extremities with its port; otherwise it becomes a member here unless it is a route.
  if (includeStart) {
    if (startIsEquipment || IsLogicalLogicalToPhysicalLinkExist(_hUnkSelectedPart)) {
      _ListOfExtremityParts.Append(_hUnkSelectedPart);
      _ListOfExtremityPartsPort.Append(portOnStart);
    } else if (!IsLogicalRoute(_hUnkSelectedPart) && !IsListed(members, start)) {
      members.Append(_hUnkSelectedPart);
    }
  }

  // Taken from the object the walk begins at, which for an equipment is the neighbour and not the
  // selected part.
  if (!ApplicationOf(walkStart.get(), _ApplicationName))
    return Traced(__LINE__, "GetAllConnectedParts");
  _RetrievalMode = mode;

  // The flags come in as any non-zero value and are brought to 0 or 1 here.
  KOVL3dRetrievalOptions options;
  options.ignoreShape = ignoreShape ? 1 : 0;
  options.stopAtOtherGroup = stopAtOtherGroup ? 1 : 0;
  options.stayInStartGroup = stayInStartGroup ? 1 : 0;
  if (FAILED(InitializeRetrieval(walkStart.get(), startPort, referencePort, &options)))
    return Traced(__LINE__, "GetAllConnectedParts");

  // Indexed only now, after the start was appended directly above, so that the counts include it.
  // From here on the lists are changed through AppendTo and RemoveFrom.
  IndexList(members);
  IndexList(_ListOfExtremityParts);
  // The extremities are collected in the object's own list, where GetListOfExtremityPartsWithPorts
  // finds them with their ports afterwards; the caller gets a copy below, even when the walk
  // failed.
  long rc = FindAllConnectedParts(usePort.get(), walkStart.get(), nullptr, nullptr, members,
                                  _ListOfExtremityParts, attached, equipmentSide,
                                  _ListOfExtremityPartsPort);
  // Done before the return code is looked at, because the index of the members points to the
  // caller's list and must not survive this call.
  DropIndexes();
  _enteredLinked.clear();
  extremities.Append(_ListOfExtremityParts);
  // A platform error in the walk of one object lost that object's neighbours, and an object
  // whose type could not be read may be an equipment walked through: the network is not
  // known, whatever the rest of the walk gave.
  if (SUCCEEDED(rc) && (_platformErrorInWalk || _typeUnreadInWalk))
    rc = Traced(__LINE__, "GetAllConnectedParts");
  return rc;
}

long KOVAL3dRetrieveLogicalNetwork::FindAllConnectedParts(
    KOVBaseUnknown* usePort, KOVBaseUnknown* current, KOVBaseUnknown* excludePort,
    KOVBaseUnknown* previous, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities, KOVListValKOVBaseUnknown_var& attached,
    KOVListValKOVBaseUnknown_var& equipmentSide, KOVListValKOVBaseUnknown_var& extremityPorts) {
  // Each turn of the loop takes the top frame and follows one connection; EnterObject may push a
  // frame for the object reached, which is then finished first. That gives the order of a
  // recursion without its depth on the call stack.
  Frames stack;
  // A platform error in this first entry comes back as S_OK with an empty stack, so the loop does
  // not run and only the flag tells the caller.
  long rc = EnterObject(usePort, current, excludePort, previous, members, extremities,
                        equipmentSide, extremityPorts, stack);
  if (FAILED(rc))
    return rc;
  while (!stack.Empty()) {
    // The frame is read again after each step: entering an object may grow the stack.
    const std::size_t top = stack.Size() - 1;
    bool popped = false;
    // A step answers S_OK to go on, S_FALSE when the frame is finished, a failure code to end the
    // whole walk, and kRaised when a platform error cost this frame only.
    const long step = Guarded(kRaised, [&]() -> long {
      Frame& frame = stack.At(top);
      if (frame.position > frame.connected.Size())
        return S_FALSE;
      // A handle of its own is needed, because erasing the frame clears the one in it while the
      // object is still used below.
      const KOVBaseUnknown_var object = frame.current;
      unsigned char stopped = 0;
      IsRetrievalStopped(stopped);
      // A stop ends the frames of other objects but not those of routes, whose remaining
      // connections are still followed.
      if (stopped && !IsLogicalRoute(object))
        return S_FALSE;
      // Moved on before the object is entered, so that the frame resumes at the following
      // connection when the walk comes back to it.
      const int position = frame.position++;
      // Comes only before the second and later connections, when the branch behind an earlier one
      // has been walked. For the selected part a null object is passed in place of the part
      // itself.
      if (position >= 2 && !IsLogicalRoute(object) && !IsLogicalEquipment(object))
        RemoveUselessMembers(members, attached,
                             Identity(object.get()) == Identity(_hUnkSelectedPart.get())
                                 ? KOVBaseUnknown_var()
                                 : object);
      KOVBaseUnknown* connected = frame.connected[position];
      KOVBaseUnknown* connectedPort = frame.ports[position];
      // A connection to nothing or to an object of the wrong kind ends the walk with a failure,
      // and is not skipped as if the network ended there.
      if (!connected || Query<KOVITevObject>(connected) == NULL_var)
        return Traced(__LINE__, "FindAllConnectedParts");
      const KOVBaseUnknown_var next(connected);
      // After its last connection nothing is left of the object's walk: its frame goes now,
      // so that a chain keeps one frame however long it is.
      if (frame.position > frame.connected.Size()) {
        // The frame variable now refers to the slot that Next will hand out again, so object,
        // connected and connectedPort had to be read before and nothing of the frame may be read
        // below. For an object with one connection the position has gone from 1 to 2, and its
        // frame is gone before the neighbour is entered.
        stack.Erase(top);
        popped = true;
      }
      long entered = S_OK;
      // An equipment gets the port it was reached through as the port to record, and no port to
      // exclude. Other objects get it as the port to exclude, so that EnterObject leaves out the
      // way back.
      if (IsLogicalEquipment(next)) {
        entered = EnterObject(connectedPort, connected, nullptr, object.get(), members, extremities,
                              equipmentSide, extremityPorts, stack);
      } else {
        if (!connectedPort)
          return Traced(__LINE__, "FindAllConnectedParts");
        entered = EnterObject(nullptr, connected, connectedPort, object.get(), members, extremities,
                              equipmentSide, extremityPorts, stack);
      }
      if (FAILED(entered))
        return Traced(__LINE__, "FindAllConnectedParts");
      return S_OK;
    });
    if (FAILED(step))
      return step;
    if (step == kRaised)
      _platformErrorInWalk = true;
    // A frame that was erased in the step must not be erased again, since the index may by then
    // stand for another frame or for none.
    if ((step == S_FALSE || step == kRaised) && !popped)
      stack.Erase(top);
  }
  return S_OK;
}

long KOVAL3dRetrieveLogicalNetwork::EnterObject(
    KOVBaseUnknown* usePort, KOVBaseUnknown* current, KOVBaseUnknown* excludePort,
    KOVBaseUnknown* previous, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities, KOVListValKOVBaseUnknown_var& equipmentSide,
    KOVListValKOVBaseUnknown_var& extremityPorts, Frames& stack) {
  if (!current)
    return E_INVALIDARG;
  const long rc = Guarded(kRaised, [&]() -> long {
    const KOVBaseUnknown_var object(current);
    // The text itself is not used; an object whose application cannot be read fails the walk here,
    // before it gets into a list.
    if (!ApplicationOf(current, Emptied(_applicationRead)))
      return Traced(__LINE__, "FindAllConnectedParts");
    const bool selected = Identity(current) == Identity(_hUnkSelectedPart.get());
    // A member was entered before, so a loop in the network ends here. The selected part is let
    // through, because it may have been listed as a member before the walk began.
    if (!selected && IsListed(members, current))
      return S_OK;
    // An equipment is a border: it moves from the members to the extremities and no frame is
    // pushed, so its other connections are not followed from here.
    if (IsLogicalEquipment(object)) {
      RemoveFrom(members, current);
      AppendExtremity(extremities, extremityPorts, current, usePort);
      return S_OK;
    }
    if (IsLogicalLogicalToPhysicalLinkExist(object)) {
      // A linked object is never a member, so the members cannot tell that it was walked
      // already: without this a loop of linked routes would be walked round for ever.
      if (!_enteredLinked.insert(Identity(current)).second && !selected)
        return S_OK;
      // Unlike an equipment, a linked object goes on below: it is an extremity, and its
      // connections are still followed.
      AppendExtremity(extremities, extremityPorts, current, usePort);
    } else if (!IsListed(members, current))
      AppendTo(members, current);
    if (excludePort && Query<KOVITevPort>(excludePort) == NULL_var)
      return E_FAIL;
    const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(current);
    if (connectable == NULL_var)
      return Traced(__LINE__, "FindAllConnectedParts");
    // The slot is filled outside the stack and counts only after Push, so each return in between
    // leaves the stack as it was.
    Frame& frame = stack.Next();
    frame.current = object;
    KOVListPtrKOVBaseUnknown& own = frame.own;
    KOVListPtrKOVBaseUnknown& connected = frame.connected;
    KOVListPtrKOVBaseUnknown& ports = frame.ports;
    if (FAILED(connectable->ListConnections(own, connected, ports, 0)) ||
        own.Size() != connected.Size() || own.Size() != ports.Size())
      return Traced(__LINE__, "FindAllConnectedParts");

    if (excludePort) {
      KOVRawCollint positions;
      // The previous object must show up among the connections seen from this side too; if it does
      // not, the two sides disagree and the walk fails.
      if (!previous || FAILED(KOVTevServListTool::LocateInList(connected, previous, positions)) ||
          positions.Size() == 0)
        return Traced(__LINE__, "FindAllConnectedParts");
      // All connections to the previous object go, not just the one through the excluded port.
      // They are removed from the last backwards so that the lower positions remain right: with A,
      // P, B, P and positions 2 and 4, removing 4 and then 2 leaves A, B.
      for (int k = positions.Size(); k >= 1; --k) {
        const int position = positions[k];
        if (position < 1 || position > connected.Size())
          return Traced(__LINE__, "FindAllConnectedParts");
        if (!connected[position])
          return Traced(__LINE__, "FindAllConnectedParts");
        RemoveConnection(own, connected, ports, position);
      }
    }
    // With a port given, only the connections on that port are kept. The loop runs backwards, so a
    // removal does not shift a position still to be checked.
    if (usePort) {
      for (int position = own.Size(); position >= 1; --position)
        if (Identity(own[position]) != Identity(usePort))
          RemoveConnection(own, connected, ports, position);
    }

    // The position moves on only when the connection is kept, since a removal brings the next one
    // to the same place. If the second of three is marked, the third is looked at as position 2.
    for (int position = 1; position <= connected.Size();) {
      KOVBaseUnknown* other = connected[position];
      KOVBaseUnknown* otherPort = ports[position];
      if (!other || !otherPort)
        return Traced(__LINE__, "FindAllConnectedParts");
      const KOVBaseUnknown_var next(other);
      KOVBaseUnknown_var marked;
      // A branch ends the walk in this direction and becomes an extremity, so it leaves the
      // members and its connection is dropped. The selected part is excepted, otherwise coming
      // back to a branch the walk began at would make it its own border.
      if (IsLogicalBranch(next) && Identity(other) != Identity(_hUnkSelectedPart.get())) {
        RemoveFrom(members, other);
        AppendExtremity(extremities, extremityPorts, other, otherPort);
        marked = next;
      } else if (_ListOfPartsToIgnore.Size() > 0 &&
                 KOVTevServListTool::LocateInList(_ListOfPartsToIgnore, other) > 0) {
        // A part to ignore is dropped without being entered in any list, so it does not appear as
        // an extremity either.
        marked = next;
      } else if (FAILED(RefineListOfConnParts(current, own[position], other, otherPort, marked,
                                              members, extremities, equipmentSide,
                                              extremityPorts))) {
        return E_FAIL;
      }
      unsigned char stopped = 0;
      IsRetrievalStopped(stopped);
      // The connections after this one stay in the frame unexamined, and this one stays even if it
      // was just marked.
      if (stopped && !IsLogicalRoute(object))
        break;
      if (marked != NULL_var)
        RemoveConnection(own, connected, ports, position);
      else
        ++position;
    }
    // Without a connection to follow no frame is pushed, so each frame starts with at least one.
    if (connected.Size() > 0)
      stack.Push();
    return S_OK;
  });
  // Runs on each outcome of the guarded part, so that a slot made ready but not pushed does not
  // hold its object any longer.
  stack.DropNext();
  if (rc != kRaised)
    return rc;
  // Answers S_OK so that the walk of the other objects goes on. Entries already made for this
  // object stay in the lists, and the flag makes GetAllConnectedParts report the failure at the
  // end.
  _platformErrorInWalk = true;
  return S_OK;
}

long KOVAL3dRetrieveLogicalNetwork::RefineListOfConnParts(
    KOVBaseUnknown* current, KOVBaseUnknown* ownPort, KOVBaseUnknown* connected,
    KOVBaseUnknown* connectedPort, KOVBaseUnknown_var& marked,
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& extremities,
    KOVListValKOVBaseUnknown_var& equipmentSide, KOVListValKOVBaseUnknown_var& extremityPorts) {
  if (Query<KOVITevObject>(current) == NULL_var || Query<KOVITevObject>(connected) == NULL_var)
    return Traced(__LINE__, "RefineListOfConnParts");
  const KOVBaseUnknown_var other(connected);
  const KOVBaseUnknown_var object(current);
  // A name that cannot be read is a failure, not an object that ends the network.
  if (!ApplicationOf(connected, Emptied(_applicationRead)))
    return Traced(__LINE__, "RefineListOfConnParts");
  // Read off at once, because the text is shared with the route and branch tests and would not
  // survive one of them.
  const bool unnamed = _applicationRead.IsNull() != 0;
  const bool otherIsEquipment = IsLogicalEquipment(other) != 0;
  if (otherIsEquipment) {
    // The near side of an equipment is recorded only if it is a member, so a linked object, which
    // is an extremity, does not get into this list.
    if (IsListed(members, current))
      equipmentSide.Append(object);
  } else if (unnamed) {
    // Marking makes EnterObject drop the connection, so the network ends before the unnamed object
    // and it is not listed by this method. An equipment without a name is not marked.
    marked = other;
  }
  // The specific hook is skipped once the object is marked or when the current object is an
  // equipment. A connected equipment gets to it in mode 4 but not in mode 5.
  if (marked == NULL_var && !IsLogicalEquipment(object) &&
      (_RetrievalMode == 4 || !otherIsEquipment)) {
    if (FAILED(UpdateDataMembersSpecific(current, ownPort, connected, connectedPort, marked,
                                         members, extremities, extremityPorts)))
      return Traced(__LINE__, "RefineListOfConnParts");
  }
  return S_OK;
}
