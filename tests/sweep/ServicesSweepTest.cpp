#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KOVCluBendRuleManagement.h"
#include "KOVCluBranchRuleManagement.h"
#include "KOVCluInsulationRuleManagement.h"
#include "KOVCluReducerRuleManagement.h"
#include "KOVCluWeldRuleManagement.h"
#include "KOVIFluMovable.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPrdObject.h"
#include "KOVL3dElecServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dISOGenSettingData.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dProductServices.h"
#include "KOVL3dRacewayGapResourceServices.h"
#include "KOVL3dServPathTool.h"
#include "KOVL3dSettingData.h"
#include "KOVL3dTrace.h"
#include "KOVL3dUpdateManager.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVRawCollint.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

// A pump in a skid, placed by its origin in the plant's coordinates.
class PositionProduct : public Request {
 public:
  // The base centre takes a parent whose own parent cannot be read for one without a parent,
  // and then renders the box in the given movable's own position: the base centre is read in
  // the skid's frame once more.
  std::vector<Lines> OtherSuccesses() const override {
    return {{"skid at 0 0 500", "pump at 90 200 -200"}};
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    skid = builder.Part(root, "Skid", "Skid", KOVMathTransformation(KOVMathVector(0, 0, 500)));
    pump = builder.Part(skid, "Pump", "Pump");
    Builder::Point(pump, At(0, -5, 0));
    Builder::Point(pump, At(20, 5, 10));
  }
  long Call() override {
    return KOVL3dProductServices::PositionProduct(
        KOVIPrdObject_var(pump).get(), KOVMathTransformation(KOVMathVector(100, 200, 300)), 1);
  }
  Lines Snapshot() override {
    Lines lines;
    for (const auto& [label, product] : {std::pair{"skid", skid}, std::pair{"pump", pump}}) {
      KOVMathTransformation position;
      KOVIFluMovable_var(product.get())->GetPosition(position, 1);
      const KOVMathVector at = position.GetTranslation();
      std::ostringstream line;
      line << label << " at " << at.GetX() << " " << at.GetY() << " " << at.GetZ();
      lines.push_back(line.str());
    }
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var skid, pump;
};

// The settings live in files of a directory of the run's own; the snapshot holds each
// repository's file as saved and the values the settings classes read.
class SettingsRequest : public Request {
 public:
  SettingsRequest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kov-sweep-XXXXXX").string();
    if (mkdtemp(pattern.data()))
      directory = pattern;
    setenv("KOV_SETTINGS_DIR", directory.c_str(), 1);
    for (const char* variable : {"KOVTemp", "PWK_YRV_IN", "LA_QMR_NewFluidicUI_ASM_Local"})
      unsetenv(variable);
    KOVL3dSettingData::SetOptionRepositoryFlag(0);
    KOVL3dISOGenSettingData::SetOptionRepositoryFlag(0);
  }
  ~SettingsRequest() override {
    unsetenv("KOV_SETTINGS_DIR");
    KOVL3dSettingData::SetOptionRepositoryFlag(0);
    KOVL3dISOGenSettingData::SetOptionRepositoryFlag(0);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
  // Settings calls give no result.
  bool Reports() const override { return false; }
  // The results of the repository's writes, commit, save and locks are not looked at: each
  // key's value and lock, saved or read, stands as it was or as the request leaves it.
  bool StepsStand() const override { return true; }

 protected:
  // Each saved value ("v", key, type, value) and lock ("l", key, state) of the keys, in the
  // repository's file.
  void Saved(const char* repository, const Lines& keys, Lines& lines) const {
    std::map<std::string, std::string> values, locks;
    std::ifstream file(directory / (std::string(repository) + ".kovsettings"));
    for (std::string line; std::getline(file, line);) {
      std::istringstream fields(line);
      std::string kind, key, rest;
      std::getline(fields, kind, '\t');
      std::getline(fields, key, '\t');
      std::getline(fields, rest);
      (kind == "l" ? locks : values)[key] = rest;
    }
    lines.push_back(std::string("file ") + repository + (file.is_open() ? "" : " none"));
    for (const std::string& key : keys) {
      lines.push_back("saved " + key + " " + (values.count(key) ? values[key] : "none"));
      lines.push_back("saved lock " + key + " " + (locks.count(key) ? locks[key] : "none"));
    }
  }
  std::filesystem::path directory;
};

class DesignCriteriaCommit : public SettingsRequest {
 public:
  void Build(Builder&, KOVIPLMNavOccurrence*) override {
    KOVL3dSettingData::SetLineIDSetting(0);
    KOVL3dSettingData::SetHeightSetting(1.5);
    KOVL3dSettingData::Commit();
  }
  long Call() override {
    KOVL3dSettingData::SetCompatibilitySetting(1);
    KOVL3dSettingData::SetHeightSetting(2.5);
    KOVL3dSettingData::SetCreate3DShapeComboValue("Envelope");
    KOVL3dSettingData::SetDlgLock("L3dLineIDCheck", 1);
    KOVL3dSettingData::Commit();
    return S_OK;
  }
  Lines Snapshot() override {
    Lines lines;
    Saved("L3dDesignCriteria",
          {"L3dCompatibilityCheck", "L3dLineIDCheck", "L3dHeight",
           "L3dCreate3DShapeComboBoxWithOptionCheck"},
          lines);
    lines.push_back("compatibility " +
                    std::to_string(KOVL3dSettingData::GetCompatibilitySetting()));
    lines.push_back("line id " + std::to_string(KOVL3dSettingData::GetLineIDSetting()));
    lines.push_back("height " + std::to_string(KOVL3dSettingData::GetHeightSetting()));
    lines.push_back("shape " + KOVL3dSettingData::GetCreate3DShapeComboValue().ToUtf8());
    return lines;
  }
};

class ISOGenCommit : public SettingsRequest {
 public:
  void Build(Builder&, KOVIPLMNavOccurrence*) override {
    KOVL3dISOGenSettingData::SetISOGenRootPath("C:\\iso");
    KOVL3dISOGenSettingData::Commit();
  }
  long Call() override {
    KOVL3dISOGenSettingData::SetISOGenRootPath("D:\\iso");
    KOVL3dISOGenSettingData::SetISOGenProjectPath("D:\\iso\\project");
    KOVL3dISOGenSettingData::SetISOGenIRUNPath("D:\\irun");
    KOVL3dISOGenSettingData::Commit();
    return S_OK;
  }
  Lines Snapshot() override {
    Lines lines;
    Saved("L3dISOGENSettings", {"L3dISOGenRootPath", "L3dISOGenProjectPath", "L3dISOGenIRUNPath"},
          lines);
    lines.push_back("root " + KOVL3dISOGenSettingData::GetISOGenRootPath().ToUtf8());
    lines.push_back("project " + KOVL3dISOGenSettingData::GetISOGenProjectPath().ToUtf8());
    lines.push_back("irun " + KOVL3dISOGenSettingData::GetISOGenIRUNPath().ToUtf8());
    return lines;
  }
};

// A trace that sends a buffered line to the platform trace, then writes to a file of the run's
// own as its direct output; the file is closed with the trace.
class TraceLines : public Request {
 public:
  TraceLines() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kov-sweep-XXXXXX").string();
    if (mkdtemp(pattern.data()))
      directory = pattern;
  }
  ~TraceLines() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
  void Build(Builder&, KOVIPLMNavOccurrence*) override { KOVTrace::Activate("KOVSweepTrace", 1); }
  long Call() override {
    const std::string file = (directory / "trace.txt").string();
    KOVL3dTrace trace("KOVSweepTrace", comment, 1, "", 0);
    trace.BufferOn();
    trace << "route " << 7 << " at " << KOVMathPoint(1, 2, 3);
    trace.BufferOff();
    trace.SetDirectOutput(file.c_str());
    trace << "%d%s " << 2.5;
    return S_OK;
  }
  Lines Snapshot() override {
    Lines lines;
    const auto texts = KOVStandIn::JournalOf("KOVTrace::TraPut");
    lines.push_back("platform texts " + std::to_string(texts.size()));
    lines.push_back("platform " + (texts.empty() ? std::string("none") : texts[0].arguments.at(1)));
    std::ifstream in(directory / "trace.txt");
    std::ostringstream text;
    text << in.rdbuf();
    lines.push_back(std::string("file ") + (in.is_open() ? text.str() : "none"));
    return lines;
  }
  // The trace's writes give no result to its caller.
  bool Reports() const override { return false; }
  // A point is written as "(", the platform's text of it, ")"; that text has no result code,
  // and one the platform cannot make is empty.
  Lines AfterFailure(const Lines& lines) const override {
    Lines kept;
    for (std::string line : lines) {
      const std::size_t open = line.find(" at (");
      if (line.rfind("platform route", 0) == 0 && open != std::string::npos)
        line = line.substr(0, open) + " at (a point)";
      kept.push_back(line);
    }
    return kept;
  }
  // Each text goes on its own: the platform's and the file's each as before or as written.
  bool StepsStand() const override { return true; }

