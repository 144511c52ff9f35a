// Child program of the program-runner tests:
//
//   langswitch_child <out file> <milliseconds> [arguments ...]
//
// Writes its arguments after the first two, one a line, into the out file,
// then sleeps the milliseconds and writes "done" as the last line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 64;
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f)
        return 1;
    for (int i = 3; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fflush(f);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    std::fprintf(f, "done\n");
    std::fclose(f);
    return 0;
}
