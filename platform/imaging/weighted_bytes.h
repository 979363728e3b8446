#pragma once

#include <cstddef>
#include <cstdint>

namespace lc {

// sums[i] += weight * bytes[i] for i < n: the inner loop of our filters, which weigh the
// bytes of a row alike whatever channel each holds. Done in fixed blocks so that the
// compiler turns it into vector code; each element is still one product and one sum.
inline void AddWeightedBytes(float* __restrict sums, const std::uint8_t* __restrict bytes, float weight,
                             std::size_t n)
{
    constexpr std::size_t kBlock = 16;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (std::size_t j = 0; j < kBlock; ++j)
            sums[i + j] += weight * float(bytes[i + j]);
    for (; i < n; ++i)
        sums[i] += weight * float(bytes[i]);
}

} // namespace lc
