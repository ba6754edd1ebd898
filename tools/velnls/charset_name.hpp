// Finding a built-in character set by the name a user typed.
#pragma once

#include <string>

namespace velnls {

// The index in lictbn of the charset called name: case ignored, the whole
// name, the first match in table order; -1 when none is called so.
int find_charset(const std::string &name);

} // namespace velnls
