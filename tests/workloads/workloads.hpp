// The programs by which the library's speed is measured and its output is pinned down.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temporary-folder.hpp"
#include "tools/host.hpp"

namespace Tests {

// The names of the workloads that are timed. "scramble-" or "sgb-scramble-" with any number is one too.
std::vector<std::string> benchmarks();

// A workload, loaded into a library under a fixed power-on seed.
struct Workload {
  Workload(const std::string& library, const std::string& name);

  // Runs for a while, through saves and a restore. The answer is a line with the name and three digests:
  // of every frame, of all samples, and of the states.
  std::string digest();

private:
  std::string name;
  TemporaryHome home;

public:
  Tools::Host host;
};

}  // namespace Tests