 private:
  char comment[16] = "sweep trace";
  std::filesystem::path directory;
};

// The queries below change nothing in the model: its snapshot is the features of the parts
// they read (a temporary body left behind shows), their answer what they hand out.
class QueryRequest : public Request {
 public:
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }

 protected:
  Lines answer;
};

// A size whose read is not looked at, or a knowledge value whose text the platform's row
// filter cannot read, leaves its filter value empty: no row matches, and the selection
// answers S_FALSE with its filter otherwise as in the clean run.
bool EmptyValueAllowed(const Lines& given, const Lines& clean) {
  if (given.size() != clean.size() || given.empty() || given[0] != "rows")
    return false;
  for (std::size_t i = 1; i < given.size(); ++i)
    if (given[i] != clean[i] && given[i] != "value ")
      return false;
  return true;
}

// Pipes of the sample specifications' applications, their sizes as text attributes.
class SelectorRequest : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    builder.SampleRuleTables("KOVPiping");
    main = Pipe(builder, root, "Main", "DN100");
    branch = Pipe(builder, root, "Branch", "DN50");
  }
  Lines Snapshot() override {
    Lines lines;
    for (const auto& [label, pipe] : {std::pair{"main", main}, std::pair{"branch", branch}}) {
      Attributes(pipe, label, {"V_NominalSize"}, lines);
      Features(pipe, lines);
    }
    return lines;
  }

 protected:
  static KOVIPLMNavOccurrence_var Pipe(Builder& builder, KOVIPLMNavOccurrence* root,
                                       const std::string& name, const std::string& size) {
    KOVIPLMNavOccurrence_var pipe = builder.Part(root, "KOVRuleTestPipe", name);
    Builder::SetApplication(pipe, "KOVPiping");
    Builder::SetAttribute(pipe, "V_NominalSize", size);
    return pipe;
  }
  template <class Selector>
  long Select(Selector& selector, const char* specification) {
    KOVRawCollint rows;
    const long rc = selector.GetRuleRows(specification, rows);
    std::string line = "rows";
    for (int i = 1; i <= rows.Size(); ++i)
      line += " " + std::to_string(rows[i]);
    answer.push_back(line);
    for (const KOVUnicodeString& name : selector.GetFilterNames())
      answer.push_back("filter " + name.ToUtf8());
    for (const KOVUnicodeString& value : selector.GetFilterValues())
      answer.push_back("value " + value.ToUtf8());
    answer.push_back("table status " + std::to_string(selector.GetTableStatus()));
    return rc;
  }
  KOVIPLMNavOccurrence_var main, branch;
};

