// Message catalogues read from the catalogue path, traces switched on by name, and the
// document that holds the model objects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "KOVDictionary.h"
#include "KOVMsgCatalog.h"
#include "KOVObject.h"
#include "KOVTrace.h"
#include "control/ObjectControl.h"
#include "model/Model.h"
#include "support/Scene.h"

namespace {

// Taken from this source file's own path, so the catalogues are found whatever the working
// directory, as long as the path given to the compiler still leads there at run time.
const std::filesystem::path kCatalogDir =
    std::filesystem::path(__FILE__).parent_path() / "catalogs";
constexpr const char* kCatalog = "KOVStandInTest";

class CatalogTest : public KOVTest::Scene {
 protected:
  // Catalogues are looked up once per name: the path is set before the first lookup.
  void SetUp() override {
    Scene::SetUp();
    // The last argument makes setenv replace a value already in the environment. The variable is
    // not put back, so it stays set for later tests in the same process.
    ASSERT_EQ(setenv("KOV_MSGCATALOG_PATH", kCatalogDir.c_str(), 1), 0);
  }

  // Builds a message and passes the parameter list by address even when it is empty. Getting
  // "default" back tells a test that the entry was not found.
  static KOVUnicodeString Message(const KOVString& catalog, const KOVString& key,
                                  const KOVListValKOVUnicodeString& parameters = {},
                                  const KOVUnicodeString& defaultText = "default") {
    return KOVMsgCatalog::BuildMessage(catalog, key, &parameters, defaultText);
  }
};

TEST_F(CatalogTest, EntryTextHasItsParametersPutIn) {
  // The first parameter replaces /p1 and the second /p2, by their order in the list.
  EXPECT_EQ(Message(kCatalog, "Greeting", {"Ada", "Bob"}),
            KOVUnicodeString("Hello Ada, from Bob."));
  // A parameter that was not given stays as written.
  EXPECT_EQ(Message(kCatalog, "Greeting", {"Ada"}), KOVUnicodeString("Hello Ada, from /p2."));
  // Without a parameter list the text comes back with its placeholders standing.
  EXPECT_EQ(KOVMsgCatalog::BuildMessage(kCatalog, "Greeting"),
            KOVUnicodeString("Hello /p1, from /p2."));
  EXPECT_EQ(Message(kCatalog, "Plain"), KOVUnicodeString("No parameters here"));
  EXPECT_EQ(Message(kCatalog, "Indented"), KOVUnicodeString("Key and text set apart"));
  EXPECT_EQ(Message(kCatalog, "Quoted"), KOVUnicodeString("Say \"hi\""));
  // The text holds a sign outside ASCII, which must come through the reading of the file
  // unchanged.
  EXPECT_EQ(Message(kCatalog, "Accented", {"12.5"}), KOVUnicodeString("Longueur ≥ 12.5 mm"));
}

TEST_F(CatalogTest, MissingEntriesAndCataloguesGiveTheDefaultText) {
  const KOVListValKOVUnicodeString parameters{"R1"};
  // The default text has its parameters put in as well, so every fallback below must read "Route
  // R1 failed" and not show /p1.
  const KOVUnicodeString fallback("Route /p1 failed");
  const KOVUnicodeString expected("Route R1 failed");
  EXPECT_EQ(Message(kCatalog, "NoSuchKey", parameters, fallback), expected);
  // The keys Commented and Unterminated are treated just like a key that does not exist.
  EXPECT_EQ(Message(kCatalog, "Commented", parameters, fallback), expected);
  EXPECT_EQ(Message(kCatalog, "Unterminated", parameters, fallback), expected);
  EXPECT_EQ(Message("KOVStandInNoSuchCatalog", "Greeting", parameters, fallback), expected);
  // The default text plays no part once the entry is found.
  EXPECT_EQ(Message(kCatalog, "Greeting", {}, KOVUnicodeString()),
            KOVUnicodeString("Hello /p1, from /p2."));

  EXPECT_EQ(KOVMsgCatalog::HasMessage(kCatalog, "Greeting"), 1);
  EXPECT_EQ(KOVMsgCatalog::HasMessage(kCatalog, "Commented"), 0);
  EXPECT_EQ(KOVMsgCatalog::HasMessage(kCatalog, "NoSuchKey"), 0);
  EXPECT_EQ(KOVMsgCatalog::HasMessage("KOVStandInNoSuchCatalog", "Greeting"), 0);
}

TEST_F(CatalogTest, NamesThatLeadOutOfTheCatalogueDirectoriesAreRefused) {
  // Each of these names reaches the test catalogue file when taken as a path.
  const std::string name(kCatalog);
  // From the catalogue directory, the first name goes up one level and back down, the second goes
  // up two levels and back down, and the third stays where it is. Since the file is there in each
  // case, only the form of the name can be the reason for the default text.
  const std::string names[] = {"../catalogs/" + name, "../../platform/catalogs/" + name,
                               "./" + name};
  for (const std::string& refused : names) {
    // Adds the name being tried to a failure's output, as the checks in the loop are otherwise
    // alike.
    SCOPED_TRACE(refused);
    EXPECT_EQ(Message(refused.c_str(), "Plain"), KOVUnicodeString("default"));
    EXPECT_EQ(KOVMsgCatalog::HasMessage(refused.c_str(), "Plain"), 0);
  }
  EXPECT_EQ(Message("", "Plain"), KOVUnicodeString("default"));
}

// A scratch directory of the test's own, removed at the end.
class TraceTest : public KOVTest::Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    // The process number keeps test programs that run at the same time out of each other's
    // directory.
    _dir =
        std::filesystem::temp_directory_path() / ("kov_trace_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(_dir);
    Scene::TearDown();
  }

