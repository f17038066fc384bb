// The fixture of the importer's tests: default settings, no databases and an empty library, all temporary.
#pragma once

#include <gtest/gtest.h>
#include <map>

#include "importer/orvane.hpp"
#include "kesl/hash/sha256.hpp"
#include "kesl/location.hpp"
#include "tests/importer/images.hpp"
#include "tests/support/temporary-folder.hpp"

namespace Tests {

inline std::string digestOf(Importer::Image image) {
  return Hash::SHA256(image.data(), image.size()).digest().data();
}

// What a manifest says before its information block.
inline std::string boardOf(std::string_view manifest) {
  return std::string(manifest.substr(0, manifest.find("\ninformation")));
}

// Keeps its files in memory, by their bare names.
struct MemoryImporter : Importer::Orvane {
  bool importBytes(const char* name, const Bytes& image) {
    source = image;
    files.clear();
    return bool(import(name));
  }

  std::string manifestText() { return {files["manifest.tml"].begin(), files["manifest.tml"].end()}; }

  bool create(const string&) override { return true; }
  bool readable(const string&) override { return true; }
  bool exists(const string&) override { return true; }
  bool copy(const string&, const string&) override { return true; }
  vector<uint8> read(const string&) override { return vector<uint8>(source); }

  bool write(const string& path, const uint8* data, uint size) override {
    files[Location::file(path).data()].assign(data, data + size);
    return true;
  }

  Bytes source;
  std::map<std::string, Bytes> files;
};

struct Library : testing::Test {
  Library() {
    Importer::settings = {};
    set("Library/Location", home.path("library/"));
    set("orvane/CreateManifests", "true");
  }

  static void set(const char* key, const std::string& value) { Importer::settings[key].setValue(value); }

  // Imports a file of the temporary folder; the result is the message, or else the folder within the library.
  std::string import(const std::string& name) {
    Importer::Orvane importer;
    std::string folder = importer.import(home.path(name)).data();
    EXPECT_NE(folder.empty(), importer.error().empty());
    return folder.empty() ? importer.error().data() : folder.substr(home.path("library/").size());
  }

  std::string import(const std::string& name, const Bytes& image) {
    home.write(name, image);
    return import(name);
  }

  std::string folderManifest(const std::string& folder) {
    return Importer::Orvane().manifest(home.path("library/" + folder)).data();
  }

  TemporaryHome home;
};

}  // namespace Tests
