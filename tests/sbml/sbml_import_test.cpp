// What the importer refuses, and how it says so: every refusal names the
// element the generated code could not honour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sbml_reader.h"
#include "xml_depth.h"

namespace {

std::string refusalOf(const std::string& path) {
  try {
    sbml_import::readSbml(path);
  } catch (const sbml_import::Refusal& refusal) {
    return refusal.what();
  }
  return "(accepted)";
}

struct Case {
  const char* file;  // under the sample directory
  const char* message;
};

TEST(SbmlImport, RefusesSampleModelsItCannotHonourNamingTheElement) {
  const Case cases[] = {
      {"level-3/delay.xml", "rate rule for 'P' is refused: delay() needs past states"},
      {"level-2/delay.xml", "rate rule for 'P' is refused: delay() needs past states"},
      {"level-3/algebraicrules.xml", "algebraic rule 2 is refused: algebraic rules need a DAE solver"},
      {"level-3/twoalgebraicrules.xml", "algebraic rule 1 is refused: algebraic rules need a DAE solver"},
      {"level-3/twodimensional.xml",
       "reaction 'CalciumCalbindin_gt_BoundCytosol' is refused: fast reactions need an algebraic solver"},
      {"level-3/overdetermined.xml", "the model is not consistent SBML (line 4): The system of equations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(refusalOf(std::string(SAMPLE_DIR) + "/" + c.file).rfind(c.message, 0), 0u)
        << refusalOf(std::string(SAMPLE_DIR) + "/" + c.file);
  }
}

// The samples with events import them, with what the first event assigns
// as a state (a parameter, G2, among them).
TEST(SbmlImport, ImportsTheSampleModelsEvents) {
  struct Imported {
    const char* file;
    std::size_t events;
    std::vector<std::string> targets;
  };
  const Imported cases[] = {
      {"level-3/events.xml", 2, {"x(3)"}},
      {"level-2/events.xml", 2, {"x(3)"}},
  };
  for (const Imported& c : cases) {
    SCOPED_TRACE(c.file);
    const sbml_import::OdeSystem system = sbml_import::readSbml(std::string(SAMPLE_DIR) + "/" + c.file);
    ASSERT_EQ(system.events.size(), c.events);
    EXPECT_EQ(system.events[0].targets, c.targets);
  }
}

// A Level 3 model of Version `version`: species A in compartment c of size
// 2, `declarations` (lists of parameters and rules) and the reaction
// `decay` of A with kinetic law `law`.
std::string probeModel(int version, const std::string& declarations, const std::string& law) {
  const std::string v = std::to_string(version);
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<sbml xmlns="http://www.sbml.org/sbml/level3/version)" + v + R"(/core" level="3" version=")" + v + R"(">
  <model id="probe">
    <listOfCompartments><compartment id="c" size="2" constant="true"/></listOfCompartments>
    <listOfSpecies>
      <species id="A" compartment="c" initialConcentration="1" hasOnlySubstanceUnits="false"
               boundaryCondition="false" constant="false"/>
    </listOfSpecies>)" +
         declarations + R"(
    <listOfReactions>
      <reaction id="decay" reversible="false")" +
         (version == 1 ? " fast=\"false\"" : "") + R"(>
        <listOfReactants><speciesReference species="A" stoichiometry="1" constant="true"/></listOfReactants>
        <kineticLaw><math xmlns="http://www.w3.org/1998/Math/MathML">)" +
         law + R"(</math></kineticLaw>
      </reaction>
    </listOfReactions>
  </model>
</sbml>
)";
}

// One species and one reaction whose kinetic law is `math`.
std::string modelWithLaw(const std::string& math) { return probeModel(1, "", math); }

// A file of its own per use: CTest runs these tests in parallel processes.
struct Written {
  std::string path;
  explicit Written(const std::string& text) : path(testing::TempDir() + "sbml_import_probe_XXXXXX.xml") {
    const int made = mkstemps(path.data(), 4);
    if (made < 0) ADD_FAILURE() << "cannot create " << path;
    if (made >= 0) close(made);
    std::ofstream(path) << text;
  }
  ~Written() { std::remove(path.c_str()); }
};

