// Heap allocations made by this test program so far (operator new), so a
// test can bound the work of an operation by what it allocates, which does
// not depend on how busy the machine is.
#pragma once

namespace core_test {
long long allocations();
}  // namespace core_test
