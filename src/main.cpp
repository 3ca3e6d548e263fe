// Program entry. The application shell replaces this stub.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::puts("Quorvane: the application shell is not built yet.");
    return 0;
}