TEST(SbmlImport, RefusesMathItCannotHonour) {
  const Case cases[] = {
      {"<apply><times/><ci>A</ci><ci>nowhere</ci></apply>", "the model is not consistent SBML"},
      {"<apply><csymbol encoding=\"text\" definitionURL=\"http://www.sbml.org/sbml/symbols/delay\">delay</csymbol>"
       "<ci>A</ci><cn>1</cn></apply>",
       "kinetic law of reaction 'decay' is refused: delay()"},
      {"<apply><ci>undefined_function</ci><ci>A</ci></apply>", "the model is not consistent SBML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Written file(modelWithLaw(c.file));
    EXPECT_EQ(refusalOf(file.path).rfind(c.message, 0), 0u) << refusalOf(file.path);
  }
}

// A Level 3 Version 2 model with the parameter q that an assignment rule
// sets to `rule`, and the kinetic law `law`.
std::string modelWithRuleAndLaw(const std::string& rule, const std::string& law) {
  return probeModel(2,
                    R"(
    <listOfParameters><parameter id="q" constant="false"/></listOfParameters>
    <listOfRules><assignmentRule variable="q"><math xmlns="http://www.w3.org/1998/Math/MathML">)" +
                        rule + "</math></assignmentRule></listOfRules>",
                    law);
}

const char* const rateOfA =
    "<apply><csymbol encoding=\"text\" definitionURL=\"http://www.sbml.org/sbml/symbols/rateOf\">rateOf</csymbol>"
    "<ci>A</ci></apply>";
const char* const rateOfQ =
    "<apply><csymbol encoding=\"text\" definitionURL=\"http://www.sbml.org/sbml/symbols/rateOf\">rateOf</csymbol>"
    "<ci>q</ci></apply>";

// Rules may read reaction rates and rates of change (rateOf), and laws
// rules: the definitions are computed in an order in which each follows
// what it reads, and a state whose rate is read has its derivative as a
// definition (r<i>).
TEST(SbmlImport, OrdersRulesRatesAndRatesOfChangeByWhatTheyRead) {
  struct Ordered {
    std::string rule;
    std::string law;
    std::vector<std::string> locals;
    std::string derivative;
  };
  const Ordered cases[] = {
      {"<apply><times/><cn>2</cn><ci>decay</ci></apply>", "<ci>A</ci>", {"v1", "a1"}, "((-v1) / p(1))"},
      {rateOfA, "<ci>A</ci>", {"v1", "r1", "a1"}, "r1"},
      {"<apply><times/><cn>2</cn><ci>A</ci></apply>", "<apply><times/><ci>q</ci><ci>A</ci></apply>", {"a1", "v1"},
       "((-v1) / p(1))"},
  };
  for (const Ordered& c : cases) {
    SCOPED_TRACE(c.rule);
    const Written file(modelWithRuleAndLaw(c.rule, c.law));
    const sbml_import::OdeSystem system = sbml_import::readSbml(file.path);
    std::vector<std::string> locals;
    for (const sbml_import::Definition& d : system.definitions) locals.push_back(d.local);
    EXPECT_EQ(locals, c.locals);
    ASSERT_EQ(system.derivatives.size(), 1u);
    EXPECT_EQ(system.derivatives[0], c.derivative);
  }
}

