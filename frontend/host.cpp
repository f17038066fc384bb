#include "frontend/host.hpp"

#include "kesl/inode.hpp"
#include "kesl/path.hpp"

namespace Libretro {

EnvironmentCallback environ_cb;
VideoCallback video_cb;
AudioCallback audio_cb;
InputPollCallback input_poll;
InputStateCallback input_state;
LogCallback libretro_print;

bool ask(unsigned command, const void* data) {
  return environ_cb && environ_cb(command, const_cast<void*>(data));
}

string hostFolder(unsigned command) {
  const char* folder = nullptr;
  // An empty text means that the folder is not set; with a slash after it, it would name the root.
  if (!ask(command, &folder) || !folder || !*folder) return {};
  return string(folder, "/").transform("\\", "/");
}

string locate_libretro(const string& name) {
  if (string folder = hostFolder(Command::GetSystemFolder)) {
    if (string path = string(folder, name).transform("\\", "/"); inode::exists(path)) return path;
  }
  if (string path(Path::config(), "tovik/", name); inode::exists(path)) return path;
  return {Path::local(), "tovik/", name};
}

}  // namespace Libretro
