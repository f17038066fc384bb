#include "swick/swick.hpp"

#include <new>
#include <sys/mman.h>

// A fatal assertion stays fatal in a release build.
#undef NDEBUG
#include <cassert>

#ifdef SWICK_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace swick {

extern "C" [[gnu::visibility("hidden")]] std::uintptr_t co_valgrind_request(const std::uintptr_t request[6]);

namespace {

constexpr std::size_t PageSize = 4096;
constexpr std::size_t GuardSize = PageSize;

// Takes the host's registers while it is switched away.
Context co_active_buffer;

// Unless it is told where the stacks are, valgrind takes a switch for one enormous stack frame.
enum class ValgrindRequest : std::uintptr_t { RegisterStack = 0x1501, DeregisterStack = 0x1502 };

std::uintptr_t tellValgrind(ValgrindRequest request, std::uintptr_t first, std::uintptr_t second = 0) {
  const std::uintptr_t words[6] = {std::uintptr_t(request), first, second};
  return co_valgrind_request(words);
}

#ifdef SWICK_ADDRESS_SANITIZER
Context* departed;

// The bounds of the host's stack can be learnt only on leaving it.
void announceArrival(void* fakeStack) {
  const void* stack;
  __sanitizer_finish_switch_fiber(fakeStack, &stack, &departed->stackSize);
  departed->stack = static_cast<char*>(const_cast<void*>(stack));
}

// Frames that never returned leave their red zones poisoned.
void forgetFrames(Context* context) { __asan_unpoison_memory_region(context->stack, context->stackSize); }
#else
void announceArrival(void*) {}
void forgetFrames(Context*) {}
#endif

constexpr std::size_t wholePages(std::size_t size) { return (size + PageSize - 1) & ~(PageSize - 1); }

// Stacks that all began at a page boundary would compete for the same few sets of the data cache.
std::size_t nextStagger() {
  constexpr std::size_t Step = 7 * alignof(Context);
  static std::size_t stagger;
  return stagger = (stagger + Step) % PageSize;
}

std::size_t mappingSize(std::size_t stackSize) { return GuardSize + wholePages(stackSize + sizeof(Context)); }

void crash() { assert(0); }

void start() {
  announceArrival(nullptr);
  active()->entry(active()->argument);
  crash();
}

}  // namespace

constinit Context* co_active_handle = &co_active_buffer;

// The stack is mapped rather than allocated: its pages cost nothing until used, and an overflow faults.
Context* create(std::size_t size, Entry entry, void* argument) {
  std::size_t stackSize = wholePages(size) + PageSize + nextStagger();
  void* mapping = mmap(nullptr, mappingSize(stackSize), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  if (mprotect(mapping, GuardSize, PROT_NONE) != 0) {
    munmap(mapping, mappingSize(stackSize));
    return nullptr;
  }

  char* stack = static_cast<char*>(mapping) + GuardSize;
  auto* context = new (stack + stackSize) Context{};
  context->stack = stack;
  context->stackSize = stackSize;
  context->valgrindStack =
      tellValgrind(ValgrindRequest::RegisterStack, std::uintptr_t(stack), std::uintptr_t(context));
  restart(context, entry, argument);
  return context;
}

void restart(Context* context, Entry entry, void* argument) {
  forgetFrames(context);
  context->entry = entry;
  context->argument = argument;

  // The first switch pops `start`, which then finds the stack aligned as after a call.
  // Its null return address ends a backtrace.
  auto* frame = reinterpret_cast<void (**)()>(context) - 2;
  frame[0] = start;
  frame[1] = nullptr;
  context->stackPointer = frame;
}

void destroy(Context* context) {
  if (!context) return;
  forgetFrames(context);
  tellValgrind(ValgrindRequest::DeregisterStack, context->valgrindStack);
  munmap(context->stack - GuardSize, mappingSize(context->stackSize));
}

#ifdef SWICK_ADDRESS_SANITIZER
void switchTo(Context* next) {
  if (next == active()) return;
  void* fakeStack = nullptr;
  departed = active();
  co_active_handle = next;
  __sanitizer_start_switch_fiber(&fakeStack, next->stack, next->stackSize);
  co_swap_function(next, departed);
  announceArrival(fakeStack);
}
#endif

}  // namespace swick

void* co_active() { return swick::active(); }

void* co_create(unsigned size, void (*entry)()) {
  auto call = [](void* function) { reinterpret_cast<void (*)()>(function)(); };
  return swick::create(size, call, reinterpret_cast<void*>(entry));
}

void co_delete(void* handle) { swick::destroy(static_cast<swick::Context*>(handle)); }

void co_switch(void* handle) { swick::switchTo(static_cast<swick::Context*>(handle)); }
