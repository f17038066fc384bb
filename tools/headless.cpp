// tovik-headless: runs a game through the core for a number of frames, and writes what came out to files.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "kesl/directory.hpp"
#include "kesl/file.hpp"
#include "kesl/path.hpp"
#include "tools/host.hpp"

using namespace Tools;

namespace {

constexpr char Help[] = R"(usage: tovik-headless [OPTION...] GAME

Runs GAME without a screen. It is a raw image (.sfc, .smc, .gb, .gbc), or the
manifest.tml or a .rom file of a game folder.

  --frames N             frames to run (600)
  --png FILE             write the last frame
  --wav FILE             write the sound
  --option KEY=VALUE     set a core option; may be repeated
  --system FOLDER        where firmware is looked for first
  --saves FOLDER         where the saves of raw images go (beside the image)
  --press [PAD:]BUTTON@FIRST[-LAST]
                         hold a button of pad 1 to 5 during these frames, the
                         first being 0; may be repeated. The buttons are up, down,
                         left, right, a, b, x, y, l, r, select and start
  --seed N               fix the noise in the memories at power-on, so runs repeat
  --load-state FILE      restore a state before the first frame
  --save-state FILE      write a state after the last frame
  --core FILE            the library (tovik_libretro.so beside this program)
  --verbose              print the core's whole log, not only its errors
  --help                 print this text

The status is 1 when the core or a file fails, and 2 for a mistake in the options.
)";

// The position of a name is the button's id, which the input callback compares with what the core
// asks for, so the order must follow the ids.
constexpr std::string_view ButtonNames[Joypad::Buttons] = {"b",    "y",     "select", "start", "up", "down",
                                                           "left", "right", "a",      "x",     "l",  "r"};

// Kept apart from other failures because main answers it with status 2 and a pointer to the help.
struct UsageError : std::runtime_error {
  using runtime_error::runtime_error;
};

// The port counts from 0, although the command line counts pads from 1. Both frames are included
// in the press.
struct Press {
  unsigned port, button, first, last;
};

struct Arguments {
  std::string game, png, wav, systemFolder, saveFolder, stateToLoad, stateToSave;
  std::string core = kesl::string(kesl::Path::real("/proc/self/exe"), "tovik_libretro.so").data();
  std::map<std::string, std::string> options;
  std::vector<Press> presses;
  // Optional, so that "--seed 0" differs from no seed at all, which leaves the core with the real
  // processor time.
  std::optional<unsigned> seed;
  unsigned frames = 600;
  bool verbose = false;
  bool help = false;
};

// Parsing stops at the first character that is no digit, and that must be the null that ends the
// string. So "12x", "-1", an empty text and a value too large for unsigned are all refused.
unsigned number(const std::string& text) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || *end) throw UsageError("'" + text + "' is not a number");
  return value;
}

// Only the first separator counts: "key=a=b" gives "key" and "a=b". Either part may be empty.
std::pair<std::string, std::string> split(const std::string& text, char separator) {
  size_t place = text.find(separator);
  if (place == text.npos) throw UsageError("'" + text + "' lacks a '" + separator + "'");
  return {text.substr(0, place), text.substr(place + 1)};
}

// Missing parts are filled in before the split, so one path handles every form. "start@5" becomes
// "1:start" and "5-5", hence port 0, button 3, frames 5 to 5; "2:a@0-59" gives port 1, button 8,
// frames 0 to 59.
Press parsePress(const std::string& text) {
  auto [input, frames] = split(text, '@');
  auto [pad, name] = split(input.find(':') == input.npos ? "1:" + input : input, ':');
  auto [first, last] = split(frames.find('-') == frames.npos ? frames + "-" + frames : frames, '-');
  // For an unknown name the search ends past the last element, and the difference is then
  // Joypad::Buttons.
  unsigned button = std::ranges::find(ButtonNames, name) - ButtonNames;
  if (button == Joypad::Buttons) throw UsageError("there is no button '" + name + "'");
  if (number(pad) < 1 || number(pad) > 5) throw UsageError("there is no pad " + pad);
  return {number(pad) - 1, button, number(first), number(last)};
}

// The game may stand before, between or after the options. Of a repeated option the last value
// holds, and likewise for a repeated key of --option, while presses add up.
Arguments parse(std::span<char*> words) {
  Arguments arguments;
  for (auto next = words.begin(); next != words.end();) {
    std::string word = *next++;
    // Takes the next word, even one that begins with a dash, and moves on past it. Only the
    // branches that call this consume a second word.
    auto value = [&]() -> std::string {
      if (next == words.end()) throw UsageError(word + " needs a value");
      return *next++;
    };
    // clang-format off
    if      (word == "--frames")     arguments.frames = number(value());
    else if (word == "--png")        arguments.png = value();
    else if (word == "--wav")        arguments.wav = value();
    else if (word == "--option")     { auto [key, text] = split(value(), '='); arguments.options[key] = text; }
    else if (word == "--system")     arguments.systemFolder = value();
    else if (word == "--saves")      arguments.saveFolder = value();
    else if (word == "--press")      arguments.presses.push_back(parsePress(value()));
    else if (word == "--seed")       arguments.seed = number(value());
    else if (word == "--load-state") arguments.stateToLoad = value();
    else if (word == "--save-state") arguments.stateToSave = value();
    else if (word == "--core")       arguments.core = value();
    else if (word == "--verbose")    arguments.verbose = true;
    else if (word == "--help")       arguments.help = true;
    else if (word.starts_with('-'))  throw UsageError("there is no option " + word);
    else if (arguments.game.empty()) arguments.game = word;
    else                             throw UsageError("only one game can be run");
    // clang-format on
  }
  // Help needs no game, but a mistake elsewhere in the options is still reported in its place.
  if (arguments.game.empty() && !arguments.help) throw UsageError("no game was given");
  return arguments;
}

