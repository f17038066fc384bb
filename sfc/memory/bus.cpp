#include "sfc/memory/bus.hpp"

#include <algorithm>
#include <bitset>

namespace SuperFamicom {

// Outlives an expansion device that is still attached as the program ends.
[[gnu::init_priority(101)]] Bus bus;

namespace {

// Visits the inclusive ranges of a list such as "00-3f,80", cut off at `limit`.
void forEachRange(const string& list, uint limit, auto visit) {
  for (auto& item : list.split(",")) {
    auto bounds = item.split("-", 1);
    uint128 low = toHex(bounds.first());
    uint128 high = std::min<uint128>(toHex(bounds.last()), limit);
    if (low <= high) visit(uint(low), uint(high));
  }
}

}  // namespace

[[gnu::noinline]] uint Bus::Handler::offset(uint address) const {
  uint reduced = reduce(address, mask);
  return size ? base + mirror(reduced, size - base) : reduced;
}

bool Bus::Handler::consecutive() const { return (mask | (size - base)) % PageSize == 0; }

void Bus::reset() {
  _changes++;
  handlers.fill({});
  handlers[OpenBus].reader = [](uint24, uint8 data) { return data; };
  handlers[OpenBus].writer = [](uint24, uint8) {};
  pages.fill({});
  divisions.reset();
  lent.reset();
}

bool Bus::map(const Reader& reader, const Writer& writer, const string& addresses, uint size, uint base,
              uint mask, const Pager& pager) {
  return attach({reader, writer, pager, size, base, mask}, addresses);
}

bool Bus::mapMemory(std::span<uint8> memory, bool writable, const string& addresses, uint size, uint base,
                    uint mask) {
  auto reader = [memory](uint24 offset, uint8 data) {
    return offset < memory.size() ? memory[offset] : data;
  };
  auto writer = [memory, writable](uint24 offset, uint8 data) {
    if (writable && offset < memory.size()) memory[offset] = data;
  };
  return attach({reader, writer, {}, size, base, mask, memory, writable}, addresses);
}

// Until its first read a unit's page has no bytes, and then only those that its pager lends.
[[gnu::noinline]] void Bus::lend(uint24 address) {
  uint index = address / PageSize;
  Page& page = pages[index];
  page.bytes = plainBytes(index * PageSize, handlers[page.id], page.target);
  page.unlent = !page.bytes;
  if (page.bytes) lent.append(index);
}

void Bus::reclaim() {
  for (uint index : lent) {
    Page& page = pages[index];
    if (page.divided || !handlers[page.id].pager) continue;
    page.bytes = nullptr;
    page.unlent = true;
  }
  lent.resizeRight(0);
}

void Bus::cheatsChanged() {
  for (uint index = 0; index < pages.size(); index++) {
    Page& page = pages[index];
    if (page.divided) continue;
    const Handler& handler = handlers[page.id];
    page.unlent = bool(handler.pager);
    page.bytes = page.unlent ? nullptr : plainBytes(index * PageSize, handler, page.target);
    page.writable = page.bytes && handler.writable;
  }
  lent.resizeRight(0);
}

bool Bus::attach(Handler handler, const string& addresses) {
  auto slot = std::ranges::find(handlers.begin() + 1, handlers.end(), 0u, &Handler::counter);
  if (slot == handlers.end()) {
    print("SFC error: bus map exhausted\n");
    return false;
  }
  if (handler.base >= handler.size) handler.base = mirror(handler.base, handler.size);
  *slot = std::move(handler);
  assign(addresses, slot - handlers.begin());
  return true;
}

void Bus::unmap(const string& addresses) { assign(addresses, OpenBus); }

// The S-CPU's own pages are never plain: reading them does not drive the bus. Nor is any page while a cheat
// code could substitute what it reads.
uint8* Bus::plainBytes(uint first, const Handler& handler, uint24 offset) const {
  if ((first & 0x40fc00) == 0x4000 || cheat) return nullptr;
  if (handler.pager) return handler.pager(offset);
  return offset + PageSize <= handler.memory.size() ? &handler.memory[offset] : nullptr;
}

uint Bus::freeIDs() const {
  return std::ranges::count(handlers.begin() + 1, handlers.end(), 0u, &Handler::counter);
}

[[gnu::noinline]] uint8 Bus::substitute(uint24 address, uint8 data) const {
  // Codes name work RAM by its own bank, whichever mirror the program reads.
  if ((address & 0x40e000) == 0) address = 0x7e0000 | (address & 0x1fff);
  auto replacement = cheat.find(address, data);
  return replacement ? *replacement : data;
}

void Bus::assign(const string& addresses, uint8 id) {
  _changes++;
  auto lists = addresses.split(":", 1);
  std::bitset<256> named;
  forEachRange(lists[0], 0xff, [&](uint low, uint high) {
    for (uint bank = low; bank <= high; bank++) named.set(bank);
  });
  // Each page of the range visits only the banks named, in their order.
  vector<uint> banks;
  for (uint bank = 0; bank < named.size(); bank++) {
    if (named[bank]) banks.append(bank);
  }
  forEachRange(lists(1), 0xffff, [&](uint low, uint high) {
    for (uint first = low, count; first <= high; first += count) {
      count = std::min(high + 1 - first, PageSize - first % PageSize);
      for (uint bank : banks) assign(bank << 16 | first, count, id);
    }
  });
  for (auto& handler : std::span(handlers).subspan(1)) {
    if (!handler.counter) handler = {};
  }
}

// Hands `count` addresses within one page to a handler.
void Bus::assign(uint first, uint count, uint8 id) {
  Page& page = pages[first / PageSize];
  Handler& handler = handlers[id];
  handler.counter += count;
  if (count == PageSize && !page.divided && handler.consecutive()) {
    handlers[page.id].counter -= count;
    uint24 offset = handler.offset(first);
    uint8* bytes = handler.pager ? nullptr : plainBytes(first, handler, offset);
    page = {offset, id, false, bytes && handler.writable, bool(handler.pager), bytes};
    return;
  }
  if (!page.divided) divide(page);
  // Neighbouring addresses mostly share an owner, whose count drops by the whole run at once.
  auto owners = std::span(divisions[page.target]).subspan(first % PageSize, count);
  for (auto run = owners.begin(); run != owners.end();) {
    auto end = std::find_if(run, owners.end(), [owner = *run](uint8 other) { return other != owner; });
    handlers[*run].counter -= end - run;
    run = std::fill_n(run, end - run, id);
  }
}

void Bus::divide(Page& page) {
  uint index = divisions.size();
  divisions(index).fill(page.id);
  page = {index, OpenBus, true, false, false, nullptr};
}

}  // namespace SuperFamicom
