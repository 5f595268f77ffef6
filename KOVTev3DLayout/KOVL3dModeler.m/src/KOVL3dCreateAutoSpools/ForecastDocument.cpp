// The spool forecast document: the holder's records as SpoolList, and the objects the last
// analysis left out of spools as Listofotherparts. A part of the content that cannot be built
// is left out; only the document itself and its writing fail the dump.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "KOVIAlias.h"
#include "KOVIBuildPath.h"
#include "KOVITevAttribute.h"
#include "KOVITevGroupable.h"
#include "KOVITevObject.h"
#include "KOVIVrqParm.h"
#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVPathElement.h"
#include "KOVTevPLMServices.h"
#include "KOVTevServListTool.h"
#include "KovXmlItfExt.h"

using KOVL3d::Into;
using KOVL3d::Query;

namespace {

namespace fs = std::filesystem;

// Appends the child to the parent; false when either is missing or the append fails.
bool Append(KOVIDOMNode* parent, KOVIDOMNode* child) {
  // The DOM call hands back the appended node, which nobody needs here; the variable only receives
  // it.
  KOVIDOMNode_var appended;
  return parent && child && SUCCEEDED(parent->AppendChild(child, Into(appended)));
}

// The target's directory and a name beside the target that no other write uses.
fs::path TemporaryBeside(const fs::path& target) {
  // The process id keeps processes apart and the atomic serial keeps threads of one process apart.
  // The second write of process 812 to list.xml uses list.xml.tmp-812-2. Staying in the target's
  // directory lets the final rename work within one file system.
  static std::atomic<unsigned> serial{0};
  fs::path temporary = target;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  return temporary;
}

// A file that goes when the writing does not get as far as keeping it.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : _path(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Removal takes an error code so that nothing is thrown from the destructor. It also does no
  // harm when the writing failed before the file existed.
  ~TemporaryFile() {
    std::error_code ignored;
    if (!_kept)
      fs::remove(_path, ignored);
  }
  const fs::path& Path() const { return _path; }
  void Keep() { _kept = true; }

 private:
  fs::path _path;
  bool _kept = false;
};

// The shared holder, taken for a scope and given back on every way out of it.
class TakenHolder {
 public:
  // The holder may be null, and users of get() must test it. Copying is ruled out below so that
  // one taking is matched by one giving back.
  TakenHolder() : _holder(KOVL3dAutoSpoolData::GetAutoSpoolDataObject()) {}
  TakenHolder(const TakenHolder&) = delete;
  TakenHolder& operator=(const TakenHolder&) = delete;
  ~TakenHolder() { KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject(); }
  KOVL3dAutoSpoolData* get() const { return _holder; }

 private:
  KOVL3dAutoSpoolData* _holder;
};

}  // namespace

// Creates elements from the document that DumpSpoolListToXML has put in the member. Without that
// document the result is null, so every caller tests for null before using the element.
KOVIDOMElement_var KOVL3dCreateAutoSpools::NewElement(const char* name) {
  KOVIDOMElement_var element;
  if (_ForecastDocument)
    _ForecastDocument->CreateElement(name, Into(element));
  return element;
}

