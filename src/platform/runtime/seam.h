#pragma once

#include <QScopeGuard>

#include <functional>
#include <utility>

namespace smsbot {

// A call to the outside world (a person, the clock, the printer) that can be redirected for a while.
template <class Signature>
class seam {
public:
    explicit seam(std::function<Signature> target) : target_(std::move(target)) {}

    template <class... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const
    {
        return target_(std::forward<Arguments>(arguments)...);
    }

    // Puts the former target back when it is destroyed.
    using replacement = QScopeGuard<std::function<void()>>;

    [[nodiscard]] replacement replace(std::function<Signature> target)
    {
        return replacement([this, former = std::exchange(target_, std::move(target))] { target_ = former; });
    }

private:
    std::function<Signature> target_;
};

} // namespace smsbot
