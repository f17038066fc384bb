// The parsers, for libFuzzer. An input's first byte chooses the parser, and the rest is what it is given.
#include <cstdlib>
#include <memory>

#include "importer/orvane.hpp"
#include "kesl/decode/inflate.hpp"
#include "kesl/decode/zip.hpp"
#include "kesl/image.hpp"
#include "kesl/tml.hpp"

namespace {

using namespace kesl;
using Input = std::span<const uint8>;

// The first line is a query, and the others are the document.
void parseMarkup(Input input) {
  string text(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
  auto parts = text.split("\n", 1);
  auto document = TML::unserialize(parts(1));
  for (auto& node : document.find(parts[0])) node.natural();
  document[parts[0]].text();
  TML::unserialize(TML::serialize(document));
  document(parts[0]).setValue(parts[0]);
}

void parseArchive(Input input) {
  Decode::ZIP archive;
  if (!archive.open(input.data(), input.size())) return;
  for (auto& entry : archive.file) archive.extract(entry);
}

// A stream that could be measured must also fit into exactly that much.
void parseStream(Input input) {
  uint64 size = 0, consumed = input.size();
  bool sound = Decode::inflate(nullptr, &size, input.data(), &consumed) == Decode::InflateResult::Success;
  if (sound && Decode::inflateExactly(input, size).size() != size) std::abort();
  Decode::inflateExactly(input, input.size());
}

void parsePicture(Input input) {
  image picture;
  if (!picture.load(input.data(), input.size()) || !picture.width() || !picture.height()) return;
  picture.pixel(picture.width() - 1, picture.height() - 1);
}

// Headers lie far into an image, or at its end. So the input gives a system and a size, and its other bytes
// are laid wherever some system has a header.
void parseImage(Input input) {
  constexpr uint Sizes[] = {0,       0x4000,   0x8000,   0x10000,  0x20000,
                            0x40000, 0x100000, 0x1c0000, 0x240000, 0x410000};
  constexpr uint Extras[] = {0, 0x100, 0x200, 0xc00, 0x2000, 0x2200, 0xd000, 0x28000};
  constexpr uint Places[] = {0, 0x100, 0x7fb0, 0x81b0, 0xffb0, 0x40ffb0};
  if (input.size() < 4) return;
  const auto& system = Importer::systems[input[0] % Importer::SystemCount];
  Input header = input.subspan(4);
  // Large images are slow, and only the Super Famicom's heuristics tell them apart.
  uint size = Sizes[input[1] % (system.folderType() == string(".sfc") ? std::size(Sizes) : 4)];
  size = size ? size + Extras[input[2] % std::size(Extras)] : header.size();

  auto bytes = std::make_unique<uint8[]>(size);
  auto lay = [&](size_t offset) {
    if (offset < size) std::copy_n(header.begin(), std::min(header.size(), size - offset), &bytes[offset]);
  };
  for (uint index = 0; index < std::size(Places); index++) {
    if (bit(input[3], index)) lay(Places[index]);
  }
  if (bit(input[3], 6)) lay(size - 0x8000 + 0x100);
  if (bit(input[3], 7)) lay(size - header.size());

  static Importer::Orvane importer;
  Importer::Image image(bytes.get(), size);
  string manifest = system.heuristics({importer, image, string("game", system.folderType()), ""});
  Importer::Carving roms(image);
  if (auto board = TML::unserialize(manifest)["board"]) system.carve(roms, board);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8* data, size_t size) {
  if (!size) return 0;
  Input input(data + 1, size - 1);
  switch (data[0]) {
  case 'm': parseMarkup(input); break;
  case 'a': parseArchive(input); break;
  case 's': parseStream(input); break;
  case 'p': parsePicture(input); break;
  case 'i': parseImage(input); break;
  }
  return 0;
}
