#include "kesl/shared-pointer.hpp"

namespace kesl {

void shared_record::release() {
  if (strong == 1) deleter(std::exchange(object, nullptr));
  if (--strong == 0) delete this;
}

}  // namespace kesl
