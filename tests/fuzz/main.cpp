// Runs the cases of one target, naming each before it starts: the last line of a run that dies is its
// finding.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/targets.hpp"

using namespace Tests::Fuzz;

int main(int count, char** arguments) {
  for (const Target& target : Targets) {
    if (count < 3 || count > 4 || arguments[1] != std::string(target.name)) continue;
    auto number = std::strtoull(arguments[2], nullptr, 10);
    auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(count == 4 ? std::atoi(arguments[3]) : 0);
    do {
      std::printf("case %llu\n", number);
      std::fflush(stdout);
      target.attack(number++);
    } while (std::chrono::steady_clock::now() < end);
    return 0;
  }
  std::fputs(
      "usage: tovik-fuzz loading|programs|states CASE [SECONDS]\n"
      "Runs one case, or goes on with those that follow it until the time is up.\n",
      stderr);
  return 2;
}