class BendRows : public SelectorRequest {
 public:
  // The bend filter answers S_OK whatever it finds: without the application's nominal-size
  // attribute name, its column or the pipe's attribute lists (whose result is not looked at) it
  // appends nothing, and every row of the table is selected.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"rows 1 2 3 4 5", "table status 6"};
  }
  long Call() override {
    KOVCluBendRuleManagement bend;
    const long rc = bend.SetMainPipeOcc(branch);
    return FAILED(rc) ? rc : Select(bend, "A1");
  }
};

class BranchRows : public SelectorRequest {
 public:
  long Call() override {
    KOVCluBranchRuleManagement selector;
    long rc = selector.SetMainPipeOcc(main);
    if (SUCCEEDED(rc))
      rc = selector.SetBranchPipeOcc(branch);
    return FAILED(rc) ? rc : Select(selector, "A1");
  }
};

class ReducerRows : public SelectorRequest {
 public:
  // The setters do not look at the results of their nominal-size reads.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return EmptyValueAllowed(given, clean);
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    SelectorRequest::Build(builder, root);
    Builder::SetAttribute(main, "V_Material", "CS");
    Builder::SetAttribute(branch, "V_Material", "CS");
    Builder::SetAttribute(branch, "V_NominalSize", "DN80");
  }
  long Call() override {
    KOVCluReducerRuleManagement selector;
    long rc = selector.SetLargeRouteOcc(main);
    if (SUCCEEDED(rc))
      rc = selector.SetSmallRouteOcc(branch);
    return FAILED(rc) ? rc : Select(selector, "A1");
  }
};

