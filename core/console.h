// Internal to the Cube model: the one platform call of the renderer.

#ifndef ZELMO_CORE_CONSOLE_H_
#define ZELMO_CORE_CONSOLE_H_

namespace zelmo::detail {

// Switches a Windows console to UTF-8 output (code page 65001) so emoji
// print as emoji; the result is ignored. Does nothing on other systems.
void use_utf8_console();

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_CONSOLE_H_