  // Reads the whole file. A file that cannot be opened gives an empty string, not an error.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path _dir;
};

TEST_F(TraceTest, TraceWritesOnlyOnceActivated) {
  // Activations outlive the test: a fresh name on every run.
  static int runs = 0;
  const std::string name = "KOVStandInTestTrace" + std::to_string(++runs);
  const std::filesystem::path file = _dir / "trace.txt";
  KOVTrace trace(name.c_str(), "Stand-in test trace", 1, file.c_str(), 1);
  EXPECT_EQ(trace.GetName(), name);
  // A name that was never activated has no activation at all. One that was switched off has an
  // activation whose value is 0, as seen further down.
  EXPECT_EQ(trace.GetActivation(), nullptr);
  EXPECT_EQ(trace.TraPut("ignored\n"), 0);
  // Neither making the trace nor the ignored text creates the file.
  EXPECT_FALSE(std::filesystem::exists(file));

  KOVTrace::Activate(name.c_str(), 1);
  ASSERT_NE(trace.GetActivation(), nullptr);
  EXPECT_NE(*trace.GetActivation(), 0);
  // TraPut answers the number of characters written: ten letters and spaces plus the line end make
  // 11. It answers 0 when nothing is written.
  EXPECT_EQ(trace.TraPut("first line\n"), 11);
  EXPECT_EQ(trace.TraPut("second\n"), 7);
  EXPECT_EQ(trace.TraPut(nullptr), 0);
  // The trace is still open here, so each text must reach the file at once and not only when the
  // trace ends.
  EXPECT_EQ(Read(file), "first line\nsecond\n");

  // Switching off reaches the existing trace object through its name; nothing is called on the
  // trace itself.
  KOVTrace::Activate(name.c_str(), 0);
  ASSERT_NE(trace.GetActivation(), nullptr);
  EXPECT_EQ(*trace.GetActivation(), 0);
  EXPECT_EQ(trace.TraPut("after\n"), 0);
  EXPECT_EQ(Read(file), "first line\nsecond\n");

  // Another trace of another name is not switched on with it.
  KOVTrace::Activate(name.c_str(), 1);
  // This name begins with the activated one and the trace uses the same file, so a match on the
  // beginning of the name or on the file would show up here.
  KOVTrace other((name + "Other").c_str(), "", 1, file.c_str(), 1);
  EXPECT_EQ(other.GetActivation(), nullptr);
  EXPECT_EQ(other.TraPut("other\n"), 0);
  KOVTrace::Activate(name.c_str(), 0);
}