class InsulationRows : public SelectorRequest {
 public:
  // Without a table the check still accepts and nothing is filtered: a table that cannot be
  // had selects no row.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"rows", "table status 6"};
  }
  long Call() override {
    KOVCluInsulationRuleManagement selector;
    const long rc = selector.SetPart(branch);
    return FAILED(rc) ? rc : Select(selector, "I1");
  }
};

// A butt-welded part whose one port is of DN50.
class WeldRows : public QueryRequest {
 public:
  // The weld filter hands the platform's base its values as knowledge parameters, whose texts
  // the base's own row filter reads without a result code.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return EmptyValueAllowed(given, clean);
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    builder.SampleRuleTables("KOVPiping");
    KOVStandIn::PortSpec spec;
    spec.name = "End1";
    part = builder.PartWithPorts(root, "KOVRuleTestWeldPart", "Part", {spec});
    Builder::SetApplication(part, "KOVPiping");
    port = Builder::PortsOf(part)[1];
    Builder::SetAttribute(part, "V_EndStyle", "BW");
    Builder::SetAttribute(port, "V_NominalSize", "DN50");
    Builder::SetAttribute(port, "V_EndStyle", "BW");
  }
  long Call() override {
    KOVCluWeldRuleManagement weld;
    const long rc = weld.SetSelectedPartWithPortOcc(KOVBaseUnknown_var(part.get()), port);
    if (FAILED(rc))
      return rc;
    KOVRawCollint rows;
    const long selected = weld.GetRuleRows("A1", rows);
    std::string line = "rows";
    for (int i = 1; i <= rows.Size(); ++i)
      line += " " + std::to_string(rows[i]);
    answer.push_back(line);
    for (const KOVUnicodeString& value : weld.GetFilterValues())
      answer.push_back("value " + value.ToUtf8());
    answer.push_back("table status " + std::to_string(weld.GetTableStatus()));
    return selected;
  }
  Lines Snapshot() override {
    Lines lines;
    Attributes(part, "part", {"V_EndStyle"}, lines);
    Attributes(port, "port", {"V_NominalSize", "V_EndStyle"}, lines);
    Features(part, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var part;
  KOVBaseUnknown_var port;
};

// A piping valve made as a new reference from another: a parametric part.
class ParametricPart : public QueryRequest {
 public:
  // The rule's value is read as text, a read with no result code: a text the platform cannot
  // give is empty, and the part is then not parametric.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"parametric 0"};
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    part = builder.Part(root, "Valve", "Valve");
    Builder::SetApplication(part, "KOVPiping");
    Builder::SetAttribute(part, "V_InstanciationRule", "NewReference");
    Builder::SetAttribute(part, "V_ReferenceMode", "NewFrom");
  }
  long Call() override {
    unsigned char parametric = 7;
    const long rc = KOVL3dProductServices::CheckIfParametricPart(part, parametric);
    answer.push_back("parametric " + std::to_string(parametric));
    return rc;
  }
  Lines Snapshot() override {
    Lines lines;
    Attributes(part, "part", {"V_InstanciationRule", "V_ReferenceMode"}, lines);
    Features(part, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var part;
};

// A rigid pipe in a pump's skid, and the path of its geometric route from a selection of the
// pipe.
class RouteGeometryPath : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    skid = builder.Part(root, "Skid", "Skid");
    pipe = builder.RigidRoute(skid, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0), At(1000, 1000, 0)}));
  }
  // The father chain of a product path stops at the first read of a father that fails, and the
  // codes of the steps that add the representation and the product path are not looked at: a
  // success may give fewer of the elements, always ending on the geometric route, and the
  // selection's own upper part added above them.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    if (given.empty() || given.back() != "geometric route")
      return false;
    return std::all_of(given.begin(), given.end(), [&](const std::string& element) {
      return std::find(clean.begin(), clean.end(), element) != clean.end();
    });
  }
  ~RouteGeometryPath() override {
    for (KOVPathElement* held : {selection, path})
      if (held)
        held->Release();
  }
  long Call() override {
    selection = new KOVPathElement;
    const long rc = KOVL3dServPathTool::BuildProductPath(pipe, selection);
    return FAILED(rc) ? rc : KOVL3dServPathTool::BuildRouteGeometryPath(selection, path);
  }
  Lines Answer() override {
    Lines elements;
    if (!path)
      return elements;
    path->InitToTopElement();
    while (KOVBaseUnknown* element = path->NextChildElement())
      elements.push_back(KOVComCmp(element, Builder::GeomRouteOf(pipe)) ? "geometric route"
                         : KOVComCmp(element, pipe)                     ? "pipe"
                         : KOVComCmp(element, skid)                     ? "skid"
                                                    : "element " + Name(element));
    return elements;
  }
  Lines Snapshot() override {
    Lines lines;
    Features(pipe, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var skid, pipe;
  KOVPathElement *selection = nullptr, *path = nullptr;
};

// A segment's first extremity at the end of the nearest of three raceway trays, listed from
// the far end.
class OrderedTrays : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    KOVStandIn::ElecSpec spec;
    KOVStandIn::ElecSpec multi;
    multi.kind = KOVStandIn::ElecSpec::Kind::MultiBranchable;
    spec.multiBranchable = Builder::ElecEntity(multi);
    segment = Builder::ElecEntity(spec);
    harness = builder.Part(root, "Harness", "H", KOVMathTransformation(KOVMathVector(0, 0, 100)));
    extremity = Builder::SegmentExtremity(Builder::Point(harness, At(0, 0, 0)));
    const std::vector<std::vector<KOVMathPoint>> runs{{At(1000, 0, 105), At(5, 0, 100)},
                                                      {At(1000, 0, 100), At(2000, 0, 100)},
                                                      {At(0.2, 0, 100), At(-1000, 0, 100)}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
      KOVStandIn::RouteSpec tray = Spec("Tray" + std::to_string(i + 1), runs[i]);
      tray.application = "KOVRaceway";
      trays.Append(KOVBaseUnknown_var(builder.RigidRoute(root, tray).get()));
    }
  }
  long Call() override {
    KOVListValKOVBaseUnknown_var ordered = trays;
    const long rc = KOVL3dElecServices::GetOrderedTraysFromSegmentFirstExtremity(
        segment, extremity, KOVBaseUnknown_var(harness.get()), ordered);
    for (const KOVBaseUnknown_var& tray : ordered)
      answer.push_back("tray " + Name(tray));
    return rc;
  }
  Lines Snapshot() override {
    Lines lines;
    for (const KOVBaseUnknown_var& tray : trays)
      RoutePoints(tray, lines);
    Features(harness, lines);
    return lines;
  }

 private:
  KOVBaseUnknown_var segment, extremity;
  KOVIPLMNavOccurrence_var harness;
  KOVListValKOVBaseUnknown_var trays;
};

