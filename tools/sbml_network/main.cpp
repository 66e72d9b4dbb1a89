// sbml_network <species> <out.xml> [<seed>]
//
// Writes a generated reaction network of that many species as SBML (see
// network_model.h), for the large-model measurements
// (scripts/large_models.sh) and the tests that import one.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "network_model.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: sbml_network <species> <out.xml> [<seed>]\n");
    return 2;
  }
  char* end = nullptr;
  const long species = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || species < 2 || species > 10000000) {
    std::fprintf(stderr, "sbml_network: <species> must be an integer from 2 to 10000000 (got '%s')\n", argv[1]);
    return 2;
  }
  unsigned long seed = 1;
  if (argc == 4) {
    seed = std::strtoul(argv[3], &end, 10);
    if (*end != '\0') {
      std::fprintf(stderr, "sbml_network: <seed> must be a non-negative integer (got '%s')\n", argv[3]);
      return 2;
    }
  }
  try {
    const std::string text = sbml_network::networkSbml(static_cast<int>(species), static_cast<unsigned>(seed));
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      std::fprintf(stderr, "sbml_network: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sbml_network: %s\n", e.what());
    return 1;
  }
  return 0;
}