// An interface without methods of its own: it only gives the identity test a second pointer by
// which to reach an object.
KOV_DECLARE_IID(KOVITestModelTag);
class KOVITestModelTag : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITestModelTag, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVITestModelTag);

// The extension that carries the tag. It is attached to a class of objects through the dictionary,
// not by inheritance.
class KOVTestModelTagExt : public KOVImplements<KOVITestModelTag> {
  KOV_DECLARE_CLASS(KOVTestModelTagExt, KOVBaseUnknown)
};

class ModelTest : public KOVTest::Scene {};

TEST_F(ModelTest, ModelHoldsItsObjectsUntilCleared) {
  // Each new object starts with one reference, the test's own. The stranger is never added to the
  // model.
  KOVObject* a = new KOVObject("KOVTestModelItem");
  KOVObject* b = new KOVObject("KOVTestModelItem");
  KOVObject* stranger = new KOVObject("KOVTestModelItem");

  // Add answers the object's identity, counting from 1, and takes one reference, which brings the
  // count to 2. For null it answers 0, which is no identity.
  EXPECT_EQ(model.Add(a), 1);
  EXPECT_EQ(KOVStandIn::RefCount(a), 2u);
  EXPECT_EQ(model.Add(a), 1);  // already held: no second reference
  EXPECT_EQ(KOVStandIn::RefCount(a), 2u);
  EXPECT_EQ(model.Add(b), 2);
  EXPECT_EQ(model.Add(nullptr), 0);
  EXPECT_EQ(model.Size(), 2);

  EXPECT_EQ(model.IdOf(a), 1);
  EXPECT_EQ(model.IdOf(b), 2);
  EXPECT_EQ(model.IdOf(stranger), 0);
  EXPECT_EQ(model.IdOf(nullptr), 0);
  EXPECT_EQ(model.Find(1), a);
  EXPECT_EQ(model.Find(2), b);
  EXPECT_EQ(model.Find(0), nullptr);
  EXPECT_EQ(model.Find(3), nullptr);
  EXPECT_EQ(KOVStandIn::RefCount(b), 2u);  // Find adds none

  a->Release();
  b->Release();
  stranger->Release();
  // The stranger had only the test's reference and is gone, which leaves a and b.
  EXPECT_EQ(Live(), 2);  // the model's references keep them

  model.Clear();
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(model.Size(), 0);
  EXPECT_EQ(model.Find(1), nullptr);

  KOVObject* c = new KOVObject("KOVTestModelItem");
  EXPECT_EQ(model.Add(c), 3);  // identities are not reused
  c->Release();
  EXPECT_EQ(Live(), 1);
}

TEST_F(ModelTest, ModelIdentityIsTheObjectsWhicheverInterfaceItIsGivenBy) {
  // Registers how to make the extension for this class name. The name differs from the one in the
  // other test, so the objects there carry no tag.
  KOVFillDictionary("KOVTestModelTagged", IID_KOVITestModelTag,
                    []() -> KOVBaseUnknown* { return new KOVTestModelTagExt; });
  KOVObject* object = new KOVObject("KOVTestModelTagged");
  KOVITestModelTag_var tag(static_cast<KOVBaseUnknown*>(object));
  ASSERT_NE(tag, NULL_var);

  EXPECT_EQ(model.Add(tag), 1);  // added through the extension
  // The model keeps the object itself, although it was given a pointer to the extension.
  EXPECT_EQ(model.Find(1), object);
  EXPECT_EQ(model.IdOf(object), 1);
  EXPECT_EQ(model.Add(object), 1);
  // The three references are the test's own, the one held through tag and the model's. Adding the
  // object again under its other pointer took no fourth.
  EXPECT_EQ(KOVStandIn::RefCount(object), 3u);

  // The tag has to let go before the model is cleared, as its reference would otherwise keep the
  // object alive and the last count would not be 0.
  tag = NULL_var;
  object->Release();
  EXPECT_EQ(Live(), 2);  // the object and its extension
  model.Clear();
  EXPECT_EQ(Live(), 0);  // released with the model's reference
}

}  // namespace
