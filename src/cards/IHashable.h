// Something with a key that stays the same across runs and installations, so saves can name it.
#pragma once
#include <cstdint>

namespace Quorvane {

class IHashable {
public:
    virtual ~IHashable() = default;
    virtual std::uint64_t GetCustomHashcode() const = 0;
};

} // namespace Quorvane
