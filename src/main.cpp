/*
 * Passes the command-line arguments, without the program name, to Main and returns its result as
 * the exit status.
 */
#include <string>
#include <vector>

#include "Main.h"

int main(int argc, char** argv) {
    return Main(std::vector<std::string>(argv + 1, argv + argc)).run();
}