// Initial assignments that read time (0 where every run starts) or
// reaction rates are recomputed from the parameters at each start like the
// others, each after what it reads.
TEST(SbmlImport, InitialAssignmentsReadingTimeOrRatesStayLive) {
  const std::string time = "<csymbol encoding=\"text\" definitionURL=\"http://www.sbml.org/sbml/symbols/time\">t</csymbol>";
  const std::string math = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
  const Written file(probeModel(2, R"(
    <listOfParameters>
      <parameter id="k" value="2" constant="true"/>
      <parameter id="q" constant="true"/>
      <parameter id="r" constant="true"/>
    </listOfParameters>
    <listOfInitialAssignments>
      <initialAssignment symbol="r">)" + math + R"(<apply><times/><cn>2</cn><ci>decay</ci></apply></math></initialAssignment>
      <initialAssignment symbol="q">)" + math + "<apply><times/><ci>k</ci><apply><plus/>" + time +
                                        R"(<cn>1</cn></apply></apply></math></initialAssignment>
    </listOfInitialAssignments>)",
                                "<apply><times/><ci>q</ci><ci>A</ci></apply>"));
  const sbml_import::OdeSystem system = sbml_import::readSbml(file.path);
  EXPECT_EQ(system.derivedParams, (std::vector<int>{4, 3}));
  EXPECT_EQ(system.initialSteps, (std::vector<std::string>{"p(3) = (p(2) * (t + 1.0));", "const double v1 = (p(3) * x(1));",
                                                           "p(4) = (2.0 * v1);"}));
  // The default data hold the values at the start: q = 2, r = 2 q A = 4.
  ASSERT_EQ(system.params.size(), 4u);
  EXPECT_EQ(system.params[2].value, 2.0);
  EXPECT_EQ(system.params[3].value, 4.0);
}

// rateOf() in an initial assignment: the default data hold the rate at the
// start (written out from the kinetic law, its local parameter's value in
// place), and each start recomputes it from the derivative.
TEST(SbmlImport, InitialAssignmentsReadRatesOfChangeAtTheStart) {
  const std::string math = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
  std::string text = probeModel(2, R"(
    <listOfParameters><parameter id="q" constant="true"/></listOfParameters>
    <listOfInitialAssignments>
      <initialAssignment symbol="q">)" + math + rateOfA + R"(</math></initialAssignment>
    </listOfInitialAssignments>)",
                                "<apply><times/><ci>k</ci><ci>A</ci></apply>");
  const std::string law = "</math></kineticLaw>";
  text.replace(text.find(law), law.size(),
               "</math><listOfLocalParameters><localParameter id=\"k\" value=\"3\"/></listOfLocalParameters>"
               "</kineticLaw>");
  const Written file(text);
  const sbml_import::OdeSystem system = sbml_import::readSbml(file.path);
  // dA/dt = -k A / c = -3 * 1 / 2.
  ASSERT_EQ(system.params.size(), 3u);
  EXPECT_EQ(system.params[1].id, "q");
  EXPECT_EQ(system.params[1].value, -1.5);
  EXPECT_EQ(system.derivedParams, (std::vector<int>{2}));
  EXPECT_EQ(system.initialSteps,
            (std::vector<std::string>{"const double v1 = (p(3) * x(1));", "const double r1 = ((-v1) / p(1));", "p(2) = r1;"}));
}