// The bent route (0, 0, 0) - (500, 0, 0) - (500, 500, 0), a bend of radius 100 at its corner:
// 957.08 from end to end along its curve.
class BentRouteQuery : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    KOVStandIn::RouteSpec spec = Spec("Bent", {At(0, 0, 0), At(500, 0, 0), At(500, 500, 0)});
    spec.position = KOVMathTransformation(KOVMathVector(1000, 0, 0));
    route = builder.RigidRoute(root, spec);
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(route).get());
    geometry->SetBendRadius(2, 100.0);
    KOVISpecObject* raw = nullptr;
    geometry->GetRouteCurve(raw);
    curve = Held(raw);
    for (int i = 1; i <= 3; ++i) {
      geometry->GetPoint(i, raw);
      points.push_back(Held(raw));
    }
  }
  Lines Snapshot() override {
    Lines lines;
    Features(route, lines);
    RoutePoints(route, lines);
    return lines;
  }

 protected:
  static std::string Length(double length) {
    std::ostringstream line;
    line.precision(12);
    line << "length " << length;
    return line.str();
  }
  KOVIPLMNavOccurrence_var route;
  KOVISpecObject_var curve;
  std::vector<KOVISpecObject_var> points;
};

class LengthAlongBentRoute : public BentRouteQuery {
 public:
  long Call() override {
    double length = -1.0;
    const long rc =
        KOVL3dGeometryServices::GetCurvLenBetweenPts(curve, points[0], points[2], length);
    answer.push_back(Length(length));
    return rc;
  }
};

