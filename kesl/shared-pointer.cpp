/*
 * Destroys the object while `strong` is still 1, so weak references dropped meanwhile cannot
 * delete the record.
 */
#include "kesl/shared-pointer.hpp"

namespace kesl {

void shared_record::release() {
  if (strong == 1) {
    const void* last = std::exchange(object, nullptr);
    deleter ? deleter(last) : destroy(last);
  }
  if (--strong == 0 && weak == 0) delete this;
}

void shared_record::releaseWeak() {
  if (--weak == 0 && strong == 0) delete this;
}

}  // namespace kesl
