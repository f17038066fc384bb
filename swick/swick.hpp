// Cooperative threads: many contexts, each with a stack of its own, on the host's one calling thread.
// A context runs until it switches to another and later continues from that very call.
// The library exports the four co_* functions; our own code uses the swick namespace, whose calls are direct.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define SWICK_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWICK_ADDRESS_SANITIZER
#endif
#endif

#pragma GCC visibility push(default)
extern "C" {
void* co_active();
void* co_create(unsigned size, void (*entry)());
void co_delete(void* handle);
void co_switch(void* handle);
}
#pragma GCC visibility pop

#pragma GCC visibility push(hidden)
namespace swick {

// An entry function must never return.
using Entry = void (*)(void* argument);

// Lies directly above the stack that it describes.
struct alignas(64) Context {
  // The switch routine knows these two by their offsets.
  void* stackPointer;
  std::uintptr_t calleeSaved[6];

  Entry entry;
  void* argument;
  char* stack;
  std::size_t stackSize;
  std::uintptr_t valgrindStack;
};

extern "C" {
extern Context* co_active_handle;
void co_swap_function(Context* next, Context* previous);
}

// A dormant context with at least `size` bytes of stack, or null when there is no memory for it.
Context* create(std::size_t size, Entry entry, void* argument);

// Makes a suspended context dormant again on the stack that it has. Nothing on that stack is unwound.
void restart(Context* context, Entry entry, void* argument);

void destroy(Context* context);

inline Context* active() { return co_active_handle; }

#ifdef SWICK_ADDRESS_SANITIZER
void switchTo(Context* next);
#else
inline void switchTo(Context* next) {
  Context* previous = co_active_handle;
  co_active_handle = next;
  co_swap_function(next, previous);
}
#endif

}  // namespace swick
#pragma GCC visibility pop