// Says what the core offers when it does not offer this.
void checkOption(const Host& host, const std::string& key, const std::string& value) {
  // The list grows during the search, so it is complete by the time the loop ends without a match.
  // A wrong key and a wrong value end in the same message.
  std::string offer;
  for (auto& [name, values] : host.choices) {
    if (name == key && std::ranges::count(values, value)) return;
    offer += "\n  " + name + ":";
    for (auto& choice : values) offer += " " + choice;
  }
  throw UsageError("the core has no " + key + "=" + value + "; its options are" + offer);
}

// Everything the core may ask for while it starts has to be in place before init. The options can
// be checked only afterwards, because the core announces its choices during that call.
void configure(Host& host, const Arguments& arguments) {
  host.systemFolder = arguments.systemFolder;
  host.saveFolder = arguments.saveFolder;
  if (!host.saveFolder.empty() && !kesl::directory::create(host.saveFolder.c_str())) {
    throw std::runtime_error("cannot create " + host.saveFolder);
  }
  host.seed = arguments.seed;
  // The callback keeps a reference to the arguments, so they must outlive the host's running; main
  // holds them for that long. host.frames counts the pictures delivered so far and is 0 until the
  // first arrives, which is why presses count from 0.
  host.input = [&](unsigned port, unsigned device, unsigned id) {
    return device == Libretro::Device::Joypad && std::ranges::any_of(arguments.presses, [&](auto& press) {
             return press.port == port && press.button == id && host.frames >= press.first &&
                    host.frames <= press.last;
           });
  };
  for (auto& [key, value] : arguments.options) host.setOption(key, value);
  host.init();
  for (auto& [key, value] : arguments.options) checkOption(host, key, value);
}

// A path that cannot be read ends the run here, with its name in the message, before the core sees
// any contents.
kesl::vector<uint8_t> readFile(const std::string& path) {
  if (!kesl::file::exists(path.c_str()) || !kesl::file::readable(path.c_str())) {
    throw std::runtime_error("cannot read " + path);
  }
  return kesl::file::read(path.c_str());
}

void writeFile(const std::string& path, const Bytes& bytes) {
  if (!kesl::file::write(path.c_str(), bytes.data(), bytes.size()))
    throw std::runtime_error("cannot write " + path);
}

// A state can only be restored into a loaded game, so the load comes first. The files are written
// after the last frame, in a fixed order, and the first failure stops those after it.
void play(Host& host, const Arguments& arguments) {
  configure(host, arguments);
  if (!host.load(arguments.game.c_str(), readFile(arguments.game))) {
    throw std::runtime_error("cannot load " + arguments.game);
  }
  if (!arguments.stateToLoad.empty() && !host.loadState(readFile(arguments.stateToLoad))) {
    throw std::runtime_error("the core refuses the state in " + arguments.stateToLoad);
  }

  host.run(arguments.frames);

  if (!arguments.png.empty()) writeFile(arguments.png, encodePNG(host.frame));
  if (!arguments.wav.empty()) writeFile(arguments.wav, encodeWAV(host.samples, host.av.sampleRate));
  if (!arguments.stateToSave.empty()) writeFile(arguments.stateToSave, host.saveState());
}

// However the run ends, the game is saved and the core has its say before we have ours.
int run(const Arguments& arguments) {
  // dlopen searches the system's library folders for a name without a slash, so "core.so" is
  // turned into "./core.so" to mean the current folder.
  Host host(arguments.core.find('/') == std::string::npos ? "./" + arguments.core : arguments.core);
  // Unloading comes before the printing, so that messages logged during the unload are shown too.
  auto finish = [&] {
    host.unload();
    std::fputs((arguments.verbose ? host.log : host.errors).c_str(), stderr);
  };
  // The exception passes on to main, which prints its own message after the core's and chooses the
  // status.
  try {
    play(host, arguments);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  // A core can log an error although every step succeeded, and that counts as a failure as well.
  return host.errors.empty() ? 0 : 1;
}

}  // namespace

// The try covers the whole function, parsing included. UsageError derives from std::exception, so
// its handler must come first; it also receives the ones that checkOption throws once the core is
// running.
int main(int count, char** words) try {
  Arguments arguments = parse({words + 1, words + count});
  // fputs returns a negative number on failure, which makes the status 1.
  if (arguments.help) return std::fputs(Help, stdout) < 0;
  if (!arguments.frames && !arguments.png.empty()) throw UsageError("a picture needs at least one frame");
  return run(arguments);
} catch (const UsageError& error) {
  std::fprintf(stderr, "tovik-headless: %s\nTry 'tovik-headless --help'.\n", error.what());
  return 2;
} catch (const std::exception& error) {
  std::fprintf(stderr, "tovik-headless: %s\n", error.what());
  return 1;
}
