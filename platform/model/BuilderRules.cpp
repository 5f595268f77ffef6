#include "model/Builder.h"

#include "control/Faults.h"
#include "rules/RuleTables.h"
#include "specs/SizeTables.h"

namespace KOVStandIn {

KOVBaseUnknown_var Builder::RuleTable(const std::string& application,
                                      const std::string& specificationType,
                                      const std::string& specification, const std::string& role,
                                      const std::vector<std::string>& columns,
                                      const std::vector<std::vector<std::string>>& rows,
                                      bool connectionTechno) {
  KOVBaseUnknown* table = MakeRuleTable({application, specificationType, specification, role},
                                        columns, rows, connectionTechno);
  _model.Add(table);
  KOVBaseUnknown_var handle(table);
  table->Release();
  return handle;
}

void Builder::SampleRuleTables(const std::string& application) {
  if (application == "KOVPiping") {
    const std::string type = "PipingSpecification";
    RuleTable(application, type, "A1", "TurnRules", {"NominalSize", "BendRadius", "BendType"},
              {{"DN50", "76.2mm", "LongRadius"},
               {"DN50", "152.4mm", "3D"},
               {"DN80", "114.3mm", "LongRadius"},
               {"DN80", "228.6mm", "3D"},
               {"DN100", "152.4mm", "LongRadius"}});
    RuleTable(application, type, "A1", "BranchRules",
              {"NominalSize", "NominalSize2", "BranchCase", "BranchPointOffset", "EndStyle",
               "OutsideDiameter", "BranchType"},
              {{"DN100", "DN50", "Fitting", "", "", "", "ReducingTee"},
               {"DN100", "DN50", "OnSurfaceCompo", "0.5in", "BW", "60.3mm", "Weldolet"},
               {"DN100", "DN25", "OnSurfaceCompo", "0.5in", "SW", "33.4mm", "Sockolet"},
               {"DN100", "DN100", "Fitting", "", "", "", "EqualTee"},
               {"DN80", "DN80", "Fitting", "", "", "", "EqualTee"}});
    RuleTable(application, type, "A1", "ReducerRules",
              {"NominalSize", "NominalSize2", "ReducerType"},
              {{"DN100", "DN80", "Concentric"},
               {"DN100", "DN80", "Eccentric"},
               {"DN80", "DN50", "Concentric"}});
    RuleTable(application, type, "A1", "ConnectionTechnoTable",
              {"NominalSize", "EndStyle1", "EndStyle2", "Technique"},
              {{"DN50", "BW", "BW", "ButtWeld"},
               {"DN50", "BW", "BW", "ButtWeldWithBackingRing"},
               {"DN50", "SW", "SW", "SocketWeld"},
               {"DN50", "FL", "FL", "BoltedFlange"},
               {"DN80", "BW", "BW", "ButtWeld"}},
              true);
    RuleTable(application, "InsulationSpecification", "I1", "InsulationDimension",
              {"NominalSize", "MaxTemperature", "Thickness"},
              {{"DN50", "100degC", "30mm"},
               {"DN50", "200degC", "50mm"},
               {"DN80", "100degC", "40mm"},
               {"DN80", "200degC", "60mm"}});
  } else if (application == "KOVHVAC") {
    const std::string type = "HVACSpecification";
    RuleTable(application, type, "H1", "TurnRules", {"EquivalentDiameter", "Shape", "BendRadius"},
              {{"400", "Round", "400mm"},
               {"400", "Round", "600mm"},
               {"400", "Rectangular", "200mm"},
               {"600", "Round", "900mm"}});
    RuleTable(application, type, "H1", "BranchRules",
              {"EquivalentDiameter", "EquivalentDiameter2", "BranchCase", "BranchPointOffset",
               "EndStyle", "Height", "Shape", "BranchType"},
              {{"600", "400", "Fitting", "", "", "", "Round", "ConicalTee"},
               {"600", "400", "OnSurfaceCompo", "50mm", "Spigot", "300mm", "Round", "Shoe"},
               {"600", "400", "Fitting", "", "", "", "Rectangular", "SquareTee"}});
    RuleTable(application, type, "H1", "ReducerRules",
              {"EquivalentDiameter", "EquivalentDiameter2", "Shape", "ReducerType"},
              {{"600", "400", "Round", "Concentric"},
               {"600", "400", "Round", "FlatSide"},
               {"600", "400", "Rectangular", "Transition"}});
    RuleTable(application, "InsulationSpecification", "HI1", "InsulationDimension",
              {"EquivalentDiameter", "MaxTemperature", "Thickness"},
              {{"400", "60degC", "25mm"}, {"400", "120degC", "50mm"}, {"600", "60degC", "25mm"}});
  } else if (application == "KOVRaceway") {
    const std::string type = "RacewaySpecification";
    RuleTable(application, type, "R1", "TurnRules",
              {"NominalSize", "RealisationType", "BendRadius"},
              {{"W300H100", "Ladder", "300mm"},
               {"W300H100", "Ladder", "600mm"},
               {"W300H100", "Trough", "300mm"}});
    RuleTable(application, type, "R1", "BranchRules",
              {"NominalSize", "NominalSize2", "BranchCase", "BranchPointOffset", "EndStyle",
               "OutsideDiameter", "BranchType"},
              {{"W600H100", "W300H100", "Fitting", "", "Flat", "", "Tee"},
               {"W600H100", "W300H100", "Fitting", "", "Riser", "", "RiserTee"}});
    RuleTable(application, type, "R1", "ReducerRules",
              {"NominalSize", "NominalSize2", "RealisationType", "Shape", "ReducerType"},
              {{"W600H100", "W300H100", "Ladder", "Flat", "StraightReducer"},
               {"W600H100", "W300H100", "Ladder", "Flat", "LeftReducer"},
               {"W600H100", "W300H100", "Trough", "Flat", "StraightReducer"}});
    RuleTable(application, "InsulationSpecification", "RI1", "InsulationDimension",
              {"NominalSize", "MaxTemperature", "Thickness"},
              {{"W300H100", "80degC", "20mm"}, {"W600H100", "80degC", "20mm"}});
  }
}

KOVBaseUnknown_var Builder::GapTable(const std::vector<std::string>& columns,
                                     const std::vector<std::vector<std::string>>& rows,
                                     const std::string& resourceType,
                                     const std::string& specification) {
  {
    const StandInScope standInScope;
    AppResource& resource = ResourceOf("KOVRaceway");
    if (!resourceType.empty())
      resource.keys["GapManagement"] = resourceType;
    if (!specification.empty())
      resource.keys["MainSpecification"] = specification;
  }
  return RuleTable("KOVRaceway", resourceType, specification, resourceType, columns, rows);
}

}  // namespace KOVStandIn
