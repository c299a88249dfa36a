#pragma once
// Runs a notification handler through a copy, so a handler that clears or
// replaces itself (an adapter releasing the advert on its close) does not
// destroy the function that is running.

#include <functional>
#include <utility>

namespace platform::admob {

template <typename... Params, typename... Args>
void CallHandler(const std::function<void(Params...)>& handler, Args&&... args) {
    if (!handler) return;
    std::function<void(Params...)> copy = handler;
    copy(std::forward<Args>(args)...);
}

}  // namespace platform::admob