// Builds the document in memory, writes it to a temporary file and renames that over iPath. An
// empty path gives E_INVALIDARG; an unusable target or a failed build or write gives E_FAIL.
long KOVL3dCreateAutoSpools::DumpSpoolListToXML(KOVUnicodeString iPath) {
  if (iPath.GetLengthInChar() == 0)
    return E_INVALIDARG;
  // The path is checked before anything is made: the file goes into an existing directory,
  // and a directory is never replaced.
  std::error_code error;
  const fs::path target(iPath.ToUtf8());
  // A bare name such as list.xml has no parent path, and an empty directory would fail the test
  // below, so the current directory stands in for it.
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The target is examined without following a link, so a link to a directory passes and is later
  // replaced itself. The parent is examined through links, so a linked directory is accepted.
  if (fs::is_directory(fs::symlink_status(target, error)) || !fs::is_directory(directory, error))
    return E_FAIL;

  // A platform error raised while the document is made or written fails the dump.
  return KOVL3d::Guarded([&]() -> long {
    KOVIXMLDOMDocumentBuilder_var builder;
    long rc = CreateKOVIXMLDOMDocumentBuilder(CLSID_XML4C_DOM, Into(builder));
    if (FAILED(rc) || builder == NULL_var)
      return E_FAIL;
    KOVIDOMImplementation_var implementation;
    rc = builder->GetDOMImplementation(Into(implementation));
    if (FAILED(rc) || implementation == NULL_var)
      return E_FAIL;
    KOVIDOMDocument_var document;
    // The document comes with its root element already made from this name, which is why the root
    // is fetched below and not created.
    rc = implementation->CreateDocument("", "SpoolForecastList", nullptr, Into(document));
    if (FAILED(rc))
      return E_FAIL;
    // The document has to be in the member before any node is built, since NewElement and thus all
    // the node methods draw on it.
    KOVL3d::HoldQueried(_ForecastDocument, document);
    if (!_ForecastDocument)
      return E_FAIL;
    KOVIDOMElement_var root;
    rc = _ForecastDocument->GetDocumentElement(Into(root));
    if (FAILED(rc) || root == NULL_var)
      return E_FAIL;

    // SpoolList goes before Listofotherparts. Either one can be absent: with no spools at all the
    // first getter fails and the file is still written with the rest.
    KOVIDOMNode_var spoolList, otherParts;
    if (SUCCEEDED(GetSpoolListNode(spoolList)) && spoolList != NULL_var)
      Append(root, spoolList);
    if (SUCCEEDED(GetListofotherpartsNode(otherParts)) && otherParts != NULL_var)
      Append(root, otherParts);

    // Names and values are matched by position, so an option must be appended to both lists
    // together.
    KOVListValKOVUnicodeString names, values;
    names.Append("KOVExpandEntityReferences");
    values.Append("true");
    names.Append("KOVEncoding");
    values.Append("UTF-8");
    names.Append("KOVIndentation");
    values.Append("1");
    names.Append("KOVIndentationCharacter");
    values.Append("\t");
    names.Append("KOVLineSeparator");
    values.Append("\n");
    // Written beside the target and renamed over it: a failed write leaves the target as it
    // was, and a link at the target is replaced, not followed.
    TemporaryFile temporary(TemporaryBeside(target));
    // On failure the return destroys temporary, which deletes whatever was partly written.
    rc = builder->WriteToFile(_ForecastDocument, KOVUnicodeString(temporary.Path().string()), names,
                              values);
    if (FAILED(rc))
      return E_FAIL;
    std::error_code renamed;
    // On POSIX systems the rename swaps the file in one step, so a reader of the target sees the
    // old content or the complete new one.
    fs::rename(temporary.Path(), target, renamed);
    if (renamed)
      return E_FAIL;
    // From here the content lives under the target's name, and the temporary name no longer needs
    // removing.
    temporary.Keep();
    return S_OK;
  });
}

// The list is built whole or not at all: a spool that cannot be built fails the complete
// SpoolList. The caller's node is set only at the end, so it stays untouched on failure.
long KOVL3dCreateAutoSpools::GetSpoolListNode(KOVIDOMNode_var& node) {
  KOVIDOMElement_var spoolList = NewElement("SpoolList");
  if (spoolList == NULL_var)
    return E_FAIL;
  // Held until the function returns, because GetSpoolNode reads the records from the holder again
  // for each index.
  const TakenHolder taken;
  KOVL3dAutoSpoolData* holder = taken.get();
  long rc = holder ? S_OK : E_FAIL;
  KOVListPtrKOVL3dFluSpoolData records;
  if (holder)
    holder->GetSpoolList(records);
  // This covers both a missing holder and one without records, so an empty SpoolList element is
  // not produced.
  if (records.Size() == 0)
    rc = E_FAIL;
  for (int i = 1; SUCCEEDED(rc) && i <= records.Size(); ++i) {
    KOVIDOMNode_var spool;
    rc = GetSpoolNode(i, holder, spool);
    if (SUCCEEDED(rc) && !Append(spoolList, spool))
      rc = E_FAIL;
  }
  if (FAILED(rc))
    return E_FAIL;
  node = spoolList;
  return S_OK;
}

