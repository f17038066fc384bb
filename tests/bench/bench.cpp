// Measures one workload in one library, in a process of its own. scripts/bench makes the table.
#include <chrono>
#include <cstdio>
#include <fstream>

#include "tests/workloads/workloads.hpp"

namespace {

constexpr char Usage[] = R"(usage: tovik-bench list
       tovik-bench time   LIBRARY WORKLOAD           frames/s, times real time, MiB, state in ms and in frames
       tovik-bench run    LIBRARY WORKLOAD FRAMES    for a profiler
       tovik-bench digest LIBRARY WORKLOAD
)";

// The best of several rounds, which is the one that the rest of the machine disturbed least.
double secondsFor(unsigned repetitions, auto work, unsigned rounds = 8) {
  double best = 1e9;
  for (unsigned round = 0; round < rounds; round++) {
    auto start = std::chrono::steady_clock::now();
    for (unsigned count = 0; count < repetitions; count++) work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best / repetitions;
}

double peakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word && word != "VmHWM:") continue;
  double kib = 0;
  status >> kib;
  return kib / 1024;
}

void time(Tools::Host& host) {
  constexpr unsigned WarmUp = 60, Batch = 30;
  host.run(WarmUp);
  auto batch = [&] {
    host.run(Batch);
    host.samples.clear();
  };
  double frame = secondsFor(1, batch) / Batch;

  // As a host that runs ahead does it: a frame, then a state saved and loaded again. The same frames are
  // timed without the state, so that the host's own work on every picture is not counted as the state's.
  Tools::Bytes state(host.core.serialize_size());
  auto step = [&](bool saving) {
    host.core.run();
    host.samples.clear();
    if (saving && (!host.core.serialize(state.data(), state.size()) || !host.loadState(state))) {
      throw std::runtime_error("the state was refused");
    }
  };
  auto frameAlone = [&] { step(false); };
  auto frameAndState = [&] { step(true); };
  double plain = 1e9, cycle = 1e9;
  for (unsigned turn = 0; turn < 16; turn++) {  // in turns, so that both meet the same disturbances
    plain = std::min(plain, secondsFor(10, frameAlone, 1));
    cycle = std::min(cycle, secondsFor(10, frameAndState, 1));
  }
  std::printf("%.0f %.1f %.1f %.2f %.2f\n", 1 / frame, 1 / frame / host.av.fps, peakMemoryMiB(),
              1000 * (cycle - plain), (cycle - plain) / frame);
}

bool perform(const std::vector<std::string>& words) {
  if (words == std::vector<std::string>{"list"}) {
    for (auto& name : Tests::benchmarks()) std::puts(name.c_str());
    return true;
  }
  if (words.size() < 3) return false;
  Tests::Workload workload(words[1], words[2]);
  if (words[0] == "time") return time(workload.host), true;
  if (words[0] == "run" && words.size() == 4) return workload.host.run(std::stoi(words[3])), true;
  if (words[0] == "digest") return std::puts(workload.digest().c_str()), true;
  return false;
}

}  // namespace

int main(int count, char** arguments) try {
  if (perform({arguments + 1, arguments + count})) return 0;
  std::fputs(Usage, stderr);
  return 2;
} catch (const std::exception& error) {
  std::fprintf(stderr, "tovik-bench: %s\n", error.what());
  return 1;
}
