/*
 * Runs the converter on the standard streams and real file operations, returning its exit status.
 */
#include <iostream>

#include "common/dosfile.h"
#include "tesconv/converter.h"

int main() {
  return tessel::tesconv::RunConverter(std::cin, std::cout, std::cerr, tessel::dosfile::RealFileOps());
}
