// The spool forecast document: the holder's records as spools with their members, the objects
// left out of spools, and a write that replaces the file whole or leaves it as it was.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dCreateAutoSpools.h"
#include "control/Faults.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
namespace fs = std::filesystem;

// The using-declarations republish inherited members as public, so a test can fill the engine's
// lists by hand and then dump them without running an analysis.
struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::_ListOfBorderBorderObjs;
  using KOVL3dCreateAutoSpools::_ListOfForbidInputObjs;
  using KOVL3dCreateAutoSpools::_ListOfInsulationMembers;
  using KOVL3dCreateAutoSpools::_ListOfSingleElements;
};

// An element of the parsed document: its name, attributes in order and children.
struct Node {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<Node> children;
  std::string Attribute(const std::string& key) const {
    for (const auto& [k, v] : attributes)
      if (k == key)
        return v;
    return "<none>";
  }
  // The names come in document order, so comparing the result checks the presence, number and
  // order of the children at once.
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (const Node& child : children)
      names.push_back(child.name);
    return names;
  }
};

// Copies the libxml tree into plain values by recursion, so the result outlives the xmlFreeDoc in
// Dump. The node is dereferenced at once and must not be null.
Node Read(xmlNodePtr node) {
  Node read{reinterpret_cast<const char*>(node->name), {}, {}};
  for (xmlAttrPtr a = node->properties; a; a = a->next) {
    // xmlNodeGetContent returns a string allocated for the caller. It is copied into the attribute
    // list before xmlFree gives it back.
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    read.attributes.emplace_back(reinterpret_cast<const char*>(a->name),
                                 reinterpret_cast<const char*>(value));
    xmlFree(value);
  }
  // The indentation of the document is parsed as text nodes between the elements. Skipping them
  // lets the tests index children by element: children[0] is the first element, not a line break.
  for (xmlNodePtr child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE)
      read.children.push_back(Read(child));
  return read;
}