// The index counts from 1 and is checked against the records as read now. A spool without members,
// without a line identifier or with a null member fails, which in turn fails the list in
// GetSpoolListNode.
long KOVL3dCreateAutoSpools::GetSpoolNode(int index, KOVL3dAutoSpoolData* holder,
                                          KOVIDOMNode_var& node) {
  if (!holder)
    return E_INVALIDARG;
  KOVListPtrKOVL3dFluSpoolData records;
  holder->GetSpoolList(records);
  if (index < 1 || index > records.Size() || !records[index])
    return E_FAIL;
  KOVL3dFluSpoolData* record = records[index];
  KOVListValKOVBaseUnknown_var members;
  record->GetSpoolMembersList(members);
  KOVUnicodeString lineId;
  if (members.Size() == 0 || FAILED(GetSpoolLineIDName(index, holder, lineId)))
    return E_FAIL;
  KOVIDOMElement_var spool = NewElement("Spool");
  if (spool == NULL_var)
    return E_FAIL;
  for (KOVBaseUnknown_var& member : members) {
    KOVIDOMNode_var memberNode;
    if (FAILED(GetSpoolMemberNode(member, memberNode)) || !Append(spool, memberNode))
      return E_FAIL;
  }
  KOVUnicodeString number, name;
  // Number is the size of the member list, so any insulation among the members counts too: three
  // pipes and two insulations give 5.
  number.BuildFromNum(members.Size(), "%d");
  record->GetSpoolName(name);
  spool->SetAttribute("LineID", lineId);
  spool->SetAttribute("Mode", "Preliminary design");
  spool->SetAttribute("Number", number);
  spool->SetAttribute("Name", name);
  node = spool;
  return S_OK;
}

