// velmoraUi: the configuration program.
#include "ui/ProgramStartup.h"

int main(int argc, char** argv)
{
    return runVelmoraUi(argc, argv);
}
