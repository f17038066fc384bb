// Random programs and damaged states, on a console with anything in its ports and slots.
#include "sfc/cpu/cpu.hpp"
#include "tests/fuzz/damage.hpp"
#include "tests/fuzz/games.hpp"
#include "tests/fuzz/targets.hpp"

namespace Tests::Fuzz {

namespace {

namespace ID = SuperFamicom::ID;

struct Session : Machine {
  explicit Session(uint64 number) : dice(number) {
    Game game = makeGame(dice, number);
    if (!game.gameBoy.suffix.empty()) folders[ID::GameBoy] = game.gameBoy.folder;
    for (uint slot : {ID::BSMemory, ID::SufamiTurboA, ID::SufamiTurboB}) {
      if (!dice.oneIn(4)) folders[slot] = slotMedium();
    }
    // A crowded board may be refused for having more maps than the bus can hold.
    if (!dice.oneIn(32) || !load(crowdedBoard(dice, game))) {
      require(load(game.cartridge.folder), game.name + " does not load");
    }
    interface.power();

    input = [hands = Dice(number)](uint, uint, uint) mutable -> int16 {
      return hands.oneIn(64) ? hands.oneOf({INT16_MIN, INT16_MAX}) : hands.oneIn(2) * (hands.below(129) - 64);
    };
    plugIn();
    if (dice.oneIn(4)) interface.connect(ID::Port::Expansion, ID::Device::Satellaview);
  }

  void plugIn() {
    for (uint port : {ID::Port::Controller1, ID::Port::Controller2}) {
      interface.connect(port, dice.between(ID::Device::None, ID::Device::Justifiers));
    }
  }

  Dice dice;

private:
  Folder slotMedium() {
    uint romSize = dice.magnitude(17), ramSize = dice.magnitude(14) - 1;
    std::string board = "  rom name=program.rom size=" + std::to_string(romSize) +
                        (dice.oneIn(4) ? " type=mrom" : "") +
                        "\n  ram name=save.ram size=" + std::to_string(ramSize) + "\n  linkable\n";
    return game(board, {{"program.rom", dice.noise(romSize)}});
  }
};

}  // namespace

void attackWithPrograms(uint64 number) {
  Watchdog watchdog;
  Session session(number);
  Dice& dice = session.dice;
  session.run();
  for (uint frames = dice.between(1, 4); frames--;) {
    if (dice.oneIn(8)) session.plugIn();
    if (dice.oneIn(16)) session.interface.reset();
    session.run();
    // A unit that stays behind holds up the clocks' normalisation, and they overflow two seconds later.
    require(SuperFamicom::cpu.clock() < Emulator::Thread::Second / 32, "a unit's time stands still");
    if (dice.oneIn(2)) continue;
    // A unit that has not reached its safe point by the frame's end offers no state then.
    Bytes state = session.saveState();
    if (!state.empty() && dice.oneIn(2))
      require(session.loadState(state), "a state of the console's own is refused");
  }
}

void attackWithStates(uint64 number) {
  Watchdog watchdog;
  Session session(number);
  Dice& dice = session.dice;
  // A unit that has not reached its safe point by the frame's end offers no state then: the rounds go on
  // from the last state there was.
  Bytes earlier = session.saveState();
  session.run(dice.between(1, 2));
  Bytes state = session.saveState();
  if (state.empty()) state = earlier;
  if (state.empty()) return;
  if (earlier.empty()) earlier = state;

  for (uint round = 0; round < 3; round++) {
    require(session.loadState(spoilState(dice, state, earlier)), "a state with a sound header is refused");
    if (dice.oneIn(4)) session.saveState();
    if (dice.oneIn(16)) session.interface.reset();
    session.run(dice.between(1, 2));
    if (Bytes next = session.saveState(); !next.empty()) earlier = next;
    require(earlier.size() == state.size(), "the size of a state has changed");
  }
  state.resize(dice.below(state.size()));
  require(!session.loadState(state), "a state that is cut short is accepted");
}

}  // namespace Tests::Fuzz
