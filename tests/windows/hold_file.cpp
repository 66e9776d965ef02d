// Holds a file open as another program would (the game its dictionary, an
// editor its list): no sharing at all, until a line comes on standard input.
//   hold_file FILE
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::puts("held");
    std::fflush(stdout);
    for (int got = 0; got != EOF && got != '\n';) got = std::getchar();
    CloseHandle(file);
    return 0;
}
