#pragma once

#include <cstddef>
#include <cstdint>

// Fresh memory is faulted in page by page, and in a virtual machine each
// 4 KB page first touched costs about 10 microseconds: a 4,000 x 3,000 floor
// plan decoded into 48 MB of pixels spends more on its page faults than on
// decoding. Memory advised before anything touches it is faulted in 2 MB
// transparent huge pages where the system offers them.
namespace HugePages {

constexpr uintptr_t Size = uintptr_t(2) << 20;

// The first huge-page boundary at or above an address.
constexpr uintptr_t Above(uintptr_t address)
{
    return (address + Size - 1) & ~(Size - 1);
}

// Asks for huge pages over the whole huge pages inside [begin, begin + bytes).
// A huge page of which a small page was already touched stays in small
// pages, so advise memory before writing to it. Does nothing where the
// system has no such advice.
void Advise(const void *begin, size_t bytes);

} // namespace HugePages
