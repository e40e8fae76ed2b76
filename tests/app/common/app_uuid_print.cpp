// Prints the installation id of the HOME it runs with.

#include "common/common_utilities.h"

#include <iostream>

int main() {
  std::cout << loquen::CommonUtilities::getAppUuid() << std::endl;
  return 0;
}
