// Kept in a file of its own so tests can link a counting stand-in instead.

#include "console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zelmo::detail {

void use_utf8_console() {
#ifdef _WIN32
  SetConsoleOutputCP(65001);
#endif
}

}  // namespace zelmo::detail
