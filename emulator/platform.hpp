// The front end as an emulated machine sees it: files, picture, sound and input.
// Its operations are called from inside the machine's threads and must not call back into the machine.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/markup.hpp"
#include "kesl/maybe.hpp"
#include "kesl/shared-pointer.hpp"
#include "kesl/string.hpp"
#include "kesl/vfs.hpp"

namespace Emulator {

struct Platform {
  // The path id under which a medium's files are found, if there is a medium, and the option chosen for it.
  struct Load {
    explicit operator bool() const { return bool(pathID); }

    maybe<uint> pathID = {};
    string option = {};
  };

  virtual ~Platform() = default;

  virtual string path(uint /*id*/) { return {}; }

  // Empty when the file cannot be opened; if it was required, the platform fails the load under way.
  virtual shared_pointer<vfs::file> open(uint /*id*/, const string& /*name*/, vfs::file::mode,
                                         bool /*required*/ = false) {
    return {};
  }

  virtual Load load(uint /*id*/, const string& /*name*/, const string& /*type*/,
                    const string_vector& /*options*/ = {}) {
    return {};
  }

  // Pixels are A8R8G8B8; the pitch is in bytes.
  virtual void videoRefresh(const uint32* /*data*/, uint /*pitch*/, uint /*width*/, uint /*height*/) {}
  // One sample a channel, from -1.0 to 1.0.
  virtual void audioSample(const double* samples, uint channels) = 0;
  virtual int16 inputPoll(uint port, uint device, uint input) = 0;
  virtual void inputRumble(uint /*port*/, uint /*device*/, uint /*input*/, bool /*enable*/) {}
  virtual uint dipSettings(Markup::Node) { return 0; }
  virtual void notify(const string& text) { print(text, "\n"); }
};

// Installed by the front end before it loads a game.
inline Platform* platform = nullptr;

}  // namespace Emulator
