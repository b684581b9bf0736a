// Reads past the end of an array on purpose, so that a check can see whether sanitizer
// reports name the function.
#include <cstdio>

namespace {

[[gnu::noinline]] int ReadPastTheEnd(const int* numbers, int count)
{
    return numbers[count];
}

} // namespace

int main(int argc, char*[])
{
    int* numbers = new int[4]{1, 2, 3, 4};
    const int read = ReadPastTheEnd(numbers, 3 + argc);
    delete[] numbers;
    std::printf("%d\n", read);
    return 0;
}