class PositionOnBentRoute : public BentRouteQuery {
 public:
  // The length operator's read gives no result code: a read that fails answers 0, which the
  // operation hands out as the position.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{Length(0.0)};
  }
  long Call() override {
    double position = -1.0;
    const long rc = KOVL3dGeometryServices::GetPointPositionOnCurve(KOVMathPoint(500, 300, 0),
                                                                    curve, points[0], position);
    answer.push_back(Length(position));
    return rc;
  }
};

class PointAtHalfTheBentRoute : public BentRouteQuery {
 public:
  // The operator's computed point is read with no result code: a read that fails leaves the
  // output as it was.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"point 0 0 0"};
  }
  long Call() override {
    KOVMathPoint point;
    const long rc = KOVL3dGeometryServices::GetMathPointOnCurveFromLength(curve, 0.5, point);
    std::ostringstream line;
    line.precision(12);
    line << "point " << point.GetX() << " " << point.GetY() << " " << point.GetZ();
    answer.push_back(line.str());
    return rc;
  }
};

class TangentOnTheBend : public BentRouteQuery {
 public:
  long Call() override {
    KOVMathDirection direction;
    const long rc = KOVL3dGeometryServices::GetTangentAtPoint(KOVBaseUnknown_var(curve),
                                                              KOVMathPoint(500, 0, 0), direction);
    std::ostringstream line;
    line.precision(12);
    line << "tangent " << direction.GetX() << " " << direction.GetY() << " " << direction.GetZ();
    answer.push_back(line.str());
    return rc;
  }
};

class BetaAngle : public BentRouteQuery {
 public:
  // A plane through three points that cannot be set gives the default reference or a zero bend
  // normal, and the operation still answers S_OK.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"beta 0 reference 0 0 50 next 0 1 0"};
  }
  long Call() override {
    double beta = -1.0;
    KOVMathPoint reference(0, 0, 50);
    KOVMathVector referenceVector, nextDirection;
    const long rc =
        KOVL3dGeometryServices::CalculateBetaAngle(At(0, 0, 0), At(-100, 0, 0), At(0, 100, 0), beta,
                                                   &reference, &referenceVector, &nextDirection);
    std::ostringstream line;
    line.precision(12);
    line << "beta " << beta << " reference " << referenceVector.GetX() << " "
         << referenceVector.GetY() << " " << referenceVector.GetZ() << " next "
         << nextDirection.GetX() << " " << nextDirection.GetY() << " " << nextDirection.GetZ();
    answer.push_back(line.str());
    return rc;
  }
};

