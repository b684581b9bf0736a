// Leaks on purpose, so that a check can see whether sanitizer reports name the function.
#include <cstdio>

namespace {

[[gnu::noinline]] int* LeakOnPurpose()
{
    return new int[4]{1, 2, 3, 4};
}

} // namespace

int main()
{
    int* volatile leaked = LeakOnPurpose();
    std::printf("%d\n", leaked[0]);
    leaked = nullptr;
    return 0;
}