// Binary mode keeps the bytes as they are on disk, which the test for carriage returns depends on.
// A file that cannot be opened reads as an empty string.
std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ForecastDocument : public KOVTest::NetworkScene {
 protected:
  void SetUp() override {
    NetworkScene::SetUp();
    Builder::BindBuildPath("SpoolPart");
    // The process id and the test name make the directory distinct, so test processes running side
    // by side do not write into each other's files.
    directory = fs::temp_directory_path() /
                ("forecast-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory);
  }
  void TearDown() override {
    // One test takes the write permission away from the directory. Restoring it first lets
    // remove_all delete the entries even when that test stopped halfway.
    fs::permissions(directory, fs::perms::owner_all);
    fs::remove_all(directory);
    // Gives back one use of the shared holder for each call of Forecast, so no records reach the
    // next test. With held at 2 the body runs twice.
    while (held-- > 0)
      KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
    NetworkScene::TearDown();
  }

  KOVIPLMNavOccurrence_var Part(const std::string& name) {
    KOVIPLMNavOccurrence_var part = B().NetworkPart(Root(), "SpoolPart", name, 2);
    // This is the type the document shows for the part, unless the engine lists the part among its
    // insulation members.
    Builder::SetAttribute(part, "V_SubPartType", "Pipe");
    return part;
  }
  // The holder takes records of these members, named Spool-1, Spool-2, ...
  void Forecast(const std::vector<std::vector<KOVBaseUnknown*>>& spools) {
    // The records are passed on as pointers and not deleted by this fixture; TearDown only gives
    // back the uses of the holder.
    KOVListPtrKOVL3dFluSpoolData records;
    // The numbering restarts with each call, so a second Forecast in one test would name its first
    // record Spool-1 again.
    int counter = 1;
    for (const auto& members : spools) {
      auto* record = new KOVL3dFluSpoolData();
      KOVListValKOVBaseUnknown_var list;
      for (KOVBaseUnknown* member : members)
        list.Append(KOVBaseUnknown_var(member));
      record->SetSpoolMembersList(list);
      record->SetSpoolName(KOVUnicodeString(("Spool-" + std::to_string(counter++)).c_str()));
      records.Append(record);
    }
    // Counted together with the GetAutoSpoolDataObject below, because TearDown must match each of
    // these gets with one removal.
    ++held;
    KOVL3dAutoSpoolData::GetAutoSpoolDataObject()->AppendSpoolList(records);
  }
  // Writes the document, checks the return code and parses the file back. The check is an EXPECT
  // because gtest's ASSERT macros cannot be used in a function that returns a value.
  Node Dump(Engine& engine, const fs::path& file, long expected = S_OK) {
    EXPECT_EQ(expected, engine.DumpSpoolListToXML(KOVUnicodeString(file.string())));
    xmlDocPtr doc = xmlReadFile(file.string().c_str(), nullptr, XML_PARSE_NONET);
    // A file that is missing or does not parse gives a Node with an empty name and no children, so
    // callers check the children before indexing them.
    if (!doc)
      return {};
    Node top = Read(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return top;
  }

  fs::path directory;
  int held = 0;
};

TEST_F(ForecastDocument, SpoolsAndOtherPartsAreLaidOutElementByElement) {
  KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B"), c = Part("C"), d = Part("D");
  const KOVBaseUnknown_var l1 = Builder::LogicalLine("L1"), l2 = Builder::LogicalLine("L2");
  Builder::SetPLMID(l1, "LINE-1");
  Builder::SetPLMID(l2, "LINE-2");
  Builder::AddToLogicalLine(a, l1);
  Builder::AddToLogicalLine(b, l1);
  Builder::AddToLogicalLine(c, l2);
  Builder::SetPLMID(c, "PLM-C");
  // The three spools cover the three forms of LineID: A and B are both on L1 and give LINE-1, B
  // and C are on different lines and give MultipleLineID, and D is on none and gives UNSET. B may
  // stand in two records.
  Forecast({{a, b}, {b, c}, {d}});
  Engine engine;
  engine._ListOfInsulationMembers.Append(KOVBaseUnknown_var(d));
  engine._ListOfSingleElements.Append(KOVBaseUnknown_var(c));
  engine._ListOfSingleElements.Append(KOVBaseUnknown_var(d));  // no identifier: " "
  engine._ListOfBorderBorderObjs.Append(KOVBaseUnknown_var(c));

  const fs::path file = directory / "forecast.xml";
  const Node document = Dump(engine, file);
  EXPECT_EQ("SpoolForecastList", document.name);
  ASSERT_EQ((std::vector<std::string>{"SpoolList", "Listofotherparts"}), document.ChildNames());
  const Node& spools = document.children[0];
  // The fatal assertions on sizes and names come before the indexing they protect; a wrong layout
  // then ends the test instead of reading past a vector.
  ASSERT_EQ(3u, spools.children.size());
  const Node& first = spools.children[0];
  // The attributes are compared as a vector of pairs, so their order in the file is checked as
  // well as their values.
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"LineID", "LINE-1"},
                                                              {"Mode", "Preliminary design"},
                                                              {"Number", "2"},
                                                              {"Name", "Spool-1"}}),
            first.attributes);
  ASSERT_EQ((std::vector<std::string>{"Member", "Member"}), first.ChildNames());
  const Node& member = first.children[0];
  // Fixes the order that the index accesses below rely on: 0 is Instance, 1 is Subpart and 2 is
  // Structure.
  ASSERT_EQ((std::vector<std::string>{"Instance", "Subpart", "Structure"}), member.ChildNames());
  EXPECT_EQ("A", member.children[0].Attribute("Name"));
  EXPECT_EQ("Pipe", member.children[1].Attribute("Type"));
  EXPECT_EQ("\\\\A", member.children[2].Attribute("Path"));  // the plant gives no alias
  EXPECT_EQ("MultipleLineID", spools.children[1].Attribute("LineID"));
  EXPECT_EQ("UNSET", spools.children[2].Attribute("LineID"));
  // D was made with the sub-part type Pipe like the others, so this shows that the engine's
  // insulation list takes precedence over the part's own attribute.
  EXPECT_EQ("Insulation", spools.children[2].children[0].children[1].Attribute("Type"));

  const Node& others = document.children[1];
  // Just the two lists filled above have an element here; _ListOfForbidInputObjs was left empty
  // and adds none.
  ASSERT_EQ((std::vector<std::string>{"ListofSingleElements", "ListOfObjWithBorderBorderBehav"}),
            others.ChildNames());
  ASSERT_EQ(2u, others.children[0].children.size());
  // These entries carry the PLM identifier, so C appears as PLM-C here and not under the name it
  // was built with.
  EXPECT_EQ("PLM-C", others.children[0].children[0].Attribute("Name"));
  EXPECT_EQ(" ", others.children[0].children[1].Attribute("Name"));

  const std::string text = Text(file);
  // A find result of 0 means that the file starts with exactly this text, which pins the
  // declaration, the line breaks and the indentation by tabs. The parsed tree cannot show these,
  // as Read drops the text nodes.
  EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" "
                          "encoding=\"UTF-8\"?>\n<SpoolForecastList>\n\t<SpoolList>\n\t\t<Spool "));
  EXPECT_EQ(std::string::npos, text.find('\r'));
}

