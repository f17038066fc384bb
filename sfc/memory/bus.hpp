// The S-CPU's 24-bit address space. A unit attaches a reader and a writer to the addresses that a text such
// as "00-3f,80-bf:8000-ffff" names, and receives each access as an offset: the address without the lines of
// `mask`, mirrored into the part of `size` that lies above `base`.
//
// The space is kept in pages of 256 addresses. Nearly every page belongs to one unit and shows it
// consecutive offsets; only the few that registers share are resolved address by address. A page whose reads
// only fetch bytes is read in place, without its unit: a plain memory's pages always, a unit's own pages
// while its pager lends them. While cheat codes substitute reads, no page is in place, so that every read
// meets them.
#pragma once

#include <array>
#include <memory>

#include "kesl/function.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"
#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct Bus {
  static constexpr uint PageSize = 256;

  using Reader = function<uint8(uint24, uint8)>;
  using Writer = function<void(uint24, uint8)>;
  // The bytes of the page of offsets from the one given, where reading them is all that a read would do for
  // now; otherwise null. The bus asks on the first read of a page and from then on reads it in place, so the
  // unit calls `reclaim` as soon as a lent page would show anything else.
  using Pager = function<uint8*(uint24)>;

  void reset();
  // False when no handler id is left; the bus is then unchanged.
  bool map(const Reader&, const Writer&, const string& addresses, uint size = 0, uint base = 0, uint mask = 0,
           const Pager& = {});
  // The same for plain bytes, which must stay where they are for as long as they are mapped.
  bool mapMemory(std::span<uint8>, bool writable, const string& addresses, uint size, uint base = 0,
                 uint mask = 0);
  void unmap(const string& addresses);
  // Takes back every page that a pager has lent; each is asked for again on its next read.
  void reclaim();
  // Takes every page out of place while cheat codes are active, and puts them back once none are.
  void cheatsChanged();
  uint freeIDs() const;
  // Counts every change to the map, so that a unit can tell whether its mappings still stand.
  uint changes() const { return _changes; }

  // `data` is the last value on the bus, which open addresses keep.
  uint8 read(uint24 address, uint8 data) {
    if (pages[address / PageSize].unlent) [[unlikely]]
      lend(address);
    auto [id, offset] = resolve(address);
    data = handlers[id].reader(offset, data);
    return cheat ? substitute(address, data) : data;
  }

  void write(uint24 address, uint8 data) {
    auto [id, offset] = resolve(address);
    handlers[id].writer(offset, data);
  }

  // The byte itself, where an access would do nothing but read or write it; otherwise null.
  const uint8* readable(uint24 address) const {
    const Page& page = pages[address / PageSize];
    return page.bytes ? page.bytes + address % PageSize : nullptr;
  }

  uint8* writable(uint24 address) const {
    const Page& page = pages[address / PageSize];
    return page.writable ? page.bytes + address % PageSize : nullptr;
  }

private:
  static constexpr uint8 OpenBus = 0;

  struct Handler {
    uint offset(uint address) const;
    bool consecutive() const;

    Reader reader;
    Writer writer;
    Pager pager;
    uint size = 0;
    uint base = 0;
    uint mask = 0;
    std::span<uint8> memory = {};
    bool writable = false;
    uint counter = 0;  // addresses that it answers
  };

  struct Page {
    uint32 target : 24;  // the offset of its first address or, if divided, its index in `divisions`
    uint32 id : 8;
    bool divided;
    bool writable;
    bool unlent;   // a pager's, to be asked for on its next read
    uint8* bytes;  // if the whole page is plain memory or lent
  };

  struct Target {
    uint8 id;
    uint24 offset;
  };

  Target resolve(uint24 address) const {
    const Page& page = pages[address / PageSize];
    if (!page.divided) [[likely]]
      return {uint8(page.id), page.target + address % PageSize};
    uint8 id = divisions[page.target][address % PageSize];
    const Handler& handler = handlers[id];
    return {id, handler.mask | handler.size ? handler.offset(address) : uint(address)};
  }

  bool attach(Handler, const string& addresses);
  uint8* plainBytes(uint first, const Handler&, uint24 offset) const;
  void lend(uint24 address);
  uint8 substitute(uint24 address, uint8 data) const;
  void assign(const string& addresses, uint8 id);
  void assign(uint first, uint count, uint8 id);
  void divide(Page&);

  std::array<Handler, 256> handlers;
  std::array<Page, (1 << 24) / PageSize> pages{};
  vector<std::array<uint8, PageSize>> divisions;  // the handler id of each address of a divided page
  vector<uint> lent;                              // the pages that pagers have lent
  uint _changes = 0;
};

extern Bus bus;

}  // namespace SuperFamicom
