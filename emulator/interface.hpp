// An emulated machine as a front end sees it: a description of its media and ports, and the operations
// to load, run, save and configure it.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/any.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace Emulator {

struct Interface {
  struct Information {
    string manufacturer;
    string name;
    bool overscan = false;
    bool resettable = false;
  };

  struct Medium {
    uint id = 0;
    string name;
    string type;
  };

  struct Input {
    uint type = 0;
    string name;
  };

  // A device has the same id in every port; an input's number is its index.
  struct Device {
    uint id = 0;
    string name;
    vector<Input> inputs = {};
  };

  struct Port {
    uint id = 0;
    string name;
    vector<Device> devices = {};
  };

  struct VideoInformation {
    uint width = 0;
    uint height = 0;
    uint internalWidth = 0;  // of the frames delivered
    uint internalHeight = 0;
    double aspectCorrection = 0.0;
    double refreshRate = 0.0;
  };

  virtual ~Interface() = default;

  virtual string manifest() = 0;
  virtual string title() = 0;

  // Frames hold colour numbers below `videoColors`. A colour is 0xRRRRGGGGBBBB.
  virtual VideoInformation videoInformation() = 0;
  virtual uint32 videoColors() = 0;
  virtual uint64 videoColor(uint32 color) = 0;

  virtual bool loaded() { return false; }
  virtual string sha256() { return {}; }
  virtual bool load(uint /*medium*/) { return false; }
  virtual void save() {}
  virtual void unload() {}

  virtual void connect(uint /*port*/, uint /*device*/) {}
  virtual void power() {}
  virtual void reset() {}
  // Emulates until one frame is finished.
  virtual void run() {}

  virtual bool rtc() { return false; }
  virtual void rtcSynchronize() {}

  // A state of the machine as it stands, in bytes of its own or in the caller's, which must number
  // `stateSize`. That is 0 where the machine cannot give a state now, and then none is made.
  virtual uint stateSize() = 0;
  serializer serialize() {
    uint size = stateSize();
    if (!size) return {};
    serializer s{size};
    serializeState(s);
    return s;
  }
  bool serialize(std::span<uint8> bytes) {
    if (uint size = stateSize(); !size || bytes.size() != size) return false;
    serializer s = serializer::into(bytes);
    serializeState(s);
    return true;
  }
  virtual bool unserialize(serializer& state) = 0;

  virtual void cheatSet(const string_vector& /*codes*/) {}

  // Settings by name: whether one exists, its value, and whether a new value was taken.
  virtual bool cap(const string& /*name*/) { return false; }
  virtual any get(const string& /*name*/) { return {}; }
  virtual bool set(const string& /*name*/, const any& /*value*/) { return false; }

  Information information;
  vector<Medium> media;
  vector<Port> ports;

protected:
  // Saves the state that `stateSize` has counted.
  virtual void serializeState(serializer& s) = 0;
};

}  // namespace Emulator