TEST_F(ForecastDocument, ASpoolWithoutMembersOrAnEmptyHolderLeavesTheSpoolListOut) {
  KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B");
  Engine engine;
  // Forecast has not been called yet, so this dump meets a holder without records.
  EXPECT_EQ((std::vector<std::string>{"Listofotherparts"}),
            Dump(engine, directory / "empty.xml").ChildNames());
  // One record without members is enough to drop the whole SpoolList: Spool-1, which has A and B,
  // is missing from the document too.
  Forecast({{a, b}, {}});
  EXPECT_EQ((std::vector<std::string>{"Listofotherparts"}),
            Dump(engine, directory / "one-empty.xml").ChildNames());
}

TEST_F(ForecastDocument, NamesAndPathsOutsideAsciiRoundTripAsUtf8) {
  KOVIPLMNavOccurrence_var a = Part("é日本"), b = Part("B");
  Forecast({{a, b}});
  Engine engine;
  // The directory, the file name and the part name all hold characters outside ASCII, so both the
  // path handling and the content are exercised. Dump reads the file back through the same path.
  const fs::path sub = directory / "日本é";
  fs::create_directories(sub);
  const Node document = Dump(engine, sub / "prévision.xml");
  ASSERT_FALSE(document.children.empty());
  const Node& member = document.children[0].children[0].children[0];
  EXPECT_EQ("é日本", member.children[0].Attribute("Name"));
  EXPECT_EQ("\\\\é日本", member.children[2].Attribute("Path"));
}

TEST_F(ForecastDocument, BadPathsFailBeforeAnythingIsWritten) {
  Engine engine;
  // An empty path is rejected as an argument, while a path that names a directory or lies in a
  // missing one fails as an operation, with a different code.
  EXPECT_EQ(E_INVALIDARG, engine.DumpSpoolListToXML(""));
  EXPECT_EQ(E_FAIL, engine.DumpSpoolListToXML(KOVUnicodeString(directory.string())));
  EXPECT_EQ(E_FAIL, engine.DumpSpoolListToXML(
                        KOVUnicodeString((directory / "missing" / "f.xml").string())));
  // An empty directory shows that the failed calls left no temporary file behind and did not
  // create the missing directory.
  EXPECT_TRUE(fs::is_empty(directory));
}

TEST_F(ForecastDocument, AFailedWriteLeavesTheExistingFileAndNoHalfDocument) {
  KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B");
  Forecast({{a, b}});
  Engine engine;
  const fs::path file = directory / "forecast.xml";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the engine touches it.
  std::ofstream(file) << "previous";
  {
    // The fault is in force for this block only, so the dumps further down write for real.
    KOVStandIn::ScopedFault fault("KOVIXMLDOMDocumentBuilder::WriteToFile",
                                  KOVStandIn::FaultKind::Fail, KOVStandIn::FaultCount::Always,
                                  KOVStandIn::FaultPhase::OnReturn);
    EXPECT_EQ(E_FAIL, engine.DumpSpoolListToXML(KOVUnicodeString(file.string())));
  }
  EXPECT_EQ("previous", Text(file));
  // A directory that cannot be written to (it can, for the superuser).
  fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not stop the superuser, so the effective access is asked for and the
  // failure is expected only where the write would really be refused.
  if (::access(directory.c_str(), W_OK) != 0) {
    EXPECT_EQ(E_FAIL, engine.DumpSpoolListToXML(KOVUnicodeString(file.string())));
    EXPECT_EQ("previous", Text(file));
  }
  // The steps below create, remove and replace entries in the directory, which needs the write
  // permission back.
  fs::permissions(directory, fs::perms::owner_all);
  // The complete listing is compared with the one expected file, so a temporary file left by
  // either failed write would show up here.
  EXPECT_EQ((std::vector<fs::path>{file}),
            std::vector<fs::path>(fs::directory_iterator(directory), fs::directory_iterator()));

  // A link at the target is replaced by the document; what it pointed at stays as it was.
  const fs::path elsewhere = directory / "elsewhere.xml";
  std::ofstream(elsewhere) << "elsewhere";
  fs::remove(file);
  fs::create_symlink(elsewhere, file);
  EXPECT_EQ(S_OK, engine.DumpSpoolListToXML(KOVUnicodeString(file.string())));
  // Writing through the link would have left the link in place and overwritten elsewhere.xml. A
  // regular file here and the old text there show that the directory entry itself was replaced.
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ("elsewhere", Text(elsewhere));
  // A second dump replaces the held document and leaves the first file alone.
  const std::string first = Text(file);
  // The same engine is used again, so anything kept from the previous dump must not lead it back
  // to the first path.
  EXPECT_EQ(S_OK, engine.DumpSpoolListToXML(KOVUnicodeString((directory / "second.xml").string())));
  EXPECT_EQ(first, Text(file));
}

}  // namespace
