#pragma once
// A callback that knows who it belongs to. Two delegates built from the same
// receiver and the same operation compare equal, so a listener can remove
// itself with a freshly built callback, the way the game's notifiers expect.
//
//   auto cb = engine::Delegate<void(int)>(this, &Panel::OnCoins);
//   coins.Add(cb);  ...  coins.Remove(engine::Delegate<void(int)>(this, &Panel::OnCoins));
//
// A lambda gets its identity from an explicit receiver plus the lambda's type:
// the same lambda expression bound to the same receiver is the same callback.
// Delegates never allocate: receivers, member pointers and small captures are
// stored inline.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    static constexpr std::size_t kInlineBytes = 32;

    Delegate() = default;

    // Binds a member operation of `receiver`.
    template <typename T, typename M>
        requires std::is_member_function_pointer_v<M>
    Delegate(T* receiver, M method) : receiver_(receiver) {
        static_assert(sizeof(M) <= kInlineBytes, "member pointer too large for a Delegate");
        std::memcpy(storage_, &method, sizeof(M));
        operation_ = &typeid(M);
        invoke_ = [](const Delegate& d, Args... args) -> R {
            M m;
            std::memcpy(&m, d.storage_, sizeof(M));
            // Once inlined at a call site that sees a small, non-polymorphic
            // receiver, GCC also analyses the virtual-call branch of the
            // member-pointer call and warns that the vtable read would run past
            // the object; that branch is never taken for such a receiver.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
            return (static_cast<T*>(const_cast<void*>(d.receiver_))->*m)(std::forward<Args>(args)...);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        };
    }

    // Binds a free function; its address is its identity.
    Delegate(R (*function)(Args...)) : receiver_(nullptr) {
        std::memcpy(storage_, &function, sizeof(function));
        operation_ = &typeid(function);
        invoke_ = [](const Delegate& d, Args... args) -> R {
            R (*f)(Args...);
            std::memcpy(&f, d.storage_, sizeof(f));
            return f(std::forward<Args>(args)...);
        };
    }

    // Binds a lambda (or any callable) owned by `receiver`. The identity is the
    // receiver and the callable's type, not its captured values.
    template <typename F>
        requires(std::is_invocable_r_v<R, F&, Args...> && !std::is_pointer_v<std::decay_t<F>>)
    static Delegate FromLambda(const void* receiver, F&& callable) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= kInlineBytes,
                      "lambda captures too much for a Delegate: capture a pointer to the state instead");
        static_assert(std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>,
                      "a Delegate lambda may only capture pointers and plain values");
        Delegate d;
        d.receiver_ = receiver;
        ::new (static_cast<void*>(d.storage_)) Fn(std::forward<F>(callable));
        d.operation_ = &typeid(Fn);
        d.compareStorage_ = false;
        d.invoke_ = [](const Delegate& self, Args... args) -> R {
            auto& fn = *std::launder(reinterpret_cast<Fn*>(const_cast<unsigned char*>(self.storage_)));
            return fn(std::forward<Args>(args)...);
        };
        return d;
    }

    R operator()(Args... args) const { return invoke_(*this, std::forward<Args>(args)...); }
    explicit operator bool() const { return invoke_ != nullptr; }
    const void* Receiver() const { return receiver_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.invoke_ == nullptr || b.invoke_ == nullptr) return a.invoke_ == b.invoke_;
        if (a.receiver_ != b.receiver_ || *a.operation_ != *b.operation_) return false;
        if (!a.compareStorage_) return true;
        return std::memcmp(a.storage_, b.storage_, kInlineBytes) == 0;
    }

private:
    using Invoker = R (*)(const Delegate&, Args...);

    const void* receiver_ = nullptr;
    const std::type_info* operation_ = nullptr;
    Invoker invoke_ = nullptr;
    bool compareStorage_ = true;
    alignas(std::max_align_t) unsigned char storage_[kInlineBytes] = {};
};

}  // namespace engine
