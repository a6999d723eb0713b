// The libFuzzer entry of one target (SA_FUZZ_TARGET, SA_FUZZ_NAME: see CMakeLists.txt).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::setUp(SA_FUZZ_NAME);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return SA_FUZZ_TARGET(data, size);
}