// Values that read themselves through rules, rates and rateOf(), and the
// rate of an assignment rule's value, are refused before any code is
// generated (by the consistency checks; the importer's own ordering refuses
// a cycle too, naming it).
TEST(SbmlImport, RefusesCyclesOfValuesAndRatesOfAssignedValues) {
  struct Refused {
    std::string rule;
    std::string law;
    const char* reason;
  };
  const Refused cases[] = {
      {"<ci>decay</ci>", "<apply><times/><ci>q</ci><ci>A</ci></apply>", "There must not be circular dependencies"},
      {rateOfA, "<apply><times/><ci>q</ci><ci>A</ci></apply>", "There must not be circular dependencies"},
      {"<apply><times/><cn>2</cn><ci>A</ci></apply>", rateOfQ,
       "The target of a 'rateOf' <csymbol> function must not appear as the 'variable' of an <assignmentRule>"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.rule + " / " + c.law);
    const Written file(modelWithRuleAndLaw(c.rule, c.law));
    const std::string refusal = refusalOf(file.path);
    EXPECT_EQ(refusal.rfind("the model is not consistent SBML", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
  }
}

// `levels` nested negations of A: even counts leave the law at A.
std::string nestedNegations(int levels) {
  std::string math;
  for (int k = 0; k < levels; ++k) math += "<apply><minus/>";
  math += "<ci>A</ci>";
  for (int k = 0; k < levels; ++k) math += "</apply>";
  return math;
}

// The deepest nesting the scan finds, through what is not an element.
TEST(XmlDepthScan, CountsOnlyElements) {
  struct Scanned {
    const char* text;
    std::size_t deepest;
  };
  const Scanned cases[] = {
      {"", 0},
      {"<a/>", 1},
      {"<a><b/><c><d/></c></a>", 3},
      {"<?xml version=\"1.0\"?><a b=\"x>y/>\" c='<d>'/>", 1},
      {"<a><!-- <b><c><d> -- -> --><e/></a>", 2},
      {"<a><![CDATA[<b><c><d>]]]]><e/></a>", 2},
      {"<!DOCTYPE a [ <!ENTITY x \"<b>\"> <!ELEMENT a ANY> ]><a><b/></a>", 2},
      {"<a\n  b='1'\n/><c\n><d\n/></c>", 2},
      {"<?pi <a><b> ?><a><b/></a>", 2},
      {"<a><!----><!-- - -- ---><b/></a>", 2},
      {"<?a ?" "?><b/><?c?>", 1},  // split, so that no trigraph forms
      {"</a></a><b/>", 1},
  };
  for (const Scanned& c : cases) {
    SCOPED_TRACE(c.text);
    sbml_import::XmlDepthScan scan;
    const std::string text = c.text;
    // Fed whole and byte by byte: pieces never change the answer.
    scan.feed(text.data(), text.size());
    EXPECT_EQ(scan.deepest(), c.deepest);
    sbml_import::XmlDepthScan bytewise;
    for (char ch : text) bytewise.feed(&ch, 1);
    EXPECT_EQ(bytewise.deepest(), c.deepest);
  }
}

// Ten thousand nested levels crash a recursive reader; they are refused
// before it sees them, with the limit and the line. Depths well within the
// limit are read as before.
TEST(SbmlImport, RefusesDocumentsNestedBeyondTheLimitBeforeReadingThem) {
  struct Nesting {
    int levels;
    std::string message;  // empty: imported
  };
  const Nesting cases[] = {
      {10000, "the file nests its elements more than 1000 levels deep (line 12); the limit is 1000 levels"},
      {995, "the file nests its elements more than 1000 levels deep (line 12)"},
      {900, ""},
  };
  for (const Nesting& c : cases) {
    SCOPED_TRACE(c.levels);
    const Written file(modelWithLaw(nestedNegations(c.levels)));
    if (c.message.empty()) {
      const sbml_import::OdeSystem system = sbml_import::readSbml(file.path);
      EXPECT_EQ(system.states.size(), 1u);
    } else {
      EXPECT_EQ(refusalOf(file.path).rfind(c.message, 0), 0u) << refusalOf(file.path);
    }
  }
  // The text entry point scans first too.
  try {
    sbml_import::readSbmlText(modelWithLaw(nestedNegations(10000)));
    ADD_FAILURE() << "accepted";
  } catch (const sbml_import::Refusal& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("more than 1000 levels deep"), std::string::npos) << refusal.what();
  }
}

TEST(SbmlImport, RefusesWhatIsNotSbml) {
  const Written file("<notsbml/>");
  EXPECT_EQ(refusalOf(file.path).rfind("the file is not valid SBML", 0), 0u) << refusalOf(file.path);
  EXPECT_EQ(refusalOf(testing::TempDir() + "no_such_model.xml").rfind("the file is not valid SBML", 0), 0u);
  // An id is an identifier: the generated code may use it as a name, so
  // one holding anything else is refused (names may hold anything; see
  // hostile_names.xml).
  for (const char* id : {"A&apos;x", "A&quot;x", "A;x", "A[x", "A\\x", "A$(x)", "A`x`", "A\xc3\xa9", "A x"}) {
    SCOPED_TRACE(id);
    std::string text = modelWithLaw("<ci>A</ci>");
    for (std::size_t at = text.find("\"A\""); at != std::string::npos; at = text.find("\"A\"", at + 1)) {
      text.replace(at, 3, "\"" + std::string(id) + "\"");
    }
    const Written hostile(text);
    const std::string refusal = refusalOf(hostile.path);
    EXPECT_EQ(refusal.rfind("the file is not valid SBML", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("'SId'"), std::string::npos) << refusal;
  }
}

}  // namespace
