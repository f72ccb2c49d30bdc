// The program's entry point on Linux desktops.
#include "forms/program.h"

int main() {
    return forms::RunProgram(ProgramMain);
}
