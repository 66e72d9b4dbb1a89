// The model built from the hostile names (hostile_names.cmake): its value
// holds every description as the document wrote it, a line break read as a
// space (the name table keeps one entry a line), and its tables agree with
// its counts. The Octave test (hostile_names_test.m) calls it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/chosen_model.h"

TEST(HostileNames, TheModelValueHoldsEveryNameAsWritten) {
  const models::Model& model = chosenModel();
  EXPECT_NO_THROW(models::checkConsistent(model));
  struct Case {
    const char* what;
    std::vector<std::string> got;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"state names", model.stateNames, {"Ca_cytosol", "bound", "plain"}},
      {"state descriptions", model.stateDescriptions,
       {"species 'Ca [cytosol; \"q\" 'a' \\ */ ??" "/ $(touch hostile_ran) `touch hostile_ran` \u00e9 \u4e2d second line' "
        "(concentration in compartment 'cell')",
        "species '*/ int injected = 1; /* \\ #include <x> ??" "= ]' (concentration in compartment 'cell')",
        "species '[' (concentration in compartment 'cell')"}},
      {"parameter names", model.paramNames, {"cell", "k", "k2"}},
      {"parameter descriptions", model.paramDescriptions,
       {"size of compartment 'cell */ #error no; ??" "/'", "parameter 'k'); system('touch hostile_ran'); (''",
        "parameter '\\\\\" ; \\n ${HOME} %s'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.expected);
  }
  const std::string file = "m 'q' \"dq\" * ?? $(touch hostile_ran) `touch hostile_ran` [b] \u00e9.xml";
  EXPECT_EQ(model.description, "model imported from " + file);
}