// Reduces the members' groups to one text. Members in L1 and L1 give L1, members in L1 and L2 give
// MultipleLineID, and members without a group give UNSET. Only the first group of a member is
// considered.
long KOVL3dCreateAutoSpools::GetSpoolLineIDName(int index, KOVL3dAutoSpoolData* holder,
                                                KOVUnicodeString& lineId) {
  if (!holder)
    return E_INVALIDARG;
  KOVListPtrKOVL3dFluSpoolData records;
  holder->GetSpoolList(records);
  if (index < 1 || index > records.Size() || !records[index])
    return E_FAIL;
  KOVListValKOVBaseUnknown_var members;
  records[index]->GetSpoolMembersList(members);
  if (members.Size() == 0)
    return E_FAIL;
  std::set<std::string> distinct;
  KOVUnicodeString identifier(" ");
  for (const KOVBaseUnknown_var& member : members) {
    const KOVITevGroupable_var groupable = Query<KOVITevGroupable>(member);
    // A member that cannot be asked for its groups fails the spool, while one that merely has no
    // groups is passed over and does not affect the result.
    if (groupable == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var groups;
    groupable->ListGroups(groups, 0);
    if (groups.Size() == 0)
      continue;
    KOVUnicodeString read;
    if (SUCCEEDED(KOVTevPLMServices::GetPLMID(groups[1], read)))
      identifier = read;
    distinct.insert(identifier.ToUtf8());
  }
  // The loop inserts identifier after each change to it, so with a single distinct entry the
  // variable still holds exactly that entry.
  if (distinct.size() == 1)
    lineId = identifier;
  else
    lineId = distinct.empty() ? "UNSET" : "MultipleLineID";
  return S_OK;
}

// The three children are optional. One that cannot be built is left out and the member is still
// listed, so a failure here means a null member or an element that could not be made.
long KOVL3dCreateAutoSpools::GetSpoolMemberNode(KOVBaseUnknown_var& member, KOVIDOMNode_var& node) {
  if (member == NULL_var)
    return E_INVALIDARG;
  KOVIDOMElement_var element = NewElement("Member");
  if (element == NULL_var)
    return E_FAIL;
  KOVIDOMNode_var instance, subpart, structure;
  if (SUCCEEDED(GetSpoolMemberInstanceNameNode(member, instance)) && instance != NULL_var)
    Append(element, instance);
  if (SUCCEEDED(GetSpoolMemberSubpartTypeNode(member, subpart)) && subpart != NULL_var)
    Append(element, subpart);
  if (SUCCEEDED(GetstructurepathNode(member, structure)) && structure != NULL_var)
    Append(element, structure);
  node = element;
  return S_OK;
}

long KOVL3dCreateAutoSpools::GetSpoolMemberInstanceNameNode(KOVBaseUnknown_var& member,
                                                            KOVIDOMNode_var& node) {
  KOVIDOMElement_var element = NewElement("Instance");
  if (element == NULL_var)
    return E_FAIL;
  KOVUnicodeString name;
  // A member whose name cannot be read still gets its Instance element, with an empty name.
  if (FAILED(KOVTevPLMServices::GetInstanceName(member, name)))
    name = "";
  if (FAILED(element->SetAttribute("Name", name)))
    return E_FAIL;
  node = element;
  return S_OK;
}

long KOVL3dCreateAutoSpools::GetSpoolMemberSubpartTypeNode(KOVBaseUnknown_var& member,
                                                           KOVIDOMNode_var& node) {
  KOVUnicodeString type;
  // Insulation is recognised by its place in the list that UpdateListOfObjForSpool fills, so the
  // analysis must have run on this same object. It is tested first because the attribute read
  // below is meant for the other parts.
  if (KOVTevServListTool::LocateInList(_ListOfInsulationMembers, member) > 0) {
    type = "Insulation";
  } else {
    const KOVITevObject_var object = Query<KOVITevObject>(member);
    KOVUnicodeString application;
    if (object == NULL_var || FAILED(object->GetApplicationName(application)))
      return E_FAIL;
    // The attribute is read from the sub-object chosen by the application name, so that name has
    // to be obtained first.
    const KOVITevAttribute_var attributes =
        KOVL3d::SubObject<KOVITevAttribute>(object, application);
    if (attributes == NULL_var)
      return E_FAIL;
    KOVIVrqParm_var value;
    const long rc = attributes->GetAttribute("V_SubPartType", Into(value));
    if (FAILED(rc) || value == NULL_var)
      return E_FAIL;
    type = value->Show();
  }
  KOVIDOMElement_var element = NewElement("Subpart");
  if (element == NULL_var || FAILED(element->SetAttribute("Type", type)))
    return E_FAIL;
  node = element;
  return S_OK;
}

// Writes the path from the top down with a backslash before each element. Elements with aliases A
// and B give \A\B; an element without an alias between them gives \A\\B, so the depth can still be
// read from the text.
long KOVL3dCreateAutoSpools::GetstructurepathNode(KOVBaseUnknown_var& member,
                                                  KOVIDOMNode_var& node) {
  const KOVIBuildPath_var buildPath = Query<KOVIBuildPath>(member);
  if (buildPath == NULL_var)
    return E_FAIL;
  KOVSmartPtr<KOVPathElement> path;
  const long rc = buildPath->ExtractPathElement(nullptr, Into(path));
  if (FAILED(rc) || path == NULL_var)
    return E_FAIL;
  KOVUnicodeString text;
  // The loop below moves a position inside the path, which has to be set to the top first.
  path->InitToTopElement();
  while (KOVBaseUnknown* element = path->NextChildElement()) {
    text += "\\";
    if (const KOVIAlias_var alias = Query<KOVIAlias>(element); alias != NULL_var)
      text += alias->GetAlias();
  }
  KOVIDOMElement_var structure = NewElement("Structure");
  // The platform's narrow form of a text is UTF-8, so every character is kept.
  if (structure == NULL_var || FAILED(structure->SetAttribute("Path", text.ConvertToChar())))
    return E_FAIL;
  node = structure;
  return S_OK;
}

// The results of the five getters are not tested: a getter that fails leaves its entry null, and
// null entries are not appended. The array order is the order in the document. With nothing left
// out of the spools the element is still made, without children.
long KOVL3dCreateAutoSpools::GetListofotherpartsNode(KOVIDOMNode_var& node) {
  KOVIDOMElement_var element = NewElement("Listofotherparts");
  if (element == NULL_var)
    return E_FAIL;
  KOVIDOMNode_var lists[5];
  GetListofsingleElementsNode(lists[0]);
  GetListofObjWithForbidInputBehavNode(lists[1]);
  GetListofObjWithForbidBorderBehavNode(lists[2]);
  GetListofObjWithBorderBorderBehavNode(lists[3]);
  GetListofObjWithForbidForbidBehavNode(lists[4]);
  for (const KOVIDOMNode_var& list : lists)
    if (list != NULL_var)
      Append(element, list);
  node = element;
  return S_OK;
}

// Shared by the five lists below. An empty list fails, so its element does not appear. With three
// objects of which the second is null, skipFailed gives an element with two members, while without
// it the whole list fails.
long KOVL3dCreateAutoSpools::GetObjectListNode(const char* name,
                                               const KOVListValKOVBaseUnknown_var& objects,
                                               bool skipFailed, KOVIDOMNode_var& node) {
  if (objects.Size() == 0)
    return E_FAIL;
  KOVIDOMElement_var element = NewElement(name);
  if (element == NULL_var)
    return E_FAIL;
  // Each object is copied because GetPLMIDMemberNode takes a reference it could change, and the
  // list is const.
  for (KOVBaseUnknown_var object : objects) {
    KOVIDOMNode_var member;
    if (FAILED(GetPLMIDMemberNode(object, member)) || member == NULL_var) {
      if (skipFailed)
        continue;
      return E_FAIL;
    }
    if (!Append(element, member))
      return E_FAIL;
  }
  node = element;
  return S_OK;
}

// This list and the forbid-input one tolerate objects that cannot be written.
long KOVL3dCreateAutoSpools::GetListofsingleElementsNode(KOVIDOMNode_var& node) {
  return GetObjectListNode("ListofSingleElements", _ListOfSingleElements, true, node);
}
long KOVL3dCreateAutoSpools::GetListofObjWithForbidInputBehavNode(KOVIDOMNode_var& node) {
  return GetObjectListNode("ListOfObjWithForbidInputBehav", _ListOfForbidInputObjs, true, node);
}
// This list and the two after it pass false, so one object that cannot be written drops the whole
// list from the document.
long KOVL3dCreateAutoSpools::GetListofObjWithForbidBorderBehavNode(KOVIDOMNode_var& node) {
  return GetObjectListNode("ListOfObjWithForbidBorderBehav", _ListOfForbidBorderObjs, false, node);
}
long KOVL3dCreateAutoSpools::GetListofObjWithBorderBorderBehavNode(KOVIDOMNode_var& node) {
  return GetObjectListNode("ListOfObjWithBorderBorderBehav", _ListOfBorderBorderObjs, false, node);
}
long KOVL3dCreateAutoSpools::GetListofObjWithForbidForbidBehavNode(KOVIDOMNode_var& node) {
  return GetObjectListNode("ListOfObjWithForbidForbidBehav", _ListOfForbidForbidObjs, false, node);
}

// Unlike the Member elements of a spool, which have children, this one carries the object's
// identifier in its Name attribute.
long KOVL3dCreateAutoSpools::GetPLMIDMemberNode(KOVBaseUnknown_var& object, KOVIDOMNode_var& node) {
  if (object == NULL_var)
    return E_INVALIDARG;
  KOVIDOMElement_var element = NewElement("Member");
  if (element == NULL_var)
    return E_FAIL;
  KOVUnicodeString id;
  // An unreadable identifier becomes a blank so that the object is still listed. It therefore does
  // not count as a failure for skipFailed.
  if (FAILED(KOVTevPLMServices::GetPLMID(object, id)))
    id = " ";
  if (FAILED(element->SetAttribute("Name", id)))
    return E_FAIL;
  node = element;
  return S_OK;
}
