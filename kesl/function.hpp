// A copyable callable of one signature: a plain function, a lambda, or {&Class::member, &object}.
// Building or copying one allocates; calling one is a single virtual call. An empty one must not be called.
#pragma once

#include <type_traits>
#include <utility>

namespace kesl {

template <typename Signature>
struct function;

template <typename Result, typename... Parameters>
struct function<Result(Parameters...)> {
  using Plain = Result (*)(Parameters...);

  function() = default;
  function(Plain target) : _target(target ? new global(target) : nullptr) {}
  function(const function& source) : _target(source._target ? source._target->copy() : nullptr) {}
  function(function&& source) noexcept : _target(std::exchange(source._target, nullptr)) {}
  ~function() { delete _target; }

  template <typename Lambda>
  requires(!std::is_same_v<Lambda, function> && std::is_class_v<Lambda> &&
           std::is_invocable_r_v<Result, Lambda&, Parameters...>) function(Lambda target)
      : _target(new lambda<Lambda>(std::move(target))) {}

  template <typename Member, typename Object>
  requires std::is_member_function_pointer_v<Member> function(Member target, Object* object)
      : _target(new member<Member, Object>({target, object})) {}

  function& operator=(function source) noexcept {
    std::swap(_target, source._target);
    return *this;
  }

  explicit operator bool() const { return _target; }
  void reset() { delete std::exchange(_target, nullptr); }

  Result operator()(Parameters... arguments) const {
    return (*_target)(std::forward<Parameters>(arguments)...);
  }

private:
  struct container {
    virtual Result operator()(Parameters... arguments) = 0;
    virtual container* copy() const = 0;
    virtual ~container() = default;
  };

  template <typename Target>
  struct lambda final : container {
    explicit lambda(Target target) : target(std::move(target)) {}
    container* copy() const override { return new lambda(target); }

    Result operator()(Parameters... arguments) override {
      return static_cast<Result>(target(std::forward<Parameters>(arguments)...));
    }

    Target target;
  };

  template <typename Member, typename Object>
  struct binding {
    decltype(auto) operator()(Parameters... arguments) {
      return (object->*target)(std::forward<Parameters>(arguments)...);
    }

    Member target;
    Object* object;
  };

  // A plain function and a bound member function are held like any other callable object.
  using global = lambda<Plain>;
  template <typename Member, typename Object>
  using member = lambda<binding<Member, Object>>;

  container* _target = nullptr;
};

// A member function bound at compile time: bindMember<&CPU::readIO>(this). It is inlined into the virtual
// call, where {&CPU::readIO, this} must jump once more through the member pointer.
template <auto Member>
auto bindMember(auto* object) {
  return [object]<typename... Arguments>(
             Arguments&&... arguments) -> decltype((object->*Member)(std::forward<Arguments>(arguments)...)) {
    return (object->*Member)(std::forward<Arguments>(arguments)...);
  };
}

}  // namespace kesl