// A raceway tray sized 100 on a gap table of two rows, its port the place-on port. A resource
// key that cannot be read is no gap (0); a size cell that cannot be read keeps its row, so the
// first row may answer. The manager writes the gap into the request (read once the call is
// over; found is its S_OK), and a failed lookup leaves the request's gap (9).
class GapRequest : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    builder.GapTable({"NominalSize", "Gap"}, {{"50", "0.01"}, {"100", "0.02"}});
    KOVStandIn::PortSpec spec;
    spec.name = "P1";
    spec.application = "KOVRaceway";
    tray = builder.PartWithPorts(root, "KOVSweepTray", "Tray", {spec});
    Builder::SetApplication(tray, "KOVRaceway");
    Builder::SetAttribute(tray, "V_NominalSize", "100");
    Builder::SetAttribute(Builder::PortsOf(tray)[1], "V_NominalSize", "100");
    route = builder.RigidRoute(root, Spec("Tray route", {At(0, 0, 0), At(1000, 0, 0)}));
  }
  Lines Snapshot() override {
    Lines lines;
    Attributes(tray, "tray", {"V_NominalSize"}, lines);
    return lines;
  }
  Lines Answer() override {
    std::ostringstream line;
    line << "gap " << (request ? request->GetGapValue() : gap);
    return {line.str(), "found " + std::to_string(found)};
  }

 protected:
  KOVSmartPtr<KOVL3dPortData> PlaceOnPort() {
    return Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(tray, Builder::PortsOf(tray)[1]));
  }
  KOVIPLMNavOccurrence_var tray, route;
  KOVSmartPtr<KOVL3dPartPositionData> request;
  double gap = -1.0;
  unsigned char found = 9;
};

class GapOfPlaceOnPart : public GapRequest {
 public:
  long Call() override {
    return KOVL3dRacewayGapResourceServices::GetGapValueFromPlaceOnPart(
        PlaceOnPort(), KOVUnicodeString("GapManagement"), KOVUnicodeString(""), gap, found);
  }
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"gap 0", "found 0"} || given == Lines{"gap 0.01", "found 1"};
  }
};

class PositionDataGap : public GapRequest {
 public:
  long Call() override {
    request = Held(new KOVL3dPartPositionData(PlaceOnPort()));
    request->AssignPartPort(Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 1, 0.0)),
                            nullptr, 0);
    request->SetGapValue(9.0);
    KOVL3dUpdateManager manager;
    const long rc = manager.UpdatePositionDataForGap(request);
    found = rc == S_OK ? 1 : 0;
    return rc;
  }
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"gap 0", "found 1"} || given == Lines{"gap 0.01", "found 1"} ||
           given == Lines{"gap 9", "found 0"};
  }
};

TEST_F(FaultSweep, PositionProduct) {
  Sweep(Make<PositionProduct>());
}
TEST_F(FaultSweep, DesignCriteriaCommit) {
  Sweep(Make<DesignCriteriaCommit>());
}
TEST_F(FaultSweep, ISOGenCommit) {
  Sweep(Make<ISOGenCommit>());
}
TEST_F(FaultSweep, TraceLines) {
  Sweep(Make<TraceLines>());
}
TEST_F(FaultSweep, BendRows) {
  Sweep(Make<BendRows>());
}
TEST_F(FaultSweep, BranchRows) {
  Sweep(Make<BranchRows>());
}
TEST_F(FaultSweep, ReducerRows) {
  Sweep(Make<ReducerRows>());
}
TEST_F(FaultSweep, InsulationRows) {
  Sweep(Make<InsulationRows>());
}
TEST_F(FaultSweep, WeldRows) {
  Sweep(Make<WeldRows>());
}
TEST_F(FaultSweep, ParametricPart) {
  Sweep(Make<ParametricPart>());
}
TEST_F(FaultSweep, RouteGeometryPath) {
  Sweep(Make<RouteGeometryPath>());
}
TEST_F(FaultSweep, OrderedTrays) {
  Sweep(Make<OrderedTrays>());
}
TEST_F(FaultSweep, LengthAlongBentRoute) {
  Sweep(Make<LengthAlongBentRoute>());
}
TEST_F(FaultSweep, PositionOnBentRoute) {
  Sweep(Make<PositionOnBentRoute>());
}
TEST_F(FaultSweep, PointAtHalfTheBentRoute) {
  Sweep(Make<PointAtHalfTheBentRoute>());
}
TEST_F(FaultSweep, TangentOnTheBend) {
  Sweep(Make<TangentOnTheBend>());
}
TEST_F(FaultSweep, BetaAngle) {
  Sweep(Make<BetaAngle>());
}

TEST_F(FaultSweep, GapOfPlaceOnPart) {
  Sweep(Make<GapOfPlaceOnPart>());
}
TEST_F(FaultSweep, PositionDataGap) {
  Sweep(Make<PositionDataGap>());
}

}  // namespace
}  // namespace KOVSweep
